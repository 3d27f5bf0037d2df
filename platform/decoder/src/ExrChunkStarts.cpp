/*
 * Reads a scan-line EXR file's offset table of chunk starts and maps file positions to the image
 * lines whose chunks begin before or at them; a table that overruns the file, reads short or is
 * unsorted leaves no starts.
 */
#include "imagedecoder/ExrChunkStarts.h"

#include <algorithm>

ExrChunkStarts::ExrChunkStarts(const ExrLayout& layout, uint64_t fileSize, const ReadAt& read) {
  const long long lines = ExrLinesPerChunk(layout.compression);
  const long long height = layout.maxY - layout.minY + 1;
  if (lines == 0 || height < 1 || layout.tableAt < 0) return;
  const uint64_t chunks = uint64_t((height + lines - 1) / lines);
  // The table needs 8 bytes a chunk between tableAt and the file's end; the min keeps the
  // subtraction from wrapping when tableAt lies past the end.
  if (chunks > (fileSize - std::min<uint64_t>(fileSize, uint64_t(layout.tableAt))) / 8) return;
  std::vector<unsigned char> table(size_t(chunks) * 8);
  if (read(uint64_t(layout.tableAt), table.data(), table.size()) != table.size()) return;
  std::vector<uint64_t> starts(static_cast<size_t>(chunks));
  for (size_t i = 0; i < starts.size(); ++i) {
    uint64_t v = 0;
    for (int b = 7; b >= 0; --b) v = v << 8 | table[i * 8 + size_t(b)];
    starts[i] = v;
  }
  // The binary searches below need sorted starts, so an unsorted table is refused whole.
  if (!std::is_sorted(starts.begin(), starts.end())) return;
  m_starts = std::move(starts);
  m_lines = uint64_t(height);
  m_linesPerChunk = uint64_t(lines);
}

uint64_t ExrChunkStarts::LinesBefore(uint64_t position) const {
  // Counts the starts below position: with 16 lines a chunk and starts 100, 200, 300, position 250
  // gives 2 chunks, so 32 lines.
  const auto started = uint64_t(std::lower_bound(m_starts.begin(), m_starts.end(), position) - m_starts.begin());
  return std::min(m_lines, started * m_linesPerChunk);
}

bool ExrChunkStarts::LinesAt(uint64_t position, uint64_t& first, uint64_t& last) const {
  if (m_starts.empty() || position < m_starts.front()) return false;
  const auto chunk = uint64_t(std::upper_bound(m_starts.begin(), m_starts.end(), position) - m_starts.begin()) - 1;
  first = chunk * m_linesPerChunk;
  // With 100 lines, the last chunk (6) gives first 96 and last min(100, 112) - 1 = 99.
  last = std::min(m_lines, first + m_linesPerChunk) - 1;
  return first < m_lines;
}
