/*
 * Checks the fixture-fitting helpers against tables of hand-built inputs: the x and z extent of a
 * mesh, an area factor taken from the leftmost lit column of an image, and an image's mean colour
 * split into a multiplier and a colour. The images are mostly float RGB pictures from
 * testimages::FloatImage, and FreeImage builds the 24-bit and int32 images for the other pixel
 * types. Where a helper reports failure, the tests also require that it left its output arguments
 * as they were.
 */
#include "support/TestImages.h"
#include <wx/wx.h>

#include "editor/FixtureFitting.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace {

using testimages::Bitmap;
using testimages::FloatImage;

// Builds a mesh from x and z only; y is zero-filled to the length of x so all three coordinate
// arrays have the same length.
MeshArray MeshWith(std::vector<double> x, std::vector<double> z) {
  MeshArray m;
  m.x = std::move(x);
  m.z = std::move(z);
  m.y.assign(m.x.size(), 0.0);
  return m;
}

TEST(FixtureFitting, MeshExtentUsesMinimumAndMaximum) {
  const struct {
    const char* what;
    MeshArray mesh;
    double xmin, xmax, zmin, zmax;
  } cases[] = {
      {"empty", MeshArray(), 0, 0, 0, 0},
      {"centred", MeshWith({-0.5, 0.5, 0.5, -0.5}, {-0.25, -0.25, 0.25, 0.25}), -0.5, 0.5, -0.25,
       0.25},
      // The first value is neither end: both ends must be followed.
      {"unordered", MeshWith({3, -1, 2, 7, -4}, {0, 5, -2, 1, 0}), -4, 7, -2, 5},
      {"one vertex", MeshWith({2}, {-3}), 2, 2, -3, -3},
      {"all negative", MeshWith({-5, -2}, {-9, -1}), -5, -2, -9, -1},
  };
  for (const auto& c : cases) {
    // An empty mesh must give an extent of all zeros, and Width and Height must equal the
    // differences of the expected ends exactly.
    const MeshExtent e = ComputeMeshExtent(c.mesh);
    EXPECT_EQ(e.xmin, c.xmin) << c.what;
    EXPECT_EQ(e.xmax, c.xmax) << c.what;
    EXPECT_EQ(e.zmin, c.zmin) << c.what;
    EXPECT_EQ(e.zmax, c.zmax) << c.what;
    EXPECT_EQ(e.Width(), c.xmax - c.xmin) << c.what;
    EXPECT_EQ(e.Height(), c.zmax - c.zmin) << c.what;
  }
}

TEST(FixtureFitting, AreaFactorFromTheLeftmostLitColumnOfAnyRow) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* what;
    std::function<FIRGBF(int, int)> pixel;
    double factor;
  } cases[] = {
      // Row 3 is lit from column 50, row 7 from column 20: the leftmost counts.
      {"leftmost of all rows",
       [](int col, int row) {
         // In a 100-column image the factor is (100 - leftmost lit column) / 100: column 20 in row
         // 7 gives 0.8, where row 3 alone would have given 0.5.
         bool lit = (row == 3 && col >= 50) || (row == 7 && col >= 20);
         return lit ? FIRGBF{1, 1, 1} : FIRGBF{0, 0, 0};
       },
       0.8},
      {"column 0 at sum 1.0",
       [](int col, int row) { return col == 0 && row == 5 ? FIRGBF{0.5f, 0.25f, 0.25f} : FIRGBF{}; },
       1.0},
      {"sum 0.875 is dark",
       [](int col, int) { return col == 0 ? FIRGBF{0.5f, 0.25f, 0.125f} : FIRGBF{}; }, 0.0},
      {"sum 0.9 is dark", [](int, int) { return FIRGBF{0.3f, 0.3f, 0.29999f}; }, 0.0},
      {"all black", [](int, int) { return FIRGBF{}; }, 0.0},
      {"NaN is dark, the next lit column counts",
       [=](int col, int) { return col < 10 ? FIRGBF{nan, nan, nan} : FIRGBF{1, 0, 0}; }, 0.9},
      {"last column only", [](int col, int) { return col == 99 ? FIRGBF{1, 0, 0} : FIRGBF{}; },
       0.01},
  };
  // The cases put the threshold at a channel sum of 1.0: exactly 1.0 is lit, while 0.875 and
  // 0.89999 are dark. NaN pixels are dark, so lit columns from 10 give 0.9, and column 99 alone
  // gives 0.01. An all-dark image still succeeds, with factor 0.
  for (const auto& c : cases) {
    Bitmap image = FloatImage(100, 10, c.pixel);
    // Starting at -1 shows that the call wrote the factor, even where the result is 0.
    double factor = -1;
    ASSERT_TRUE(LitColumnAreaFactor(image.get(), factor)) << c.what;
    EXPECT_DOUBLE_EQ(factor, c.factor) << c.what;
  }
}

TEST(FixtureFitting, AreaFactorReadsAnyConvertibleType) {
  // A 24-bit image, 50 wide, with red 255 at column 40 in every row. Column 40 must count as lit
  // though only red is set, giving (50 - 40) / 50 = 0.2.
  Bitmap bytes(FreeImage_Allocate(50, 4, 24));
  RGBQUAD red{};
  red.rgbRed = 255;
  for (int row = 0; row < 4; ++row) FreeImage_SetPixelColor(bytes.get(), 40, row, &red);
  double factor = -1;
  ASSERT_TRUE(LitColumnAreaFactor(bytes.get(), factor));
  EXPECT_DOUBLE_EQ(factor, 10.0 / 50.0);
}

TEST(FixtureFitting, NoUsableImageGivesNothing) {
  Bitmap int32(FreeImage_AllocateT(FIT_INT32, 8, 8));  // FreeImage has no float RGB form
  // A null image and an int32 image, which cannot become float RGB, must both fail, and neither
  // helper may touch its outputs: 42 and the colour {1, 2, 3} must survive.
  for (FIBITMAP* image : {static_cast<FIBITMAP*>(nullptr), int32.get()}) {
    double factor = 42;
    EXPECT_FALSE(LitColumnAreaFactor(image, factor));
    EXPECT_EQ(factor, 42);
    double multi = 42, colour[3] = {1, 2, 3};
    EXPECT_FALSE(MeanImageColour(image, multi, colour));
    EXPECT_EQ(multi, 42);
    EXPECT_EQ(colour[2], 3);
  }
}

TEST(FixtureFitting, MeanColourSplitsIntoMultiplierAndColour) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* what;
    std::function<FIRGBF(int, int)> pixel;
    double multi, r, g, b;
  } cases[] = {
      {"uniform", [](int, int) { return FIRGBF{2.0f, 1.0f, 0.5f}; }, 2.0, 1, 0.5, 0.25},
      {"negative counts as 0", [](int, int) { return FIRGBF{-1, 0.5f, 0.5f}; }, 0.5, 0, 1, 1},
      {"half red, half green",
       [](int col, int) { return col < 2 ? FIRGBF{1, 0, 0} : FIRGBF{0, 1, 0}; }, 0.5, 1, 1, 0},
      {"NaN and infinity count as 0",
       [=](int col, int) { return col == 0 ? FIRGBF{nan, inf, 4} : FIRGBF{4, 4, 4}; }, 4.0, 0.75,
       0.75, 1},
  };
  // The multiplier is the largest mean channel and the colour is the mean divided by it, with
  // negative and non-finite values counted as 0. Example: column 0 {NaN, inf, 4} becomes {0, 0,
  // 4}, so the means over 4 columns are {3, 3, 4}, giving multiplier 4 and colour {0.75, 0.75, 1}.
  for (const auto& c : cases) {
    Bitmap image = FloatImage(4, 3, c.pixel);
    double multi = 0, colour[3] = {0, 0, 0};
    ASSERT_TRUE(MeanImageColour(image.get(), multi, colour)) << c.what;
    EXPECT_DOUBLE_EQ(multi, c.multi) << c.what;
    // Expected colours pass through float first, so the colour must match exactly at float
    // precision.
    EXPECT_EQ(colour[0], double(float(c.r))) << c.what;
    EXPECT_EQ(colour[1], double(float(c.g))) << c.what;
    EXPECT_EQ(colour[2], double(float(c.b))) << c.what;
  }
}

TEST(FixtureFitting, BlackImageChangesNothing) {
  // A mean that is zero in every channel, whether from zeros or from negatives counted as 0, gives
  // no split: the call fails and multi and colour keep 7 and 0.1.
  for (float level : {0.0f, -2.0f}) {
    Bitmap image = FloatImage(5, 5, level, level, level);
    double multi = 7, colour[3] = {0.1, 0.2, 0.3};
    EXPECT_FALSE(MeanImageColour(image.get(), multi, colour));
    EXPECT_EQ(multi, 7);
    EXPECT_EQ(colour[0], 0.1);
  }
}

}  // namespace
