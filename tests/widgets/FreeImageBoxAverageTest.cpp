#include <gtest/gtest.h>

#include "support/TestImages.h"
#include "widgets/FreeImageBoxAverage.h"

namespace {

using testimages::FloatImage;

FIRGBF At(FIBITMAP* image, int x, int y) {
  return reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(image, y))[x];
}

TEST(BoxAverageRGBF, EachPixelIsTheMeanOfTheAreaItCovers) {
  // Whole blocks: 4 x 2 to 2 x 1.
  auto blocks = FloatImage(4, 2, [](int x, int y) { return FIRGBF{float(x + 4 * y), 1.0f, float(y)}; });
  FreeImagePtr half = BoxAverageRGBF(blocks.get(), 2, 1);
  ASSERT_TRUE(half);
  EXPECT_FLOAT_EQ(At(half.get(), 0, 0).red, (0 + 1 + 4 + 5) / 4.0f);
  EXPECT_FLOAT_EQ(At(half.get(), 1, 0).red, (2 + 3 + 6 + 7) / 4.0f);
  EXPECT_FLOAT_EQ(At(half.get(), 1, 0).green, 1.0f);
  EXPECT_FLOAT_EQ(At(half.get(), 1, 0).blue, 0.5f);

  // Shares of a cell: 3 to 2 gives each output one whole and half the middle cell.
  auto three = FloatImage(3, 1, [](int x, int) { return FIRGBF{float(x == 0 ? 3 : x == 1 ? 6 : 9), 0, 0}; });
  FreeImagePtr two = BoxAverageRGBF(three.get(), 2, 1);
  ASSERT_TRUE(two);
  EXPECT_FLOAT_EQ(At(two.get(), 0, 0).red, (3 + 0.5f * 6) / 1.5f);
  EXPECT_FLOAT_EQ(At(two.get(), 1, 0).red, (0.5f * 6 + 9) / 1.5f);

  // The same size copies.
  FreeImagePtr same = BoxAverageRGBF(three.get(), 3, 1);
  ASSERT_TRUE(same);
  EXPECT_FLOAT_EQ(At(same.get(), 2, 0).red, 9.0f);
}

TEST(BoxAverageRGBF, RefusesWhatItCannotShrink) {
  auto image = FloatImage(4, 4, 1, 1, 1);
  EXPECT_FALSE(BoxAverageRGBF(nullptr, 1, 1));
  EXPECT_FALSE(BoxAverageRGBF(image.get(), 0, 2));
  EXPECT_FALSE(BoxAverageRGBF(image.get(), 2, 0));
  EXPECT_FALSE(BoxAverageRGBF(image.get(), 5, 4));  // that would be growing
  FreeImagePtr bytes(FreeImage_Allocate(4, 4, 24));
  EXPECT_FALSE(BoxAverageRGBF(bytes.get(), 2, 2));
}

}  // namespace
