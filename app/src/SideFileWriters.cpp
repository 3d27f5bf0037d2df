/*
 * Saves a set file together with its side files (icon, image, mask, meshes and copied files) as
 * one step. Each planned step's bytes are built in memory: JPEG or EXR through FreeImage memory
 * streams, OBJ text for meshes, or a read of the source file. Those bytes are staged with the set
 * file, and only when all of them have staged does Commit rename them into place.
 * SaveSetWithSideFiles drives this and records failures, replaced paths, missing sources and names
 * kept outside the folder in a SaveResult. SaveNeedsMessage and SaveFailureText turn that result
 * into the user's message.
 */
#include "app/SideFileWriters.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>
#include <string>

#include "model/AtomicFile.h"
#include "model/FileNameBytes.h"
#include "model/MeshArray.h"
#include "model/ObjWriter.h"
#include "model/sIBLClass.h"
#include "imageloader/FreeImagePtr.h"

const wxString kSaveFailureCaption = "Warning";

namespace {

// Deleter for the memory stream, so EncodeToMemory closes it on every return path.
struct MemoryCloser {
  void operator()(FIMEMORY* m) const { FreeImage_CloseMemory(m); }
};

// The pointer FreeImage_AcquireMemory gives belongs to the stream, so the bytes are copied out
// before the unique_ptr closes it. An empty encoding counts as a failure, and flags 0 asks for the
// format's default settings.
bool EncodeToMemory(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, std::string& bytes) {
  std::unique_ptr<FIMEMORY, MemoryCloser> memory(FreeImage_OpenMemory());
  if (!memory || !FreeImage_SaveToMemory(format, bitmap, memory.get(), 0)) return false;
  BYTE* data = nullptr;
  DWORD size = 0;
  if (!FreeImage_AcquireMemory(memory.get(), &data, &size) || size == 0) return false;
  bytes.assign(reinterpret_cast<const char*>(data), size);
  return true;
}

// Only 24-bit bitmaps and 8-bit greyscale (0 is black) go to the JPEG encoder as they are. A
// 32-bit RGBA or a palette image returns false and is converted first in EncodeJpeg.
bool JpegCanHold(FIBITMAP* bitmap) {
  if (FreeImage_GetImageType(bitmap) != FIT_BITMAP) return false;
  const unsigned bpp = FreeImage_GetBPP(bitmap);
  return bpp == 24 || (bpp == 8 && FreeImage_GetColorType(bitmap) == FIC_MINISBLACK);
}

// These float types go to EXR unchanged; every other type is widened first.
bool IsFloatImage(FIBITMAP* bitmap) {
  const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap);
  return type == FIT_FLOAT || type == FIT_RGBF || type == FIT_RGBAF;
}

wxString Utf8(const std::string& text) { return wxString::FromUTF8(text.data(), text.size()); }

const char kNotEncoded[] = "the picture could not be encoded";

// The bytes one step puts at its destination; false with the reason. held is false when
// the data is not in memory, so nothing is to be written.
bool StepBytes(const SideFileStep& step, const SideFileSources& sources, std::string& bytes,
               bool& held, std::string& reason) {
  held = true;
  if (step.action == SideFileAction::kCopy)
    return ReadSideFileSource(step.source, bytes, reason);
  FIBITMAP* bitmap = nullptr;
  const MeshArray* mesh = nullptr;
  // The step picks at most one source, a bitmap or a mesh, from the shared sources.
  switch (step.data) {
    case SideFileData::kIcon: bitmap = sources.icon; break;
    case SideFileData::kImage: bitmap = sources.image; break;
    case SideFileData::kMask: bitmap = sources.mask; break;
    case SideFileData::kObjectMesh: mesh = sources.objectMesh; break;
    case SideFileData::kFrameMesh: mesh = sources.frameMesh; break;
  }
  // Mesh text has no failing path here, so a mesh step always holds bytes.
  if (mesh) {
    bytes = ObjFileBytes(*mesh);
    return true;
  }
  // An absent picture is not an error: the step succeeds with held false, and StageSideFilePlan
  // stages nothing for it.
  if (!bitmap) {
    held = false;
    return true;
  }
  // The main image is written as EXR; the icon and the mask as JPEG.
  const bool encoded = step.data == SideFileData::kImage ? EncodeExr(bitmap, bytes)
                                                         : EncodeJpeg(bitmap, bytes);
  if (!encoded) reason = kNotEncoded;
  return encoded;
}

}  // namespace

bool EncodeJpeg(FIBITMAP* bitmap, std::string& bytes) {
  if (!bitmap) return false;
  if (JpegCanHold(bitmap)) return EncodeToMemory(FIF_JPEG, bitmap, bytes);
  const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap);
  // Float RGB and RGBA are tone-mapped to 24 bits rather than clipped. Other types try the direct
  // 24-bit conversion, which drops alpha from a 32-bit bitmap.
  FreeImagePtr copy(type == FIT_RGBF || type == FIT_RGBAF
                        ? FreeImage_ToneMapping(bitmap, FITMO_DRAGO03)
                        : FreeImage_ConvertTo24Bits(bitmap));
  if (!copy) {
    // Types the 24-bit conversion does not take (single-channel integer, double) go
    // through the standard 8-bit form first.
    FreeImagePtr standard(FreeImage_ConvertToStandardType(bitmap, TRUE));
    if (standard) copy.reset(FreeImage_ConvertTo24Bits(standard.get()));
  }
  // A null copy means every conversion failed, so nothing is encoded.
  return copy && EncodeToMemory(FIF_JPEG, copy.get(), bytes);
}

bool EncodeExr(FIBITMAP* bitmap, std::string& bytes) {
  if (!bitmap) return false;
  if (IsFloatImage(bitmap)) return EncodeToMemory(FIF_EXR, bitmap, bytes);
  // Integer bitmaps are widened to RGB float. A failed conversion returns false.
  FreeImagePtr copy(FreeImage_ConvertToRGBF(bitmap));
  return copy && EncodeToMemory(FIF_EXR, copy.get(), bytes);
}

bool WriteJpegSideFile(FIBITMAP* bitmap, const wxString& path) {
  std::string bytes;
  // Encoding comes first, so a failed encode never touches the destination.
  return EncodeJpeg(bitmap, bytes) && WriteFileAtomically(path, bytes);
}

bool WriteExrSideFile(FIBITMAP* bitmap, const wxString& path) {
  std::string bytes;
  return EncodeExr(bitmap, bytes) && WriteFileAtomically(path, bytes);
}

bool ReadSideFileSource(const wxString& source, std::string& bytes, std::string& reason) {
  // O_NONBLOCK keeps the open from waiting on a FIFO. Anything that is not a regular file is
  // refused just below.
  const int fd = ::open(FileNameBytes(source).data(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    reason = "cannot read " + std::string(source.utf8_str()) + ": " + ErrorText(errno);
    return false;
  }
  struct stat info;
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (!ok) reason = std::string(source.utf8_str()) + " is not a regular file";
  try {
    // The size from fstat only sizes the first read. A huge st_size throws bad_alloc here, which
    // becomes the "too large" reason.
    if (ok) bytes.resize(static_cast<size_t>(info.st_size));
  } catch (const std::bad_alloc&) {
    reason = std::string(source.utf8_str()) + " is too large to be copied";
    ok = false;
  }
  size_t got = 0;
  while (ok) {
    if (got == bytes.size()) bytes.resize(bytes.size() + 65536);  // it grew meanwhile
    const ssize_t n = ::read(fd, &bytes[got], bytes.size() - got);
    // A read interrupted by a signal is simply retried.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = "cannot read " + std::string(source.utf8_str()) + ": " + ErrorText(errno);
      ok = false;
    }
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  // On failure the caller gets no partial bytes.
  bytes.resize(ok ? got : 0);
  return ok;
}

bool CopySideFile(const wxString& source, const wxString& destination) {
  std::string bytes, reason;
  // The reason is dropped; callers see only false.
  return ReadSideFileSource(source, bytes, reason) && WriteFileAtomically(destination, bytes);
}

// Keep and refuse steps produce nothing. Every other step is tried even after an earlier one
// failed, so each failure is reported with its destination.
std::vector<SaveFailure> StageSideFilePlan(const std::vector<SideFileStep>& steps,
                                           const SideFileSources& sources, StagedFiles& staged) {
  std::vector<SaveFailure> failed;
  for (const SideFileStep& step : steps) {
    if (step.action == SideFileAction::kKeep || step.action == SideFileAction::kRefuse) continue;
    std::string bytes, reason;
    bool held = true;
    bool ok;
    try {
      ok = StepBytes(step, sources, bytes, held, reason) &&
           (!held || staged.Stage(step.destination, bytes, reason));
    } catch (const std::bad_alloc&) {
      ok = false;
      reason = "not enough memory";
    }
    if (!ok) failed.push_back({step.destination, Utf8(reason)});
  }
  return failed;
}

SaveResult SaveSetWithSideFiles(sIBLClass& set, const wxString& path, const wxString& folder,
                                const SideFileSources& sources) {
  SaveResult result;
  StagedFiles staged;
  std::vector<SideFileStep> steps = PlanSideFiles(set, folder);
  // A copy whose source is gone (its folder moved or deleted) would block every later
  // save too and so trap the edits in memory: it is named and left out.
  steps.erase(std::remove_if(steps.begin(), steps.end(),
                             [&result](const SideFileStep& step) {
                               struct stat info;
                               // Only ENOENT marks a source as missing. Other lstat errors keep
                               // the step, so its read fails later with a reason of its own.
                               if (step.action != SideFileAction::kCopy ||
                                   ::lstat(FileNameBytes(step.source).data(), &info) == 0 ||
                                   errno != ENOENT)
                                 return false;
                               result.missingSources.push_back(
                                   {step.destination, "its source " + step.source + " is missing"});
                               return true;
                             }),
              steps.end());
  // A name out of the folder is none of this save's business to write: left as it
  // stands, so the set still saves and its other edits are not trapped.
  // Each name once, though the icon and the mask may hold the same.
  for (const SideFileStep& step : steps)
    if (step.action == SideFileAction::kRefuse &&
        std::find(result.keptOutside.begin(), result.keptOutside.end(), step.destination) ==
            result.keptOutside.end())
      result.keptOutside.push_back(step.destination);
  // The set file is staged after its side files, so a side-file failure still reaches the set's
  // own staging and every reason is collected.
  result.failures = StageSideFilePlan(steps, sources, staged);
  std::string reason;
  bool setStaged;
  try {
    setStaged = set.StageFile(staged, path, 3.0, reason);
  } catch (const std::bad_alloc&) {
    setStaged = false;
    reason = "not enough memory";
  }
  if (!setStaged) result.failures.push_back({path, Utf8(reason)});
  if (!result.failures.empty()) return result;  // staged drops its temporaries

  // Every check, message and temporary is done by now: nothing stands between the renames.
  wxString failedPath;
  // The renames happen only here, after all staging has succeeded. On failure, failedPath names
  // the file that stopped it.
  const bool committed = staged.Commit(failedPath, reason);
  // Renamed lists what was already replaced, even when Commit stopped partway; an empty list means
  // nothing on disk changed.
  result.replaced = staged.Renamed();
  result.unchanged = result.replaced.empty();
  if (!committed) {
    result.failures.push_back({failedPath, Utf8(reason)});
    return result;
  }
  // The set takes its new path only after a full commit.
  set.path = path;
  result.setFileWritten = true;
  return result;
}

bool SaveNeedsMessage(const SaveResult& result) {
  // Missing sources and kept names are reported even when the save succeeded.
  return !result.failures.empty() || !result.missingSources.empty() ||
         !result.keptOutside.empty();
}

namespace {

wxString KeptOutsideText(const std::vector<wxString>& names) {
  if (names.empty()) return wxString();
  // One name takes the singular wording; two or more take the plural.
  wxString text = names.size() == 1
                      ? "This file is outside the set's folder and was kept as it is:"
                      : "These files are outside the set's folder and were kept as they are:";
  for (const wxString& name : names) text += "\n" + name;
  return text;
}

wxString FailureText(const SaveResult& result) {
  auto list = [](const std::vector<SaveFailure>& files) {
    wxString lines;
    for (const SaveFailure& file : files)
      lines += "\n" + file.path + (file.reason.empty() ? "" : " (" + file.reason + ")");
    return lines;
  };
  // With no failures, a missing source only means the set was saved without it.
  if (result.failures.empty()) {
    if (result.missingSources.empty()) return wxString();
    return (result.missingSources.size() == 1 ? "The set was saved without this file:"
                                              : "The set was saved without these files:") +
           list(result.missingSources);
  }
  // Once something failed, missing sources are listed with the failures under one heading. The
  // message then says whether anything was already replaced.
  std::vector<SaveFailure> all = result.failures;
  all.insert(all.end(), result.missingSources.begin(), result.missingSources.end());
  wxString text = all.size() == 1 ? "This file could not be saved:"
                                  : "These files could not be saved:";
  text += list(all);
  if (result.unchanged) {
    text += "\nNothing was saved; the files already there are unchanged.";
  } else {
    text += result.replaced.size() == 1 ? "\nThe set file is unchanged; this file was already replaced:"
                                        : "\nThe set file is unchanged; these files were already replaced:";
    for (const wxString& path : result.replaced) text += "\n" + path;
  }
  return text;
}

}  // namespace

wxString SaveFailureText(const SaveResult& result) {
  const wxString failures = FailureText(result);
  const wxString kept = KeptOutsideText(result.keptOutside);
  // When nothing failed, the kept names follow "The set was saved."; after failures they follow a
  // blank line.
  if (failures.empty()) return kept.empty() ? wxString() : "The set was saved.\n" + kept;
  return kept.empty() ? failures : failures + "\n\n" + kept;
}
