#pragma once
#include <string>

/// Exposure data of a photograph as its metadata tags give it; 0 where no tag gave it.
struct ExposureTags {
  double exposureTime = 0;  ///< seconds
  double fNumber = 0;
  double iso = 0;
  // Which values the standard EXIF tags gave; maker notes only fill the others.
  bool exifExposureTime = false;
  bool exifFNumber = false;
  bool exifIso = false;
  bool fromFNumberTag = false;  ///< FNumber is the aperture itself; ApertureValue is APEX-derived
  /// A tag that would have given a value held one no camera writes (PlausibleExposure);
  /// the value was not taken.
  bool implausible = false;
};

/// What a value must be for a camera to have written it: an f-number from 0.5 (the
/// limit of a lens in air) to 1024, an exposure time from a microsecond to a day, an ISO
/// speed up to 5,000,000 (beyond any sensor's). Zero and negative values fall outside;
/// an ISO of 0 counts as not given, as cameras write it where the maker notes hold the
/// value.
enum class ExposureValue { FNumber, ExposureTime, Iso };
bool PlausibleExposure(ExposureValue kind, double value);

/// Where a tag was found: the EXIF exposure block or the camera maker's notes.
enum class TagSource { Exif, MakerNote };

/// Takes one tag, its key and its value as FreeImage writes it as text ("F5.6",
/// "1/125 sec", "400"). Keys match exactly. From the EXIF block: FNumber, ApertureValue,
/// ExposureTime, ISOSpeedRatings; a later tag replaces an earlier one, except that
/// ApertureValue never replaces FNumber, whichever comes first. From maker notes:
/// ApertureValue, ShutterSpeedValue (read like ExposureTime) and ISOSpeedRatings, each
/// only when the EXIF block did not give that value. Text without a number changes
/// nothing; a value that would be taken but is not plausible is left out and sets
/// implausible. Numbers are read with "." whatever the locale.
void TakeExposureTag(TagSource source, const std::string& key, const std::string& text,
                     ExposureTags& exposure);
