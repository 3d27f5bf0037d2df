/*
 * Loads an image into the shared g_viewImage as float RGB. Spherical panoramas are shrunk to a
 * square power-of-two texture. SphereTexturePixels then turns that float image into 8-bit RGB with
 * gamma and a multiplier, and FlatPictureSize fits a flat picture's target box to its aspect
 * ratio.
 */
#include "browser/ViewImage.h"

#include <cmath>

#include "widgets/FreeImageBoxAverage.h"
#include "imageloader/FreeImageIO.h"
#include "widgets/ModalDialogs.h"

FreeImagePtr g_viewImage;

// Picks the texture side from the longer side. For example 2000 x 1000 gives 1024, 600 gives 512,
// and anything up to 256 gives 128.
int ViewTextureSide(int width, int height) {
  const int s = width > height ? width : height;
  if (s >= 1025) return 1024;
  if (s >= 513) return 512;
  if (s >= 257) return 256;
  return 128;
}

// g_viewImage is cleared first, so a refusal or failed decode leaves none. It returns false on a
// refusal (after showing it) or an unknown type, and true otherwise, even if nothing decoded.
bool LoadViewImage(const wxString& path, bool spherical) {
  g_viewImage.reset();
  bool typeKnown = false;
  wxString refusal;
  FreeImagePtr loaded = LoadImageThroughIO(path, 0, &typeKnown, &refusal);
  if (!refusal.empty()) {
    ShowMessageBox(refusal, "Message");
    return false;
  }
  if (!typeKnown) return false;
  if (!loaded) return true;
  if (!spherical) {
    g_viewImage.reset(FreeImage_ConvertToRGBF(loaded.get()));
    return true;
  }
  const int width = static_cast<int>(FreeImage_GetWidth(loaded.get()));
  const int height = static_cast<int>(FreeImage_GetHeight(loaded.get()));
  const int side = ViewTextureSide(width, height);
  // A float panorama shrinks in one pass; FreeImage's box filter costs a third of the
  // decode on an 8K image.
  if (FreeImage_GetImageType(loaded.get()) == FIT_RGBF && width >= side && height >= side) {
    g_viewImage = BoxAverageRGBF(loaded.get(), side, side);
    return true;
  }
  FreeImagePtr square(FreeImage_Rescale(loaded.get(), side, side, FILTER_BOX));
  if (square) g_viewImage.reset(FreeImage_ConvertToRGBF(square.get()));
  return true;
}

namespace {

// The byte of c already raised to 1 / gamma.
inline unsigned char RaisedPixelByte(double raised, float multiply) {
  const double value = raised * 255.0 * multiply;
  // value = c^(1/gamma) * 255 * multiply, clamped to 0..255. For example c 0.25, gamma 2, multiply
  // 1 gives 0.5 * 255 = 127.5, then 127.
  if (!(value > 0)) return 0;  // also NaN
  if (value >= 255) return 255;
  return static_cast<unsigned char>(value);
}

}  // namespace

unsigned char ViewPixelByte(float c, float gamma, float multiply) {
  return RaisedPixelByte(std::pow(static_cast<double>(c), 1.0 / gamma), multiply);
}

std::vector<unsigned char> SphereTexturePixels(FIBITMAP* image, float gamma, float multiply) {
  std::vector<unsigned char> pixels;
  if (!image || FreeImage_GetImageType(image) != FIT_RGBF) return pixels;
  const unsigned w = FreeImage_GetWidth(image), h = FreeImage_GetHeight(image);
  // Three bytes per pixel, rows in scanline order.
  pixels.resize(size_t(w) * h * 3);
  unsigned char* out = pixels.data();
  // The view opens at gamma 1, where the power is the value itself: three powers a pixel
  // were most of the first frame's texture.
  if (gamma == 1.0f) {
    for (unsigned y = 0; y < h; ++y) {
      const FIRGBF* row = reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(image, y));
      // x counts down from w - 1, so each row is written mirrored left to right.
      for (unsigned x = w; x-- > 0;) {
        *out++ = RaisedPixelByte(row[x].red, multiply);
        *out++ = RaisedPixelByte(row[x].green, multiply);
        *out++ = RaisedPixelByte(row[x].blue, multiply);
      }
    }
    return pixels;
  }
  for (unsigned y = 0; y < h; ++y) {
    const FIRGBF* row = reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(image, y));
    for (unsigned x = w; x-- > 0;) {
      *out++ = ViewPixelByte(row[x].red, gamma, multiply);
      *out++ = ViewPixelByte(row[x].green, gamma, multiply);
      *out++ = ViewPixelByte(row[x].blue, gamma, multiply);
    }
  }
  return pixels;
}

// A width of zero or less leaves both targets unchanged. When the image is at least twice as wide
// as tall (e <= 0.5), the width is kept and the height follows: 1000 x 400 at width 800 gives
// height 320. Otherwise the height is kept.
void FlatPictureSize(int imageWidth, int imageHeight, int& targetWidth, int& targetHeight) {
  if (imageWidth <= 0) return;
  const double e = double(imageHeight) / imageWidth;
  if (e <= 0.5)
    targetHeight = static_cast<int>(targetWidth * e);
  else
    targetWidth = static_cast<int>(targetHeight / e);
}
