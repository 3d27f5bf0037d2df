#include "app/SideFileWriters.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <sys/stat.h>

#include "widgets/FreeImagePtr.h"
#include "model/AtomicFile.h"
#include "model/MeshArray.h"
#include "model/ObjWriter.h"
#include "model/sIBLClass.h"

const wxString kSaveFailureCaption = "Warning";

namespace {

struct MemoryCloser {
  void operator()(FIMEMORY* m) const { FreeImage_CloseMemory(m); }
};

// FreeImage encodes into memory; the bytes then replace the file in one step.
bool SaveThroughMemory(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, const wxString& path) {
  std::unique_ptr<FIMEMORY, MemoryCloser> memory(FreeImage_OpenMemory());
  if (!memory || !FreeImage_SaveToMemory(format, bitmap, memory.get(), 0)) return false;
  BYTE* data = nullptr;
  DWORD size = 0;
  if (!FreeImage_AcquireMemory(memory.get(), &data, &size) || size == 0) return false;
  return WriteFileAtomically(path, std::string(reinterpret_cast<const char*>(data), size));
}

bool JpegCanHold(FIBITMAP* bitmap) {
  if (FreeImage_GetImageType(bitmap) != FIT_BITMAP) return false;
  const unsigned bpp = FreeImage_GetBPP(bitmap);
  return bpp == 24 || (bpp == 8 && FreeImage_GetColorType(bitmap) == FIC_MINISBLACK);
}

bool IsFloatImage(FIBITMAP* bitmap) {
  const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap);
  return type == FIT_FLOAT || type == FIT_RGBF || type == FIT_RGBAF;
}

}  // namespace

bool WriteJpegSideFile(FIBITMAP* bitmap, const wxString& path) {
  if (!bitmap) return false;
  if (JpegCanHold(bitmap)) return SaveThroughMemory(FIF_JPEG, bitmap, path);
  const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap);
  FreeImagePtr copy(type == FIT_RGBF || type == FIT_RGBAF
                        ? FreeImage_ToneMapping(bitmap, FITMO_DRAGO03)
                        : FreeImage_ConvertTo24Bits(bitmap));
  if (!copy) {
    // Types the 24-bit conversion does not take (single-channel integer, double) go
    // through the standard 8-bit form first.
    FreeImagePtr standard(FreeImage_ConvertToStandardType(bitmap, TRUE));
    if (standard) copy.reset(FreeImage_ConvertTo24Bits(standard.get()));
  }
  return copy && SaveThroughMemory(FIF_JPEG, copy.get(), path);
}

bool WriteExrSideFile(FIBITMAP* bitmap, const wxString& path) {
  if (!bitmap) return false;
  if (IsFloatImage(bitmap)) return SaveThroughMemory(FIF_EXR, bitmap, path);
  FreeImagePtr copy(FreeImage_ConvertToRGBF(bitmap));
  return copy && SaveThroughMemory(FIF_EXR, copy.get(), path);
}

bool CopySideFile(const wxString& source, const wxString& destination) {
  const std::string name(source.utf8_str());
  struct stat info;
  // A folder opens as a stream too; only a regular file is a side file.
  if (stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::string bytes;
  try {
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
  } catch (const std::ios_base::failure&) {
    return false;  // a read error below the stream
  }
  return WriteFileAtomically(destination, bytes);
}

std::vector<wxString> RunSideFilePlan(const std::vector<SideFileStep>& steps,
                                      const SideFileSources& sources) {
  std::vector<wxString> failed;
  for (const SideFileStep& step : steps) {
    bool ok = true;
    if (step.action == SideFileAction::kKeep) continue;
    if (step.action == SideFileAction::kRefuse) {
      failed.push_back(step.destination + " (" + kOutsideSetFolder + ")");
      continue;
    }
    if (step.action == SideFileAction::kCopy) {
      ok = CopySideFile(step.source, step.destination);
    } else {
      switch (step.data) {
        case SideFileData::kIcon:
          if (sources.icon) ok = WriteJpegSideFile(sources.icon, step.destination);
          break;
        case SideFileData::kImage:
          if (sources.image) ok = WriteExrSideFile(sources.image, step.destination);
          break;
        case SideFileData::kMask:
          if (sources.mask) ok = WriteJpegSideFile(sources.mask, step.destination);
          break;
        case SideFileData::kObjectMesh:
          if (sources.objectMesh) ok = WriteObjFile(step.destination, *sources.objectMesh);
          break;
        case SideFileData::kFrameMesh:
          if (sources.frameMesh) ok = WriteObjFile(step.destination, *sources.frameMesh);
          break;
      }
    }
    if (!ok) failed.push_back(step.destination);
  }
  return failed;
}

std::vector<wxString> SaveSetWithSideFiles(sIBLClass& set, const wxString& path,
                                           const wxString& folder, const SideFileSources& sources) {
  std::vector<wxString> failed = RunSideFilePlan(PlanSideFiles(set, folder), sources);
  if (!set.WriteFile(path, 3.0)) failed.push_back(path);
  return failed;
}

wxString SaveFailureText(const std::vector<wxString>& failedPaths) {
  wxString text = failedPaths.size() == 1 ? "This file could not be saved:"
                                          : "These files could not be saved:";
  for (const wxString& path : failedPaths) text += "\n" + path;
  return text;
}
