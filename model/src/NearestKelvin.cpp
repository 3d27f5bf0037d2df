#include "model/NearestKelvin.h"

#include <cmath>

#include "model/HsvConversion.h"
#include "model/KelvinToRgb.h"
#include "model/RgbToLab.h"

namespace {

struct Candidate {
  float hue = 0, saturation = 0, value = 0;
  double L = 0, a = 0, b = 0;
};

Candidate ColourOf(int kelvin) {
  Candidate c;
  double r, g, b;
  KelvinToRgb(kelvin, r, g, b);
  RgbToHsv(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), c.hue, c.saturation,
           c.value);
  RgbToLab(r, g, b, c.L, c.a, c.b);
  return c;
}

}  // namespace

int NearestKelvin(double hue, double saturation, double value, float& outHue, float& outValue,
                  float& outSaturation) {
  float r = 0, g = 0, b = 0;
  HsvToRgb(static_cast<float>(hue), static_cast<float>(saturation), static_cast<float>(value), r, g,
           b);
  double L0, a0, b0;
  RgbToLab(r, g, b, L0, a0, b0);

  float bestDistance = 1000;
  int bestKelvin = 2000;
  // Should no candidate come within the start distance (a target that is not a
  // number), the colour reported still belongs to the temperature returned.
  Candidate best = ColourOf(bestKelvin);
  for (int kelvin = 2000; kelvin < 10000; kelvin += 10) {
    const Candidate c = ColourOf(kelvin);
    const double dL = c.L - L0, da = c.a - a0, db = c.b - b0;
    const float distance = static_cast<float>(std::sqrt(dL * dL + da * da + db * db));
    if (distance <= bestDistance) {  // on a tie the later, higher temperature wins
      bestDistance = distance;
      bestKelvin = kelvin;
      best = c;
    }
  }
  outHue = best.hue;
  outValue = best.value;
  outSaturation = best.saturation;
  return bestKelvin;
}
