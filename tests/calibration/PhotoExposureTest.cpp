#include "calibration/PhotoExposure.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Tag {
  TagSource source;
  const char* key;
  const char* text;
};

struct Case {
  const char* name;
  std::vector<Tag> tags;
  double exposureTime, fNumber, iso;  // after the defaults
};

constexpr TagSource kExif = TagSource::Exif;
constexpr TagSource kMaker = TagSource::MakerNote;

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
    {"zero and negative values take the defaults",
     {{kExif, "ExposureTime", "0 sec"}, {kExif, "ApertureValue", "F-2"},
      {kExif, "ISOSpeedRatings", "0"}},
     1, 1, 100},
    {"no tags", {}, 1, 1, 100},
};

TEST(PhotoExposure, TagsAsATable) {
  for (const Case& c : kCases) {
    PhotoExposure exposure;
    for (const Tag& tag : c.tags) TakeExposureTag(tag.source, tag.key, tag.text, exposure);
    ApplyExposureDefaults(exposure);
    EXPECT_DOUBLE_EQ(exposure.exposureTime, c.exposureTime) << c.name;
    EXPECT_DOUBLE_EQ(exposure.fNumber, c.fNumber) << c.name;
    EXPECT_DOUBLE_EQ(exposure.iso, c.iso) << c.name;
  }
}

}  // namespace
