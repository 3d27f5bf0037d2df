#pragma once
// Where the chunks of a single-part scan-line OpenEXR file start, from its offset table:
// how far into its picture its decoder has come, told by how far it has read.
#include <cstdint>
#include <vector>

#include "imagedecoder/ExrChunks.h"

class ExrChunkStarts {
 public:
  /// No chunks.
  ExrChunkStarts() = default;
  /// The table of the file whose header gave layout, read with read; empty when it cannot
  /// be read or is not in increasing order.
  ExrChunkStarts(const ExrLayout& layout, uint64_t fileSize, const ReadAt& read);

  /// The picture's lines, 0 when the table was not read.
  uint64_t Lines() const { return m_starts.empty() ? 0 : m_lines; }
  /// The lines of the chunks that start before position: those read, and the one being read.
  uint64_t LinesBefore(uint64_t position) const;
  /// The lines (from the top, first to last) of the chunk that holds position; false when
  /// it lies before the first chunk, or the table was not read.
  bool LinesAt(uint64_t position, uint64_t& first, uint64_t& last) const;

 private:
  std::vector<uint64_t> m_starts;
  uint64_t m_lines = 0;
  uint64_t m_linesPerChunk = 0;
};
