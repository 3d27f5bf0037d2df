#include "calibration/ReferencePhoto.h"

#include "calibration/CheckerSampling.h"
#include "imageloader/FreeImageIO.h"

bool IsBytePhoto(FIBITMAP* image) {
  const unsigned bpp = image ? FreeImage_GetBPP(image) : 0;
  return image && FreeImage_GetImageType(image) == FIT_BITMAP && (bpp == 24 || bpp == 32);
}

FIBITMAP* ConvertToFloatRgb(FIBITMAP* image) {
  if (!image) return nullptr;
  if (!IsBytePhoto(image)) return FreeImage_ConvertToRGBF(image);
  const unsigned bpp = FreeImage_GetBPP(image);
  // The common 8-bit photo, through a table: FreeImage's own conversion divides
  // every component and costs several times as much on a large photo.
  const unsigned w = FreeImage_GetWidth(image), h = FreeImage_GetHeight(image);
  FIBITMAP* result = FreeImage_AllocateT(FIT_RGBF, int(w), int(h));
  if (!result) return nullptr;
  const float* unit = ByteUnits();
  const unsigned step = bpp / 8;
  for (unsigned y = 0; y < h; ++y) {
    const BYTE* in = FreeImage_GetScanLine(image, int(y));
    auto* out = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(result, int(y)));
    for (unsigned x = 0; x < w; ++x, in += step) {
      out[x].red = unit[in[FI_RGBA_RED]];
      out[x].green = unit[in[FI_RGBA_GREEN]];
      out[x].blue = unit[in[FI_RGBA_BLUE]];
    }
  }
  return result;
}

bool LoadReferencePhoto(const wxString& path, ReferencePhoto& result, wxString* refusal) {
  wxString why;
  PictureExposure tags;
  FreeImagePtr loaded(LoadImageThroughIO(path, 0, nullptr, &why, &tags));
  if (refusal)
    *refusal = !why.empty() ? why
                            : wxString::Format("The file \"%s\" is no image this program can read.", path);
  if (!loaded) return false;
  // The decoder read the tags (a JPEG's EXIF block, or those of the format's own
  // library, a TIFF's); what they did not give takes the defaults.
  PhotoExposure exposure;
  if (tags.exposureTimeFound) exposure.exposureTime = tags.exposureTime;
  if (tags.fNumberFound) exposure.fNumber = tags.fNumber;
  if (tags.isoFound) exposure.iso = tags.iso;
  const bool tagsUnread = tags.unread;
  ApplyExposureDefaults(exposure);
  const int bitsPerPixel = static_cast<int>(FreeImage_GetBPP(loaded.get()));
  // A float RGB photo and an 8-bit RGB one are taken as they are: a float copy of a
  // 24-megapixel photo would take 275 MiB and most of the load's time. Sample kinds
  // without an RGB form (whole numbers of 32 bits, doubles, complex) count as unread,
  // so the view never keeps showing a photo it no longer holds.
  FreeImagePtr photo;
  if (FreeImage_GetImageType(loaded.get()) == FIT_RGBF || IsBytePhoto(loaded.get()))
    photo = std::move(loaded);
  else
    photo.reset(ConvertToFloatRgb(loaded.get()));
  if (!photo) return false;
  if (refusal) refusal->clear();
  result.exposure = exposure;
  result.tagsUnread = tagsUnread;
  result.bitsPerPixel = bitsPerPixel;
  result.photo = std::move(photo);
  return true;
}
