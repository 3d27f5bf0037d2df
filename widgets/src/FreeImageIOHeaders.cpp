#include "widgets/FreeImageIOHeaders.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Puts the stream back where a check found it, whatever the check read.
class PositionKeeper {
 public:
  explicit PositionKeeper(FILE* file) : m_file(file), m_start(std::ftell(file)) {}
  ~PositionKeeper() { std::fseek(m_file, m_start, SEEK_SET); }
  PositionKeeper(const PositionKeeper&) = delete;
  PositionKeeper& operator=(const PositionKeeper&) = delete;

 private:
  FILE* m_file;
  long m_start;
};

// One header line without its line end; false at the end of the file or past maxLength
// (the decoder's own line buffer is 2000 bytes).
bool ReadLine(FILE* file, std::string& line, size_t maxLength = 2000) {
  line.clear();
  for (;;) {
    const int c = std::fgetc(file);
    if (c == EOF) return false;
    if (c == '\n') return true;
    if (line.size() >= maxLength) return false;
    line.push_back(static_cast<char>(c));
  }
}

// A size of 1 to INT_MAX in decimal digits at text[pos]; pos moves past it.
bool ReadSize(const std::string& text, size_t& pos, long long& value) {
  value = 0;
  const size_t start = pos;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + (text[pos] - '0');
    if (value > INT_MAX) return false;
    ++pos;
  }
  return pos > start && value >= 1;
}

bool Expect(const std::string& text, size_t& pos, const char* token) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  const size_t n = std::strlen(token);
  if (text.compare(pos, n, token) != 0) return false;
  pos += n;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  return true;
}

// A null-terminated name of at most maxLength characters.
bool ReadName(FILE* file, std::string& name, size_t maxLength) {
  name.clear();
  for (;;) {
    const int c = std::fgetc(file);
    if (c == EOF) return false;
    if (c == 0) return true;
    if (name.size() >= maxLength) return false;
    name.push_back(static_cast<char>(c));
  }
}

bool ReadInt32(FILE* file, int32_t& value) {
  unsigned char b[4];
  if (std::fread(b, 1, 4, file) != 4) return false;
  value = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                               uint32_t(b[3]) << 24);
  return true;
}

}  // namespace

bool RadianceHeaderIsSound(FILE* file) {
  PositionKeeper keep(file);
  std::string line;
  if (!ReadLine(file, line) || line.compare(0, 2, "#?") != 0) return false;
  // The header's variables, up to the blank line; a real header has a handful.
  for (int n = 0;; ++n) {
    if (n > 1000 || !ReadLine(file, line)) return false;
    if (line.empty()) break;
  }
  if (!ReadLine(file, line)) return false;
  size_t pos = 0;
  long long rows = 0, columns = 0;
  return Expect(line, pos, "-Y") && ReadSize(line, pos, rows) && Expect(line, pos, "+X") &&
         ReadSize(line, pos, columns) && pos == line.size();
}

bool ReadExrHeader(FILE* file, unsigned& width, unsigned& height) {
  width = height = 0;
  PositionKeeper keep(file);
  if (std::fseek(file, 0, SEEK_END) != 0) return false;
  const long size = std::ftell(file);
  if (size < 0 || std::fseek(file, 4, SEEK_SET) != 0) return false;  // past the magic number
  int32_t version = 0;
  if (!ReadInt32(file, version)) return false;
  const bool longNames = (version & 0x400) != 0;
  const bool multiPart = (version & 0x1000) != 0;
  const size_t maxName = longNames ? 255 : 31;
  std::string name, type;
  // A single-part file has one header; a multi-part file a list closed by an empty one.
  for (int part = 0;; ++part) {
    int attributes = 0;
    for (;; ++attributes) {
      if (!ReadName(file, name, maxName)) return false;
      if (name.empty()) break;
      int32_t length = 0;
      if (!ReadName(file, type, maxName) || !ReadInt32(file, length) || length < 0) return false;
      const long at = std::ftell(file);
      if (at < 0 || length > size - at) return false;
      if (part == 0 && name == "dataWindow" && type == "box2i" && length == 16) {
        int32_t box[4];  // min x, min y, max x, max y
        for (int32_t& v : box)
          if (!ReadInt32(file, v)) return false;
        const long long w = static_cast<long long>(box[2]) - box[0] + 1;
        const long long h = static_cast<long long>(box[3]) - box[1] + 1;
        if (w < 1 || h < 1 || w > INT_MAX || h > INT_MAX) return false;
        width = static_cast<unsigned>(w);
        height = static_cast<unsigned>(h);
      }
      if (std::fseek(file, at + length, SEEK_SET) != 0) return false;
    }
    if (multiPart && attributes > 0) continue;
    if (width == 0 || (multiPart && part == 0)) return false;
    // A scan-line file's offset table holds a chunk of at most 256 lines each: a file too
    // short for it claims lines it cannot hold, and the decoder would first allocate
    // and read a table for all of them.
    const bool tiled = (version & 0x200) != 0;
    const long tableAt = std::ftell(file);
    const long long chunks = (static_cast<long long>(height) + 255) / 256;
    return tiled || multiPart || (tableAt >= 0 && size - tableAt >= 8 * chunks);
  }
}
