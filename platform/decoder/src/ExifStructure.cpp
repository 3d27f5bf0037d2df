#include "imagedecoder/ExifStructure.h"

#include <cstdint>
#include <vector>

namespace {

// The block's directories, as far as they point: libexif leaves out quietly what lies
// outside the block, and a block that points outside itself is damaged, not one without
// those tags.
class ExifBounds {
 public:
  explicit ExifBounds(const std::string& tiff) : m_tiff(tiff) {}

  bool Sound() {
    if (m_tiff.size() < 8) return false;
    if (m_tiff.compare(0, 4, "II*\0", 4) == 0)
      m_little = true;
    else if (m_tiff.compare(0, 4, "MM\0*", 4) == 0)
      m_little = false;
    else
      return false;
    uint32_t next = 0;
    if (!Directory(Get(4, 4), 0, &next)) return false;
    // The thumbnail's directory, when there is one.
    return next == 0 || Directory(next, 1, nullptr);
  }

 private:
  static constexpr int kMaxDepth = 4;

  uint32_t Get(size_t at, int bytes) const {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
      const uint32_t b = static_cast<unsigned char>(m_tiff[at + (m_little ? bytes - 1 - i : i)]);
      v = v << 8 | b;
    }
    return v;
  }

  static uint64_t TypeSize(uint32_t type) {
    static const uint8_t sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
    return type < sizeof sizes ? sizes[type] : 0;
  }

  bool Directory(uint64_t at, int depth, uint32_t* next) {
    const uint64_t size = m_tiff.size();
    if (depth > kMaxDepth || at < 8 || at + 2 > size) return false;
    for (uint64_t seen : m_seen)
      if (seen == at) return false;  // a loop
    m_seen.push_back(at);
    const uint64_t count = Get(at, 2);
    const uint64_t end = at + 2 + 12 * count;
    if (end + 4 > size) return false;
    for (uint64_t e = at + 2; e < end; e += 12) {
      const uint32_t tag = Get(e, 2);
      const uint64_t bytes = TypeSize(Get(e + 2, 2)) * Get(e + 4, 4);
      if (bytes > 4 && Get(e + 8, 4) + bytes > size) return false;
      // The EXIF, GPS and interoperability directories.
      if ((tag == 0x8769 || tag == 0x8825 || tag == 0xA005) &&
          !Directory(Get(e + 8, 4), depth + 1, nullptr))
        return false;
    }
    if (next) *next = Get(end, 4);
    return true;
  }

  const std::string& m_tiff;
  bool m_little = true;
  std::vector<uint64_t> m_seen;
};

}  // namespace

bool ExifStructureIsSound(const std::string& tiff) { return ExifBounds(tiff).Sound(); }
