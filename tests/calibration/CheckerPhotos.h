#pragma once
// Synthetic photographs of the 24-patch chart: flat patches on white separators, laid
// out on an axis-aligned outline, so every sampled colour is known exactly.
#include <algorithm>
#include <cmath>
#include <functional>

#include "calibration/CheckerTables.h"
#include "imageloader/FreeImageHeader.h"
#include "imageloader/FreeImagePtr.h"

namespace checkerphotos {

struct Outline {
  int left, top, right, bottom;  // photo pixels, y downwards
};

/// Patch k's flat area: wider than the box the user aligns, narrower than its cell.
inline bool InPatch(const Outline& o, int x, int y, int& k) {
  const double u = (x + 0.5 - o.left) / double(o.right - o.left);
  const double v = (y + 0.5 - o.top) / double(o.bottom - o.top);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 6; ++j)
      if (u >= 0.16 * j + 0.02 && u <= 0.16 * j + 0.155 && v >= 0.25 * i + 0.02 &&
          v <= 0.25 * i + 0.215) {
        k = 6 * i + j;
        return true;
      }
  return false;
}

/// A 96-bit float photo; colour(k) gives patch k, separators are `separator`.
inline FreeImagePtr FloatChart(int w, int h, const Outline& o,
                               const std::function<FIRGBF(int)>& colour,
                               FIRGBF separator = FIRGBF{1, 1, 1}) {
  FreeImagePtr photo(FreeImage_AllocateT(FIT_RGBF, w, h));
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(photo.get(), h - 1 - y));
    for (int x = 0; x < w; ++x) {
      int k = 0;
      line[x] = InPatch(o, x, y, k) ? colour(k) : separator;
    }
  }
  return photo;
}

/// A 24-bit photo of the same layout; colour(k) gives bytes.
inline FreeImagePtr ByteChart(int w, int h, const Outline& o,
                              const std::function<RGBQUAD(int)>& colour) {
  FreeImagePtr photo(FreeImage_Allocate(w, h, 24));
  for (int y = 0; y < h; ++y) {
    BYTE* line = FreeImage_GetScanLine(photo.get(), h - 1 - y);
    for (int x = 0; x < w; ++x, line += 3) {
      int k = 0;
      const RGBQUAD c = InPatch(o, x, y, k) ? colour(k) : RGBQUAD{255, 255, 255, 0};
      line[FI_RGBA_RED] = c.rgbRed;
      line[FI_RGBA_GREEN] = c.rgbGreen;
      line[FI_RGBA_BLUE] = c.rgbBlue;
    }
  }
  return photo;
}

/// The reference colours as floats and as bytes.
inline FIRGBF ReferenceFloat(int k) {
  return FIRGBF{float(g_checkerReferenceRgb[k][0]), float(g_checkerReferenceRgb[k][1]),
                float(g_checkerReferenceRgb[k][2])};
}
inline RGBQUAD ReferenceBytes(int k) {
  RGBQUAD q{};
  q.rgbRed = BYTE(g_checkerReferenceRgb[k][0] * 255);
  q.rgbGreen = BYTE(g_checkerReferenceRgb[k][1] * 255);
  q.rgbBlue = BYTE(g_checkerReferenceRgb[k][2] * 255);
  return q;
}

}  // namespace checkerphotos
