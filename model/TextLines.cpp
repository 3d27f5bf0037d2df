/*
 * Loads a text file whole and hands it out line by line as UTF-8. Open reads the bytes, and Assign
 * stores them and calls Decode, which converts or drops a byte order mark for UTF-8, UTF-16 or
 * UTF-32; without one, it marks text that is not valid UTF-8 as Latin-1. Next splits on LF, CR or
 * CR LF, caching the next position of each, and widens a Latin-1 line into a reused buffer whose
 * view holds only until the next call.
 */
#include "model/TextLines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

// Encodes one code point in one to four bytes; for example 0xE9 becomes C3 A9.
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

// Each byte is the code point of its own value, so bytes 0x80 to 0xFF become two-byte sequences.
void AppendLatin1(std::string& out, const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) AppendUtf8(out, static_cast<unsigned char>(p[i]));
}

// Well-formed UTF-8 only: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(const char* text, size_t size) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* end = p + size;
  while (p < end) {
    // Most of a set file is ASCII: eight bytes at a time.
    while (end - p >= 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      // A word with no high bit set is eight ASCII bytes; memcpy avoids an unaligned read.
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
      // E0 needs a second byte of A0 or more to exclude overlong forms, and ED at most 9F to
      // exclude surrogates.
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      // F0 below 90 would be overlong; F4 above 8F would pass U+10FFFF.
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      // C0, C1, F5 to FF and a stray continuation byte never start a sequence.
      return false;
    }
    // The lead and its more continuation bytes need more + 1 bytes left.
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
    // A high surrogate needs a low one after it: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600.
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

bool StartsWith(const std::string& bytes, const char* mark, size_t length) {
  return bytes.size() >= length && std::memcmp(bytes.data(), mark, length) == 0;
}

}  // namespace

bool TextLines::Open(const wxString& path) {
  const wxScopedCharBuffer name = path.utf8_str();
  const int fd = ::open(name.data(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  std::string bytes;
  bytes.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  bool ok = true;
  for (;;) {
    // st_size is only a first guess: each time the buffer fills, 64 KiB more are added, reading
    // stops when read returns 0, and resize(got) drops the unused tail.
    if (got == bytes.size()) bytes.resize(bytes.size() + 65536);  // the file grew
    const ssize_t n = ::read(fd, &bytes[got], bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    // An interrupted read is retried; any other error loses the whole file.
    if (n < 0) ok = false;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (!ok) return false;
  bytes.resize(got);
  Assign(std::move(bytes));
  return true;
}

void TextLines::Assign(std::string bytes) {
  m_text = std::move(bytes);
  Decode();
  m_pos = 0;
  // The first LF and CR are found once; Next searches again only after passing one, with the text
  // size standing for none.
  m_nextLf = m_text.find('\n');
  if (m_nextLf == std::string::npos) m_nextLf = m_text.size();
  m_nextCr = m_text.find('\r');
  if (m_nextCr == std::string::npos) m_nextCr = m_text.size();
}

void TextLines::Decode() {
  m_latin1 = false;
  m_emptyFirstLine = false;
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
  // Only the first matching mark is tried; when its decode fails, the text falls back to Latin-1
  // instead of trying a shorter mark.
  for (const Mark& mark : kMarks) {
    if (!StartsWith(m_text, mark.bytes, mark.length)) continue;
    const char* body = m_text.data() + mark.length;
    const size_t size = m_text.size() - mark.length;
    // A mark with nothing after it decodes to no text, which counts as not fitting.
    bool decoded = size > 0;
    std::string utf8;
    if (decoded && mark.unit == 1) {
      decoded = IsValidUtf8(body, size);
      if (decoded) m_text.erase(0, mark.length);
    } else if (decoded) {
      utf8.reserve(size);
      decoded = mark.unit == 2 ? DecodeUtf16(body, size, mark.bigEndian, utf8)
                               : DecodeUtf32(body, size, mark.bigEndian, utf8);
      // The converted text replaces the original only on success, so a failed decode still has the
      // raw bytes.
      if (decoded) m_text.swap(utf8);
    }
    if (decoded) return;
    // The mark does not fit: the bytes as Latin-1 without the mark's one or two
    // characters (the big-endian UTF-32 mark begins with NULs and stays).
    m_text.erase(0, mark.unit == 1 ? 3 : (mark.bigEndian && mark.unit == 4 ? 0 : 2));
    // For a UTF-32 LE mark only FF FE is erased, so its two NULs stay as characters.
    m_latin1 = true;
    // What stood on the mark's line is still a line when nothing is left of it.
    m_emptyFirstLine = m_text.empty();
    return;
  }
  // Without a mark, one malformed sequence anywhere makes the whole text Latin-1.
  m_latin1 = !IsValidUtf8(m_text.data(), m_text.size());
}

bool TextLines::Next(std::string_view& line) {
  // Comes before the end check, since m_text is empty when this line is pending.
  if (m_emptyFirstLine) {
    m_emptyFirstLine = false;
    line = std::string_view();
    return true;
  }
  const size_t size = m_text.size();
  // A final line break gives no empty last line: "a\n" yields only "a".
  if (m_pos >= size) return false;
  if (m_nextLf < m_pos) {
    m_nextLf = m_text.find('\n', m_pos);
    if (m_nextLf == std::string::npos) m_nextLf = size;
  }
  if (m_nextCr < m_pos) {
    m_nextCr = m_text.find('\r', m_pos);
    if (m_nextCr == std::string::npos) m_nextCr = size;
  }
  // The earlier break ends the line; CR LF counts as one, while LF CR or CR CR leave an empty line
  // between.
  const size_t end = m_nextLf < m_nextCr ? m_nextLf : m_nextCr;
  const char* start = m_text.data() + m_pos;
  const size_t length = end - m_pos;
  if (end == size) m_pos = size;
  else if (m_text[end] == '\r' && end + 1 < size && m_text[end + 1] == '\n') m_pos = end + 2;
  else m_pos = end + 1;
  // A UTF-8 line is a view into m_text itself.
  if (!m_latin1) {
    line = std::string_view(start, length);
    return true;
  }
  m_line.clear();
  AppendLatin1(m_line, start, length);
  line = m_line;
  return true;
}
