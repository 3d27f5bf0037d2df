#include "imagedecoder/DecodePicture.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <IexBaseExc.h>

#include "imagedecoder/EmbeddedExif.h"
#include "imagedecoder/ExifExposure.h"
#include "imagedecoder/ExrChunkStarts.h"
#include "imagedecoder/ExrLoneChunk.h"
#include "imagedecoder/ExrChunks.h"
#include "imagedecoder/ExposureTags.h"
#include "imagedecoder/FreeImageIOHeaders.h"
#include "imagedecoder/JpegMetadata.h"
#include "imagedecoder/JpegScanEnd.h"
#include "imagedecoder/PicturePacing.h"
#include "imagedecoder/ThrowWatch.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

namespace {

using decoder_exchange::Answer;
using decoder_exchange::Request;

// The file as the decoder is to see it: its runs one after the other, read through a
// window of its bytes (the whole of a small file) with pread.
class FileSource {
 public:
  FileSource(int fd, std::vector<ByteRange> runs, std::vector<char>& window)
      : m_fd(fd), m_window(window) {
    SetRuns(std::move(runs));
  }

  /// Reads the given runs from now on, from their start.
  void SetRuns(std::vector<ByteRange> runs) {
    // A small file read whole already holds the runs' bytes: moved into place, not read
    // again (a call costs more than a small file's bytes).
    const size_t held = m_runs.size() == 1 && m_runs[0].offset == 0 && m_windowStart == 0 &&
                                m_windowLength == m_length
                            ? m_windowLength
                            : 0;
    m_runs = std::move(runs);
    m_length = 0;
    for (const ByteRange& run : m_runs) m_length += static_cast<uint64_t>(run.length);
    m_position = m_windowStart = 0;
    m_windowLength = 0;
    if (held == 0) return;
    size_t at = 0;
    for (const ByteRange& run : m_runs) {
      // In increasing order within the file, each moves down to its place or stays.
      if (run.offset < 0 || run.length < 0 || static_cast<uint64_t>(run.offset) < at ||
          static_cast<uint64_t>(run.offset) + static_cast<uint64_t>(run.length) > held)
        return;
      std::memmove(m_window.data() + at, m_window.data() + run.offset, static_cast<size_t>(run.length));
      at += static_cast<size_t>(run.length);
    }
    m_windowLength = at;
  }

  size_t Read(void* out, size_t bytes) {
    char* to = static_cast<char*>(out);
    size_t done = 0;
    while (done < bytes && m_position < m_length) {
      if (m_position < m_windowStart || m_position >= m_windowStart + m_windowLength) {
        if (!Fill()) break;
      }
      const size_t offset = static_cast<size_t>(m_position - m_windowStart);
      const size_t n = std::min(bytes - done, m_windowLength - offset);
      std::memcpy(to + done, m_window.data() + offset, n);
      done += n;
      m_position += n;
    }
    return done;
  }

  int Seek(long offset, int origin) {
    const long long base = origin == SEEK_SET   ? 0
                           : origin == SEEK_CUR ? static_cast<long long>(m_position)
                           : origin == SEEK_END ? static_cast<long long>(m_length)
                                                : -1;
    if (base < 0 || base + offset < 0) return -1;
    m_position = static_cast<uint64_t>(base + offset);
    return 0;
  }

  long Tell() const { return static_cast<long>(m_position); }

 private:
  // A small file is read whole at once; a larger one a window at a time.
  static constexpr size_t kWholeFile = 4 << 20;
  static constexpr size_t kWindow = 1 << 20;

  bool Fill() {
    const size_t want = static_cast<size_t>(
        std::min<uint64_t>(m_length - m_position, m_length <= kWholeFile ? kWholeFile : kWindow));
    if (m_window.size() < want) m_window.resize(want);
    const size_t got = ReadAt(m_position, m_window.data(), want);
    m_windowStart = m_position;
    m_windowLength = got;
    return got > 0;
  }

  size_t ReadAt(uint64_t position, char* out, size_t bytes) const {
    size_t done = 0;
    uint64_t runStart = 0;
    for (const ByteRange& run : m_runs) {
      const uint64_t runEnd = runStart + static_cast<uint64_t>(run.length);
      while (done < bytes && position + done >= runStart && position + done < runEnd) {
        const uint64_t at = static_cast<uint64_t>(run.offset) + (position + done - runStart);
        const size_t n =
            static_cast<size_t>(std::min<uint64_t>(bytes - done, runEnd - (position + done)));
        const ssize_t got = ::pread(m_fd, out + done, n, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return done;
        done += static_cast<size_t>(got);
      }
      if (done == bytes) break;
      runStart = runEnd;
    }
    return done;
  }

  int m_fd;
  std::vector<ByteRange> m_runs;
  std::vector<char>& m_window;
  uint64_t m_length = 0;
  uint64_t m_position = 0;
  uint64_t m_windowStart = 0;
  size_t m_windowLength = 0;
};

unsigned DLL_CALLCONV ReadProc(void* buffer, unsigned size, unsigned count, fi_handle h) {
  if (size == 0) return 0;
  return static_cast<unsigned>(static_cast<FileSource*>(h)->Read(buffer, size_t(size) * count) / size);
}
unsigned DLL_CALLCONV WriteProc(void*, unsigned, unsigned, fi_handle) { return 0; }
int DLL_CALLCONV SeekProc(fi_handle h, long offset, int origin) {
  return static_cast<FileSource*>(h)->Seek(offset, origin);
}
long DLL_CALLCONV TellProc(fi_handle h) { return static_cast<FileSource*>(h)->Tell(); }

// The chunks of the EXR being decoded in the order of its memory, whose pacing is told how
// far its decode has read; null when it is not paced.
const ExrChunkStarts* g_pacedChunks = nullptr;

// OpenEXR expects its stream to throw at the end of the file; FreeImage's stream only
// returns a short count, on which OpenEXR reads on for ever. Only the EXR decoder, which
// is C++ throughout and catches this, is given this reader.
unsigned DLL_CALLCONV ExrReadProc(void* buffer, unsigned size, unsigned count, fi_handle h) {
  // A chunk that did not unpack loses the picture, but the decoder unpacks every other
  // one before it says so: it reads nothing more, and gives up at the next chunk.
  if (ThrowWatch::Seen()) throw Iex::InputExc("A chunk before this one did not unpack.");
  const unsigned read = ReadProc(buffer, size, count, h);
  if (read != count) throw Iex::InputExc("Unexpected end of file.");
  // The lines of the chunks read are unpacked next.
  if (g_pacedChunks)
    PacedPicture::Reach(g_pacedChunks->LinesBefore(static_cast<FileSource*>(h)->Tell()),
                        g_pacedChunks->Lines());
  return read;
}

// What the decoders said during the current picture (FreeImage reports through one
// global callback).
std::string* g_messages = nullptr;

void DLL_CALLCONV CollectMessage(FREE_IMAGE_FORMAT, const char* message) {
  if (g_messages && message) {
    g_messages->append(message);
    g_messages->push_back('\n');
  }
}

class Messages {
 public:
  Messages() { g_messages = &m_text; }
  ~Messages() { g_messages = nullptr; }
  Messages(const Messages&) = delete;
  Messages& operator=(const Messages&) = delete;
  // A decoder that met the end of the file early leaves the rest of the picture grey or
  // black and still returns it.
  bool SawEarlyEnd() const {
    return m_text.find("Premature end") != std::string::npos ||
           m_text.find("nexpected end") != std::string::npos ||
           m_text.find("Read error") != std::string::npos;
  }

 private:
  std::string m_text;
};

// Test builds only: a pause before the decode, or a fault of the decoder's own, named by
// LUMAVAR_DECODER_TEST_FAULT ("pause:<ms>", "crash", "hang"; "crash-width:<n>" and
// "hang-width:<n>" only for a picture n pixels wide).
void TestFault(unsigned width) {
#ifdef LUMAVAR_DECODER_TEST_HOOKS
  static const char* const named = std::getenv("LUMAVAR_DECODER_TEST_FAULT");
  if (!named) return;
  const char* fault = named;
  if (const char* onWidth = std::strstr(named, "-width:")) {
    if (width != static_cast<unsigned>(std::atol(onWidth + 7))) return;
    fault = std::strncmp(named, "crash", 5) == 0 ? "crash" : "hang";
  }
  if (std::strncmp(fault, "pause:", 6) == 0) {
    const long ms = std::atol(fault + 6);
    timespec wait{ms / 1000, (ms % 1000) * 1000000};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
  } else if (std::strcmp(fault, "crash") == 0) {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
  } else if (std::strcmp(fault, "hang") == 0) {
    for (;;) pause();
  }
#else
  (void)width;
#endif
}

// Test builds only: "keep-mapping" keeps a writable mapping of the pixels' memfd, which
// the program must refuse.
void TestKeepMapping(int fd) {
#ifdef LUMAVAR_DECODER_TEST_HOOKS
  static const char* const fault = std::getenv("LUMAVAR_DECODER_TEST_FAULT");
  struct stat st;
  if (fault && std::strcmp(fault, "keep-mapping") == 0 && ::fstat(fd, &st) == 0)
    ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
#else
  (void)fd;
#endif
}

void AddTags(FIBITMAP* bitmap, FREE_IMAGE_MDMODEL model, std::string& out) {
  FITAG* tag = nullptr;
  FIMETADATA* search = FreeImage_FindFirstMetadata(model, bitmap, &tag);
  if (!search) return;
  do {
    const char* key = FreeImage_GetTagKey(tag);
    const size_t keyLength = key ? std::strlen(key) : 0;
    const void* value = FreeImage_GetTagValue(tag);
    const uint32_t length = FreeImage_GetTagLength(tag);
    if (keyLength == 0 || keyLength > 0xffff || (length > 0 && !value)) continue;
    decoder_exchange::TagRecord record{};
    record.model = static_cast<uint32_t>(model);
    record.keyLength = static_cast<uint16_t>(keyLength);
    record.id = FreeImage_GetTagID(tag);
    record.type = static_cast<uint16_t>(FreeImage_GetTagType(tag));
    record.count = FreeImage_GetTagCount(tag);
    record.length = length;
    out.append(reinterpret_cast<const char*>(&record), sizeof record);
    out.append(key, keyLength);
    out.append(static_cast<const char*>(value), length);
  } while (FreeImage_FindNextMetadata(search, &tag));
  FreeImage_FindCloseMetadata(search);
}

void Describe(FIBITMAP* bitmap, DecodedPicture& result) {
  Answer& a = result.answer;
  a.width = FreeImage_GetWidth(bitmap);
  a.height = FreeImage_GetHeight(bitmap);
  a.type = FreeImage_GetImageType(bitmap);
  a.bpp = FreeImage_GetBPP(bitmap);
  a.pitch = FreeImage_GetPitch(bitmap);
  a.redMask = FreeImage_GetRedMask(bitmap);
  a.greenMask = FreeImage_GetGreenMask(bitmap);
  a.blueMask = FreeImage_GetBlueMask(bitmap);
  const RGBQUAD* palette = FreeImage_GetPalette(bitmap);
  a.paletteSize = palette ? std::min(FreeImage_GetColorsUsed(bitmap), 256u) : 0;
  if (a.paletteSize) std::memcpy(a.palette, palette, a.paletteSize * sizeof(RGBQUAD));
  a.dotsPerMeterX = FreeImage_GetDotsPerMeterX(bitmap);
  a.dotsPerMeterY = FreeImage_GetDotsPerMeterY(bitmap);
  const BYTE* transparency = FreeImage_GetTransparencyTable(bitmap);
  a.transparencyCount = transparency ? std::min(FreeImage_GetTransparencyCount(bitmap), 256u) : 0;
  if (a.transparencyCount) std::memcpy(a.transparency, transparency, a.transparencyCount);
  a.transparent = FreeImage_IsTransparent(bitmap) ? 1 : 0;
  a.hasPixels = FreeImage_HasPixels(bitmap) ? 1 : 0;
  a.pixelBytes = a.hasPixels ? uint64_t(a.pitch) * a.height : 0;
  a.pixelsInBuffer = 1;
  // What the program's readers take off a picture: its exposure tags.
  AddTags(bitmap, FIMD_EXIF_EXIF, result.tags);
  AddTags(bitmap, FIMD_EXIF_MAKERNOTE, result.tags);
  a.tagBytes = result.tags.size();
}

std::vector<char>& Window() {
  static std::vector<char> window;
  return window;
}


// A stdio stream over the source, for the header checks.
ssize_t SourceStreamRead(void* cookie, char* buffer, size_t bytes) {
  return static_cast<ssize_t>(static_cast<FileSource*>(cookie)->Read(buffer, bytes));
}
int SourceStreamSeek(void* cookie, off64_t* offset, int whence) {
  auto* source = static_cast<FileSource*>(cookie);
  if (source->Seek(static_cast<long>(*offset), whence) != 0) return -1;
  *offset = source->Tell();
  return 0;
}

struct StreamCloser {
  void operator()(FILE* file) const {
    if (file) std::fclose(file);
  }
};
using Stream = std::unique_ptr<FILE, StreamCloser>;

Stream OpenSourceStream(FileSource& source) {
  source.Seek(0, SEEK_SET);
  const cookie_io_functions_t functions = {SourceStreamRead, nullptr, SourceStreamSeek, nullptr};
  return Stream(fopencookie(&source, "rb", functions));
}

// The type the name promises when the content bears it out, else the content's.
FREE_IMAGE_FORMAT DetectFormat(const Request& request, FreeImageIO& io, FileSource& source) {
  char ending[decoder_exchange::kMaxNameEnding + 1];
  std::memcpy(ending, request.nameEnding, sizeof ending);
  ending[sizeof ending - 1] = '\0';
  FREE_IMAGE_FORMAT byName = FIF_UNKNOWN;
  if (ending[0] != '\0') byName = FreeImage_GetFIFFromFilename((std::string("x.") + ending).c_str());
  source.Seek(0, SEEK_SET);
  if (byName != FIF_UNKNOWN && FreeImage_FIFSupportsReading(byName) &&
      FreeImage_ValidateFromHandle(byName, &io, &source)) {
    source.Seek(0, SEEK_SET);
    return byName;
  }
  source.Seek(0, SEEK_SET);
  const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromHandle(&io, &source, 0);
  source.Seek(0, SEEK_SET);
  return format;
}

// What the checks of a file decided for its decode.
struct Checked {
  FREE_IMAGE_FORMAT format = FIF_UNKNOWN;
  std::vector<ByteRange> runs;  ///< a JPEG without its metadata; empty for the whole file
  std::string exif;             ///< a JPEG's first EXIF block, from "Exif\0\0" on
  unsigned knownWidth = 0;      ///< the size read from the header here (EXR, JPEG), else 0
  unsigned knownHeight = 0;
  bool sizeOnly = false;        ///< the file is cut: size it (for the message), decode nothing
  bool sizeFromFrame = false;   ///< the known size is a JPEG's frame header
  /// What the decoder would make of the file, told by its structure before any pixel
  /// memory is taken: it would meet the end of the file (kEarlyEnd), or fail on a chunk
  /// out of place (kNotLoaded). 0 when the decode is to tell.
  uint32_t foreseen = 0;
  /// An EXR whose table and chunks are whole: its decoder has no table to rebuild (where it
  /// catches exceptions as it goes), so the first exception of its load is a failed chunk.
  bool exrChunksWhole = false;
  ExrLayout exr;  ///< an EXR's layout, from its header
};

// Reads the file's own bytes at an offset, past the source's window.
size_t ReadFileAt(int fd, uint64_t offset, void* out, size_t bytes) {
  size_t done = 0;
  while (done < bytes) {
    const ssize_t got = ::pread(fd, static_cast<char*>(out) + done, bytes - done,
                                static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

// A sign of damage in a whole EXR's chunks, a page of zeros in their compressed data: the
// chunk it lies in is decoded alone first, and when it does not unpack the file is refused
// at once, as its whole decode would refuse it, before any pixel memory is made.
bool ZeroedChunkFails(const ExrLayout& exr, const ExrChunkStarts& chunks, uint64_t fileSize,
                      const ReadAt& read) {
  if (chunks.Lines() == 0 || !CompressionLeavesNoZeroRuns(exr.compression)) return false;
  const uint64_t zeros = FirstZeroPage(uint64_t(exr.tableAt), fileSize, read);
  uint64_t first = 0, last = 0;
  if (zeros == UINT64_MAX || !chunks.LinesAt(zeros, first, last)) return false;
  return !ExrLinesUnpack(fileSize, read, int(first), int(last));
}

// The first, fast answer on a file: its type, and the checks of headers and lengths that
// the library's decoders mishandle. 0 when it is to be decoded, else the outcome.
uint32_t CheckFile(const Request& request, int fd, FreeImageIO& io, FileSource& source,
                   Checked& checked) {
  const FREE_IMAGE_FORMAT format = DetectFormat(request, io, source);
  if (format == FIF_UNKNOWN) return decoder_exchange::kUnknownType;
  checked.format = format;
  const Stream whole = OpenSourceStream(source);
  if (!whole) return decoder_exchange::kNotLoaded;
  FILE* file = whole.get();
  // The JPEG decoder's host parses EXIF, XMP, ICC and IPTC segments by hand and reads
  // past a damaged one: it is given the picture without them (the header pass too).
  Stream withoutMetadata;
  unsigned frameWidth = 0, frameHeight = 0;
  long scanAt = -1;
  if (format == FIF_JPEG) {
    JpegWithoutMetadata jpeg;
    if (LeaveOutJpegMetadata(file, jpeg)) {
      withoutMetadata.reset(OpenSplicedStream(file, jpeg.runs));
      if (!withoutMetadata) return decoder_exchange::kNotLoaded;
      checked.runs = std::move(jpeg.runs);
      file = withoutMetadata.get();
      checked.exif = std::move(jpeg.exif);
      frameWidth = jpeg.width;
      frameHeight = jpeg.height;
      scanAt = jpeg.scanAt;
    }
  }
  unsigned width = 0, height = 0;
  ExrLayout exr;
  const bool sound = format == FIF_HDR   ? RadianceHeaderIsSound(file)
                     : format == FIF_EXR ? ReadExrHeader(file, width, height, exr)
                                         : true;
  const bool overBudget =
      width > 0 && height > 0 && uint64_t(width) * height > request.maxPixels;
  // A header that claims too much is named for that, even where it is also damaged.
  if (!sound && !overBudget) return decoder_exchange::kDamaged;
  // The Targa decoder's header pass already reads the footer and extension area, the
  // Photoshop one the thumbnail, the icon one the first entry: a file cut short is
  // refused before that.
  if ((format == FIF_TARGA || format == FIF_PSD || format == FIF_ICO) && !RawPixelsFit(format, file))
    return decoder_exchange::kDamaged;
  // The library's own EXIF readers follow a block's offsets unchecked.
  if (!EmbeddedExifIsSound(format, file)) return decoder_exchange::kDamaged;
  checked.knownWidth = width;
  checked.knownHeight = height;
  // A JPEG's size is in its frame header, which the walk above has read: the decode is
  // spared its header pass, a second reading of the markers. One over the budget still
  // goes through it, so that a header damaged as well is named as before.
  if (format == FIF_JPEG && frameWidth > 0 && frameHeight > 0 &&
      uint64_t(frameWidth) * frameHeight <= request.maxPixels) {
    checked.knownWidth = frameWidth;
    checked.knownHeight = frameHeight;
    checked.sizeFromFrame = true;
  }
  // Decoders of pixels stored as they are fill what a file cut short lacks, after
  // taking the memory for all of them: such a file is only sized, for the message.
  checked.sizeOnly = !RawPixelsFit(format, file);
  // A JPEG's scans that run to the end of the file, an EXR's chunks that reach past it
  // or lie out of place: the decoder would take the whole picture's memory and decode
  // all it can before it found out.
  if (format == FIF_JPEG && FollowJpegScans(whole.get(), scanAt) == JpegScanEnd::kCut)
    checked.foreseen = decoder_exchange::kEarlyEnd;
  if (format == FIF_EXR) {
    const ExrChunksVerdict chunks =
        FollowExrChunks(exr, request.fileSize, [fd](uint64_t offset, void* out, size_t bytes) {
          return ReadFileAt(fd, offset, out, bytes);
        });
    if (chunks == ExrChunksVerdict::kCut) checked.foreseen = decoder_exchange::kEarlyEnd;
    if (chunks == ExrChunksVerdict::kMisplaced) checked.foreseen = decoder_exchange::kNotLoaded;
    checked.exrChunksWhole = chunks == ExrChunksVerdict::kWhole;
    checked.exr = exr;
  }
  return 0;
}

void TakeTags(FIBITMAP* photo, FREE_IMAGE_MDMODEL model, TagSource source, ExposureTags& exposure) {
  FITAG* tag = nullptr;
  FIMETADATA* search = FreeImage_FindFirstMetadata(model, photo, &tag);
  if (!search) return;
  do {
    const char* key = FreeImage_GetTagKey(tag);
    // Maker-note values are written as text the way EXIF values are.
    const char* text = FreeImage_TagToString(FIMD_EXIF_EXIF, tag, nullptr);
    if (key && text) TakeExposureTag(source, key, text, exposure);
  } while (FreeImage_FindNextMetadata(search, &tag));
  FreeImage_FindCloseMetadata(search);
}

// The photo's exposure tags: a JPEG's EXIF block through the reader that checks its
// bounds, then the tags the format's own library read (a TIFF's). A damaged block, or a
// value no camera writes, leaves every value out and says so.
void ReadExposure(FIBITMAP* photo, const std::string& exifBlock, Answer& answer) {
  ExposureTags exposure;
  bool unread = !exifBlock.empty() && ReadExifExposure(exifBlock, exposure) == ExifReading::Damaged;
  TakeTags(photo, FIMD_EXIF_EXIF, TagSource::Exif, exposure);
  TakeTags(photo, FIMD_EXIF_MAKERNOTE, TagSource::MakerNote, exposure);
  if (exposure.implausible) {
    exposure = ExposureTags();
    unread = true;
  }
  answer.exposureFound = (unread ? decoder_exchange::kExposureUnread : 0) |
                         (exposure.exposureTime > 0 ? decoder_exchange::kExposureTime : 0) |
                         (exposure.fNumber > 0 ? decoder_exchange::kFNumber : 0) |
                         (exposure.iso > 0 ? decoder_exchange::kIso : 0);
  answer.exposureTime = exposure.exposureTime;
  answer.fNumber = exposure.fNumber;
  answer.iso = exposure.iso;
}

// The fewest bytes the decoded pixels of a width x height picture can take: each kind at
// its fewest bits a pixel, a size-hinted load an eighth of the size each way.
uint64_t LeastPictureBytes(FREE_IMAGE_FORMAT format, unsigned width, unsigned height, int flags) {
  const unsigned bpp = format == FIF_EXR ? 32 : format == FIF_JPEG ? 8 : 1;
  if ((flags >> 16) != 0) {
    width = (width + 7) / 8;
    height = (height + 7) / 8;
  }
  const uint64_t line = ((uint64_t(width) * bpp + 7) / 8 + 3) & ~uint64_t(3);
  return line * height;
}

// A memfd of its own holding bytes from pixels, unmapped here; -1 when none can be had.
int CopyIntoMemfd(const void* pixels, uint64_t bytes) {
  const int fd = ::memfd_create("lumavar-picture", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) return -1;
  void* to = MAP_FAILED;
  if (bytes <= SIZE_MAX && ::ftruncate(fd, static_cast<off_t>(bytes)) == 0)
    to = ::mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (to == MAP_FAILED) {
    ::close(fd);
    return -1;
  }
  std::memcpy(to, pixels, size_t(bytes));
  ::munmap(to, size_t(bytes));
  return fd;
}

}  // namespace

void PrepareDecoding() {
  FreeImage_Initialise(FALSE);
  FreeImage_SetOutputMessage(CollectMessage);
}

void DecodePicture(const Request& request, int fd,
                   const std::function<void(unsigned, unsigned)>& onSized,
                   DecodedPicture& result, PictureBytesHint hint) {
  ReleasePicture(result);
  result.tags.clear();
  result.answer = Answer{};
  Answer& answer = result.answer;
  answer.magic = decoder_exchange::kAnswerMagic;
  answer.outcome = decoder_exchange::kNotLoaded;
  FileSource source(fd, {{0, static_cast<long>(request.fileSize)}}, Window());
  FreeImageIO io{ReadProc, WriteProc, SeekProc, TellProc};
  FreeImageIO exrIO{ExrReadProc, WriteProc, SeekProc, TellProc};

  Checked checked;
  const uint32_t refusal = CheckFile(request, fd, io, source, checked);
  if (refusal != 0) {
    answer.outcome = refusal;
    return;
  }
  const FREE_IMAGE_FORMAT format = checked.format;
  // A JPEG is decoded without its metadata segments.
  if (!checked.runs.empty()) source.SetRuns(std::move(checked.runs));
  source.Seek(0, SEEK_SET);

  Messages messages;
  unsigned width = checked.knownWidth, height = checked.knownHeight;
  // A JPEG's frame size stands for the header pass only within the budget; a load that
  // fails is then told by the header pass, as it would have been.
  const bool headerPassLeftOut = checked.sizeFromFrame && format == FIF_JPEG && width > 0 &&
                                 height > 0 && uint64_t(width) * height <= request.maxPixels;
  if (checked.sizeFromFrame && !headerPassLeftOut) width = height = 0;
  if (width == 0 || height == 0) {
    // The header alone: its size, before any pixel memory is taken.
    if (!FreeImage_FIFSupportsNoPixels(format)) {
      answer.outcome = decoder_exchange::kUnsizable;
      return;
    }
    FIBITMAP* header = FreeImage_LoadFromHandle(format, &io, &source, FIF_LOAD_NOPIXELS);
    if (!header) {
      answer.outcome = decoder_exchange::kNoHeader;
      return;
    }
    width = FreeImage_GetWidth(header);
    height = FreeImage_GetHeight(header);
    FreeImage_Unload(header);
    source.Seek(0, SEEK_SET);
  }
  answer.width = width;
  answer.height = height;
  const uint64_t pixels = uint64_t(width) * height;
  if (width == 0 || height == 0 || pixels > request.maxPixels) {
    answer.outcome = decoder_exchange::kOverBudget;
    return;
  }
  if (checked.sizeOnly) {
    answer.outcome = decoder_exchange::kCut;
    return;
  }
  if (checked.foreseen != 0) {
    // A header the decode would have failed on first is named for that, as it would be.
    if (headerPassLeftOut) {
      FIBITMAP* header = FreeImage_LoadFromHandle(format, &io, &source, FIF_LOAD_NOPIXELS);
      if (!header) {
        answer.outcome = decoder_exchange::kNoHeader;
        return;
      }
      FreeImage_Unload(header);
    }
    answer.outcome = checked.foreseen;
    return;
  }
  if (pixels > decoder_exchange::kAnnouncedPixels && onSized) onSized(width, height);
  TestFault(width);
  const ReadAt readFile = [fd](uint64_t offset, void* out, size_t bytes) {
    return ReadFileAt(fd, offset, out, bytes);
  };
  // Where the chunks of a whole EXR of increasing lines start.
  const ExrChunkStarts chunks(checked.exrChunksWhole && checked.exr.lineOrder == 0
                                  ? ExrChunkStarts(checked.exr, request.fileSize, readFile)
                                  : ExrChunkStarts());
  if (ZeroedChunkFails(checked.exr, chunks, request.fileSize, readFile)) {
    answer.outcome = decoder_exchange::kNotLoaded;
    return;
  }
  if (hint) hint(LeastPictureBytes(format, width, height, request.flags));
  FIBITMAP* bitmap = nullptr;
  {
    const ThrowWatch failedChunk(checked.exrChunksWhole);
    // Such an EXR fills its picture's memory from the start on: that memory is made as the
    // decode reaches it, so that a failed chunk leaves the rest unmade.
    const PacedPicture paced(chunks.Lines() > 0);
    g_pacedChunks = chunks.Lines() > 0 ? &chunks : nullptr;
    bitmap = FreeImage_LoadFromHandle(format, format == FIF_EXR ? &exrIO : &io, &source, request.flags);
    g_pacedChunks = nullptr;
  }
  if (hint) hint(UINT64_MAX);
  if (!bitmap && headerPassLeftOut) {
    source.Seek(0, SEEK_SET);
    FIBITMAP* header = FreeImage_LoadFromHandle(format, &io, &source, FIF_LOAD_NOPIXELS);
    if (!header) {
      answer.outcome = decoder_exchange::kNoHeader;
      return;
    }
    FreeImage_Unload(header);
  }
  if (messages.SawEarlyEnd()) {
    if (bitmap) FreeImage_Unload(bitmap);
    answer.outcome = decoder_exchange::kEarlyEnd;
    return;
  }
  if (!bitmap) return;
  Describe(bitmap, result);
  if (request.readExposure) ReadExposure(bitmap, checked.exif, answer);
  result.bitmap = bitmap;
  answer.outcome = decoder_exchange::kLoaded;
}

int HandOver(DecodedPicture& picture, void* buffer, uint64_t bufferBytes,
             PixelMemoryFinder findMemory) {
  Answer& answer = picture.answer;
  char* out = static_cast<char*>(buffer);
  uint64_t room = bufferBytes;
  int fd = -1;
  if (picture.bitmap && answer.pixelBytes) {
    const BYTE* bits = FreeImage_GetBits(picture.bitmap);
    uint64_t offset = 0;
    if (findMemory && findMemory(bits, answer.pixelBytes, &fd, &offset)) {
      answer.pixelsInBuffer = 0;
      answer.pixelOffset = offset;
      TestKeepMapping(fd);
    } else if (answer.pixelBytes <= room) {
      answer.pixelsInBuffer = 1;
      std::memcpy(out, bits, answer.pixelBytes);
      out += answer.pixelBytes;
      room -= answer.pixelBytes;
    } else if ((fd = CopyIntoMemfd(bits, answer.pixelBytes)) >= 0) {
      // Pixels in no memory the program can map (the decoder put them elsewhere, or its
      // library made a picture smaller than foreseen) go there at the price of one copy.
      answer.pixelsInBuffer = 0;
      answer.pixelOffset = 0;
    } else {
      answer = Answer{};
      answer.magic = decoder_exchange::kAnswerMagic;
      answer.outcome = decoder_exchange::kNotLoaded;
    }
  }
  // Tags that would not fit are left off (a picture's exposure tags are a few hundred bytes).
  if (answer.outcome == decoder_exchange::kLoaded && picture.tags.size() <= room)
    std::memcpy(out, picture.tags.data(), picture.tags.size());
  else
    answer.tagBytes = 0;
  ReleasePicture(picture);
  return fd;
}

void ReleasePicture(DecodedPicture& picture) {
  if (picture.bitmap) FreeImage_Unload(picture.bitmap);
  picture.bitmap = nullptr;
}
