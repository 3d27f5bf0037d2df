#include "model/TextLines.h"

#include "model/AtomicFile.h"
#include "model/FileNameBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <cstring>
#include <new>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

void AppendLatin1(std::string& out, const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) AppendUtf8(out, static_cast<unsigned char>(p[i]));
}

// Well-formed UTF-8 only: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(const char* text, size_t size) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* end = p + size;
  while (p < end) {
    // Most of a set file is ASCII: many bytes at a time.
#ifdef __SSE2__
    while (end - p >= 16 &&
           _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))) == 0)
      p += 16;
#endif
    while (end - p >= 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      if (word & 0x8080808080808080ull) break;
      p += 8;
    }
    if (p == end) break;
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    size_t more;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (static_cast<size_t>(end - p) <= more) return false;
    if (p[1] < low || p[1] > high) return false;
    for (size_t k = 2; k <= more; ++k)
      if ((p[k] & 0xC0) != 0x80) return false;
    p += more + 1;
  }
  return true;
}

uint32_t Unit16(const unsigned char* p, bool bigEndian) {
  return bigEndian ? (uint32_t{p[0]} << 8 | p[1]) : (uint32_t{p[1]} << 8 | p[0]);
}

bool DecodeUtf16(const char* text, size_t size, bool bigEndian, std::string& out) {
  if (size % 2) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  for (size_t i = 0; i < size; i += 2) {
    uint32_t unit = Unit16(p + i, bigEndian);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 4 > size) return false;
      const uint32_t low = Unit16(p + i + 2, bigEndian);
      if (low < 0xDC00 || low > 0xDFFF) return false;
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return false;
    }
    AppendUtf8(out, unit);
  }
  return true;
}

bool DecodeUtf32(const char* text, size_t size, bool bigEndian, std::string& out) {
  if (size % 4) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  for (size_t i = 0; i < size; i += 4) {
    const uint32_t code = bigEndian ? (uint32_t{p[i]} << 24 | uint32_t{p[i + 1]} << 16 |
                                       uint32_t{p[i + 2]} << 8 | p[i + 3])
                                    : (uint32_t{p[i + 3]} << 24 | uint32_t{p[i + 2]} << 16 |
                                       uint32_t{p[i + 1]} << 8 | p[i]);
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    AppendUtf8(out, code);
  }
  return true;
}

}  // namespace

const char* FindLineEnd(const char* p, const char* end) {
#ifdef __SSE2__
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  while (end - p >= 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, lf), _mm_cmpeq_epi8(chunk, cr)));
    if (hits) return p + __builtin_ctz(static_cast<unsigned>(hits));
    p += 16;
  }
#endif
  while (p < end && *p != '\n' && *p != '\r') ++p;
  return p;
}

const char* SkipLineEnds(const char* p, const char* end) {
#ifdef __SSE2__
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  while (end - p >= 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int ends = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, lf), _mm_cmpeq_epi8(chunk, cr)));
    if (ends != 0xFFFF) return p + __builtin_ctz(~static_cast<unsigned>(ends));
    p += 16;
  }
#endif
  while (p < end && (*p == '\n' || *p == '\r')) ++p;
  return p;
}

bool IsUtf8(std::string_view bytes) { return IsValidUtf8(bytes.data(), bytes.size()); }

std::string DecodeLineBytes(std::string_view bytes) {
  if (IsValidUtf8(bytes.data(), bytes.size())) return std::string(bytes);
  std::string out;
  AppendLatin1(out, bytes.data(), bytes.size());
  return out;
}

bool TextLines::Open(const wxString& path) {
  m_error.clear();
  m_tooLarge = false;
  m_lineCount = 0;
  Use(nullptr, 0);
  m_bytes.reset();
  const wxScopedCharBuffer name = FileNameBytes(path);
  // Without O_NONBLOCK, opening a named pipe waits for a writer, which may never come;
  // a regular file reads the same either way.
  const int fd = ::open(name.data(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    m_error = ErrorText(errno);
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    m_error = "not a regular file";
    ::close(fd);
    return false;
  }
  // One byte more than the file holds, so its end is seen without growing the buffer;
  // left uninitialised, as read() fills what counts. One byte past the limit at most,
  // so a file that grows while it is read stops there.
  const uint64_t most = m_limit.bytes;
  size_t capacity = static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(st.st_size), most)) + 1;
  // A file too big for memory is one that cannot be read, not the end of the program.
  std::unique_ptr<char[]> bytes(new (std::nothrow) char[capacity]);
  bool ok = bytes != nullptr;
  size_t got = 0;
  while (ok) {
    if (got == capacity) {  // the file grew while we read it
      if (got > most) {
        m_error = TextFileLimitReason(m_limit);
        m_tooLarge = true;
        ok = false;
        break;
      }
      const size_t larger = static_cast<size_t>(std::min<uint64_t>(uint64_t{capacity} * 2, most + 1));
      std::unique_ptr<char[]> bigger(new (std::nothrow) char[larger]);
      if (!bigger) {
        ok = false;
        break;
      }
      std::memcpy(bigger.get(), bytes.get(), got);
      bytes.swap(bigger);
      capacity = larger;
    }
    const ssize_t n = ::read(fd, bytes.get() + got, capacity - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      m_error = ErrorText(errno);
      ok = false;
    }
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (!ok) {
    if (m_error.empty()) {
      m_error = "too large to be read";
      m_tooLarge = true;
    }
    return false;
  }
  m_bytes = std::move(bytes);
  Use(m_bytes.get(), got);
  return Decode();
}

bool TextLines::Assign(std::string bytes) {
  m_error.clear();
  m_tooLarge = false;
  m_bytes.reset(new char[bytes.size() + 1]);
  std::memcpy(m_bytes.get(), bytes.data(), bytes.size());
  Use(m_bytes.get(), bytes.size());
  return Decode();
}

void TextLines::Rewind() {
  m_pos = 0;
  m_lineLatin1 = false;
  m_emptyFirstLine = m_startsWithEmptyLine;
}

bool TextLines::Decode() {
  try {
    DecodeText();
  } catch (const std::bad_alloc&) {
    m_error = "too large to be read";
  }
  if (m_error.empty() && !CountLines())
    m_error = "a line longer than " + std::to_string(kLongestLine >> 20) + " MB";
  m_tooLarge = !m_error.empty();
  if (m_error.empty()) {
    m_startsWithEmptyLine = m_emptyFirstLine;
    return true;
  }
  std::string().swap(m_converted);
  m_bytes.reset();
  Use(nullptr, 0);
  m_emptyFirstLine = m_startsWithEmptyLine = false;
  m_pos = 0;
  m_lineCount = 0;
  return false;
}

void TextLines::DecodeText() {
  m_pos = 0;
  m_latin1 = false;
  m_lineLatin1 = false;
  m_emptyFirstLine = false;
  std::string().swap(m_converted);
  struct Mark {
    const char* bytes;
    size_t length;
    int unit;  // 1 UTF-8, 2 UTF-16, 4 UTF-32
    bool bigEndian;
  };
  // UTF-32 LE before UTF-16 LE: its mark begins with the other's.
  static const Mark kMarks[] = {{"\x00\x00\xFE\xFF", 4, 4, true},
                                {"\xFF\xFE\x00\x00", 4, 4, false},
                                {"\xFE\xFF", 2, 2, true},
                                {"\xFF\xFE", 2, 2, false},
                                {"\xEF\xBB\xBF", 3, 1, false}};
  for (const Mark& mark : kMarks) {
    if (m_size < mark.length || std::memcmp(m_data, mark.bytes, mark.length) != 0) continue;
    const char* body = m_data + mark.length;
    const size_t size = m_size - mark.length;
    // A mark with nothing after it decodes to no text, which counts as not fitting.
    bool decoded = size > 0;
    if (decoded && mark.unit == 1) {
      decoded = IsValidUtf8(body, size);
      if (decoded) Use(body, size);
    } else if (decoded) {
      m_converted.reserve(size);
      decoded = mark.unit == 2 ? DecodeUtf16(body, size, mark.bigEndian, m_converted)
                               : DecodeUtf32(body, size, mark.bigEndian, m_converted);
      if (decoded) {
        m_bytes.reset();
        Use(m_converted.data(), m_converted.size());
      }
    }
    if (decoded) return;
    std::string().swap(m_converted);
    // The mark does not fit: the bytes as Latin-1 without the mark's one or two
    // characters (the big-endian UTF-32 mark begins with NULs and stays).
    const size_t cut = mark.unit == 1 ? 3 : (mark.bigEndian && mark.unit == 4 ? 0 : 2);
    Use(m_data + cut, m_size - cut);
    m_latin1 = true;
    // What stood on the mark's line is still a line when nothing is left of it.
    m_emptyFirstLine = m_size == 0;
    return;
  }
  m_latin1 = !IsValidUtf8(m_data, m_size);
}

bool TextLines::CountLines() {
  // Each LF ends a line, and each CR that no LF follows (CR LF ends one line, as Next reads
  // it); bytes after the last line end are one line more. A line is the gap between two
  // line ends, so only the first and last end of each block of bytes are looked at for it.
  static_assert(kLongestLine >= 16, "no line inside one block is too long");
  const char* const data = m_data;
  const size_t size = m_size;
  size_t ends = 0;
  size_t lineStart = 0;  // one past the last line end
  size_t at = 0;
#ifdef __SSE2__
  // Each byte's lane counts its line ends, up to 255 blocks before they are added up.
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i zero = _mm_setzero_si128();
  __m128i counts = zero;
  int blocks = 0;
  auto addUp = [&] {
    const __m128i sums = _mm_sad_epu8(counts, zero);
    ends += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
            static_cast<size_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
    counts = zero;
    blocks = 0;
  };
  // The block and the bytes one further on, so a CR sees whether an LF follows it.
  for (; size - at >= 17; at += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 1));
    const __m128i lfs = _mm_cmpeq_epi8(chunk, lf);
    const __m128i crs = _mm_cmpeq_epi8(chunk, cr);
    const __m128i loneCrs = _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), crs);
    counts = _mm_sub_epi8(counts, _mm_or_si128(lfs, loneCrs));
    if (++blocks == 255) addUp();
    const unsigned both = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(lfs, crs)));
    if (!both) continue;
    if (at + __builtin_ctz(both) - lineStart > kLongestLine) return false;
    lineStart = at + 32 - __builtin_clz(both);
  }
  addUp();
#endif
  for (; at < size; ++at) {
    const char c = data[at];
    if (c != '\n' && c != '\r') continue;
    if (at - lineStart > kLongestLine) return false;
    lineStart = at + 1;
    ends += !(c == '\r' && at + 1 < size && data[at + 1] == '\n');
  }
  if (size - lineStart > kLongestLine) return false;
  m_lineCount = (m_emptyFirstLine ? 1 : 0) + ends + (lineStart < size ? 1 : 0);
  return true;
}

bool TextLines::Next(std::string_view& line) {
  if (m_emptyFirstLine) {
    m_emptyFirstLine = false;
    m_lineLatin1 = false;
    line = std::string_view();
    return true;
  }
  if (m_pos >= m_size) return false;
  const char* start = m_data + m_pos;
  const char* const end = m_data + m_size;
  const char* stop = FindLineEnd(start, end);
  const size_t length = static_cast<size_t>(stop - start);
  if (stop == end) m_pos = m_size;
  else if (*stop == '\r' && stop + 1 < end && stop[1] == '\n') m_pos += length + 2;
  else m_pos += length + 1;
  m_lineLatin1 = m_latin1 && !(m_eachLine && IsValidUtf8(start, length));
  if (!m_lineLatin1) {
    line = std::string_view(start, length);
    return true;
  }
  m_line.clear();
  AppendLatin1(m_line, start, length);
  line = m_line;
  return true;
}

bool TextLines::Rest(std::string_view& text) const {
  if (m_latin1 || m_emptyFirstLine) return false;
  text = std::string_view(m_data + m_pos, m_size - m_pos);
  return true;
}
