/*
 * Tests the viewer's image helpers and its loader. The pure helpers choose the texture side, turn
 * one float channel into a byte, build the mirrored byte texture of a sphere and fit a flat
 * picture to a target size. LoadViewImage is then driven through real files: a successful load
 * leaves the picture in the global g_viewImage and returns true, while a refused or unreadable
 * file returns false, leaves g_viewImage empty and, for refused files, shows one message that
 * quotes the path. The fixture resets g_viewImage after each test, so a picture left by one test
 * can never satisfy the next.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>
#include <limits>

#include "browser/ViewImage.h"
#include "support/HostileImages.h"
#include "support/HostileRefusals.h"
#include "support/RecordedMessages.h"
#include "support/TempDir.h"
#include "support/TestImages.h"

namespace {

// The cases follow one rule: the side is the largest power of two strictly below the larger image
// side, kept between 128 and 1024. For example, 300 x 150 gives 256, 1024 x 512 gives 512 (not
// 1024), 4000 gives 2048 clamped to 1024, and 1 x 1 is raised to 128.
TEST(ViewImage, TextureSideFollowsTheLargerSide) {
  const struct {
    int w, h, side;
  } cases[] = {{4000, 2000, 1024}, {1025, 10, 1024}, {1024, 512, 512}, {513, 513, 512},
               {512, 256, 256}, {300, 150, 256}, {257, 1, 256}, {256, 128, 128},
               {10, 300, 256}, {1, 1, 128}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    EXPECT_EQ(ViewTextureSide(c.w, c.h), c.side);
  }
}

TEST(ViewImage, PixelByteAppliesGammaAndMultiplyAndSaturates) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float c, gamma, multiply;
    int byte;
  } cases[] = {
      {0.0f, 1, 1, 0},      {1.0f, 1, 1, 255},    {0.5f, 1, 1, 127},   {0.25f, 2, 1, 127},
      {0.25f, 2, 2, 255},   {0.5f, 1, 0.5f, 63},  {3.0f, 1, 1, 255},   {-0.5f, 1, 1, 0},
      {-0.25f, 2, 1, 0},    {nan, 1, 1, 0},       {inf, 1, 1, 255},    {-inf, 1, 1, 0},
      {0.5f, 1, -1, 0},     {0.001f, 1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.c << " gamma " << c.gamma << " x" << c.multiply);
    EXPECT_EQ(ViewPixelByte(c.c, c.gamma, c.multiply), c.byte);
  }
}

// Only the columns are reversed: texture column x holds image column 3 - x, while the rows keep
// their order. For example, x = 0 has red 3/4 * 255 = 191.25, which truncates to 191.
TEST(ViewImage, SphereTextureMirrorsEveryRowAndKeepsRowOrder) {
  // Red grows with the column, green with the row (rows counted from the bottom).
  auto image = testimages::FloatImage(4, 2, [](int col, int row) {
    return FIRGBF{col / 4.0f, row / 2.0f, 1.0f};
  });
  const auto pixels = SphereTexturePixels(image.get(), 1, 1);
  ASSERT_EQ(pixels.size(), 4u * 2 * 3);
  for (int row = 0; row < 2; ++row)
    for (int x = 0; x < 4; ++x) {
      // The texture is packed RGB: three bytes per pixel and four pixels per row, with no padding
      // between rows.
      const size_t at = (size_t(row) * 4 + x) * 3;
      EXPECT_EQ(pixels[at], int((3 - x) / 4.0 * 255)) << row << "," << x;
      EXPECT_EQ(pixels[at + 1], int(row / 2.0 * 255)) << row << "," << x;
      EXPECT_EQ(pixels[at + 2], 255);
    }
}

// Every texture byte is its value's pixel byte, whatever the gamma (1 too, the view's
// first) and multiply, for values in and out of range.
TEST(ViewImage, SphereTextureBytesAreThePixelBytes) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<float> values = {0.0f, -0.0f, 1e-7f, 0.001f, 0.0039216f, 0.25f, 0.5f, 0.9999f,
                                     1.0f, 1.0001f, 3.0f, 1e30f, -0.5f, nan, inf, -inf};
  // Each channel of the one-row image gets a different form of the same value: red the value
  // itself, green half of it, blue its negation. Negative, NaN and infinite inputs therefore pass
  // through every channel's conversion.
  auto image = testimages::FloatImage(int(values.size()), 1, [&](int col, int) {
    const float v = values[values.size() - 1 - col];  // mirrored back by the texture
    return FIRGBF{v, v * 0.5f, -v};
  });
  const struct {
    float gamma, multiply;
  } settings[] = {{1, 1}, {1, 0.8f}, {1, 2.5f}, {2.2f, 1}, {0.5f, 1.2f}, {1, -1}};
  for (const auto& setting : settings) {
    SCOPED_TRACE(testing::Message() << "gamma " << setting.gamma << " x" << setting.multiply);
    const auto pixels = SphereTexturePixels(image.get(), setting.gamma, setting.multiply);
    ASSERT_EQ(pixels.size(), values.size() * 3);
    for (size_t i = 0; i < values.size(); ++i) {
      const float v = values[i];
      EXPECT_EQ(pixels[3 * i], ViewPixelByte(v, setting.gamma, setting.multiply)) << v;
      EXPECT_EQ(pixels[3 * i + 1], ViewPixelByte(v * 0.5f, setting.gamma, setting.multiply)) << v;
      EXPECT_EQ(pixels[3 * i + 2], ViewPixelByte(-v, setting.gamma, setting.multiply)) << v;
    }
  }
}

// A null image and a 24-bit byte image both give an empty vector. Only a float RGB image produces
// texture bytes.
TEST(ViewImage, SphereTextureOfNoFloatImageIsEmpty) {
  EXPECT_TRUE(SphereTexturePixels(nullptr, 1, 1).empty());
  testimages::Bitmap bytes(FreeImage_Allocate(4, 4, 24));
  EXPECT_TRUE(SphereTexturePixels(bytes.get(), 1, 1).empty());
}

// An image whose height is at most half its width is fitted to the target width; any other image
// is fitted to the target height. The height fit does not limit the width: 1000 x 501 becomes 760
// tall and 1000 * 760 / 501 = 1516 wide, which is more than the 1200 target.
TEST(ViewImage, FlatPictureFitsTheWidthForWideImagesAndTheHeightOtherwise) {
  const struct {
    int imageW, imageH, targetW, targetH, w, h;
  } cases[] = {
      {2000, 1000, 1200, 760, 1200, 600},  // e = 0.5 fits the width
      {1000, 1000, 1200, 760, 760, 760},
      {3000, 1000, 1200, 760, 1200, 400},
      {1000, 2000, 1200, 760, 380, 760},
      {1000, 501, 1200, 760, 1516, 760},   // just taller than half: fits the height
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.imageW << " x " << c.imageH);
    // w and h are in-out: they go in as the target size and come back as the picture's size.
    int w = c.targetW, h = c.targetH;
    FlatPictureSize(c.imageW, c.imageH, w, h);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
  }
}

// Save writes an EXR from a float image of one flat colour (0.5, 0.25, 1.0). Any other format is
// saved from a 24-bit allocation instead. The test files live in the fixture's temporary
// directory.
class ViewImageLoad : public testing::Test {
 protected:
  void TearDown() override { g_viewImage.reset(); }
  std::string Save(const std::string& name, int w, int h, FREE_IMAGE_FORMAT format) {
    auto image = testimages::FloatImage(w, h, 0.5f, 0.25f, 1.0f);
    const std::string path = dir.File(name);
    if (format == FIF_EXR) {
      EXPECT_TRUE(FreeImage_Save(FIF_EXR, image.get(), path.c_str(), 0));
    } else {
      testimages::Bitmap bytes(FreeImage_Allocate(w, h, 24));
      EXPECT_TRUE(FreeImage_Save(format, bytes.get(), path.c_str(), 0));
    }
    return path;
  }
  TempDir dir;
};

TEST_F(ViewImageLoad, FlatKeepsTheWholeImageAsFloats) {
  // The second argument false asks for the flat view. The picture is expected as FIT_RGBF even
  // though the PNG holds 24-bit bytes, and it keeps its full 40 x 20 size.
  ASSERT_TRUE(LoadViewImage(Save("a.png", 40, 20, FIF_PNG), false));
  ASSERT_TRUE(g_viewImage);
  EXPECT_EQ(FreeImage_GetImageType(g_viewImage.get()), FIT_RGBF);
  EXPECT_EQ(FreeImage_GetWidth(g_viewImage.get()), 40u);
  EXPECT_EQ(FreeImage_GetHeight(g_viewImage.get()), 20u);
}

TEST_F(ViewImageLoad, SphericalMakesThePowerOfTwoSquare) {
  const struct {
    int w, h;
    unsigned side;
  } cases[] = {{1100, 550, 1024}, {600, 300, 512}, {300, 150, 256}, {256, 128, 128}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    ASSERT_TRUE(LoadViewImage(Save("s.exr", c.w, c.h, FIF_EXR), true));
    ASSERT_TRUE(g_viewImage);
    EXPECT_EQ(FreeImage_GetImageType(g_viewImage.get()), FIT_RGBF);
    EXPECT_EQ(FreeImage_GetWidth(g_viewImage.get()), c.side);
    EXPECT_EQ(FreeImage_GetHeight(g_viewImage.get()), c.side);
    const FIRGBF* p = reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(g_viewImage.get(), 3));
    // Pixel 5 of scanline 3 is an arbitrary interior sample. Every source pixel has red 0.5, so
    // any averaging filter must keep that value there.
    EXPECT_NEAR(p[5].red, 0.5f, 1e-3);  // the box filter keeps a flat colour
  }
}

TEST_F(ViewImageLoad, MissingOrUnknownFilesOpenNothing) {
  EXPECT_FALSE(LoadViewImage(dir.File("none.png"), false));
  // The file has a .png name but holds text, so the name alone must not be enough to open it.
  EXPECT_FALSE(LoadViewImage(dir.Write("text.png", "just some text, no picture"), true));
  // Neither a folder nor a named pipe is a picture; the pipe must not wait for a writer.
  EXPECT_FALSE(LoadViewImage(dir.str(), false));
  // Opening a FIFO for reading normally blocks until a writer appears. The expected false shows
  // that the load returns without waiting on the pipe.
  const std::string pipe = dir.File("pipe.exr");
  ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
  EXPECT_FALSE(LoadViewImage(pipe, true));
  EXPECT_FALSE(g_viewImage);
}

// A float panorama is averaged to its texture square in one pass; its texture stays within
// one level of FreeImage's box filter.
TEST_F(ViewImageLoad, SphereTextureOfAFloatPanoramaStaysWithinALevel) {
  auto image = testimages::FloatImage(2048, 1024, [](int x, int y) {
    const float s = std::sin(x * 0.013f) * std::cos(y * 0.021f);
    // Red is 4 * s^2, so it runs from 0 up to 4 and crosses 1 often; that exercises saturation as
    // well as averaging. Green and blue are ramps across the width and the height.
    return FIRGBF{4.0f * s * s, x / 2048.0f, y / 1024.0f};
  });
  const std::string path = dir.File("pano.exr");
  // EXR_FLOAT stores full 32-bit floats, so the loader reads the same values that FreeImage's box
  // filter is given below.
  ASSERT_TRUE(FreeImage_Save(FIF_EXR, image.get(), path.c_str(), EXR_FLOAT));
  ASSERT_TRUE(LoadViewImage(path, true));
  ASSERT_TRUE(g_viewImage);
  ASSERT_EQ(FreeImage_GetWidth(g_viewImage.get()), 1024u);
  ASSERT_EQ(FreeImage_GetHeight(g_viewImage.get()), 1024u);
  testimages::Bitmap boxed(FreeImage_Rescale(image.get(), 1024, 1024, FILTER_BOX));
  // Both squares go through the same texture conversion at gamma 2.2. The difference is therefore
  // measured in the bytes the viewer would show.
  const std::vector<unsigned char> want = SphereTexturePixels(boxed.get(), 2.2f, 1.0f);
  const std::vector<unsigned char> got = SphereTexturePixels(g_viewImage.get(), 2.2f, 1.0f);
  ASSERT_EQ(got.size(), want.size());
  int worst = 0;
  // worst holds the largest absolute byte difference over all channels and pixels; one level of
  // disagreement is allowed.
  for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, std::abs(int(got[i]) - int(want[i])));
  EXPECT_LE(worst, 1);
}

// Neither viewer opens on a file the loader refuses; one message names it.
TEST_F(ViewImageLoad, RefusedFilesOpenNoViewerAndSaySo) {
  RecordedMessages shown;
  // A PNG signature with nothing after it, the hostile table and every one in both views.
  std::vector<hostile::Image> table = hostile::Table();
  // These eight bytes are only the PNG file signature, with nothing after it. Unlike the hostile
  // files, this one is built inline here.
  table.push_back({"cut.png", std::string("\x89PNG\r\n\x1a\n", 8), false});
  for (const hostile::Image& image : table) {
    for (bool spherical : {false, true}) {
      SCOPED_TRACE(image.name + (spherical ? " spherical" : " flat"));
      // The messages are cleared for every file and view, so exactly one message must come from
      // each refused load.
      shown.messages.clear();
      const std::string path = dir.Write(image.name, image.bytes);
      EXPECT_FALSE(LoadViewImage(path, spherical));
      EXPECT_FALSE(g_viewImage);
      ASSERT_EQ(shown.messages.size(), 1u);
      // The path must appear inside double quotes in the message.
      EXPECT_NE(shown.messages[0].text.find("\"" + path + "\""), wxString::npos);
    }
  }
}

// Both viewers, each load in a child within the refusal budget: hostile files are
// refused by name, photos with damaged EXIF blocks open.
TEST_F(ViewImageLoad, HostileFilesWithinFiftyMegabytes) {
  for (bool spherical : {false, true}) {
    SCOPED_TRACE(spherical ? "spherical" : "flat");
    hostile::ExpectRefusedWithinBudget([spherical](const std::string& path) {
      RecordedMessages shown;
      // The lambda's string is its verdict: "loaded" on success, otherwise the UTF-8 text of every
      // message shown, which the helper can then search for the file's name.
      if (LoadViewImage(path, spherical)) return std::string("loaded");
      std::string said;
      for (const MessageRequest& message : shown.messages) said += message.text.utf8_str();
      return said;
    });
    hostile::ExpectLoadedWithinBudget([spherical](const std::string& path) {
      RecordedMessages shown;
      // A photo counts as shown only if the load returns true, g_viewImage is set and no message
      // was raised.
      const bool shows = LoadViewImage(path, spherical) && g_viewImage && shown.messages.empty();
      return std::string(shows ? "loaded" : "no picture");
    });
  }
}

}  // namespace
