#include <wx/wx.h>

#include "editor/FixtureImages.h"

#include "widgets/FreeImageBoxAverage.h"
#include "imageloader/FreeImageIO.h"
#include "model/RegularFileCheck.h"
#include "widgets/ModalDialogs.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

float FiniteOrZero(float c) { return std::isfinite(c) ? c : 0.0f; }

unsigned char TextureByte(float c, bool invert, float gain) {
  double value = static_cast<double>(FiniteOrZero(c)) * 255.0 * gain;
  if (invert) value = 255.0 - value;
  value = std::min(255.0, std::max(0.0, value));
  return static_cast<unsigned char>(value);
}

FIRGBF* FloatRow(FIBITMAP* bitmap, int row) {
  return reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(bitmap, row));
}

// A float RGB copy, or null when there is no image or no conversion for its type.
FreeImagePtr FloatCopy(FIBITMAP* image) {
  if (!image || FreeImage_GetWidth(image) == 0 || FreeImage_GetHeight(image) == 0) return nullptr;
  if (!CanConvertToRGBF(image)) return nullptr;
  return FreeImagePtr(FreeImage_ConvertToRGBF(image));
}

// The image as float RGB for reading only: the image itself when it already is one,
// else a converted copy held in owner. Null when there is none.
FIBITMAP* FloatView(FIBITMAP* image, FreeImagePtr& owner) {
  if (image && FreeImage_GetImageType(image) == FIT_RGBF && FreeImage_GetWidth(image) > 0 &&
      FreeImage_GetHeight(image) > 0)
    return image;
  owner = FloatCopy(image);
  return owner.get();
}

// Icon input cleaning: NaN, 0 and below, and above 1000000 become 0.
constexpr float kLargestIconValue = 1000000.0f;
inline float CleanIconValue(float c) { return c > 0.0f && c <= kLargestIconValue ? c : 0.0f; }

bool NeedsCleaning(FIBITMAP* floats) {
  const int width = static_cast<int>(FreeImage_GetWidth(floats));
  const int height = static_cast<int>(FreeImage_GetHeight(floats));
  for (int row = 0; row < height; ++row) {
    const float* c = reinterpret_cast<const float*>(FreeImage_GetScanLine(floats, row));
    bool bad = false;
    for (int i = 0; i < 3 * width; ++i) bad |= CleanIconValue(c[i]) != c[i];
    if (bad) return true;
  }
  return false;
}

// Why a picture loaded nothing, naming it. Asked only after the load failed, so a picture
// that loads costs no look at the file system of its own.
wxString UnloadedImageText(const wxString& path, bool decoded, bool typeKnown,
                           const wxString& refusal) {
  if (!refusal.empty()) return refusal;
  if (decoded)
    return wxString::Format("The image \"%s\" holds pixels of a kind the program cannot show.",
                            path);
  if (typeKnown) return wxString::Format("The image \"%s\" could not be decoded.", path);
  const std::string notAFile = NotARegularFileReason(path);
  if (!notAFile.empty())
    return wxString::Format("The file \"%s\" could not be read (%s).", path,
                            wxString::FromUTF8(notAFile));
  return wxString::Format("The file \"%s\" is not an image the program reads.", path);
}

}  // namespace

bool CanConvertToRGBF(FIBITMAP* bitmap) {
  if (!bitmap) return false;
  switch (FreeImage_GetImageType(bitmap)) {
    case FIT_BITMAP:
    case FIT_UINT16:
    case FIT_FLOAT:
    case FIT_RGB16:
    case FIT_RGBA16:
    case FIT_RGBF:
    case FIT_RGBAF:
      return true;
    default:
      return false;
  }
}

// The size FreeImage gives a thumbnail of at most side pixels: the longer side side, the
// other scaled alike and rounded, at least 1.
void ThumbnailSize(int width, int height, int side, int& thumbWidth, int& thumbHeight) {
  if (width > height) {
    thumbWidth = side;
    thumbHeight = std::max(1, static_cast<int>(height * (static_cast<double>(side) / width) + 0.5));
  } else {
    thumbHeight = side;
    thumbWidth = std::max(1, static_cast<int>(width * (static_cast<double>(side) / height) + 0.5));
  }
}

FreeImagePtr MakeIconThumbnail(FIBITMAP* bitmap) {
  if (!bitmap) return nullptr;
  const FREE_IMAGE_TYPE sourceType = FreeImage_GetImageType(bitmap);
  const int width = static_cast<int>(FreeImage_GetWidth(bitmap));
  const int height = static_cast<int>(FreeImage_GetHeight(bitmap));
  if ((sourceType == FIT_RGBF || sourceType == FIT_RGBAF) &&
      (width >= kIconSize || height >= kIconSize)) {
    // FreeImage's thumbnail of a float picture weighs every pixel in doubles and, for
    // RGBA, converts the whole picture first; the same weights in one pass over the
    // source cost a fraction of that.
    int thumbWidth, thumbHeight;
    ThumbnailSize(width, height, kIconSize, thumbWidth, thumbHeight);
    FreeImagePtr small = BilinearShrinkFloatRGB(bitmap, thumbWidth, thumbHeight);
    if (small) return FreeImagePtr(FreeImage_ToneMapping(small.get(), FITMO_DRAGO03, 0, 0));
  }
  FreeImagePtr thumb(FreeImage_MakeThumbnail(bitmap, kIconSize, TRUE));
  if (!thumb) return nullptr;
  // FreeImage hands back an unconverted clone of an image already small enough.
  const FREE_IMAGE_TYPE type = FreeImage_GetImageType(thumb.get());
  if (type == FIT_BITMAP) return thumb;
  if (type == FIT_RGBF || type == FIT_RGBAF)
    return FreeImagePtr(FreeImage_ToneMapping(thumb.get(), FITMO_DRAGO03, 0, 0));
  return FreeImagePtr(FreeImage_ConvertToType(thumb.get(), FIT_BITMAP, TRUE));
}

FreeImagePtr LoadFixtureBitmap(const wxString& path, int kind, wxString* reason) {
  if (reason) reason->clear();
  if (kind != kKindImage && kind != kKindMask && kind != kKindIcon) return nullptr;
  wxString refusal;
  bool typeKnown = false;
  // An icon file is asked for at the icon's size: a JPEG then decodes at the smallest
  // reduction that still covers it, not whole.
  const int flags = kind == kKindIcon ? kIconSize << 16 : 0;
  FreeImagePtr loaded = LoadImageThroughIO(path, flags, &typeKnown, &refusal);
  if (!refusal.empty() && !reason) ShowMessageBox(refusal, "Message");
  FreeImagePtr result;
  if (loaded) {
    // Texture, mask and icon all start from float RGB; a type without it is no image.
    if (kind == kKindIcon)
      result = MakeIconThumbnail(loaded.get());
    else if (CanConvertToRGBF(loaded.get()))
      result = std::move(loaded);
  }
  if (!result && reason) *reason = UnloadedImageText(path, loaded != nullptr, typeKnown, refusal);
  return result;
}

std::vector<unsigned char> MakeTextureBytes(FIBITMAP* bitmap, bool invert, float gain) {
  std::vector<unsigned char> bytes;
  FreeImagePtr scaled;
  // A float picture whole multiples of the texture's size, as panoramas are, is averaged
  // down in one pass: FreeImage's box filter gives the same mean of whole blocks, through
  // a half-scaled copy. Between whole multiples its box weighs whole pixels, not shares.
  const unsigned width = bitmap ? FreeImage_GetWidth(bitmap) : 0;
  const unsigned height = bitmap ? FreeImage_GetHeight(bitmap) : 0;
  if (bitmap && FreeImage_GetImageType(bitmap) == FIT_RGBF && width > 0 && height > 0 &&
      width % kTextureSize == 0 && height % kTextureSize == 0)
    scaled = BoxAverageRGBF(bitmap, kTextureSize, kTextureSize);
  if (!scaled) {
    FreeImagePtr copy;
    FIBITMAP* floats = FloatView(bitmap, copy);
    if (!floats) return bytes;
    scaled.reset(FreeImage_Rescale(floats, kTextureSize, kTextureSize, FILTER_BOX));
  }
  if (!scaled) return bytes;
  bytes.resize(static_cast<size_t>(kTextureSize) * kTextureSize * 3);
  unsigned char* out = bytes.data();
  for (int row = 0; row < kTextureSize; ++row) {
    const FIRGBF* pixels = FloatRow(scaled.get(), row);
    for (int col = kTextureSize - 1; col >= 0; --col) {
      *out++ = TextureByte(pixels[col].red, invert, gain);
      *out++ = TextureByte(pixels[col].green, invert, gain);
      *out++ = TextureByte(pixels[col].blue, invert, gain);
    }
  }
  return bytes;
}

void IconPictureSize(int width, int height, int& pictureWidth, int& pictureHeight) {
  pictureWidth = pictureHeight = 0;
  if (width <= 0 || height <= 0) return;
  // The longer side is exactly 128; scaling the other in one division keeps
  // 400 x 200 at 128 x 64 where a rounded factor would give 63.
  if (width >= height) {
    pictureWidth = kIconSize;
    pictureHeight = static_cast<int>(static_cast<double>(height) * kIconSize / width);
  } else {
    pictureHeight = kIconSize;
    pictureWidth = static_cast<int>(static_cast<double>(width) * kIconSize / height);
  }
}

FreeImagePtr RenderIconBitmap(FIBITMAP* image, const wxImage* overlay) {
  // A large 24- or 32-bit image is averaged down straight from its bytes, as its float
  // copy would be: that copy of a photo is twelve bytes a pixel, written once and read once.
  if (image && FreeImage_GetImageType(image) == FIT_BITMAP) {
    const int width = static_cast<int>(FreeImage_GetWidth(image));
    const int height = static_cast<int>(FreeImage_GetHeight(image));
    int pictureWidth, pictureHeight;
    IconPictureSize(width, height, pictureWidth, pictureHeight);
    if (pictureWidth > 0 && pictureHeight > 0 && width > 4 * pictureWidth &&
        height > 4 * pictureHeight) {
      const FreeImagePtr reduced = BoxAverageBytesToRGBF(image, 4 * pictureWidth, 4 * pictureHeight);
      if (reduced) return RenderIconBitmap(reduced.get(), overlay);
    }
  }
  // A float image without bad values is scaled as it is; copying and cleaning a large
  // image would cost as much as the scaling.
  FreeImagePtr copy;
  FIBITMAP* floats = FloatView(image, copy);
  if (!floats) return nullptr;
  const int width = static_cast<int>(FreeImage_GetWidth(floats));
  const int height = static_cast<int>(FreeImage_GetHeight(floats));
  int pictureWidth, pictureHeight;
  IconPictureSize(width, height, pictureWidth, pictureHeight);
  // A large image is first averaged down to four times the icon: the B-spline over the
  // whole image costs more than its decode, and from there it gives the same icon. The
  // average cleans as it reads, so a large float image is read once.
  const bool reduce = pictureWidth > 0 && pictureHeight > 0 && width > 4 * pictureWidth &&
                      height > 4 * pictureHeight;
  FreeImagePtr reduced;
  if (reduce && !copy)
    reduced = BoxAverageRGBFInRange(floats, 4 * pictureWidth, 4 * pictureHeight, kLargestIconValue);
  if (reduced) {
    floats = reduced.get();
  } else if (!copy && NeedsCleaning(floats)) {
    copy.reset(FreeImage_Clone(floats));
    if (!copy) return nullptr;
    floats = copy.get();
  }
  if (copy && !reduced) {
    for (int row = 0; row < height; ++row) {
      float* c = reinterpret_cast<float*>(FreeImage_GetScanLine(floats, row));
      for (int i = 0; i < 3 * width; ++i) c[i] = CleanIconValue(c[i]);
    }
  }

  FreeImagePtr picture;
  if (pictureWidth > 0 && pictureHeight > 0) {  // a zero side has nothing to show
    if (reduce && !reduced) {
      reduced = BoxAverageRGBF(floats, 4 * pictureWidth, 4 * pictureHeight);
      if (reduced) {
        floats = reduced.get();
        copy.reset();
      }
    }
    FreeImagePtr scaled(FreeImage_Rescale(floats, pictureWidth, pictureHeight, FILTER_BSPLINE));
    copy.reset();
    reduced.reset();
    if (!scaled) return nullptr;
    picture.reset(FreeImage_ToneMapping(scaled.get(), FITMO_REINHARD05, 1.0, 0.0));
    if (picture && FreeImage_GetBPP(picture.get()) != 24)
      picture.reset(FreeImage_ConvertTo24Bits(picture.get()));
    if (!picture) return nullptr;
  }

  FreeImagePtr icon(FreeImage_Allocate(kIconSize, kIconSize, 24));
  if (!icon) return nullptr;
  const bool haveOverlay = overlay && overlay->IsOk();
  const int overlayWidth = haveOverlay ? overlay->GetWidth() : 0;
  const int overlayHeight = haveOverlay ? overlay->GetHeight() : 0;
  const unsigned char* overlayData = haveOverlay ? overlay->GetData() : nullptr;
  const int ox = static_cast<int>((kIconSize - pictureWidth) * 0.5);
  const int oy = static_cast<int>((kIconSize - pictureHeight) * 0.5);
  for (int i = 0; i < kIconSize; ++i) {
    BYTE* out = FreeImage_GetScanLine(icon.get(), i);
    const BYTE* in = picture && i >= oy && i < oy + pictureHeight
                         ? FreeImage_GetScanLine(picture.get(), i - oy)
                         : nullptr;
    const int overlayRow = kIconSize - 1 - i;  // the overlay is stored top row first
    for (int j = 0; j < kIconSize; ++j, out += 3) {
      BYTE red = 0, green = 0, blue = 0;
      if (in && j >= ox && j < ox + pictureWidth) {
        const BYTE* p = in + 3 * (j - ox);
        red = p[FI_RGBA_RED];
        green = p[FI_RGBA_GREEN];
        blue = p[FI_RGBA_BLUE];
      }
      if (j < overlayWidth && overlayRow < overlayHeight) {
        const unsigned char* o = overlayData + 3 * (static_cast<size_t>(overlayRow) * overlayWidth + j);
        if (o[0] + o[1] + o[2] > 20) {
          red = o[0];
          green = o[1];
          blue = o[2];
        }
      }
      out[FI_RGBA_RED] = red;
      out[FI_RGBA_GREEN] = green;
      out[FI_RGBA_BLUE] = blue;
    }
  }
  return icon;
}

FreeImagePtr MakeMaskBitmap(FIBITMAP* image) {
  // A 24- or 32-bit image is read as its bytes: their sum against 20 is the float test
  // below, without a float copy of the whole picture.
  const unsigned bits =
      image && FreeImage_GetImageType(image) == FIT_BITMAP ? FreeImage_GetBPP(image) : 0;
  const unsigned imageWidth = image ? FreeImage_GetWidth(image) : 0;
  const unsigned imageHeight = image ? FreeImage_GetHeight(image) : 0;
  if ((bits == 24 || bits == 32) && imageWidth > 0 && imageHeight > 0) {
    FreeImagePtr mask(FreeImage_Allocate(imageWidth, imageHeight, 24));
    if (!mask) return nullptr;
    const unsigned step = bits / 8;
    for (unsigned row = 0; row < imageHeight; ++row) {
      const BYTE* in = FreeImage_GetScanLine(image, row);
      BYTE* out = FreeImage_GetScanLine(mask.get(), row);
      for (unsigned col = 0; col < imageWidth; ++col, in += step, out += 3) {
        const int sum = in[FI_RGBA_RED] + in[FI_RGBA_GREEN] + in[FI_RGBA_BLUE];
        out[0] = out[1] = out[2] = sum > 20 ? 255 : 0;
      }
    }
    return mask;
  }
  FreeImagePtr copy;
  FIBITMAP* floats = FloatView(image, copy);
  if (!floats) return nullptr;
  const int width = static_cast<int>(FreeImage_GetWidth(floats));
  const int height = static_cast<int>(FreeImage_GetHeight(floats));
  FreeImagePtr mask(FreeImage_Allocate(width, height, 24));
  if (!mask) return nullptr;
  // Byte images reach us as byte / 255 in float, a hair above the exact value; without
  // the margin a byte sum of exactly 20 would count as brighter than 20.
  constexpr double kThreshold = 20.0 + 1e-4;
  for (int row = 0; row < height; ++row) {
    const FIRGBF* in = FloatRow(floats, row);
    BYTE* out = FreeImage_GetScanLine(mask.get(), row);
    for (int col = 0; col < width; ++col, out += 3) {
      const double sum = FiniteOrZero(in[col].red) * 255.0 + FiniteOrZero(in[col].green) * 255.0 +
                         FiniteOrZero(in[col].blue) * 255.0;
      const BYTE level = sum > kThreshold ? 255 : 0;
      out[0] = out[1] = out[2] = level;
    }
  }
  return mask;
}

wxImage IconToImage(FIBITMAP* icon) {
  wxImage image(kIconSize, kIconSize, true);
  if (!icon) return image;
  FreeImagePtr standard;
  if (FreeImage_GetImageType(icon) != FIT_BITMAP) {
    standard.reset(FreeImage_ConvertToType(icon, FIT_BITMAP, TRUE));
    if (!standard) return image;
  }
  FreeImagePtr rgb(FreeImage_ConvertTo24Bits(standard ? standard.get() : icon));
  if (!rgb) return image;
  const int w = std::min(static_cast<int>(FreeImage_GetWidth(rgb.get())), kIconSize);
  const int h = std::min(static_cast<int>(FreeImage_GetHeight(rgb.get())), kIconSize);
  unsigned char* data = image.GetData();
  for (int i = 0; i < h; ++i) {
    const BYTE* in = FreeImage_GetScanLine(rgb.get(), h - 1 - i);
    unsigned char* out = data + 3 * static_cast<size_t>(i) * kIconSize;
    for (int j = 0; j < w; ++j, in += 3, out += 3) {
      out[0] = in[FI_RGBA_RED];
      out[1] = in[FI_RGBA_GREEN];
      out[2] = in[FI_RGBA_BLUE];
    }
  }
  return image;
}

FreeImagePtr NewBlackIcon() { return FreeImagePtr(FreeImage_Allocate(kIconSize, kIconSize, 24)); }
