#include "imagedecoder/JpegScanEnd.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kStartOfScan = 0xDA, kEndOfImage = 0xD9;

// The segments the decoder reads by their length between scans: Huffman and arithmetic
// tables, quantisation tables, the restart interval, a line count, comments and
// application data.
bool BetweenScans(int code) {
  return code == 0xC4 || code == 0xCC || code == 0xDB || code == 0xDD || code == 0xDC ||
         code == 0xFE || (code >= 0xE0 && code <= 0xEF);
}

// The file's bytes read forward through a buffer of their own, a block at a time (the
// scans of a photo are megabytes long).
class Forward {
 public:
  Forward(FILE* file, long at) : m_file(file), m_buffer(1 << 16) {
    m_ok = std::fseek(file, at, SEEK_SET) == 0;
  }

  /// The next byte, or -1 at the end of the file.
  int Next() {
    if (m_next == m_end && !Fill()) return -1;
    return m_buffer[m_next++];
  }

  /// Moves past the next 0xFF byte; false at the end of the file.
  bool PastNextFF() {
    for (;;) {
      const void* hit = std::memchr(m_buffer.data() + m_next, 0xFF, m_end - m_next);
      if (hit) {
        m_next = static_cast<size_t>(static_cast<const unsigned char*>(hit) - m_buffer.data()) + 1;
        return true;
      }
      m_next = m_end;
      if (!Fill()) return false;
    }
  }

  /// Skips bytes; false when the file ends before them.
  bool Skip(long bytes) {
    while (bytes > 0) {
      if (m_next == m_end && !Fill()) return false;
      const size_t n = std::min<size_t>(static_cast<size_t>(bytes), m_end - m_next);
      m_next += n;
      bytes -= static_cast<long>(n);
    }
    return true;
  }

 private:
  bool Fill() {
    if (!m_ok) return false;
    m_next = 0;
    m_end = std::fread(m_buffer.data(), 1, m_buffer.size(), m_file);
    return m_end > 0;
  }

  FILE* m_file;
  std::vector<unsigned char> m_buffer;
  size_t m_next = 0, m_end = 0;
  bool m_ok;
};

}  // namespace

JpegScanEnd FollowJpegScans(FILE* file, long scanAt) {
  if (scanAt < 0) return JpegScanEnd::kUnsure;
  Forward in(file, scanAt);
  if (in.Next() != 0xFF || in.Next() != kStartOfScan) return JpegScanEnd::kUnsure;
  const JpegScanEnd cut = JpegScanEnd::kCut;
  int code = kStartOfScan;
  for (;;) {
    // A segment, by its length (which counts itself).
    const int high = in.Next(), low = in.Next();
    if (high < 0 || low < 0) return cut;
    const long length = high << 8 | low;
    if (length < 2) return JpegScanEnd::kUnsure;
    if (!in.Skip(length - 2)) return cut;
    int c = 0;
    if (code == kStartOfScan) {
      // The entropy-coded data, up to a marker that is neither a restart nor stuffing.
      for (;;) {
        if (!in.PastNextFF()) return cut;
        while ((c = in.Next()) == 0xFF) {
        }
        if (c < 0) return cut;
        if (c != 0x00 && (c < 0xD0 || c > 0xD7)) break;
      }
    } else {
      // The next segment, or the end, follows at once.
      c = in.Next();
      if (c < 0) return cut;
      if (c != 0xFF) return JpegScanEnd::kUnsure;
      while ((c = in.Next()) == 0xFF) {
      }
      if (c < 0) return cut;
    }
    code = c;
    if (code == kEndOfImage) return JpegScanEnd::kReached;
    if (code != kStartOfScan && !BetweenScans(code)) return JpegScanEnd::kUnsure;
  }
}
