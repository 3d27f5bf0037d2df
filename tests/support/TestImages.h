#pragma once
// Small FreeImage pictures made in code, so every expected pixel is obvious.
#include <functional>
#include <memory>

#include "imageloader/FreeImagePtr.h"

namespace testimages {

/// A FreeImage bitmap released at the end of its scope.
using Bitmap = FreeImagePtr;

/// A float RGB image filled by fn(col, row), rows counted from the bottom as FreeImage does.
inline Bitmap FloatImage(int w, int h, const std::function<FIRGBF(int, int)>& fn) {
  Bitmap b(FreeImage_AllocateT(FIT_RGBF, w, h));
  for (int row = 0; row < h; ++row) {
    FIRGBF* p = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(b.get(), row));
    for (int col = 0; col < w; ++col) p[col] = fn(col, row);
  }
  return b;
}

/// A float RGB image of one colour.
inline Bitmap FloatImage(int w, int h, float r, float g, float b) {
  return FloatImage(w, h, [=](int, int) { return FIRGBF{r, g, b}; });
}

}  // namespace testimages
