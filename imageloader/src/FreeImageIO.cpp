#include "imageloader/FreeImageIO.h"

#include "model/FileNameBytes.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "imageloader/DecoderProcess.h"
#include "imageloader/FreeImageIOHeaders.h"
#include "imageloader/JpegMetadata.h"

FreeImageIO g_freeImageIO = {nullptr, nullptr, nullptr, nullptr};

namespace {
unsigned DLL_CALLCONV FreeImageReadProc(void* buffer, unsigned size, unsigned count, fi_handle h) {
  return static_cast<unsigned>(fread(buffer, size, count, static_cast<FILE*>(h)));
}
unsigned DLL_CALLCONV FreeImageWriteProc(void* buffer, unsigned size, unsigned count, fi_handle h) {
  return static_cast<unsigned>(fwrite(buffer, size, count, static_cast<FILE*>(h)));
}
int DLL_CALLCONV FreeImageSeekProc(fi_handle h, long offset, int origin) {
  return fseek(static_cast<FILE*>(h), offset, origin);
}
long DLL_CALLCONV FreeImageTellProc(fi_handle h) { return ftell(static_cast<FILE*>(h)); }

// The type the name promises when the content bears it out, else the content's.
FREE_IMAGE_FORMAT DetectFormat(const char* name, FILE* file) {
  const FREE_IMAGE_FORMAT byName = FreeImage_GetFIFFromFilename(name);
  if (byName != FIF_UNKNOWN && FreeImage_FIFSupportsReading(byName) &&
      FreeImage_ValidateFromHandle(byName, &g_freeImageIO, file))
    return byName;
  return FreeImage_GetFileTypeFromHandle(&g_freeImageIO, file, 0);
}

wxString DamagedMessage(const wxString& path) {
  return wxString::Format("The image \"%s\" is damaged or cut short.", path);
}

// Closes a stream made for one load.
struct StreamCloser {
  void operator()(FILE* file) const {
    if (file) fclose(file);
  }
};

// The loader's own checks of an open file: true with the decoder's task filled in, false
// when there is nothing to decode (refusal says why, when the user is to be told).
bool PrepareTask(const wxString& path, const char* name, FILE* file, int fd, uint64_t fileSize,
                 int flags, bool& typeKnown, wxString& refusal, std::string* exifBlock,
                 DecodeTask& task) {
  const FREE_IMAGE_FORMAT format = DetectFormat(name, file);
  typeKnown = format != FIF_UNKNOWN;
  if (format == FIF_UNKNOWN) return false;
  task.fd = fd;
  task.fileSize = fileSize;
  task.format = format;
  task.flags = flags;
  task.maxPixels = kMaxImagePixels;
  // The JPEG decoder's host parses EXIF, XMP, ICC and IPTC segments by hand and reads
  // past a damaged one: it is given the picture without them (the header pass too).
  std::unique_ptr<FILE, StreamCloser> withoutMetadata;
  unsigned frameWidth = 0, frameHeight = 0;
  if (format == FIF_JPEG) {
    JpegWithoutMetadata jpeg;
    if (LeaveOutJpegMetadata(file, jpeg)) {
      task.runs = jpeg.runs;
      withoutMetadata.reset(OpenSplicedStream(file, std::move(jpeg.runs)));
      if (!withoutMetadata) return false;
      file = withoutMetadata.get();
      if (exifBlock) *exifBlock = std::move(jpeg.exif);
      frameWidth = jpeg.width;
      frameHeight = jpeg.height;
    }
  }
  unsigned width = 0, height = 0;
  const bool sound = format == FIF_HDR   ? RadianceHeaderIsSound(file)
                     : format == FIF_EXR ? ReadExrHeader(file, width, height)
                                         : true;
  // A header that claims too much is named for that, even where it is also damaged.
  if (!sound && !(width > 0 && height > 0 && !WithinPixelBudget(width, height))) {
    refusal = DamagedMessage(path);
    return false;
  }
  // The Targa decoder's header pass already reads the footer and extension area, the
  // Photoshop one the thumbnail, the icon one the first entry: a file cut short is
  // refused before that.
  if ((format == FIF_TARGA || format == FIF_PSD || format == FIF_ICO) && !RawPixelsFit(format, file)) {
    refusal = DamagedMessage(path);
    return false;
  }
  task.knownWidth = width;
  task.knownHeight = height;
  // A JPEG's size is in its frame header, which the walk above has read: the decoder is
  // spared its header pass, a second reading of the markers. One over the budget still
  // goes through it, so that a header damaged as well is named as before.
  if (format == FIF_JPEG && WithinPixelBudget(frameWidth, frameHeight)) {
    task.knownWidth = frameWidth;
    task.knownHeight = frameHeight;
    task.sizeFromFrame = true;
  }
  // Decoders of pixels stored as they are fill what a file cut short lacks, after
  // taking the memory for all of them: such a file is only sized, for the message.
  task.sizeOnly = !RawPixelsFit(format, file);
  return true;
}

// What the user gets of the decoder's verdict.
FreeImagePtr Answered(const wxString& path, DecodeVerdict verdict, wxString& refusal) {
  switch (verdict.kind) {
    case DecodeVerdict::kPicture:
      return std::move(verdict.picture);
    case DecodeVerdict::kUnsizable:
      // A format whose header cannot be read alone cannot be sized before it is decoded.
      refusal = wxString::Format(
          "The image \"%s\" is of a kind whose size cannot be checked before it is read.", path);
      return nullptr;
    case DecodeVerdict::kOverBudget:
      refusal = wxString::Format(
          "The image \"%s\" claims %u x %u pixels, more than the %llu (16384 x 8192) an image "
          "may have.",
          path, verdict.width, verdict.height, kMaxImagePixels);
      return nullptr;
    case DecodeVerdict::kDamaged:
      refusal = DamagedMessage(path);
      return nullptr;
    case DecodeVerdict::kUnavailable:
      // Not the picture's fault: the message names the decoder's.
      refusal = wxString::Format("The image \"%s\" could not be read: %s.", path,
                                 wxString::FromUTF8(verdict.problem));
      return nullptr;
    case DecodeVerdict::kNotLoaded:
      return nullptr;
  }
  return nullptr;
}

// A file this small, an icon or a thumbnail's source, is read whole in one call: the type
// check, the header pass and the load each start again from its first byte, which
// through the file would cost a seek and a read of its own. A larger one is read as a
// stream, so the load takes no second copy of it.
constexpr off_t kWholeReadLimit = 4 << 20;

// The file's bytes, or false when it is too large or changed size while being read.
bool ReadWhole(int fd, off_t size, std::string& bytes) {
  if (size < 1 || size > kWholeReadLimit) return false;
  // One byte more than the size shows whether the file grew since.
  bytes.resize(static_cast<size_t>(size) + 1);
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, &bytes[got], bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  if (got != static_cast<size_t>(size)) return false;
  bytes.resize(got);
  return true;
}

}  // namespace

bool WithinPixelBudget(unsigned width, unsigned height) {
  return width > 0 && height > 0 &&
         static_cast<unsigned long long>(width) * height <= kMaxImagePixels;
}

void InitFreeImageIO() {
  g_freeImageIO.read_proc = FreeImageReadProc;
  g_freeImageIO.write_proc = FreeImageWriteProc;
  g_freeImageIO.seek_proc = FreeImageSeekProc;
  g_freeImageIO.tell_proc = FreeImageTellProc;
}

FreeImagePtr LoadImageThroughIO(const wxString& path, int flags, bool* typeKnown,
                                wxString* refusal, std::string* exifBlock) {
  PendingImageLoad load(path, flags, exifBlock);
  return load.Finish(typeKnown, refusal);
}

// One load's file, kept open until it is answered (the decoder may be asked again), and
// what the checks made of it.
struct PendingImageLoad::State {
  wxString path;
  int fd = -1;
  std::string bytes;
  std::unique_ptr<FILE, StreamCloser> file;  // over bytes, or over fd
  bool fileOwnsFd = false;
  bool typeKnown = false;
  wxString refusal;
  bool decodes = false;  // the checks passed: task is the decoder's
  DecodeTask task;
  bool asked = false;
  uint64_t ticket = 0;  // 0: no decoder could take it

  ~State() {
    file.reset();
    if (!fileOwnsFd && fd >= 0) ::close(fd);
  }
};

PendingImageLoad::PendingImageLoad(const wxString& path, int flags, std::string* exifBlock,
                                   bool ask)
    : m_state(std::make_unique<State>()) {
  State& s = *m_state;
  s.path = path;
  if (exifBlock) exifBlock->clear();
  if (!g_freeImageIO.read_proc) InitFreeImageIO();
  // Only a regular file: opening a named pipe would wait for a writer, and a device
  // could be read without end. O_NONBLOCK keeps the open itself from waiting.
  const wxScopedCharBuffer name = FileNameBytes(path);
  s.fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (s.fd < 0) return;
  struct stat st;
  if (::fstat(s.fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
  // The descriptor stays open for the decoder, which reads the file itself.
  if (ReadWhole(s.fd, st.st_size, s.bytes)) {
    s.file.reset(fmemopen(&s.bytes[0], s.bytes.size(), "rb"));
  } else if (::lseek(s.fd, 0, SEEK_SET) == 0) {
    s.file.reset(fdopen(s.fd, "rb"));
    s.fileOwnsFd = s.file != nullptr;
  }
  if (!s.file) return;
  s.decodes = PrepareTask(path, name, s.file.get(), s.fd, static_cast<uint64_t>(st.st_size),
                          flags, s.typeKnown, s.refusal, exifBlock, s.task);
  if (ask) Ask();
}

PendingImageLoad::~PendingImageLoad() {
  if (m_state && m_state->asked) DecoderProcess::Instance().Forget(m_state->ticket);
}

void PendingImageLoad::Ask() {
  if (!m_state || !m_state->decodes || m_state->asked) return;
  m_state->asked = true;
  m_state->ticket = DecoderProcess::Instance().Send(m_state->task);
}

FreeImagePtr PendingImageLoad::Finish(bool* typeKnown, wxString* refusal) {
  if (typeKnown) *typeKnown = false;
  if (refusal) refusal->clear();
  if (!m_state) return nullptr;
  Ask();
  const std::unique_ptr<State> s = std::move(m_state);
  if (typeKnown) *typeKnown = s->typeKnown;
  FreeImagePtr bitmap;
  wxString message = s->refusal;
  if (s->decodes) {
    DecoderProcess& decoder = DecoderProcess::Instance();
    DecodeVerdict verdict;
    // A load asked since took the decoder from this one: it is asked again.
    if (decoder.InFlight(s->ticket))
      verdict = decoder.Collect(s->ticket);
    else if (s->ticket != 0)
      verdict = decoder.Decode(s->task);
    else
      verdict = decoder.Collect(0);  // why no decoder took it
    bitmap = Answered(s->path, std::move(verdict), message);
  }
  if (refusal) *refusal = message;
  return bitmap;
}
