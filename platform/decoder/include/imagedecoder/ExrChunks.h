#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "imagedecoder/FreeImageIOHeaders.h"

/// What the chunks of a scan-line OpenEXR file show, read as its decoder reads them.
enum class ExrChunksVerdict {
  kWhole,       ///< every chunk's header is the one expected and its data within the file
  kCut,         ///< the decoder would reach the end of the file inside a chunk
  kMisplaced,   ///< the decoder would find a chunk of other lines than it looks for
  kUnsure,      ///< a layout this check does not follow, or a chunk larger than its
                ///< lines: the decoder is left to judge
};

/// The lines a chunk holds under a compression, by its code; 0 for codes unknown.
long long ExrLinesPerChunk(int compression);

/// Reads bytes at an offset of the file; the number read (short at its end).
using ReadAt = std::function<size_t(uint64_t offset, void* out, size_t bytes)>;

/// Follows the chunks of the single-part scan-line file whose header gave layout, in the
/// order the decoder reads them: the first from the offset table, each next one where
/// the last ended (the decoder seeks only when the lines it wants are not the next in
/// the file), each header (its first line, its length) read with a few bytes. A table
/// with an empty entry, which the decoder rebuilds by scanning, is left to it.
ExrChunksVerdict FollowExrChunks(const ExrLayout& layout, uint64_t fileSize, const ReadAt& read);
