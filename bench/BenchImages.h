#pragma once
// Large pictures written once per benchmark run, for timing loads against FreeImage's
// own decode of the same file.
#include <cmath>
#include <cstdint>
#include <string>

#include "imageloader/FreeImageHeader.h"
#include "support/HostileImages.h"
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

/// A JPEG file's bytes with an EXIF block (exposure 1/125 s, f/5.6, ISO 400) after its
/// start marker, where cameras write it.
inline std::string WithExifBlock(const std::string& jpeg) {
  std::string segment("\xff\xe1\0\0", 4);
  const std::string exif = hostile::SoundExifBlock();
  hostile::PutBE(segment, 2, uint32_t(exif.size() + 2), 2);
  return jpeg.substr(0, 2) + segment + exif + jpeg.substr(2);
}

/// A photo-like width x height JPEG as a camera writes it: smooth colour with grain over
/// it (flat areas would compress to almost nothing), quality 95, an EXIF block after the
/// start marker; in the same folder, living as long as the program.
inline std::string WritePhotoJpegSample(const std::string& name, int width, int height) {
  static TempDir dir;
  const std::string path = dir.File(name);
  FIBITMAP* image = FreeImage_Allocate(width, height, 24);
  unsigned seed = 1;
  for (int row = 0; row < height; ++row) {
    BYTE* px = FreeImage_GetScanLine(image, row);
    for (int col = 0; col < width; ++col, px += 3) {
      const int base[3] = {60 + col * 120 / width, 80 + row * 100 / height, 140 - col * 60 / width};
      for (int c = 0; c < 3; ++c) {
        seed = seed * 1103515245u + 12345u;
        const int v = base[c] + ((col * 7 + row * 3) % 23) - 11 + int(seed >> 27) - 16;
        px[c] = BYTE(v < 0 ? 0 : v > 255 ? 255 : v);
      }
    }
  }
  FreeImage_Save(FIF_JPEG, image, path.c_str(), 95);
  FreeImage_Unload(image);
  dir.Write(name, WithExifBlock(TempDir::Read(path)));
  return path;
}
