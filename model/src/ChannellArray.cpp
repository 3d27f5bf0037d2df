#include "model/ChannellArray.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "model/SpectrumColour.h"

double ChannellArray::GetSpectrumMax() const {
  const size_t n = std::min(spectrumWavelengths.size(), spectrumValues.size());
  double maxValue = 0;
  for (size_t i = 0; i < n; ++i)
    if (spectrumValues[i] > maxValue) maxValue = spectrumValues[i];
  return maxValue;
}

void ChannellArray::SortSpectrum() {
  // Stable, so samples of equal wavelength keep their order; a sample without a
  // wavelength (NaN) goes after all others. Samples beyond the shorter list stay put.
  const size_t n = std::min(spectrumWavelengths.size(), spectrumValues.size());
  const auto before = [](double a, double b) { return a < b || (!std::isnan(a) && std::isnan(b)); };
  // Files list their samples in order as a rule: nothing to move then.
  if (std::is_sorted(spectrumWavelengths.begin(), spectrumWavelengths.begin() + n, before)) return;
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = i;
  const std::vector<double>& nm = spectrumWavelengths;
  std::stable_sort(order.begin(), order.end(),
                   [&nm, &before](size_t a, size_t b) { return before(nm[a], nm[b]); });
  std::vector<double> wavelengths(n), values(n);
  for (size_t i = 0; i < n; ++i) {
    wavelengths[i] = spectrumWavelengths[order[i]];
    values[i] = spectrumValues[order[i]];
  }
  std::copy(wavelengths.begin(), wavelengths.end(), spectrumWavelengths.begin());
  std::copy(values.begin(), values.end(), spectrumValues.begin());
}

void ChannellArray::SpectrumToColor(double& red, double& green, double& blue) const {
  SpectrumColour(g_cieColorSystem, spectrumWavelengths, spectrumValues, red, green, blue);
}
