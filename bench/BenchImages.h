#pragma once
// Large float pictures written once per benchmark run, for timing loads against
// FreeImage's own decode of the same file.
#include <cmath>
#include <string>

#include "imageloader/FreeImageHeader.h"
#include "support/TempDir.h"

/// A width x height float EXR of smooth gradients and bright spots, in a temporary folder
/// that lives as long as the program.
inline std::string WriteFloatExrSample(const std::string& name, int width, int height) {
  static TempDir dir;
  std::string path = dir.File(name);
  FIBITMAP* image = FreeImage_AllocateT(FIT_RGBF, width, height);
  for (int row = 0; row < height; ++row) {
    FIRGBF* px = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(image, row));
    for (int col = 0; col < width; ++col) {
      const float s = std::sin(col * 0.013f) * std::cos(row * 0.021f);
      px[col] = FIRGBF{4.0f * s * s, col / float(width), row / float(height) * 20.0f};
    }
  }
  FreeImage_Save(FIF_EXR, image, path.c_str(), EXR_DEFAULT);
  FreeImage_Unload(image);
  return path;
}
