/*
 * Computes fitting values: the mesh's extent in x and z, the share of the image's width from its
 * first lit column on, and the image's mean colour split into a multiplier and a colour whose
 * largest component is 1. Both image functions work on a float RGB copy and return false, changing
 * nothing, when no copy can be made.
 */
#include "editor/FixtureFitting.h"

#include "imageloader/FreeImagePtr.h"

#include <algorithm>
#include <cmath>

namespace {

// A float RGB copy, or null when there is no image or FreeImage has no conversion.
FreeImagePtr FloatCopy(FIBITMAP* image) {
  if (!image || FreeImage_GetWidth(image) == 0 || FreeImage_GetHeight(image) == 0) return nullptr;
  return FreeImagePtr(FreeImage_ConvertToRGBF(image));
}

void Follow(const std::vector<double>& values, double& lo, double& hi) {
  // An empty array leaves lo and hi as MeshExtent starts them.
  if (values.empty()) return;
  lo = hi = values.front();
  for (double v : values) {
    if (v > hi) hi = v;
    if (v < lo) lo = v;
  }
}

// NaN fails every comparison, so "above 0" also drops it; infinity is dropped too.
double Counted(float c) { return (c > 0 && std::isfinite(c)) ? c : 0.0; }

}  // namespace

MeshExtent ComputeMeshExtent(const MeshArray& mesh) {
  MeshExtent e;
  Follow(mesh.x, e.xmin, e.xmax);
  Follow(mesh.z, e.zmin, e.zmax);
  return e;
}

bool LitColumnAreaFactor(FIBITMAP* image, double& factor) {
  FreeImagePtr rgbf = FloatCopy(image);
  if (!rgbf) return false;
  const unsigned w = FreeImage_GetWidth(rgbf.get());
  const unsigned h = FreeImage_GetHeight(rgbf.get());
  unsigned n = w;
  // n ends at the lowest column whose red, green and blue sum above 0.9 in any row. For width 100
  // with the first lit column at 25 the factor is 0.75; with nothing lit it is 0. Rows stop once
  // column 0 is lit.
  for (unsigned row = 0; row < h && n > 0; ++row) {
    const FIRGBF* p = reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(rgbf.get(), row));
    for (unsigned j = 0; j < n; ++j) {
      const double sum = double(p[j].red) + double(p[j].green) + double(p[j].blue);
      if (sum > 0.9) n = j;
    }
  }
  factor = double(w - n) / double(w);
  return true;
}

bool MeanImageColour(FIBITMAP* image, double& multi, double colour[3]) {
  FreeImagePtr rgbf = FloatCopy(image);
  if (!rgbf) return false;
  const unsigned w = FreeImage_GetWidth(rgbf.get());
  const unsigned h = FreeImage_GetHeight(rgbf.get());
  double sum[3] = {0, 0, 0};
  for (unsigned row = 0; row < h; ++row) {
    const FIRGBF* p = reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(rgbf.get(), row));
    for (unsigned j = 0; j < w; ++j) {
      sum[0] += Counted(p[j].red);
      sum[1] += Counted(p[j].green);
      sum[2] += Counted(p[j].blue);
    }
  }
  // Pixels that Counted drops still count in the divisor. Means (2, 1, 0.5) give multi 2 and
  // colour (1, 0.5, 0.25); an image with no positive mean returns false.
  const double count = double(w) * double(h);
  const double mean[3] = {sum[0] / count, sum[1] / count, sum[2] / count};
  const double m = std::max(mean[0], std::max(mean[1], mean[2]));
  if (!(m > 0) || !std::isfinite(m)) return false;
  multi = m;
  for (int i = 0; i < 3; ++i) colour[i] = static_cast<float>(mean[i] / m);
  return true;
}
