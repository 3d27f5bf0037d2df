/*
 * Table-driven test of TakeExposureTag. Each row feeds its (source, key, text) tags in order into
 * a fresh ExposureTags. The row then checks the exposure time, f-number and ISO after the
 * calibration's defaults replace values that are not positive, and checks the implausible flag.
 * The rows cover the text forms the parser reads, exact key matching, later tags replacing earlier
 * ones, EXIF winning over maker notes, FNumber winning over ApertureValue, and the accepted
 * bounds.
 */
#include "imagedecoder/ExposureTags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The calibration's defaults for what no tag gave: 1 s, f/1, ISO 100.
double OrDefault(double value, double fallback) { return value > 0 ? value : fallback; }

// One tag as a metadata reader reports it: where it came from, its key and its printed value.
struct Tag {
  TagSource source;
  const char* key;
  const char* text;
};

// The expected numbers already have OrDefault applied, so a value left unset shows as 1 s, f/1 or
// ISO 100.
struct Case {
  const char* name;
  std::vector<Tag> tags;
  double exposureTime, fNumber, iso;  // after the calibration's defaults
  // Defaults to false, so only rows that list true expect the flag.
  bool implausible = false;            // a value no camera writes was left out
};

constexpr TagSource kExif = TagSource::Exif;
constexpr TagSource kMaker = TagSource::MakerNote;

// For example, "1/125 sec" gives 0.008 s. F0.5, 86400 s and ISO 5000000 are accepted as bounds,
// while F0.3, 100000 s and 9999999 are dropped and set implausible.
const Case kCases[] = {
    {"fraction, aperture and ISO",
     {{kExif, "ExposureTime", "1/125 sec"}, {kExif, "ApertureValue", "F5.6"},
      {kExif, "ISOSpeedRatings", "400"}},
     1.0 / 125, 5.6, 400},
    {"whole seconds", {{kExif, "ExposureTime", "2 sec"}}, 2, 1, 100},
    {"no unit", {{kExif, "ExposureTime", "0.5"}}, 0.5, 1, 100},
    {"shorter than the unit is read whole", {{kExif, "ExposureTime", "4"}}, 4, 1, 100},
    {"a slash at the start is no fraction", {{kExif, "ExposureTime", "/8 sec"}}, 1, 1, 100},
    {"fraction without a number", {{kExif, "ExposureTime", "1/x sec"}}, 1, 1, 100},
    {"fraction over zero", {{kExif, "ExposureTime", "1/0 sec"}}, 1, 1, 100},
    {"keys match exactly",
     {{kExif, "ApertureValue", "F4.0"}, {kExif, "MaxApertureValue", "F1.8"},
      {kExif, "ExposureTimeX", "1/2 sec"}, {kExif, "ISOSpeedRatingsY", "50"}},
     1, 4.0, 100},
    {"a later tag replaces an earlier one",
     {{kExif, "ISOSpeedRatings", "200"}, {kExif, "ISOSpeedRatings", "800"}}, 1, 1, 800},
    {"text without a number keeps the value",
     {{kExif, "ISOSpeedRatings", "200"}, {kExif, "ISOSpeedRatings", "n/a"},
      {kExif, "ApertureValue", "F"}},
     1, 1, 200},
    {"maker notes fill what EXIF lacks",
     {{kExif, "ISOSpeedRatings", "400"}, {kMaker, "ISOSpeedRatings", "100"},
      {kMaker, "ShutterSpeedValue", "1/125 sec"}, {kMaker, "ApertureValue", "F8.0"}},
     1.0 / 125, 8.0, 400},
    {"maker notes never replace EXIF",
     {{kMaker, "ApertureValue", "F2.0"}, {kExif, "ApertureValue", "F5.6"},
      {kMaker, "ApertureValue", "F2.8"}},
     1, 5.6, 100},
    {"ExposureTime counts only from EXIF, ShutterSpeedValue only from maker notes",
     {{kMaker, "ExposureTime", "1/4 sec"}, {kExif, "ShutterSpeedValue", "1/8 sec"}}, 1, 1, 100},
    {"zero and negative values take the defaults and are no camera's",
     {{kExif, "ExposureTime", "0 sec"}, {kExif, "ApertureValue", "F-2"},
      {kExif, "ISOSpeedRatings", "0"}},
     1, 1, 100, true},
    {"an ISO of 0 is not given", {{kExif, "ISOSpeedRatings", "0"}}, 1, 1, 100},
    {"values beyond any camera's",
     {{kExif, "FNumber", "F0.3"}, {kExif, "ExposureTime", "100000 sec"},
      {kExif, "ISOSpeedRatings", "9999999"}},
     1, 1, 100, true},
    {"an APEX aperture beyond any lens's", {{kExif, "ApertureValue", "F2000.0"}}, 1, 1, 100, true},
    {"from maker notes too", {{kMaker, "ShutterSpeedValue", "-1/60 sec"}}, 1, 1, 100, true},
    {"the bounds themselves",
     {{kExif, "FNumber", "F0.5"}, {kExif, "ExposureTime", "86400 sec"},
      {kExif, "ISOSpeedRatings", "5000000"}},
     86400, 0.5, 5000000},
    {"the shortest exposure", {{kExif, "ExposureTime", "1/1000000 sec"}}, 1e-6, 1, 100},
    {"a maker note that would not be taken counts for nothing",
     {{kExif, "ISOSpeedRatings", "400"}, {kMaker, "ISOSpeedRatings", "9999999"},
      {kExif, "FNumber", "F4.0"}, {kExif, "ApertureValue", "F-3"}},
     1, 4.0, 400},
    {"FNumber alone", {{kExif, "FNumber", "F5.6"}}, 1, 5.6, 100},
    {"FNumber wins over ApertureValue before it",
     {{kExif, "ApertureValue", "F5.7"}, {kExif, "FNumber", "F5.6"}}, 1, 5.6, 100},
    {"FNumber wins over ApertureValue after it",
     {{kExif, "FNumber", "F5.6"}, {kExif, "ApertureValue", "F5.7"}}, 1, 5.6, 100},
    {"FNumber without a number leaves ApertureValue",
     {{kExif, "FNumber", "F"}, {kExif, "ApertureValue", "F4.0"}}, 1, 4.0, 100},
    {"FNumber keeps maker notes out",
     {{kExif, "FNumber", "F8.0"}, {kMaker, "ApertureValue", "F2.0"}}, 1, 8.0, 100},
    {"no tags", {}, 1, 1, 100},
};

// Each row starts from a new ExposureTags, so nothing carries over between rows, and tags go in
// the listed order because replacement depends on it.
TEST(ExposureTags, TagsAsATable) {
  for (const Case& c : kCases) {
    ExposureTags exposure;
    for (const Tag& tag : c.tags) TakeExposureTag(tag.source, tag.key, tag.text, exposure);
    // An unset exposure time of 0 compares as 1 here, as does a value that was rejected.
    EXPECT_DOUBLE_EQ(OrDefault(exposure.exposureTime, 1), c.exposureTime) << c.name;
    EXPECT_DOUBLE_EQ(OrDefault(exposure.fNumber, 1), c.fNumber) << c.name;
    EXPECT_DOUBLE_EQ(OrDefault(exposure.iso, 100), c.iso) << c.name;
    // Compared exactly. In the "would not be taken" row, an ISO of 9999999 from a maker note and
    // ApertureValue F-3 (ignored because FNumber is given) are never taken, so the row expects
    // false.
    EXPECT_EQ(exposure.implausible, c.implausible) << c.name;
  }
}

}  // namespace
