#include "calibration/ReferencePhoto.h"

#include "editor/imageio/FreeImageIO.h"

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

bool LoadReferencePhoto(const wxString& path, ReferencePhoto& result) {
  FreeImagePtr loaded(LoadImageThroughIO(path, 0));
  if (!loaded) return false;
  PhotoExposure exposure;
  TakeTags(loaded.get(), FIMD_EXIF_EXIF, TagSource::Exif, exposure);
  TakeTags(loaded.get(), FIMD_EXIF_MAKERNOTE, TagSource::MakerNote, exposure);
  ApplyExposureDefaults(exposure);
  result.exposure = exposure;
  result.bitsPerPixel = static_cast<int>(FreeImage_GetBPP(loaded.get()));
  // A float RGB photo is taken as it is: converting would only copy it.
  if (FreeImage_GetImageType(loaded.get()) == FIT_RGBF)
    result.photo = std::move(loaded);
  else
    result.photo.reset(FreeImage_ConvertToRGBF(loaded.get()));
  return true;
}
