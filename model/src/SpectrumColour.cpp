/*
 * Turns a sampled spectrum into a display colour: the XYZ of the significant samples is averaged,
 * converted through the given colour system, then shifted and scaled into 0 to 1.
 */
#include "model/SpectrumColour.h"

#include <algorithm>

#include "model/WavelengthToXyz.h"

void SpectrumColour(const ColorSystem& system, const std::vector<double>& wavelengths,
                    const std::vector<double>& values, double& red, double& green,
                    double& blue) {
  // All zero is returned when the spectrum is empty, has no positive value, or has no sample that
  // passes the filter.
  red = green = blue = 0;
  const size_t n = std::min(wavelengths.size(), values.size());
  double maxValue = 0;
  for (size_t i = 0; i < n; ++i) maxValue = std::max(maxValue, values[i]);
  if (maxValue <= 0) return;

  double X = 0, Y = 0, Z = 0;
  int used = 0;
  for (size_t i = 0; i < n; ++i) {
    const double nm = wavelengths[i];
    const double v = values[i];
    // With a peak of 10, a sample of 0.2 is 2% of it and is skipped, as is any sample outside
    // 380–780 nm.
    if (nm >= 380 && nm <= 780 && v / maxValue > 0.03) {
      double xb, yb, zb;
      WavelengthToXyz(static_cast<float>(nm), xb, yb, zb);
      X += xb * v;
      Y += yb * v;
      Z += zb * v;
      ++used;
    }
  }
  if (used == 0) return;

  double r, g, b;
  // Divided by the number of samples used, not by their total weight.
  XyzToRgb(system, X / used, Y / used, Z / used, r, g, b);
  // Out-of-gamut colours: lift so the smallest component is 0, then scale the largest to 1.
  const double lift = -std::min({0.0, r, g, b});
  r += lift;
  g += lift;
  b += lift;
  const double m = std::max({r, g, b});
  if (m > 0) {
    r /= m;
    g /= m;
    b /= m;
  }
  red = r;
  green = g;
  blue = b;
}
