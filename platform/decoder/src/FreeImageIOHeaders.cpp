#include "imagedecoder/FreeImageIOHeaders.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Sizes multiplied and added without overflow: a result past what a number holds (or of a
// negative factor) is LLONG_MAX, more than any file, which every length check refuses.
long long Times(long long a, long long b) {
  long long product = 0;
  if (a < 0 || b < 0 || __builtin_mul_overflow(a, b, &product)) return LLONG_MAX;
  return product;
}
long long Plus(long long a, long long b) {
  long long sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return LLONG_MAX;
  return sum;
}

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

// The size OpenEXR reads for an attribute of a type it knows, whatever the file says;
// 0 for types whose size the file gives.
int32_t FixedAttributeSize(const std::string& type) {
  static const struct {
    const char* type;
    int32_t size;
  } kSizes[] = {{"box2i", 16},  {"box2f", 16},       {"compression", 1},     {"lineOrder", 1},
                {"envmap", 1},  {"deepImageState", 1}, {"float", 4},         {"double", 8},
                {"int", 4},     {"v2i", 8},          {"v2f", 8},             {"v2d", 16},
                {"v3i", 12},    {"v3f", 12},         {"v3d", 24},            {"m33f", 36},
                {"m33d", 72},   {"m44f", 64},        {"m44d", 128},          {"chromaticities", 32},
                {"keycode", 28}, {"rational", 8},    {"timecode", 8},        {"tiledesc", 9}};
  for (const auto& entry : kSizes)
    if (type == entry.type) return entry.size;
  return 0;
}

// A channel list is read by its entries (a name, then 16 bytes), not by its size: it must
// end where its size says, or the decoder reads the rest of the header out of step.
bool ChannelListFills(FILE* file, long at, int32_t length, size_t maxName) {
  std::string name;
  for (;;) {
    if (!ReadName(file, name, maxName)) return false;
    if (name.empty()) break;
    if (std::fseek(file, 16, SEEK_CUR) != 0) return false;
    if (std::ftell(file) > at + length) return false;
  }
  return std::ftell(file) == at + length;
}

// A preview is read as its width and height, then 4 bytes a pixel.
bool PreviewFills(FILE* file, int32_t length) {
  int32_t width = 0, height = 0;
  if (!ReadInt32(file, width) || !ReadInt32(file, height)) return false;
  return Plus(8, Times(Times(4, static_cast<uint32_t>(width)), static_cast<uint32_t>(height))) ==
         length;
}

// The channels of a list read as the decoder's host takes them: every one sampled at
// every pixel, all of one type, half or float, one or two of them or among them R, G
// and B. Adds their bytes a pixel.
bool ChannelsArePlain(FILE* file, size_t maxName, long long& pixelBytes) {
  std::string name;
  int count = 0, firstType = -1;
  bool red = false, green = false, blue = false;
  pixelBytes = 0;
  for (;;) {
    if (!ReadName(file, name, maxName)) return false;
    if (name.empty()) break;
    int32_t type = 0, reserved = 0, xSampling = 0, ySampling = 0;
    if (!ReadInt32(file, type) || !ReadInt32(file, reserved) || !ReadInt32(file, xSampling) ||
        !ReadInt32(file, ySampling))
      return false;
    if ((type != 1 && type != 2) || (firstType >= 0 && type != firstType) || xSampling != 1 ||
        ySampling != 1)
      return false;
    firstType = type;
    pixelBytes += type == 1 ? 2 : 4;
    red |= name == "R";
    green |= name == "G";
    blue |= name == "B";
    ++count;
  }
  return count > 0 && (count <= 2 || (red && green && blue));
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
  ExrLayout layout;
  return ReadExrHeader(file, width, height, layout);
}

bool ReadExrHeader(FILE* file, unsigned& width, unsigned& height, ExrLayout& layout) {
  width = height = 0;
  layout = ExrLayout();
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
      const int32_t fixed = FixedAttributeSize(type);
      if (fixed != 0 && length != fixed) return false;
      if (type == "chlist" && !ChannelListFills(file, at, length, maxName)) return false;
      if (type == "preview" && !PreviewFills(file, length)) return false;
      if (std::fseek(file, at, SEEK_SET) != 0) return false;
      if (part == 0 && name == "dataWindow" && type == "box2i" && length == 16) {
        int32_t box[4];  // min x, min y, max x, max y
        for (int32_t& v : box)
          if (!ReadInt32(file, v)) return false;
        const long long w = static_cast<long long>(box[2]) - box[0] + 1;
        const long long h = static_cast<long long>(box[3]) - box[1] + 1;
        if (w < 1 || h < 1 || w > INT_MAX || h > INT_MAX) return false;
        width = static_cast<unsigned>(w);
        height = static_cast<unsigned>(h);
        layout.minX = box[0];
        layout.minY = box[1];
        layout.maxX = box[2];
        layout.maxY = box[3];
      }
      if (part == 0 && length == 1 && (name == "compression" || name == "lineOrder")) {
        const int c = std::fgetc(file);
        if (c == EOF) return false;
        (name == "compression" ? layout.compression : layout.lineOrder) = c;
      }
      if (part == 0 && type == "chlist" && name == "channels")
        layout.plainChannels = ChannelsArePlain(file, maxName, layout.pixelBytes);
      if (std::fseek(file, at + length, SEEK_SET) != 0) return false;
    }
    if (multiPart && attributes > 0) continue;
    if (width == 0 || (multiPart && part == 0)) return false;
    // A scan-line file's offset table holds a chunk of at most 256 lines each: a file too
    // short for it claims lines it cannot hold, and the decoder would first allocate
    // and read a table for all of them.
    const bool tiled = (version & 0x200) != 0;
    const long tableAt = std::ftell(file);
    layout.scanLines = !tiled && !multiPart && (version & 0x800) == 0;
    layout.tableAt = tableAt;
    const long long chunks = (static_cast<long long>(height) + 255) / 256;
    return tiled || multiPart || (tableAt >= 0 && size - tableAt >= 8 * chunks);
  }
}

namespace {

// The file's length, or -1.
long long FileLength(FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(file);
  return size < 0 ? -1 : size;
}

// A header number of a portable map read as the decoder reads it: anything before its
// first digit is skipped ("#" comments to the line end), and the byte after its last
// digit is taken with it. False at the end of the file or past INT_MAX.
bool ReadPortableNumber(FILE* file, long long& value) {
  int c = std::fgetc(file);
  while (c != EOF && (c < '0' || c > '9')) {
    if (c == '#')
      while (c != EOF && c != '\n' && c != '\r') c = std::fgetc(file);
    if (c != EOF) c = std::fgetc(file);
  }
  if (c == EOF) return false;
  value = 0;
  while (c >= '0' && c <= '9') {
    value = value * 10 + (c - '0');
    if (value > INT_MAX) return false;
    c = std::fgetc(file);
  }
  return c != EOF;
}

// The rest of a PFM scale's line, its line end included; the decoder's buffer holds 256.
bool ReadPortableScaleLine(FILE* file) {
  for (int n = 0; n < 255; ++n) {
    const int c = std::fgetc(file);
    if (c == EOF) return false;
    if (c == '\n') return true;
  }
  return false;
}

// The bytes a portable map (PBM, PGM, PPM, PFM) needs: those of its header and its
// samples; those in text at least a digit and a blank each (PBM's digits need no blanks).
// A header this reading cannot follow needs more than any file holds.
long long PortableMapLength(FILE* file) {
  if (std::fseek(file, 0, SEEK_SET) != 0) return LLONG_MAX;
  const int p = std::fgetc(file), kind = std::fgetc(file);
  if (p != 'P') return LLONG_MAX;
  long long width = 0, height = 0, maxValue = 1;
  if (!ReadPortableNumber(file, width) || !ReadPortableNumber(file, height)) return LLONG_MAX;
  if (kind == 'F' || kind == 'f') {
    if (!ReadPortableScaleLine(file)) return LLONG_MAX;
  } else if (kind != '1' && kind != '4' && !ReadPortableNumber(file, maxValue)) {
    return LLONG_MAX;
  }
  const long headerEnd = std::ftell(file);
  const long long pixels = width * height;
  // More than any file holds, and more than the sums below can count.
  if (pixels > (1ll << 56)) return LLONG_MAX;
  const long long sampleBytes = maxValue > 255 ? 2 : 1;
  switch (kind) {
    case '1': return headerEnd + pixels;
    case '2': return headerEnd + 2 * pixels - 1;
    case '3': return headerEnd + 6 * pixels - 1;
    case '4': return headerEnd + (width + 7) / 8 * height;
    case '5': return headerEnd + pixels * sampleBytes;
    case '6': return headerEnd + 3 * pixels * sampleBytes;
    case 'F': return headerEnd + 12 * pixels;
    case 'f': return headerEnd + 4 * pixels;
    default: return LLONG_MAX;
  }
}

uint32_t Little(const unsigned char* b, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[i];
  return v;
}

uint32_t Big(const unsigned char* b, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | b[i];
  return v;
}

// A Windows bitmap stored without compression: its pixel rows from the offset the file
// header gives (or right after the headers when that offset points into them). The last
// row need not be padded. 0 for compressed and unreadable ones.
long long BitmapLength(FILE* file) {
  unsigned char b[54];
  if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(b, 1, 26, file) != 26) return 0;
  const uint32_t pixelsAt = Little(b + 10, 4), infoSize = Little(b + 14, 4);
  long long width = 0, height = 0, bits = 0;
  if (infoSize == 12) {  // OS/2 1.x
    width = Little(b + 18, 2);
    height = Little(b + 20, 2);
    bits = Little(b + 24, 2);
  } else if (infoSize >= 40) {
    if (std::fread(b + 26, 1, 28, file) != 28) return 0;
    width = static_cast<int32_t>(Little(b + 18, 4));
    height = static_cast<int32_t>(Little(b + 22, 4));
    bits = Little(b + 28, 2);
    const uint32_t compression = Little(b + 30, 4);
    // 0 none, 3 and 6 bit fields; the run-length, JPEG and PNG kinds are decoded.
    if (compression != 0 && compression != 3 && compression != 6) return 0;
  } else {
    return 0;
  }
  if (height < 0) height = -height;
  if (width <= 0 || height <= 0 || bits <= 0 || bits > 64) return 0;
  const long long start = std::max<long long>(pixelsAt, 14ll + infoSize);
  const long long row = (width * bits + 31) / 32 * 4;
  return Plus(Plus(start, Times(row, height - 1)), (width * bits + 7) / 8);
}

// A Targa picture: the 18-byte header, its identifier and colour map, and its pixels:
// stored, or at the best the run-length coding does. A kind that holds no picture is
// refused whole.
long long TargaLength(FILE* file) {
  unsigned char b[18];
  if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(b, 1, 18, file) != 18) return LLONG_MAX;
  const int type = b[2];
  if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11)
    return LLONG_MAX;
  const long long mapBytes = b[1] == 1 ? Little(b + 5, 2) * ((b[7] + 7) / 8) : 0;
  const long long before = 18 + b[0] + mapBytes;
  const long long width = Little(b + 12, 2), height = Little(b + 14, 2);
  const long long pixelBytes = (b[16] + 7) / 8;
  if (type <= 3) return before + width * height * pixelBytes;
  // Run-length coded at best: packets of 128 pixels, each a count byte and one pixel.
  return before + (width * height + 127) / 128 * (1 + std::max(1ll, pixelBytes));
}

// The bytes a Photoshop file's section lengths and picture need; 0 for a header this
// reading does not follow, LLONG_MAX for a file whose sections run past its end or whose
// stored thumbnail outruns its resource.
long long PhotoshopLength(FILE* file, long long size) {
  unsigned char b[26];
  if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(b, 1, 26, file) != 26) return 0;
  const uint32_t version = Big(b + 4, 2);  // 2: the large document format
  if (std::memcmp(b, "8BPS", 4) != 0 || (version != 1 && version != 2)) return 0;
  const long long channels = Big(b + 12, 2), height = Big(b + 14, 4), width = Big(b + 18, 4);
  const long long depth = Big(b + 22, 2);
  if (channels < 1 || channels > 56 || height > 300000 || width > 300000 || depth > 32) return 0;
  unsigned char n[8];
  auto length = [&](int bytes) -> long long {
    if (std::fread(n, 1, size_t(bytes), file) != size_t(bytes)) return -1;
    if (bytes != 8) return Big(n, 4);
    const uint64_t value = uint64_t(Big(n, 4)) << 32 | Big(n + 4, 4);
    return value > uint64_t(LLONG_MAX) ? LLONG_MAX : static_cast<long long>(value);
  };
  const long long colourMode = length(4);
  if (colourMode < 0 || 30 + colourMode + 4 > size) return LLONG_MAX;
  if (std::fseek(file, static_cast<long>(colourMode), SEEK_CUR) != 0) return LLONG_MAX;
  const long long resources = length(4);
  const long long resourcesAt = 34 + colourMode, resourcesEnd = resourcesAt + resources;
  if (resources < 0 || resourcesEnd > size) return LLONG_MAX;
  // Each resource: a signature, its id, a name padded to an even length, its length and
  // its data padded likewise. Padding after the last one, or what bears no signature,
  // ends the walk.
  for (long long at = resourcesAt; resourcesEnd - at >= 12;) {
    unsigned char r[7];
    if (std::fseek(file, static_cast<long>(at), SEEK_SET) != 0 || std::fread(r, 1, 7, file) != 7)
      return LLONG_MAX;
    if (std::memcmp(r, "8BIM", 4) != 0 && std::memcmp(r, "MeSa", 4) != 0) break;
    const long long name = (1 + r[6] + 1) / 2 * 2;
    if (std::fseek(file, static_cast<long>(at + 6 + name), SEEK_SET) != 0) return LLONG_MAX;
    const long long data = length(4), dataAt = at + 6 + name + 4;
    if (data < 0 || dataAt + data > resourcesEnd) return LLONG_MAX;
    const uint32_t id = Big(r + 4, 2);
    if (id == 0x0409 || id == 0x040C) {
      // A thumbnail: its format (0 stored pixels, 1 JPEG), width and height, then the
      // picture; stored rows of 24 bits are padded to four bytes.
      unsigned char t[28];
      if (data < 28 || std::fread(t, 1, 28, file) != 28) return LLONG_MAX;
      const long long w = Big(t + 4, 4), h = Big(t + 8, 4);
      if (Big(t, 4) == 0 && Plus(28, Times((w * 24 + 31) / 32 * 4, h)) > data) return LLONG_MAX;
    }
    at = dataAt + (data + 1) / 2 * 2;
  }
  if (std::fseek(file, static_cast<long>(resourcesEnd), SEEK_SET) != 0) return LLONG_MAX;
  const long long layers = length(version == 2 ? 8 : 4);
  const long long pictureAt = Plus(resourcesEnd + (version == 2 ? 8 : 4), layers);
  if (layers < 0 || pictureAt + 2 > size) return LLONG_MAX;
  if (std::fseek(file, static_cast<long>(pictureAt), SEEK_SET) != 0 || std::fread(n, 1, 2, file) != 2)
    return LLONG_MAX;
  const uint32_t compression = Big(n, 2);
  const long long rows = channels * height, rowBytes = (width * depth + 7) / 8;
  if (compression == 0) return Plus(pictureAt + 2, Times(rows, rowBytes));
  if (compression != 1) return 0;
  // Run-length rows: a table of each coded row's length, then the rows.
  const int countBytes = version == 2 ? 4 : 2;
  long long needed = pictureAt + 2 + rows * countBytes;
  if (needed > size) return LLONG_MAX;
  unsigned char counts[4096];
  for (long long left = rows * countBytes; left > 0;) {
    const size_t chunk = static_cast<size_t>(std::min<long long>(left, sizeof counts));
    if (std::fread(counts, 1, chunk, file) != chunk) return LLONG_MAX;
    for (size_t i = 0; i < chunk; i += size_t(countBytes)) needed += Big(counts + i, countBytes);
    if (needed > size) return LLONG_MAX;
    left -= static_cast<long long>(chunk);
  }
  return needed;
}

// The bytes a Windows icon's directory and entries need: every entry within the file,
// and the first, which the decoder reads, long enough for its bitmap's colours, rows and
// transparency mask. 0 for a header this reading does not follow.
long long IconLength(FILE* file, long long size) {
  unsigned char b[40];
  if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(b, 1, 6, file) != 6) return 0;
  const uint32_t type = Little(b + 2, 2), count = Little(b + 4, 2);
  if (Little(b, 2) != 0 || (type != 1 && type != 2) || count == 0) return 0;
  if (6 + 16ll * count > size) return LLONG_MAX;
  long long firstAt = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (std::fread(b, 1, 16, file) != 16) return LLONG_MAX;
    const long long bytes = Little(b + 8, 4), at = Little(b + 12, 4);
    if (at + bytes > size) return LLONG_MAX;
    if (i == 0) firstAt = at;
  }
  // A bitmap entry (a PNG one starts with its signature, and its decoder checks it).
  if (std::fseek(file, static_cast<long>(firstAt), SEEK_SET) != 0 || std::fread(b, 1, 40, file) != 40)
    return LLONG_MAX;
  const uint32_t headerSize = Little(b, 4);
  if (headerSize < 40 || Little(b + 16, 4) != 0) return 0;  // not a plain stored bitmap
  const long long width = static_cast<int32_t>(Little(b + 4, 4));
  const long long height = static_cast<int32_t>(Little(b + 8, 4)) / 2;  // both masks
  const long long bits = Little(b + 14, 2), used = Little(b + 32, 4);
  if (width <= 0 || height <= 0 || width > 65536 || height > 65536 || bits < 1 || bits > 32)
    return LLONG_MAX;
  const long long colours = bits <= 8 ? (used != 0 ? used : 1ll << bits) : 0;
  const long long rows = (width * bits + 31) / 32 * 4 * height, mask = (width + 31) / 32 * 4 * height;
  return firstAt + headerSize + 4 * colours + rows + mask;
}

// A Sun raster picture stored without run-length coding (types 0, 1 and 3): its colour
// map and rows of whole 16-bit words after the 32-byte header.
long long SunRasterLength(FILE* file) {
  unsigned char b[32];
  if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(b, 1, 32, file) != 32) return 0;
  const uint32_t type = Big(b + 20, 4);
  if (type != 0 && type != 1 && type != 3) return 0;
  const long long width = Big(b + 4, 4), height = Big(b + 8, 4), depth = Big(b + 12, 4);
  if (width > INT_MAX || height > INT_MAX || depth > 32) return 0;
  return Plus(32 + static_cast<long long>(Big(b + 28, 4)), Times((width * depth + 15) / 16 * 2, height));
}

}  // namespace

bool RawPixelsFit(FREE_IMAGE_FORMAT format, FILE* file) {
  PositionKeeper keep(file);
  const long long size = FileLength(file);
  if (size < 0) return false;
  long long needed = 0;
  switch (format) {
    case FIF_PBM: case FIF_PBMRAW: case FIF_PGM: case FIF_PGMRAW: case FIF_PPM:
    case FIF_PPMRAW: case FIF_PFM:
      needed = PortableMapLength(file);
      break;
    case FIF_BMP: needed = BitmapLength(file); break;
    case FIF_TARGA: needed = TargaLength(file); break;
    case FIF_PSD: needed = PhotoshopLength(file, size); break;
    case FIF_ICO: needed = IconLength(file, size); break;
    case FIF_RAS: needed = SunRasterLength(file); break;
    default: break;
  }
  return needed <= size;
}
