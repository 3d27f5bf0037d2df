#pragma once
#include <string>

/// Exposure data of a calibration photograph as its metadata tags give it.
struct PhotoExposure {
  double exposureTime = 0;  ///< seconds
  double fNumber = 0;
  double iso = 0;
  // Which values the standard EXIF tags gave; maker notes only fill the others.
  bool exifExposureTime = false;
  bool exifFNumber = false;
  bool exifIso = false;
  bool fromFNumberTag = false;  ///< FNumber is the aperture itself; ApertureValue is APEX-derived
};

/// Where a tag was found: the EXIF exposure block or the camera maker's notes.
enum class TagSource { Exif, MakerNote };

/// Takes one tag, its key and its value as FreeImage writes it as text ("F5.6",
/// "1/125 sec", "400"). Keys match exactly. From the EXIF block: FNumber, ApertureValue,
/// ExposureTime, ISOSpeedRatings; a later tag replaces an earlier one, except that
/// ApertureValue never replaces FNumber, whichever comes first. From maker notes:
/// ApertureValue, ShutterSpeedValue (read like ExposureTime) and ISOSpeedRatings, each
/// only when the EXIF block did not give that value. Text without a number changes
/// nothing.
void TakeExposureTag(TagSource source, const std::string& key, const std::string& text,
                     PhotoExposure& exposure);

/// An exposure time or f-number at or below 0 becomes 1, an ISO at or below 0 becomes 100.
void ApplyExposureDefaults(PhotoExposure& exposure);
