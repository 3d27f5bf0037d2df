/*
 * Writes 16x16 JPEGs, tags each with exiftool and loads them through LoadReferencePhoto to check
 * the aperture read back. FNumber wins over ApertureValue when both are set, ApertureValue is used
 * alone, and a photo with neither gives 1. The test needs exiftool on the path.
 */
#include "calibration/PhotoExposure.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "calibration/ReferencePhoto.h"
#include "support/TempDir.h"
#include "imageloader/FreeImageIO.h"

namespace {

// Real photos tagged by exiftool, read through FreeImage as the dialog reads them.
TEST(PhotoExposure, ApertureOfTaggedPhotos) {
  struct Case {
    const char* tags;
    double fNumber;
  } cases[] = {
      {"-FNumber=5.6", 5.6},  // many cameras write no ApertureValue
      {"-ApertureValue=4.0", 4.0},
      {"-FNumber=5.6 -ApertureValue=4.0 -MaxApertureValue=2.8", 5.6},
      {"-ExposureTime=1/125", 1.0},
  };
  TempDir dir;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tags);
    // Each case writes a file of its own, photo0.jpg, photo1.jpg and so on, so tags from one case
    // never reach the next.
    const std::string path = dir.File("photo" + std::to_string(n++) + ".jpg");
    FreeImagePtr image(FreeImage_Allocate(16, 16, 24));
    ASSERT_TRUE(FreeImage_Save(FIF_JPEG, image.get(), path.c_str(), 0));
    const std::string command =
        std::string("exiftool -q -overwrite_original ") + c.tags + " '" + path + "'";
    // A nonzero status means exiftool failed or is missing.
    ASSERT_EQ(std::system(command.c_str()), 0) << "needs exiftool (libimage-exiftool-perl)";
    ReferencePhoto photo;
    ASSERT_TRUE(LoadReferencePhoto(wxString::FromUTF8(path), photo));
    EXPECT_NEAR(photo.exposure.fNumber, c.fNumber, 1e-9);
  }
}

}  // namespace
