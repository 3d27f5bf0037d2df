#include "model/HsvConversion.h"

#include <algorithm>
#include <cmath>

namespace {

// The same result as adding or subtracting 1 until the hue lies in 0..1 (whole
// numbers above 1 end at 1, below 0 at 0), without looping forever on huge or
// infinite hues. Each step of that loop is exact, so the closed form matches it.
float WrapHue(float hue) {
  if (hue > 1) {
    float wrapped = hue - std::floor(hue);
    return wrapped == 0 ? 1.0f : wrapped;
  }
  if (hue < 0) return hue - std::floor(hue);
  return hue;
}

}  // namespace

void HsvToRgb(float hue, float saturation, float value, float& red, float& green, float& blue) {
  const float h = WrapHue(hue);
  if (saturation == 0) {
    red = green = blue = value;
    return;
  }
  float degrees = h * 360.0f;
  if (degrees == 360.0f) degrees = 0;
  const float sectorPos = degrees / 60.0f;
  const float sectorFloor = std::floor(sectorPos);
  // Not a number (or infinite before wrapping): no sector, outputs untouched.
  if (!(sectorFloor >= 0 && sectorFloor < 6)) return;
  const int sector = static_cast<int>(sectorFloor);
  const float f = sectorPos - sectorFloor;
  const float v = value;
  const float p = v * (1 - saturation);
  const float q = v * (1 - saturation * f);
  const float t = v * (1 - saturation * (1 - f));
  switch (sector) {
    case 0: red = v; green = t; blue = p; break;
    case 1: red = q; green = v; blue = p; break;
    case 2: red = p; green = v; blue = t; break;
    case 3: red = p; green = q; blue = v; break;
    case 4: red = t; green = p; blue = v; break;
    case 5: red = v; green = p; blue = q; break;
  }
}

float RgbToHsv(float red, float green, float blue, float& hue, float& saturation, float& value) {
  const float maxC = std::max(red, std::max(green, blue));
  const float minC = std::min(red, std::min(green, blue));
  value = maxC;
  float degrees;
  if (maxC == 0) {
    saturation = 0;
    degrees = -1;
  } else {
    const float delta = maxC - minC;
    saturation = delta / maxC;
    if (saturation == 0) {
      degrees = -1;
    } else {
      const float rc = (maxC - red) / delta;
      const float gc = (maxC - green) / delta;
      const float bc = (maxC - blue) / delta;
      if (red == maxC)
        degrees = bc - gc;
      else if (green == maxC)
        degrees = 2 + rc - bc;
      else
        degrees = 4 + gc - rc;
      degrees *= 60.0f;
      if (degrees < 0) degrees += 360.0f;
    }
  }
  hue = WrapHue(degrees / 360.0f);
  return hue;
}
