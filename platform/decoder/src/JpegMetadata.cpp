#include "imagedecoder/JpegMetadata.h"

namespace {

constexpr int kApp1 = 0xE1, kApp2 = 0xE2, kApp13 = 0xED;
constexpr int kStartOfScan = 0xDA, kEndOfImage = 0xD9;

// The start-of-frame codes: 0xC0 to 0xCF but for the table markers 0xC4, 0xC8 and 0xCC.
bool StartsFrame(int code) {
  return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

// Adds a run, joined to the last one when they meet.
void Keep(std::vector<ByteRange>& runs, long offset, long length) {
  if (length <= 0) return;
  if (!runs.empty() && runs.back().offset + runs.back().length == offset)
    runs.back().length += length;
  else
    runs.push_back({offset, length});
}

}  // namespace

bool LeaveOutJpegMetadata(FILE* file, JpegWithoutMetadata& result) {
  result = JpegWithoutMetadata();
  if (std::fseek(file, 0, SEEK_END) != 0) return false;
  const long size = std::ftell(file);
  unsigned char b[4];
  if (size < 2 || std::fseek(file, 0, SEEK_SET) != 0 || std::fread(b, 1, 2, file) != 2 ||
      b[0] != 0xFF || b[1] != 0xD8) {
    std::fseek(file, 0, SEEK_SET);
    return false;
  }
  Keep(result.runs, 0, 2);
  long at = 2;
  bool sawFrame = false;
  for (;;) {
    // The next marker, after any fill bytes. The decoder skips bytes that are no marker
    // and reads on from the next one, so the walk does too (keeping them).
    long marker = -1;
    int code = -1;
    if (std::fseek(file, at, SEEK_SET) != 0) break;
    for (long p = at; code < 0;) {
      int c = std::fgetc(file);
      if (c == EOF) break;
      ++p;
      if (c != 0xFF) continue;
      while ((c = std::fgetc(file)) == 0xFF) ++p;
      if (c == EOF) break;
      ++p;
      if (c != 0x00) {
        marker = p - 2;
        code = c;
      }
    }
    if (code < 0) break;
    Keep(result.runs, at, marker - at);
    at = marker;
    const bool standalone = code == 0x01 || (code >= 0xD0 && code <= 0xD7);
    if (code == kStartOfScan) result.scanAt = marker;
    if (code == kStartOfScan || code == kEndOfImage || code == 0xD8) break;
    if (standalone) {
      Keep(result.runs, at, 2);
      at += 2;
      continue;
    }
    if (std::fread(b, 1, 2, file) != 2) break;
    const long length = b[0] << 8 | b[1];  // counts itself, not the marker
    const long end = marker + 2 + length;
    const bool metadata = code == kApp1 || code == kApp2 || code == kApp13;
    if (length < 2 || end > size) {
      if (metadata) at = size;
      break;
    }
    if (!metadata) {
      Keep(result.runs, at, end - at);
      // The decoder takes its size from the first frame header and refuses a second.
      if (StartsFrame(code) && !sawFrame) {
        sawFrame = true;
        unsigned char frame[5];  // precision, height, width
        if (length >= 8 && std::fread(frame, 1, 5, file) == 5) {
          result.height = unsigned(frame[1]) << 8 | frame[2];
          result.width = unsigned(frame[3]) << 8 | frame[4];
          if (result.width == 0 || result.height == 0) result.width = result.height = 0;
        }
      }
    } else if (code == kApp1 && result.exif.empty() && length >= 8) {
      std::string block(static_cast<size_t>(length - 2), '\0');
      if (std::fread(&block[0], 1, block.size(), file) == block.size() &&
          block.compare(0, 6, std::string("Exif\0\0", 6)) == 0)
        result.exif = std::move(block);
    }
    at = end;
  }
  Keep(result.runs, at, size - at);
  std::fseek(file, 0, SEEK_SET);
  return true;
}
