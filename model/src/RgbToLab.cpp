/*
 * Converts sRGB components, with 1 as full intensity, into D50 L*a*b*, with L scaled to 0–255 and
 * 0.5 added to each output.
 */
#include "model/RgbToLab.h"

#include <cmath>

namespace {

float DecodeSrgb(double c) {
  return static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
}

// Cube root above the threshold, a straight line below it; both give about 0.2069 at the
// threshold, so the curve has no jump.
float LabCurve(float t) {
  return t > 0.008856452f ? std::cbrt(t) : (903.2963f * t + 16.0f) / 116.0f;
}

}  // namespace

void RgbToLab(double red, double green, double blue, double& L, double& a, double& b) {
  const float r = DecodeSrgb(red);
  const float g = DecodeSrgb(green);
  const float bl = DecodeSrgb(blue);
  // sRGB to XYZ adapted to D50, divided by the D50 white.
  const float x = (0.436052025f * r + 0.385081593f * g + 0.143087414f * bl) / 0.964221f;
  const float y = 0.222491598f * r + 0.716886060f * g + 0.060621486f * bl;
  const float z = (0.013929122f * r + 0.097097002f * g + 0.714185470f * bl) / 0.825211f;
  const float fx = LabCurve(x);
  const float fy = LabCurve(y);
  const float fz = LabCurve(z);
  const float lStar = 116.0f * fy - 16.0f;
  const float aStar = 500.0f * (fx - fy);
  const float bStar = 200.0f * (fy - fz);
  // White, 1,1,1: x, y and z each come to about 1, so L* is 100 and a*, b* are 0, giving L 255.5
  // and a, b 0.5.
  L = static_cast<double>(lStar) * 2.55 + 0.5;
  a = static_cast<double>(aStar) + 0.5;
  b = static_cast<double>(bStar) + 0.5;
}
