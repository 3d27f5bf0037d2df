/*
 * Picks a text colour that stays readable on a background. Colours are compared by relative
 * luminance, and a preferred colour that falls short of the asked contrast is blended toward black
 * or white until it passes.
 */
#include "widgets/ReadableColour.h"

#include <algorithm>
#include <cmath>

namespace {
double Linear(unsigned char byte) {
  const double c = byte / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const wxColour& c) {
  return 0.2126 * Linear(c.Red()) + 0.7152 * Linear(c.Green()) + 0.0722 * Linear(c.Blue());
}

wxColour Mix(const wxColour& from, const wxColour& to, double t) {
  const auto mix = [t](int a, int b) {
    return static_cast<unsigned char>(std::lround(a + (b - a) * t));
  };
  return wxColour(mix(from.Red(), to.Red()), mix(from.Green(), to.Green()),
                  mix(from.Blue(), to.Blue()));
}
}  // namespace

double ContrastRatio(const wxColour& a, const wxColour& b) {
  const double la = Luminance(a), lb = Luminance(b);
  // Ranges from 1 for equal luminance up to 21 for black on white, which is (1 + 0.05) / (0 +
  // 0.05).
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

wxColour ReadableOn(const wxColour& background, const wxColour& preferred, double minRatio) {
  if (ContrastRatio(background, preferred) >= minRatio) return preferred;
  const wxColour black(0, 0, 0), white(255, 255, 255);
  // Blends toward whichever extreme contrasts more. If no step reaches minRatio, the pure extreme
  // is returned even when it too falls short.
  const wxColour& end =
      ContrastRatio(background, black) >= ContrastRatio(background, white) ? black : white;
  // Twenty steps are fine enough to stop close to the ratio asked for.
  for (int step = 1; step <= 20; ++step) {
    const wxColour mixed = Mix(preferred, end, step / 20.0);
    if (ContrastRatio(background, mixed) >= minRatio) return mixed;
  }
  return end;
}
