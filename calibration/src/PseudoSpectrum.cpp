/*
 * Estimates a 36-band spectrum at 380, 390 … 730 from the sampled checker. Each of the first 18
 * patches' reference reflectance is weighted by how close its sampled colour is in Lab and how
 * bright it is against the reference. The weighted sum is then divided band by band by the plain
 * sum. The result is normalised, gamma-encoded and appended to out.
 */
#include "calibration/PseudoSpectrum.h"

#include <algorithm>
#include <cmath>

#include "calibration/CheckerTables.h"
#include "model/HsvConversion.h"
#include "model/RgbToLab.h"
#include "model/ChannellArray.h"

namespace {

float ValueOf(const double rgb[3]) {
  float h, s, v;
  RgbToHsv(static_cast<float>(rgb[0]), static_cast<float>(rgb[1]), static_cast<float>(rgb[2]), h,
           s, v);
  return v;
}

}  // namespace

bool PseudoSpectrum(const double patchColors[24][3], ChannellArray& out) {
  // A zero grey patch means nothing has been sampled.
  if (patchColors[21][0] == 0 || patchColors[21][1] == 0) return false;

  double plain[36] = {}, weighted[36] = {};
  for (int k = 0; k < 18; ++k) {  // the neutral row says nothing about the spectrum
    const double* sampled = patchColors[k];
    const double* reference = g_checkerReferenceRgb[k];
    double Lm, am, bm, Lr, ar, br;
    RgbToLab(sampled[0], sampled[1], sampled[2], Lm, am, bm);
    RgbToLab(reference[0], reference[1], reference[2], Lr, ar, br);
    const double deltaE = std::sqrt((Lr - Lm) * (Lr - Lm) + (ar - am) * (ar - am) + (br - bm) * (br - bm));
    // A deltaE of 0 gives 1, 25 gives 0.75, and 100 or more gives 0. Brightness is 2 when the
    // values match.
    const double closeness = std::fabs(1 - std::min(1.0, 0.01 * deltaE));
    const float brightness = std::pow(2.0f, ValueOf(sampled) / ValueOf(reference));
    for (int band = 0; band < 36; ++band) {
      plain[band] += g_checkerReflectance[k][band];
      weighted[band] += closeness * g_checkerReflectance[k][band] * brightness;
    }
  }
  const double maxPlain = *std::max_element(plain, plain + 36);
  const double maxWeighted = *std::max_element(weighted, weighted + 36);
  // An all-zero sum would divide by zero below.
  if (maxPlain == 0 || maxWeighted == 0) return false;

  ChannellArray result;
  for (int band = 0; band < 36; ++band) {
    result.spectrumWavelengths.push_back(380 + 10 * band);
    result.spectrumValues.push_back((weighted[band] / maxWeighted) / (plain[band] / maxPlain));
  }
  result.SortSpectrum();
  const double m = result.GetSpectrumMax();
  for (double& v : result.spectrumValues) {
    v = m > 0 ? v / m : v;
    if (v < 0) v = 0;
    // Negatives become 0; 0.25 encodes to about 0.53.
    v = std::pow(v, 1 / 2.2);
  }
  out.spectrumWavelengths.insert(out.spectrumWavelengths.end(), result.spectrumWavelengths.begin(),
                                 result.spectrumWavelengths.end());
  out.spectrumValues.insert(out.spectrumValues.end(), result.spectrumValues.begin(),
                            result.spectrumValues.end());
  return true;
}
