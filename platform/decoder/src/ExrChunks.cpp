/*
 * Checks that a scan-line EXR file's chunks lie where its offset table and line order say.
 * ExrLinesPerChunk maps a compression code to its lines a chunk, 0 for unknown codes.
 * FollowExrChunks starts at the first chunk's table offset and expects each next chunk right after
 * the last one's data. It answers kWhole, kCut, kMisplaced or kUnsure.
 */
#include "imagedecoder/ExrChunks.h"

#include <climits>
#include <vector>

long long ExrLinesPerChunk(int compression) {
  static const long long kLines[] = {1, 1, 1, 16, 32, 16, 32, 32, 32, 256};
  if (compression < 0 || compression >= int(sizeof kLines / sizeof kLines[0])) return 0;
  return kLines[compression];
}

namespace {

int64_t Little64(const unsigned char* b) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | b[i];
  return static_cast<int64_t>(v);
}

int32_t Little32(const unsigned char* b) {
  return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                              uint32_t(b[3]) << 24);
}

}  // namespace

ExrChunksVerdict FollowExrChunks(const ExrLayout& layout, uint64_t fileSize, const ReadAt& read) {
  const long long lines = ExrLinesPerChunk(layout.compression);
  const long long height = layout.maxY - layout.minY + 1, width = layout.maxX - layout.minX + 1;
  // Only single-part scan-line files with plain channels and line order 0 or 1 are followed. The
  // fileSize bound makes the signed copy below exact.
  if (!layout.scanLines || !layout.plainChannels || lines == 0 || layout.pixelBytes <= 0 ||
      layout.tableAt < 0 || height < 1 || width < 1 || layout.lineOrder > 1 ||
      fileSize > uint64_t(LLONG_MAX))
    return ExrChunksVerdict::kUnsure;
  const long long chunks = (height + lines - 1) / lines;
  // The header check saw room for a table of chunks of 256 lines; this one may be longer.
  const long long size = static_cast<long long>(fileSize);
  if (chunks > (size - layout.tableAt) / 8) return ExrChunksVerdict::kCut;
  std::vector<unsigned char> table(static_cast<size_t>(chunks) * 8);
  if (read(uint64_t(layout.tableAt), table.data(), table.size()) != table.size())
    return ExrChunksVerdict::kCut;
  // Every offset must be positive, though only the first one is followed.
  for (long long i = 0; i < chunks; ++i)
    if (Little64(&table[size_t(i) * 8]) <= 0) return ExrChunksVerdict::kUnsure;
  // The most a chunk's data may hold: its lines unpacked (a packing that would be larger
  // is stored unpacked instead).
  const long long mostBytes = lines * width * layout.pixelBytes;
  const bool increasing = layout.lineOrder == 0;
  long long at = -1;
  for (long long n = 0; n < chunks; ++n) {
    // Line order 1 walks the table from its last entry, so y decreases.
    const long long i = increasing ? n : chunks - 1 - n;
    if (at < 0) at = Little64(&table[size_t(i) * 8]);
    unsigned char header[8];
    if (at > size - 8 || read(uint64_t(at), header, 8) != 8) return ExrChunksVerdict::kCut;
    const long long y = Little32(header), bytes = Little32(header + 4);
    // With minY 0 and 16 lines a chunk, chunk 2 must start at y 32.
    if (y != layout.minY + i * lines) return ExrChunksVerdict::kMisplaced;
    if (bytes < 0 || bytes > mostBytes) return ExrChunksVerdict::kUnsure;
    at += 8;
    // Compared against what is left after the header, so at + bytes cannot overflow.
    if (bytes > size - at) return ExrChunksVerdict::kCut;
    at += bytes;
  }
  return ExrChunksVerdict::kWhole;
}
