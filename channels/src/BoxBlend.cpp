#include "channels/BoxBlend.h"

#include <cstddef>

namespace {
// Cairo keeps colours as 16-bit channels, rounded from 0..1; the surface takes their high byte.
int ToByte(double unit) { return static_cast<int>(unit * 65535.0 + 0.5) >> 8; }
}  // namespace

BoxBlend::BoxBlend(unsigned char alpha) : m_alpha(alpha / 255.0) {
  const int remaining = 255 - ToByte(m_alpha);
  for (int under = 0; under < 256; ++under) {
    // under * remaining / 255, rounded the way the surface does it.
    const int t = under * remaining + 0x80;
    m_kept[static_cast<std::size_t>(under)] = static_cast<unsigned char>((t + (t >> 8)) >> 8);
  }
}

unsigned char BoxBlend::Source(unsigned char component) const {
  return static_cast<unsigned char>(ToByte(component / 255.0 * m_alpha));
}
