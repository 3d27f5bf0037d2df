#include "calibration/ReferencePhoto.h"

#include "calibration/CheckerSampling.h"
#include "calibration/ExifExposure.h"
#include "imageloader/FreeImageIO.h"

namespace {
void TakeTags(FIBITMAP* photo, FREE_IMAGE_MDMODEL model, TagSource source,
              PhotoExposure& exposure) {
  FITAG* tag = nullptr;
  FIMETADATA* search = FreeImage_FindFirstMetadata(model, photo, &tag);
  if (!search) return;
  do {
    const char* key = FreeImage_GetTagKey(tag);
    // Maker-note values are written as text the way EXIF values are.
    const char* text = FreeImage_TagToString(FIMD_EXIF_EXIF, tag, nullptr);
    if (key && text) TakeExposureTag(source, key, text, exposure);
  } while (FreeImage_FindNextMetadata(search, &tag));
  FreeImage_FindCloseMetadata(search);
}
}  // namespace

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
  std::string exifBlock;
  FreeImagePtr loaded(LoadImageThroughIO(path, 0, nullptr, &why, &exifBlock));
  if (refusal)
    *refusal = !why.empty() ? why
                            : wxString::Format("The file \"%s\" is no image this program can read.", path);
  if (!loaded) return false;
  // A JPEG's EXIF block comes to us unparsed; the tags of other formats are read by
  // their own libraries (TIFF's by libtiff).
  PhotoExposure exposure;
  bool tagsUnread =
      !exifBlock.empty() && ReadExifExposure(exifBlock, exposure) == ExifReading::Damaged;
  TakeTags(loaded.get(), FIMD_EXIF_EXIF, TagSource::Exif, exposure);
  TakeTags(loaded.get(), FIMD_EXIF_MAKERNOTE, TagSource::MakerNote, exposure);
  // Tags of which one holds a value no camera writes are not to be trusted for the rest.
  if (exposure.implausible) {
    exposure = PhotoExposure();
    tagsUnread = true;
  }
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
