#include "calibration/PhotoExposure.h"

#include "model/Number.h"

namespace {
// FreeImage writes an aperture as the letter F and the number.
bool ReadAperture(const std::string& text, double& value) {
  return ParseLeadingNumber(text.size() > 1 ? text.substr(1).c_str() : text.c_str(), value);
}

// "1/125 sec", "2 sec" or "0.5": FreeImage ends a time with a blank and "sec".
bool ReadSeconds(const std::string& text, double& value) {
  const std::string unit = " sec";
  const std::string number =
      text.size() >= unit.size() && text.compare(text.size() - unit.size(), unit.size(), unit) == 0
          ? text.substr(0, text.size() - unit.size())
          : text;
  const size_t slash = number.find('/');
  if (slash == std::string::npos || slash == 0) return ParseLeadingNumber(number.c_str(), value);
  double numerator = 0, denominator = 0;
  if (!ParseLeadingNumber(number.substr(0, slash).c_str(), numerator) ||
      !ParseLeadingNumber(number.substr(slash + 1).c_str(), denominator) || denominator == 0)
    return false;
  value = numerator / denominator;
  return true;
}

// Whether a value that was read is one to take; one no camera writes is not, and says so.
bool Usable(ExposureValue kind, bool read, double number, PhotoExposure& exposure) {
  if (!read) return false;
  if (PlausibleExposure(kind, number)) return true;
  exposure.implausible = true;
  return false;
}

void Take(TagSource source, ExposureValue kind, bool read, double number, double& value,
          bool& fromExif, PhotoExposure& exposure) {
  if (!read || (source != TagSource::Exif && fromExif)) return;
  if (!Usable(kind, read, number, exposure)) return;
  value = number;
  if (source == TagSource::Exif) fromExif = true;
}
}  // namespace

bool PlausibleExposure(ExposureValue kind, double value) {
  switch (kind) {
    case ExposureValue::FNumber: return value >= 0.5 && value <= 1024;
    case ExposureValue::ExposureTime: return value >= 1e-6 && value <= 86400;
    case ExposureValue::Iso: return value >= 0 && value <= 5e6;
  }
  return false;
}

void TakeExposureTag(TagSource source, const std::string& key, const std::string& text,
                     PhotoExposure& exposure) {
  double number = 0;
  if (source == TagSource::Exif && key == "FNumber") {
    // Many cameras write only FNumber; where both are present it is the exact one.
    const bool read = ReadAperture(text, number);
    if (Usable(ExposureValue::FNumber, read, number, exposure)) {
      exposure.fNumber = number;
      exposure.exifFNumber = true;
      exposure.fromFNumberTag = true;
    }
  } else if (key == "ApertureValue") {
    const bool read = ReadAperture(text, number);
    if (!exposure.fromFNumberTag)
      Take(source, ExposureValue::FNumber, read, number, exposure.fNumber, exposure.exifFNumber,
           exposure);
  } else if ((source == TagSource::Exif && key == "ExposureTime") ||
             (source == TagSource::MakerNote && key == "ShutterSpeedValue")) {
    const bool read = ReadSeconds(text, number);
    Take(source, ExposureValue::ExposureTime, read, number, exposure.exposureTime,
         exposure.exifExposureTime, exposure);
  } else if (key == "ISOSpeedRatings") {
    const bool read = ParseLeadingNumber(text.c_str(), number);
    Take(source, ExposureValue::Iso, read, number, exposure.iso, exposure.exifIso, exposure);
  }
}

void ApplyExposureDefaults(PhotoExposure& exposure) {
  if (!(exposure.fNumber > 0)) exposure.fNumber = 1.0;
  if (!(exposure.exposureTime > 0)) exposure.exposureTime = 1.0;
  if (!(exposure.iso > 0)) exposure.iso = 100.0;
}
