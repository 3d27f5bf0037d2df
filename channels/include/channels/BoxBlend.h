#pragma once
#include <array>

/// How a DC lays a box of a half-transparent colour over a pixel, one colour component at a
/// time: cairo's 8-bit premultiplied arithmetic on an image surface. A picture composed by
/// hand with it matches the one the DC draws box by box.
class BoxBlend {
 public:
  explicit BoxBlend(unsigned char alpha);

  /// A component of the box's colour, premultiplied by the alpha.
  unsigned char Source(unsigned char component) const;
  /// The pixel's component under a box whose premultiplied component is source.
  unsigned char Over(unsigned char source, unsigned char under) const {
    const int sum = source + m_kept[under];
    return static_cast<unsigned char>(sum > 255 ? 255 : sum);
  }

 private:
  double m_alpha;
  std::array<unsigned char, 256> m_kept{};  // what remains of each byte under the box
};
