#include "imagedecoder/FreeImageIOHeaders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/HostileImages.h"

namespace {

// The check's answer on the bytes, as the decoder runs it over the file.
bool Fits(FREE_IMAGE_FORMAT format, std::string bytes) {
  FILE* file = fmemopen(&bytes[0], bytes.size(), "rb");
  const bool fits = RawPixelsFit(format, file);
  std::fclose(file);
  return fits;
}

bool ExrSound(std::string bytes) {
  FILE* file = fmemopen(&bytes[0], bytes.size(), "rb");
  unsigned width = 0, height = 0;
  const bool sound = ReadExrHeader(file, width, height);
  std::fclose(file);
  return sound;
}

// Headers whose sizes multiply past 64 bits: the length each claims is far beyond its
// file, however the product wraps.
TEST(RawPixelsFit, SizesWhoseProductOverflowsClaimTooMuch) {
  std::string bmp = hostile::Saved(FIF_BMP, hostile::Gradient(8, 8).get());
  hostile::PutLE(bmp, 18, 0x7FFFFFFF, 4);  // width
  hostile::PutLE(bmp, 22, 0x7FFFFFFF, 4);  // height
  hostile::PutLE(bmp, 28, 32, 2);          // bits a pixel
  std::string sun(32, '\0');
  hostile::PutBE(sun, 0, 0x59a66a95, 4);
  hostile::PutBE(sun, 4, 0x7FFFFFFF, 4);   // width
  hostile::PutBE(sun, 8, 0x7FFFFFFF, 4);   // height
  hostile::PutBE(sun, 12, 32, 4);          // depth
  sun += std::string(64, 's');
  struct Case {
    const char* name;
    FREE_IMAGE_FORMAT format;
    std::string bytes;
  };
  const Case cases[] = {
      // A stored thumbnail of 4294967295 x 4294967295 in a resource of 31 bytes.
      {"thumbnail.psd", FIF_PSD,
       hostile::PsdStored(hostile::PsdResource(
           0x040C, hostile::PsdThumbnailData(0, 0xFFFFFFFFu, 0xFFFFFFFFu, "xyz")))},
      {"bitmap.bmp", FIF_BMP, bmp},
      {"raster.ras", FIF_RAS, sun},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Fits(c.format, c.bytes));
  }
  // The same files within their sizes fit.
  EXPECT_TRUE(Fits(FIF_PSD, hostile::PsdStored(hostile::PsdResource(
                                0x040C, hostile::PsdThumbnailData(0, 1, 1, "xyzw")))));
  EXPECT_TRUE(Fits(FIF_BMP, hostile::Saved(FIF_BMP, hostile::Gradient(8, 8).get())));
}

// A preview of 2^31 x 2^31 pixels whose byte count wraps to nothing is no sound preview.
TEST(ReadExrHeader, APreviewWhoseSizeOverflowsIsDamaged) {
  const std::string exr = hostile::Saved(FIF_EXR, hostile::FloatGradient(4, 4).get(), EXR_NONE);
  ASSERT_TRUE(ExrSound(exr));
  auto withPreview = [&exr](uint32_t w, uint32_t h, const std::string& pixels) {
    std::string attribute("preview\0preview\0", 16);
    std::string value(8, '\0');
    hostile::PutLE(value, 0, w, 4);
    hostile::PutLE(value, 4, h, 4);
    value += pixels;
    std::string length(4, '\0');
    hostile::PutLE(length, 0, uint32_t(value.size()), 4);
    std::string file = exr;
    file.insert(8, attribute + length + value);
    return file;
  };
  EXPECT_TRUE(ExrSound(withPreview(1, 1, "rgba")));
  EXPECT_FALSE(ExrSound(withPreview(0x80000000u, 0x80000000u, "")));
}

}  // namespace
