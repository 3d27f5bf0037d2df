#pragma once
#include <string>

#include "imagedecoder/ExposureTags.h"

/// What an EXIF block gave.
enum class ExifReading {
  Read,     ///< its tags were taken (it may have held none of the exposure ones)
  Damaged,  ///< it is cut short, points outside itself or holds an exposure value no
            ///< camera writes; nothing was taken
};

/// Takes the exposure tags of an EXIF block (from "Exif\0\0" on, as a JPEG holds it)
/// through TakeExposureTag, their values written as text the way FreeImage writes them
/// ("F5.6", "1/125 sec", "400"): FNumber, ApertureValue, ExposureTime and ISOSpeedRatings
/// of the EXIF block in its order, then the maker notes' entries of those names. A damaged
/// block, or one whose tags give a value no camera writes (PlausibleExposure), leaves
/// exposure as it was; damaged maker notes alone are left out.
ExifReading ReadExifExposure(const std::string& block, ExposureTags& exposure);
