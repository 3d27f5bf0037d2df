#include "model/ChannellArray.h"

#include <algorithm>
#include <utility>

#include "channels/colour/ColorSystem.h"
#include "channels/colour/WavelengthToXyz.h"

double ChannellArray::GetSpectrumMax() const {
  const size_t n = std::min(spectrumWavelengths.size(), spectrumValues.size());
  double maxValue = 0;
  for (size_t i = 0; i < n; ++i)
    if (spectrumValues[i] > maxValue) maxValue = spectrumValues[i];
  return maxValue;
}

void ChannellArray::SortSpectrum() {
  // A bubble sort: it never swaps equal wavelengths, so their order is kept.
  // Spectra hold at most a few hundred samples.
  const size_t n = std::min(spectrumWavelengths.size(), spectrumValues.size());
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j + i + 1 < n; ++j) {
      if (spectrumWavelengths[j] > spectrumWavelengths[j + 1]) {
        std::swap(spectrumWavelengths[j], spectrumWavelengths[j + 1]);
        std::swap(spectrumValues[j], spectrumValues[j + 1]);
      }
    }
  }
}

void ChannellArray::SpectrumToColor(double& red, double& green, double& blue) const {
  red = green = blue = 0;
  const double maxValue = GetSpectrumMax();
  const size_t n = std::min(spectrumWavelengths.size(), spectrumValues.size());
  if (maxValue <= 0 || n == 0) return;

  double X = 0, Y = 0, Z = 0;
  int used = 0;
  for (size_t i = 0; i < n; ++i) {
    const double nm = spectrumWavelengths[i];
    const double v = spectrumValues[i];
    // Samples at or below 3 % of the peak are noise.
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
  XyzToRgb(g_cieColorSystem, X / used, Y / used, Z / used, r, g, b);
  // Out-of-gamut colours: lift so the smallest component is 0, then scale the largest to 1.
  const double lift = -std::min({0.0, r, g, b});
  if (lift > 0) {
    r += lift;
    g += lift;
    b += lift;
  }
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
