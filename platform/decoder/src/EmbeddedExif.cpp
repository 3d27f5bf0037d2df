#include "imagedecoder/EmbeddedExif.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "imagedecoder/ExifStructure.h"

namespace {

// No container holds metadata blocks this large; a length beyond it is damage.
constexpr uint64_t kMaxBlock = 64u << 20;

uint32_t Big(const unsigned char* b, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | b[i];
  return v;
}

uint32_t Little(const unsigned char* b, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[i];
  return v;
}

bool ReadAt(FILE* file, uint64_t at, void* out, size_t bytes) {
  return at <= static_cast<uint64_t>(LONG_MAX) && std::fseek(file, static_cast<long>(at), SEEK_SET) == 0 &&
         std::fread(out, 1, bytes, file) == bytes;
}

bool ReadBlock(FILE* file, uint64_t at, uint64_t bytes, std::string& block) {
  if (bytes > kMaxBlock) return false;
  block.assign(static_cast<size_t>(bytes), '\0');
  return bytes == 0 || ReadAt(file, at, &block[0], block.size());
}

// A block from "Exif\0\0" on, or the TIFF structure alone.
bool BlockIsSound(const std::string& block) {
  const std::string header("Exif\0\0", 6);
  return ExifStructureIsSound(block.compare(0, 6, header) == 0 ? block.substr(6) : block);
}

// The image resources of a Photoshop file: a signature, an id, a name padded to an even
// length, the data's length and the data padded likewise.
bool PhotoshopExifIsSound(FILE* file) {
  unsigned char b[34];
  if (!ReadAt(file, 0, b, 30) || std::memcmp(b, "8BPS", 4) != 0) return true;
  const uint64_t colourMode = Big(b + 26, 4);
  const uint64_t resourcesAt = 30 + colourMode + 4;
  if (!ReadAt(file, 30 + colourMode, b, 4)) return true;  // the length checks say cut
  const uint64_t resourcesEnd = resourcesAt + Big(b, 4);
  for (uint64_t at = resourcesAt; resourcesEnd >= at + 12;) {
    unsigned char r[7];
    if (!ReadAt(file, at, r, 7)) return false;
    if (std::memcmp(r, "8BIM", 4) != 0 && std::memcmp(r, "MeSa", 4) != 0) break;
    const uint64_t name = (1u + r[6] + 1u) / 2 * 2;
    unsigned char n[4];
    if (!ReadAt(file, at + 6 + name, n, 4)) return false;
    const uint64_t data = Big(n, 4), dataAt = at + 6 + name + 4;
    if (dataAt + data > resourcesEnd) return false;
    const uint32_t id = Big(r + 4, 2);
    if (id == 0x0422 || id == 0x0423) return false;
    at = dataAt + (data + 1) / 2 * 2;
  }
  return true;
}

// Every EXIF segment of a JPEG stream, up to its scan.
bool JpegExifIsSound(const std::string& jpeg) {
  if (jpeg.size() < 2 || static_cast<unsigned char>(jpeg[0]) != 0xFF ||
      static_cast<unsigned char>(jpeg[1]) != 0xD8)
    return true;
  const auto byte = [&jpeg](size_t at) { return static_cast<unsigned char>(jpeg[at]); };
  size_t at = 2;
  while (at + 4 <= jpeg.size()) {
    if (byte(at) != 0xFF) {
      ++at;  // the decoder skips what is no marker
      continue;
    }
    const unsigned code = byte(at + 1);
    if (code == 0xFF) {
      ++at;
      continue;
    }
    if (code == 0xDA || code == 0xD9) break;
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD7) || code == 0x00) {
      at += 2;
      continue;
    }
    const size_t length = size_t(byte(at + 2)) << 8 | byte(at + 3);
    if (length < 2) break;
    const size_t end = std::min(jpeg.size(), at + 2 + length);
    if (code == 0xE1 && jpeg.compare(at + 4, 6, std::string("Exif\0\0", 6)) == 0 &&
        !BlockIsSound(jpeg.substr(at + 4, end - (at + 4))))
      return false;
    at = end;
  }
  return true;
}

// A JNG's JPEG: its JDAT chunks one after the other.
bool JngExifIsSound(FILE* file) {
  unsigned char b[8];
  if (!ReadAt(file, 0, b, 8) || std::memcmp(b, "\x8bJNG\r\n\x1a\n", 8) != 0) return true;
  std::string jpeg, data;
  for (uint64_t at = 8; ReadAt(file, at, b, 8);) {
    const uint64_t length = Big(b, 4);
    if (std::memcmp(b + 4, "IEND", 4) == 0) break;
    if (std::memcmp(b + 4, "JDAT", 4) == 0) {
      if (jpeg.size() + length > kMaxBlock || !ReadBlock(file, at + 8, length, data)) break;
      jpeg += data;
    }
    at += 8 + length + 4;
  }
  return JpegExifIsSound(jpeg);
}

// A WebP's chunks after the RIFF header: a code, the data's length, the data padded to an
// even length.
bool WebpExifIsSound(FILE* file) {
  unsigned char b[12];
  if (!ReadAt(file, 0, b, 12) || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WEBP", 4) != 0)
    return true;
  std::string block;
  for (uint64_t at = 12; ReadAt(file, at, b, 8);) {
    const uint64_t length = Little(b + 4, 4);
    // The chunk holds the TIFF structure itself; the reader takes one with the JPEG's
    // "Exif" header before it as such a structure too, and reads past it.
    if (std::memcmp(b, "EXIF", 4) == 0 &&
        !(ReadBlock(file, at + 8, length, block) && ExifStructureIsSound(block)))
      return false;
    at += 8 + (length + 1) / 2 * 2;
  }
  return true;
}

}  // namespace

bool EmbeddedExifIsSound(FREE_IMAGE_FORMAT format, FILE* file) {
  const long start = std::ftell(file);
  bool sound = true;
  switch (format) {
    case FIF_PSD: sound = PhotoshopExifIsSound(file); break;
    case FIF_JNG: sound = JngExifIsSound(file); break;
    case FIF_WEBP: sound = WebpExifIsSound(file); break;
    default: break;
  }
  std::fseek(file, start, SEEK_SET);
  return sound;
}
