#include "calibration/ReferencePhoto.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "support/HostileRefusals.h"
#include "support/TempDir.h"
#include "imageloader/FreeImageIO.h"

namespace {

// The fast path for 8-bit photos gives exactly what FreeImage's conversion gives.
TEST(ConvertToFloatRgb, MatchesFreeImageForEveryKindOfPhoto) {
  for (unsigned bpp : {8u, 24u, 32u}) {
    FreeImagePtr image(FreeImage_Allocate(37, 5, int(bpp)));
    if (bpp == 8) {
      RGBQUAD* palette = FreeImage_GetPalette(image.get());
      for (int k = 0; k < 256; ++k) palette[k] = RGBQUAD{BYTE(k), BYTE(255 - k), BYTE(k / 2), 0};
    }
    for (unsigned y = 0; y < 5; ++y) {
      BYTE* line = FreeImage_GetScanLine(image.get(), int(y));
      for (unsigned i = 0; i < FreeImage_GetLine(image.get()); ++i) line[i] = BYTE(i * 7 + y * 31);
    }
    FreeImagePtr ours(ConvertToFloatRgb(image.get()));
    FreeImagePtr theirs(FreeImage_ConvertToRGBF(image.get()));
    ASSERT_TRUE(ours && theirs) << bpp;
    ASSERT_EQ(FreeImage_GetImageType(ours.get()), FIT_RGBF);
    for (unsigned y = 0; y < 5; ++y)
      EXPECT_EQ(std::memcmp(FreeImage_GetScanLine(ours.get(), int(y)),
                            FreeImage_GetScanLine(theirs.get(), int(y)), 37 * sizeof(FIRGBF)),
                0)
          << bpp << " bits, row " << y;
  }
  EXPECT_EQ(ConvertToFloatRgb(nullptr), nullptr);
}

TEST(LoadReferencePhoto, AFileFreeImageDoesNotReadLeavesTheResult) {
  ReferencePhoto result;
  result.bitsPerPixel = 7;
  EXPECT_FALSE(LoadReferencePhoto("/nonexistent/photo.jpg", result));
  EXPECT_EQ(result.bitsPerPixel, 7);
  EXPECT_FALSE(result.photo);
}

// A TIFF of doubles loads but has no float RGB form: it is refused like an unread
// file, while the same picture as floats is taken.
TEST(LoadReferencePhoto, APhotoWithoutAnRgbFormLeavesTheResult) {
  InitFreeImageIO();
  TempDir dir;
  FreeImagePtr doubles(FreeImage_AllocateT(FIT_DOUBLE, 8, 4));
  FreeImagePtr floats(FreeImage_AllocateT(FIT_FLOAT, 8, 4));
  ASSERT_TRUE(doubles && floats);
  const std::string doublePath = dir.File("doubles.tif"), floatPath = dir.File("floats.tif");
  ASSERT_TRUE(FreeImage_Save(FIF_TIFF, doubles.get(), doublePath.c_str(), 0));
  ASSERT_TRUE(FreeImage_Save(FIF_TIFF, floats.get(), floatPath.c_str(), 0));

  ReferencePhoto result;
  result.bitsPerPixel = 7;
  result.exposure.iso = 3;
  EXPECT_FALSE(LoadReferencePhoto(wxString::FromUTF8(doublePath), result));
  EXPECT_EQ(result.bitsPerPixel, 7);
  EXPECT_EQ(result.exposure.iso, 3);
  EXPECT_FALSE(result.photo);

  ASSERT_TRUE(LoadReferencePhoto(wxString::FromUTF8(floatPath), result));
  EXPECT_EQ(result.bitsPerPixel, 32);
  ASSERT_TRUE(result.photo);
  EXPECT_EQ(FreeImage_GetImageType(result.photo.get()), FIT_RGBF);
}

// The photo is refused by name with the loader's reason, within the header's cost.
TEST(LoadReferencePhoto, RefusesHostileImagesWithinFiftyMegabytes) {
  hostile::ExpectRefusedWithinBudget([](const std::string& path) {
    ReferencePhoto result;
    wxString refusal;
    if (LoadReferencePhoto(wxString::FromUTF8(path), result, &refusal) || result.photo)
      return std::string("loaded");
    return std::string(refusal.utf8_str());
  });
}

// A damaged EXIF block reaches no parser that reads past it: the photo loads with the
// exposure defaults and says its tags were not read.
TEST(LoadReferencePhoto, DamagedExifLoadsThePhotoWithTheDefaults) {
  hostile::ExpectLoadedWithinBudget([](const std::string& path) {
    ReferencePhoto result;
    if (!LoadReferencePhoto(wxString::FromUTF8(path), result) || !result.photo)
      return std::string("refused");
    const PhotoExposure& e = result.exposure;
    if (e.exposureTime != 1 || e.fNumber != 1 || e.iso != 100) return std::string("tags taken");
    return std::string(result.tagsUnread ? "loaded" : "not told");
  });
}

// Tags read by the decoder's own library (a TIFF's) are judged as a JPEG's are: a value
// no camera writes leaves every tag unread, and the photo loads with the defaults.
TEST(LoadReferencePhoto, ImplausibleTiffTagsGiveTheDefaults) {
  struct Case {
    const char* tags;
    bool unread;
  } cases[] = {
      {"-FNumber=8 -ISO=200", false},
      {"-FNumber=0 -ISO=200", true},
      {"-FNumber=0.1 -ISO=200", true},
  };
  TempDir dir;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tags);
    const std::string path = dir.File("photo" + std::to_string(n++) + ".tif");
    ASSERT_TRUE(FreeImage_Save(FIF_TIFF, hostile::Gradient(16, 16).get(), path.c_str(), TIFF_NONE));
    const std::string command =
        std::string("exiftool -q -overwrite_original ") + c.tags + " '" + path + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << "needs exiftool (libimage-exiftool-perl)";
    ReferencePhoto result;
    ASSERT_TRUE(LoadReferencePhoto(wxString::FromUTF8(path), result));
    EXPECT_EQ(result.tagsUnread, c.unread);
    EXPECT_DOUBLE_EQ(result.exposure.fNumber, c.unread ? 1 : 8);
    EXPECT_DOUBLE_EQ(result.exposure.iso, c.unread ? 100 : 200);
  }
}

TEST(LoadReferencePhoto, ASoundExifBlockGivesItsExposure) {
  TempDir dir;
  const std::string path =
      dir.Write("sound.jpg", hostile::JpegWithApp1(hostile::SoundExifBlock()));
  ReferencePhoto result;
  ASSERT_TRUE(LoadReferencePhoto(wxString::FromUTF8(path), result));
  EXPECT_FALSE(result.tagsUnread);
  EXPECT_DOUBLE_EQ(result.exposure.exposureTime, 0.008);
  EXPECT_DOUBLE_EQ(result.exposure.fNumber, 5.6);
  EXPECT_DOUBLE_EQ(result.exposure.iso, 400);
  EXPECT_EQ(result.bitsPerPixel, 24);
}

}  // namespace
