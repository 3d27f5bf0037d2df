#include "imagedecoder/DecodePicture.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <IexBaseExc.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

using decoder_exchange::Answer;
using decoder_exchange::ByteRun;
using decoder_exchange::Request;

// The file as the decoder is to see it: its runs one after the other, read through a
// window of its bytes (the whole of a small file) with pread.
class FileSource {
 public:
  FileSource(int fd, std::vector<ByteRun> runs, std::vector<char>& window)
      : m_fd(fd), m_runs(std::move(runs)), m_window(window) {
    for (const ByteRun& run : m_runs) m_length += run.length;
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
    for (const ByteRun& run : m_runs) {
      const uint64_t runEnd = runStart + run.length;
      while (done < bytes && position + done >= runStart && position + done < runEnd) {
        const uint64_t at = run.offset + (position + done - runStart);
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
  std::vector<ByteRun> m_runs;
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

// OpenEXR expects its stream to throw at the end of the file; FreeImage's stream only
// returns a short count, on which OpenEXR reads on for ever. Only the EXR decoder, which
// is C++ throughout and catches this, is given this reader.
unsigned DLL_CALLCONV ExrReadProc(void* buffer, unsigned size, unsigned count, fi_handle h) {
  const unsigned read = ReadProc(buffer, size, count, h);
  if (read != count) throw Iex::InputExc("Unexpected end of file.");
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
// LUMAVAR_DECODER_TEST_FAULT ("pause:<ms>", "crash", "hang").
void TestFault() {
#ifdef LUMAVAR_DECODER_TEST_HOOKS
  static const char* const fault = std::getenv("LUMAVAR_DECODER_TEST_FAULT");
  if (!fault) return;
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

}  // namespace

void PrepareDecoding() {
  FreeImage_Initialise(FALSE);
  FreeImage_SetOutputMessage(CollectMessage);
}

void DecodePicture(const Request& request, int fd, const std::vector<ByteRun>& runs,
                   const std::function<void(unsigned, unsigned)>& onSized,
                   DecodedPicture& result) {
  ReleasePicture(result);
  result.tags.clear();
  result.answer = Answer{};
  Answer& answer = result.answer;
  answer.magic = decoder_exchange::kAnswerMagic;
  answer.outcome = decoder_exchange::kNotLoaded;
  const auto format = static_cast<FREE_IMAGE_FORMAT>(request.format);
  if (request.format < 0 || request.format >= FreeImage_GetFIFCount() ||
      !FreeImage_FIFSupportsReading(format))
    return;
  FileSource source(fd, runs.empty() ? std::vector<ByteRun>{{0, request.fileSize}} : runs,
                    Window());
  FreeImageIO io{ReadProc, WriteProc, SeekProc, TellProc};
  FreeImageIO exrIO{ExrReadProc, WriteProc, SeekProc, TellProc};

  Messages messages;
  unsigned width = request.knownWidth, height = request.knownHeight;
  // A JPEG's frame size from the program stands for the header pass only within the
  // budget; a load that fails is then told by the header pass, as it would have been.
  const bool headerPassLeftOut = request.sizeFromFrame && format == FIF_JPEG && width > 0 &&
                                 height > 0 && uint64_t(width) * height <= request.maxPixels;
  if (request.sizeFromFrame && !headerPassLeftOut) width = height = 0;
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
  if (request.sizeOnly) {
    answer.outcome = decoder_exchange::kCut;
    return;
  }
  if (pixels > decoder_exchange::kAnnouncedPixels && onSized) onSized(width, height);
  TestFault();
  FIBITMAP* bitmap =
      FreeImage_LoadFromHandle(format, format == FIF_EXR ? &exrIO : &io, &source, request.flags);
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
