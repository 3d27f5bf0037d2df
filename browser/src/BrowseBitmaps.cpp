#include "browser/BrowseBitmaps.h"

#include <wx/filefn.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "browser/ViewImage.h"
#include "widgets/FreeImageBoxAverage.h"
#include "imageloader/FreeImageIO.h"
#include "imageloader/FreeImagePtr.h"

namespace {

// One display byte of a float channel. Out of the int range and NaN give 0, as a
// value that no display byte could stand for.
unsigned char PreviewByte(float value, float inverseGamma, double multiply) {
  const double product = static_cast<double>(std::pow(value, inverseGamma)) * 255.0 * multiply;
  if (!(product > -2147483649.0 && product < 2147483648.0)) return 0;
  const int c = static_cast<int>(product);
  return static_cast<unsigned char>(c < 0 ? 0 : (c > 255 ? 255 : c));
}

// The thumbnail as 24-bit pixels: FreeImage leaves an image that is already small at
// its own type and depth, and 1-, 4- and 8-bit pixels have no direct colour. Other
// types become 8 bits a sample as the fixture icon's do: FreeImage's "standard type"
// conversion knows no 16-bit RGB, the smallest deep icons' type.
FreeImagePtr TwentyFourBits(FreeImagePtr image) {
  if (!image) return image;
  const FREE_IMAGE_TYPE type = FreeImage_GetImageType(image.get());
  if (type == FIT_RGBF || type == FIT_RGBAF)
    image.reset(FreeImage_ToneMapping(image.get(), FITMO_DRAGO03, 0, 0));
  else if (type != FIT_BITMAP)
    image.reset(FreeImage_ConvertToType(image.get(), FIT_BITMAP, TRUE));
  if (image && FreeImage_GetBPP(image.get()) != 24) image.reset(FreeImage_ConvertTo24Bits(image.get()));
  return image;
}

// The shape FreeImage's thumbnail takes: the longer side size, the other in proportion
// (rounded, at least 1); an image smaller than size both ways keeps its own.
void ThumbnailSize(int width, int height, int size, int& w, int& h) {
  w = width;
  h = height;
  if (width < size && height < size) return;
  if (width > height) {
    w = size;
    h = std::max(1, static_cast<int>(height * (static_cast<double>(size) / width) + 0.5));
  } else {
    h = size;
    w = std::max(1, static_cast<int>(width * (static_cast<double>(size) / height) + 0.5));
  }
}

}  // namespace

// A JPEG is decoded at the smallest power-of-two reduction that still covers size,
// which for large icons is most of the scan's time.
int ThumbnailLoadFlags(int size) { return size > 0 && size < 0x8000 ? (size << 16) : 0; }

wxImage MakePreviewImage(const wxString& path, int width, int height, float multiply,
                         float gamma, int& imageWidth, int& imageHeight, int& bits,
                         int keepAspect) {
  imageWidth = imageHeight = bits = 0;
  FreeImagePtr loaded(LoadImageThroughIO(path));
  if (!loaded) return wxImage();
  imageWidth = static_cast<int>(FreeImage_GetWidth(loaded.get()));
  imageHeight = static_cast<int>(FreeImage_GetHeight(loaded.get()));
  if (imageWidth < 1 || imageHeight < 1) return wxImage();

  int tw = width;
  int th = height;
  if (keepAspect) FlatPictureSize(imageWidth, imageHeight, tw, th);
  // A sliver of an image shrinks to nothing: there is no picture to show.
  if (tw < 1 || th < 1) return wxImage();

  wxImage out(tw, th, true);
  FreeImagePtr rescaled(FreeImage_Rescale(loaded.get(), tw, th, FILTER_CATMULLROM));
  loaded.reset();
  if (!rescaled) return out;
  bits = static_cast<int>(FreeImage_GetBPP(rescaled.get()));
  float g = gamma;
  if (g == 0.0f) g = bits >= 96 ? 2.2f : 1.0f;
  const float inverseGamma = 1.0f / g;
  const double m = multiply > 0.0f ? multiply : 1.0;

  FreeImagePtr floats(FreeImage_ConvertToRGBF(rescaled.get()));
  rescaled.reset();
  if (!floats) return out;
  unsigned char* data = out.GetData();
  for (int i = 0; i < th; ++i) {
    // FreeImage keeps rows bottom-up.
    const FIRGBF* row = reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(floats.get(), th - 1 - i));
    unsigned char* dst = data + static_cast<size_t>(i) * tw * 3;
    for (int j = 0; j < tw; ++j) {
      *dst++ = PreviewByte(row[j].red, inverseGamma, m);
      *dst++ = PreviewByte(row[j].green, inverseGamma, m);
      *dst++ = PreviewByte(row[j].blue, inverseGamma, m);
    }
  }
  return out;
}

wxBitmap MakePreviewBitmap(const wxString& path, int width, int height, float multiply,
                           float gamma, int& imageWidth, int& imageHeight, int& bits,
                           int keepAspect) {
  const wxImage image =
      MakePreviewImage(path, width, height, multiply, gamma, imageWidth, imageHeight, bits, keepAspect);
  return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

wxImage MakeThumbnailImage(const wxString& path, int size) {
  if (size < 1) return wxImage();
  return ThumbnailImageOf(LoadImageThroughIO(path, ThumbnailLoadFlags(size)), size);
}

wxImage ThumbnailImageOf(FreeImagePtr loaded, int size) {
  if (!loaded || size < 1) return wxImage();
  wxImage out(size, size, true);
  // The usual icon, 24 or 32 bits, is shrunk straight into the picture: FreeImage's
  // filter and the copies around it cost more than the decode.
  int w = 0, h = 0;
  ThumbnailSize(static_cast<int>(FreeImage_GetWidth(loaded.get())),
                static_cast<int>(FreeImage_GetHeight(loaded.get())), size, w, h);
  if (BilinearShrinkToRgbBytes(loaded.get(), w, h, out.GetData(), static_cast<size_t>(size) * 3))
    return out;

  FreeImagePtr thumb(TwentyFourBits(FreeImagePtr(FreeImage_MakeThumbnail(loaded.get(), size, TRUE))));
  loaded.reset();
  if (!thumb) return wxImage();
  w = std::min(size, static_cast<int>(FreeImage_GetWidth(thumb.get())));
  h = static_cast<int>(FreeImage_GetHeight(thumb.get()));
  unsigned char* data = out.GetData();
  for (int i = 0; i < std::min(size, h); ++i) {
    const BYTE* src = FreeImage_GetScanLine(thumb.get(), h - 1 - i);
    unsigned char* dst = data + static_cast<size_t>(i) * size * 3;
    for (int j = 0; j < w; ++j, src += 3) {
      *dst++ = src[FI_RGBA_RED];
      *dst++ = src[FI_RGBA_GREEN];
      *dst++ = src[FI_RGBA_BLUE];
    }
  }
  return out;
}

wxBitmap MakeThumbnailBitmap(const wxString& path, int size) {
  const wxImage image = MakeThumbnailImage(path, size);
  return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

wxBitmap ThumbnailBitmapOf(FreeImagePtr loaded, int size) {
  const wxImage image = ThumbnailImageOf(std::move(loaded), size);
  return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

wxBitmap MakeThumbnailBitmapIfExists(const wxString& path, int size) {
  if (!wxFileExists(path)) return wxBitmap();
  return MakeThumbnailBitmap(path, size);
}

wxImage MakeLocationImage(FIBITMAP* map, float latitude, float longitude) {
  const int mapWidth = map ? static_cast<int>(FreeImage_GetWidth(map)) : 0;
  const int mapHeight = map ? static_cast<int>(FreeImage_GetHeight(map)) : 0;
  if (mapWidth == 0 || mapHeight == 0) return wxImage();
  constexpr int kWidth = 256;
  constexpr int kHeight = 128;
  wxImage out(kWidth, kHeight, true);
  const double y0d = (90.0 - static_cast<double>(latitude)) / 180.0 * mapHeight - 64.0;
  const double x0d = (static_cast<double>(longitude) + 180.0) / 360.0 * mapWidth - 128.0;
  // A location far outside the map's range (or not a number) leaves the whole window
  // off the map.
  const bool near = std::fabs(y0d) < 1e9 && std::fabs(x0d) < 1e9;
  const int y0 = near ? static_cast<int>(y0d) : -kHeight;
  const int x0 = near ? static_cast<int>(x0d) : -kWidth;
  for (int d = 0; d < kHeight; ++d) {
    const int y = y0 + d;
    for (int f = 0; f < kWidth; ++f) {
      if (f >= 126 && f <= 128 && d >= 62 && d <= 64) {
        out.SetRGB(f, d, 255, 0, 0);
        continue;
      }
      const int x = x0 + f;
      // Outside the map stays black.
      if (x < 0 || x >= mapWidth || y < 0 || y >= mapHeight) continue;
      RGBQUAD colour{};
      if (FreeImage_GetPixelColor(map, x, mapHeight - 1 - y, &colour))
        out.SetRGB(f, d, colour.rgbRed, colour.rgbGreen, colour.rgbBlue);
    }
  }
  return out;
}
