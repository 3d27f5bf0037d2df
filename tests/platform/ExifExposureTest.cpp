#include "imagedecoder/ExifExposure.h"

#include <gtest/gtest.h>

#include "support/HostileImages.h"

namespace {

TEST(ReadExifExposure, TakesTheExposureOfASoundBlock) {
  ExposureTags exposure;
  ASSERT_EQ(ReadExifExposure(hostile::SoundExifBlock(), exposure), ExifReading::Read);
  EXPECT_DOUBLE_EQ(exposure.exposureTime, 0.008);
  EXPECT_DOUBLE_EQ(exposure.fNumber, 5.6);
  EXPECT_DOUBLE_EQ(exposure.iso, 400);
  EXPECT_TRUE(exposure.exifExposureTime && exposure.exifFNumber && exposure.exifIso);
}

// A block that points outside itself anywhere is damaged as a whole, even where the
// exposure tags themselves lie within it: nothing of it is taken.
TEST(ReadExifExposure, ADamagedBlockGivesNothing) {
  std::vector<hostile::Image> blocks = hostile::DamagedExifBlocks();
  blocks.push_back({"no TIFF header", std::string("Exif\0\0XX*\0\x08\0\0\0", 14), false});
  blocks.push_back({"no EXIF header", "JFXX" + hostile::SoundExifBlock().substr(4), false});
  blocks.push_back({"empty", "", false});
  for (const hostile::Image& block : blocks) {
    SCOPED_TRACE(block.name);
    ExposureTags exposure;
    exposure.iso = 3;
    EXPECT_EQ(ReadExifExposure(block.bytes, exposure), ExifReading::Damaged);
    EXPECT_EQ(exposure.iso, 3);
    EXPECT_EQ(exposure.exposureTime, 0);
    EXPECT_FALSE(exposure.exifIso || exposure.exifFNumber || exposure.exifExposureTime);
  }
}

// Big-endian blocks, the aperture in APEX steps and a value of the wrong kind.
TEST(ReadExifExposure, ReadsBothByteOrdersAndTheApexAperture) {
  // "MM", first directory at 8 pointing to the EXIF one at 26: ApertureValue 5 (F5.7 as
  // FreeImage writes it), ExposureTime 2/1, ISOSpeedRatings as LONG (not read).
  std::string t("Exif\0\0MM\0*\0\0\0\x08", 14);
  auto put = [&t](uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) t.push_back(char(v >> (8 * i)));
  };
  put(1, 2), put(0x8769, 2), put(4, 2), put(1, 4), put(26, 4), put(0, 4);
  put(3, 2);
  put(0x9202, 2), put(5, 2), put(1, 4), put(68, 4);
  put(0x829A, 2), put(5, 2), put(1, 4), put(76, 4);
  put(0x8827, 2), put(4, 2), put(1, 4), put(800, 4);
  put(0, 4);
  put(5, 4), put(1, 4), put(2, 4), put(1, 4);
  ExposureTags exposure;
  ASSERT_EQ(ReadExifExposure(t, exposure), ExifReading::Read);
  EXPECT_DOUBLE_EQ(exposure.fNumber, 5.7);
  EXPECT_DOUBLE_EQ(exposure.exposureTime, 2);
  EXPECT_EQ(exposure.iso, 0);
}

}  // namespace
