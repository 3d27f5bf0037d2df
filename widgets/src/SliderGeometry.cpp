/*
 * Computes the pixel layout of sliders. A track maps a value's 0..1 fraction to an x span, and
 * style 0 draws a filled bar while style 1 draws a thin marker.
 */
#include "widgets/SliderGeometry.h"

namespace {

double Clamp01(double f) {
  if (!(f >= 0.0)) return 0.0;  // NaN too
  if (f > 1.0) return 1.0;
  return f;
}

SliderShape Bar(double fraction, SliderTrack track, int height) {
  int width = static_cast<int>(fraction * track.length);
  return SliderShape{track.left, 2, width > 0 ? width : 0, height - 4};
}

}  // namespace

SliderTrack BoxedSliderTrack(int width, int boxWidth) {
  // Leaves 12 pixels after the box and 12 before the right edge: width 200 with box 40 gives left
  // 52 and length 136.
  return SliderTrack{boxWidth + 12, width - boxWidth - 24};
}

SliderTrack PlainSliderTrack(int width) { return SliderTrack{12, width - 24}; }

SliderTrack PlainSliderPointerTrack(int width) {
  // Width 24 is measured as 25, giving a track of length 1 rather than 0.
  return PlainSliderTrack(width == 24 ? 25 : width);
}

double ValueFraction(double value, double minimum, double range) {
  // A zero range gives infinity or NaN, which the clamp turns into 1 or 0.
  return Clamp01((value - minimum) / range);
}

double PointerFraction(int x, SliderTrack track) {
  if (track.length <= 0) return 0.0;
  return Clamp01(static_cast<double>(x - track.left) / track.length);
}

double FractionValue(double fraction, double minimum, double range) {
  return minimum + fraction * range;
}

SliderShape BoxedSliderShape(int style, double fraction, SliderTrack track, int height) {
  if (style == 0) return Bar(fraction, track, height);
  if (style == 1) {
    int x = static_cast<int>(fraction * track.length + track.left - 1);
    return SliderShape{x, 2, 3, height - 4};
  }
  // Any other style gives an empty shape, which PaintSliderBar draws as background only.
  return SliderShape{0, 0, 0, 0};
}

SliderShape PlainSliderShape(int style, double fraction, SliderTrack track, int height) {
  if (style == 0) return Bar(fraction, track, height);
  if (style == 1) {
    int x = static_cast<int>(fraction * track.length + 10);
    return SliderShape{x, 2, 4, height - 4};
  }
  return SliderShape{0, 0, 0, 0};
}

unsigned char BrightenedChannel(int channel) {
  return static_cast<unsigned char>((channel + 20) & 0xFF);
}
