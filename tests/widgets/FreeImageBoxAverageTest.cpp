#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/AddressSpaceLimit.h"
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

// A standard image with a different colour at every pixel, partly fine detail, so a
// wrong weight, a swapped channel or a row out of place shows.
FreeImagePtr Busy(int w, int h, int bits) {
  FreeImagePtr b(FreeImage_Allocate(w, h, bits));
  for (int row = 0; row < h; ++row) {
    BYTE* p = FreeImage_GetScanLine(b.get(), row);
    for (int col = 0; col < w; ++col, p += bits / 8) {
      p[FI_RGBA_RED] = static_cast<BYTE>((col * 37 + row * 11) % 256);
      p[FI_RGBA_GREEN] = static_cast<BYTE>(((col ^ row) & 1) ? 250 : 5);
      p[FI_RGBA_BLUE] = static_cast<BYTE>(row * 255 / (h - 1));
      if (bits == 32) p[FI_RGBA_ALPHA] = static_cast<BYTE>(col * 255 / (w - 1));
    }
  }
  return b;
}

// The same shrink FreeImage's bilinear filter makes, bytes top row first.
TEST(BilinearShrinkToRgbBytes, LooksAsFreeImagesBilinearRescaleWithinOneLevel) {
  struct Case {
    int w, h, bits, toW, toH;
  } cases[] = {
      {64, 64, 24, 50, 50},   // a size-hinted 128-pixel icon
      {128, 72, 24, 50, 28},  // wide, more than twice the size
      {33, 90, 32, 18, 50},   // tall, with alpha
      {50, 20, 24, 50, 20},   // the same size
      {9, 7, 24, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << "x" << c.bits << " to " << c.toW << "x" << c.toH);
    FreeImagePtr source = Busy(c.w, c.h, c.bits);
    FreeImagePtr reference(FreeImage_Rescale(source.get(), c.toW, c.toH, FILTER_BILINEAR));
    ASSERT_TRUE(reference);
    const size_t stride = 3 * static_cast<size_t>(c.toW) + 5;
    std::vector<unsigned char> out(stride * c.toH, 77);
    ASSERT_TRUE(BilinearShrinkToRgbBytes(source.get(), c.toW, c.toH, out.data(), stride));
    int largest = 0;
    for (int y = 0; y < c.toH; ++y) {
      const BYTE* want = FreeImage_GetScanLine(reference.get(), c.toH - 1 - y);
      const unsigned char* got = out.data() + y * stride;
      for (int x = 0; x < c.toW; ++x, want += c.bits / 8, got += 3) {
        largest = std::max(largest, std::abs(got[0] - want[FI_RGBA_RED]));
        largest = std::max(largest, std::abs(got[1] - want[FI_RGBA_GREEN]));
        largest = std::max(largest, std::abs(got[2] - want[FI_RGBA_BLUE]));
      }
      // Past each row's pixels the buffer is left alone.
      for (size_t i = 3 * c.toW; i < stride; ++i) ASSERT_EQ(77, out[y * stride + i]);
    }
    EXPECT_LE(largest, 1);
  }
}

TEST(BilinearShrinkToRgbBytes, RefusesWhatItCannotShrink) {
  FreeImagePtr image = Busy(8, 8, 24);
  std::vector<unsigned char> out(3 * 9 * 9, 77);
  EXPECT_FALSE(BilinearShrinkToRgbBytes(nullptr, 4, 4, out.data(), 12));
  EXPECT_FALSE(BilinearShrinkToRgbBytes(image.get(), 0, 4, out.data(), 12));
  EXPECT_FALSE(BilinearShrinkToRgbBytes(image.get(), 9, 8, out.data(), 27));  // growing
  FreeImagePtr grey(FreeImage_Allocate(8, 8, 8));
  EXPECT_FALSE(BilinearShrinkToRgbBytes(grey.get(), 4, 4, out.data(), 12));
  auto floats = FloatImage(8, 8, 1, 1, 1);
  EXPECT_FALSE(BilinearShrinkToRgbBytes(floats.get(), 4, 4, out.data(), 12));
  for (unsigned char byte : out) ASSERT_EQ(77, byte);
}

// A wide picture shrunk to a strip: each output row spans hundreds of source rows, which
// must not all be held at once (as floats they would take 50 MB).
TEST(BilinearShrinkToRgbBytes, AHugeSpanShrinksInAFewMegabytes) {
  FreeImagePtr wide = Busy(8192, 400, 24);
  const LimitedRun run = RunWithAddressSpaceLimit(size_t{32} << 20, [&wide] {
    std::vector<unsigned char> out(3 * 50 * 2);
    return std::string(BilinearShrinkToRgbBytes(wide.get(), 50, 2, out.data(), 150) ? "shrunk" : "refused");
  });
  EXPECT_TRUE(run.exitedNormally);
  EXPECT_EQ("shrunk", run.said);
}

}  // namespace
