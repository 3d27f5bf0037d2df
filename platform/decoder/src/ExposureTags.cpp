#include "imagedecoder/ExposureTags.h"

#include <charconv>

namespace {
// The number at the start of text, after blanks, read with "." whatever the locale.
bool ParseLeadingNumber(const char* text, double& value) {
  while (*text == ' ' || *text == '\t') ++text;
  if (*text == '+') ++text;
  // A number, not "inf" or "nan", which no tag's text holds.
  const char first = *text == '-' ? text[1] : *text;
  if (!(first >= '0' && first <= '9') && first != '.') return false;
  const char* end = text;
  while (*end) ++end;
  double parsed = 0;
  const std::from_chars_result read = std::from_chars(text, end, parsed);
  if (read.ec != std::errc()) return false;
  value = parsed;
  return true;
}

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
bool Usable(ExposureValue kind, bool read, double number, ExposureTags& exposure) {
  if (!read) return false;
  if (PlausibleExposure(kind, number)) return true;
  exposure.implausible = true;
  return false;
}

void Take(TagSource source, ExposureValue kind, bool read, double number, double& value,
          bool& fromExif, ExposureTags& exposure) {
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
                     ExposureTags& exposure) {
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
