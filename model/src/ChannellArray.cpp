#include "model/ChannellArray.h"

#include <algorithm>
#include <utility>

#include "model/SpectrumColour.h"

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
  SpectrumColour(g_cieColorSystem, spectrumWavelengths, spectrumValues, red, green, blue);
}
