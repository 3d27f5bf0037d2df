#pragma once
#include <wx/string.h>

#include "calibration/PhotoExposure.h"
#include "imageloader/FreeImagePtr.h"

/// A calibration photograph as the calibration view takes it.
struct ReferencePhoto {
  FreeImagePtr photo;    ///< 96-bit float RGB, or 24/32-bit RGB as loaded
  PhotoExposure exposure;  ///< from the EXIF block, then the maker notes; defaults applied
  int bitsPerPixel = 0;  ///< of the file as loaded
  /// Its EXIF block is damaged, or its tags hold a value no camera writes: the exposure
  /// is the defaults.
  bool tagsUnread = false;
};

/// Whether an image is 8-bit RGB (24 or 32 bits), which the calibration view reads as it is.
bool IsBytePhoto(FIBITMAP* image);

/// A new 96-bit float RGB copy of an image, components 0..1 for 8-bit images, as
/// FreeImage_ConvertToRGBF makes it; null when it cannot be made.
FIBITMAP* ConvertToFloatRgb(FIBITMAP* image);

/// Loads a photograph through the fixture image loader, which gives its exposure tags as
/// the picture decoder read them (a JPEG's through a reader that checks the block's
/// bounds; a damaged block, or a value no camera writes, gives the defaults and sets
/// tagsUnread).
/// False, with result untouched, when FreeImage does not read the file or its
/// samples have no float RGB form; refusal, when given, then names the file and why
/// (too large, damaged or cut short, no image) and is emptied on success.
bool LoadReferencePhoto(const wxString& path, ReferencePhoto& result, wxString* refusal = nullptr);
