/*
 * Tests the image shrinking routines against slower references: BoxAverageRGBF against means
 * worked by hand, BoxAverageRGBFInRange against BoxAverageRGBF run on a picture cleaned by hand,
 * BilinearShrinkFloatRGB and BilinearShrinkToRgbBytes against FreeImage_Rescale with
 * FILTER_BILINEAR, and BoxAverageBytesToRGBF against BoxAverageRGBF after FreeImage_ConvertToRGBF.
 * Where they apply, the tests also show the routines refusing null, zero-sized, growing or
 * wrong-type requests. They also show the byte shrink finishing inside a 32 MiB address space when
 * each output row spans many source rows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "support/AddressSpaceLimit.h"
#include "support/TestImages.h"
#include "widgets/FreeImageBoxAverage.h"

namespace {

using testimages::FloatImage;

// Reads pixel x of FreeImage scan line y, which counts from the bottom row; meaningful only on
// FIT_RGBF images, whose scan lines are packed FIRGBF triples.
FIRGBF At(FIBITMAP* image, int x, int y) {
  return reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(image, y))[x];
}

TEST(BoxAverageRGBF, EachPixelIsTheMeanOfTheAreaItCovers) {
  // Whole blocks: 4 x 2 to 2 x 1.
  auto blocks = FloatImage(4, 2, [](int x, int y) { return FIRGBF{float(x + 4 * y), 1.0f, float(y)}; });
  // Red is x + 4y and blue is y, so 4x2 to 2x1 averages 2x2 blocks: the left block has reds 0, 1,
  // 4, 5 and blues 0, 0, 1, 1, giving 2.5 and 0.5.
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
  // Each output spans 1.5 source columns: output 0 takes column 0 whole and half of column 1, (3 +
  // 3) / 1.5 = 4; output 1 takes the other half and column 2, (3 + 9) / 1.5 = 8.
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
  // A zero width or height is refused in either direction.
  EXPECT_FALSE(BoxAverageRGBF(image.get(), 0, 2));
  EXPECT_FALSE(BoxAverageRGBF(image.get(), 2, 0));
  EXPECT_FALSE(BoxAverageRGBF(image.get(), 5, 4));  // that would be growing
  FreeImagePtr bytes(FreeImage_Allocate(4, 4, 24));
  // A 24-bit standard image is not FIT_RGBF, so it is refused as well.
  EXPECT_FALSE(BoxAverageRGBF(bytes.get(), 2, 2));
}

// Out-of-range values count as 0 as if cleaned before: the result is the plain average of
// the cleaned picture, wherever the bad values sit (first and last columns and rows too).
TEST(BoxAverageRGBFInRange, AveragesThePictureAsIfCleanedFirst) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  auto good = [](int x, int y) { return FIRGBF{0.5f + x * 0.25f, 2.0f + y, 7.0f}; };
  auto bad = [&](int x, int y) {
    FIRGBF p = good(x, y);
    if (x == 0) p.red = nan;
    if (x == 10) p.green = -3;
    if (y == 0) p.blue = inf;
    if (y == 5) p.red = 2e6f;
    if (x == 3 && y == 3) p.green = 1e6f;  // the largest value kept
    return p;
  };
  auto cleaned = [&](int x, int y) {
    FIRGBF p = bad(x, y);
    for (float* c : {&p.red, &p.green, &p.blue})
      if (!(*c > 0 && *c <= 1e6f)) *c = 0;
    return p;
  };
  auto source = FloatImage(11, 6, bad);
  auto reference = FloatImage(11, 6, cleaned);
  // 11x6 to 4x3 makes cells 2.75 source columns wide and 2 rows high, so the bad columns share
  // output cells with good pixels and are weighted by their share.
  FreeImagePtr got = BoxAverageRGBFInRange(source.get(), 4, 3, 1e6f);
  FreeImagePtr want = BoxAverageRGBF(reference.get(), 4, 3);
  ASSERT_TRUE(got);
  ASSERT_TRUE(want);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      EXPECT_FLOAT_EQ(At(got.get(), x, y).red, At(want.get(), x, y).red) << x << "," << y;
      EXPECT_FLOAT_EQ(At(got.get(), x, y).green, At(want.get(), x, y).green) << x << "," << y;
      EXPECT_FLOAT_EQ(At(got.get(), x, y).blue, At(want.get(), x, y).blue) << x << "," << y;
    }
  // A limit of 0, under which no value could be kept, is refused; a width of 12 exceeds the 11
  // source columns.
  EXPECT_FALSE(BoxAverageRGBFInRange(source.get(), 4, 3, 0));
  EXPECT_FALSE(BoxAverageRGBFInRange(source.get(), 12, 3, 1e6f));
}

// The weights of FreeImage's bilinear filter on float pictures, alpha dropped.
TEST(BilinearShrinkFloatRGB, LooksAsFreeImagesBilinearRescale) {
  struct Case {
    int w, h, toW, toH;
    bool alpha;
  } cases[] = {
      {400, 200, 128, 64, false}, {90, 33, 50, 18, true}, {33, 90, 18, 50, false},
      {50, 20, 50, 20, false},    {9, 7, 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.alpha ? " RGBA" : "") << " to " << c.toW << "x" << c.toH);
    // Red steps by 37 per column and 11 per row modulo 256, then is divided by 16; green
    // alternates 30 and 0.01 in a checkerboard; blue is the row, so a wrong weight or row shows.
    auto rgb = FloatImage(c.w, c.h, [](int x, int y) {
      return FIRGBF{float((x * 37 + y * 11) % 256) / 16, ((x ^ y) & 1) ? 30.0f : 0.01f, float(y)};
    });
    // With alpha, the source is an FIRGBAF copy of rgb with alpha x % 3, while the reference is
    // rescaled from rgb alone, so alpha leaking into the result would make them differ.
    FreeImagePtr source(c.alpha ? FreeImage_AllocateT(FIT_RGBAF, c.w, c.h) : FreeImage_Clone(rgb.get()));
    ASSERT_TRUE(source);
    if (c.alpha)
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
          const FIRGBF p = At(rgb.get(), x, y);
          reinterpret_cast<FIRGBAF*>(FreeImage_GetScanLine(source.get(), y))[x] =
              FIRGBAF{p.red, p.green, p.blue, float(x % 3)};
        }
    FreeImagePtr reference(FreeImage_Rescale(rgb.get(), c.toW, c.toH, FILTER_BILINEAR));
    FreeImagePtr got = BilinearShrinkFloatRGB(source.get(), c.toW, c.toH);
    ASSERT_TRUE(reference);
    ASSERT_TRUE(got);
    // The result is RGBF even when the source is RGBAF.
    ASSERT_EQ(FreeImage_GetImageType(got.get()), FIT_RGBF);
    for (int y = 0; y < c.toH; ++y)
      for (int x = 0; x < c.toW; ++x) {
        const FIRGBF a = At(got.get(), x, y), b = At(reference.get(), x, y);
        // The tolerance grows with the value: 1e-4 near 0, about 3.1e-3 for a green of 30.
        ASSERT_NEAR(a.red, b.red, 1e-4f * (1 + std::abs(b.red))) << x << "," << y;
        ASSERT_NEAR(a.green, b.green, 1e-4f * (1 + std::abs(b.green))) << x << "," << y;
        ASSERT_NEAR(a.blue, b.blue, 1e-4f * (1 + std::abs(b.blue))) << x << "," << y;
      }
  }
  FreeImagePtr bytes(FreeImage_Allocate(8, 8, 24));
  EXPECT_FALSE(BilinearShrinkFloatRGB(bytes.get(), 4, 4));
  EXPECT_FALSE(BilinearShrinkFloatRGB(nullptr, 4, 4));
  // 9 columns from 8 would be growing.
  EXPECT_FALSE(BilinearShrinkFloatRGB(FloatImage(8, 8, 1, 1, 1).get(), 9, 4));
}

// A standard image with a different colour at every pixel, partly fine detail, so a
// wrong weight, a swapped channel or a row out of place shows.
FreeImagePtr Busy(int w, int h, int bits) {
  // The blue and alpha ramps divide by h - 1 and w - 1, so the image needs at least 2 rows, and at
  // least 2 columns when bits is 32.
  FreeImagePtr b(FreeImage_Allocate(w, h, bits));
  for (int row = 0; row < h; ++row) {
    BYTE* p = FreeImage_GetScanLine(b.get(), row);
    // p advances 3 bytes per pixel at 24 bits and 4 at 32; the FI_RGBA_* constants give each
    // channel's offset in FreeImage's byte order.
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
    // Each output row has 3 * toW pixel bytes plus 5 spare bytes, all preset to 77, so any write
    // past a row's pixels can be seen.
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
    // No channel of any pixel may differ from FreeImage's by more than 1.
    EXPECT_LE(largest, 1);
  }
}

// A standard image averages as its float conversion would, without the conversion.
TEST(BoxAverageBytesToRGBF, AveragesAsTheFloatConversionWould) {
  struct Case {
    int w, h, bits, toW, toH;
  } cases[] = {{64, 64, 24, 16, 16}, {130, 70, 32, 37, 21}, {33, 90, 24, 33, 45}, {9, 7, 24, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << "x" << c.bits << " to " << c.toW << "x" << c.toH);
    FreeImagePtr source = Busy(c.w, c.h, c.bits);
    // The reference converts the whole picture to RGBF first; the direct result must match it to
    // within 1e-5.
    FreeImagePtr floats(FreeImage_ConvertToRGBF(source.get()));
    FreeImagePtr want = BoxAverageRGBF(floats.get(), c.toW, c.toH);
    FreeImagePtr got = BoxAverageBytesToRGBF(source.get(), c.toW, c.toH);
    ASSERT_TRUE(want);
    ASSERT_TRUE(got);
    ASSERT_EQ(FreeImage_GetImageType(got.get()), FIT_RGBF);
    for (int y = 0; y < c.toH; ++y)
      for (int x = 0; x < c.toW; ++x) {
        const FIRGBF a = At(got.get(), x, y), b = At(want.get(), x, y);
        ASSERT_NEAR(a.red, b.red, 1e-5f) << x << "," << y;
        ASSERT_NEAR(a.green, b.green, 1e-5f) << x << "," << y;
        ASSERT_NEAR(a.blue, b.blue, 1e-5f) << x << "," << y;
      }
  }
  EXPECT_FALSE(BoxAverageBytesToRGBF(nullptr, 1, 1));
  // Growing, an 8-bit grey image and a float image are each refused.
  EXPECT_FALSE(BoxAverageBytesToRGBF(Busy(8, 8, 24).get(), 9, 8));
  FreeImagePtr grey(FreeImage_Allocate(8, 8, 8));
  EXPECT_FALSE(BoxAverageBytesToRGBF(grey.get(), 4, 4));
  EXPECT_FALSE(BoxAverageBytesToRGBF(FloatImage(8, 8, 1, 1, 1).get(), 4, 4));
}

TEST(BilinearShrinkToRgbBytes, RefusesWhatItCannotShrink) {
  FreeImagePtr image = Busy(8, 8, 24);
  // out is preset to 77 and checked at the end, so no refused call may write into it.
  std::vector<unsigned char> out(3 * 9 * 9, 77);
  EXPECT_FALSE(BilinearShrinkToRgbBytes(nullptr, 4, 4, out.data(), 12));
  EXPECT_FALSE(BilinearShrinkToRgbBytes(image.get(), 0, 4, out.data(), 12));
  // A stride of 27 holds 9 pixels, so only the growing size can be the reason for refusal.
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
  // 8192x400 down to 50x2 makes each output row span 200 source rows; the run gets an address
  // space of 32 << 20 bytes, 32 MiB.
  FreeImagePtr wide = Busy(8192, 400, 24);
  const LimitedRun run = RunWithAddressSpaceLimit(size_t{32} << 20, [&wide] {
    std::vector<unsigned char> out(3 * 50 * 2);
    return std::string(BilinearShrinkToRgbBytes(wide.get(), 50, 2, out.data(), 150) ? "shrunk" : "refused");
  });
  // The run must end normally and hand back the lambda's "shrunk".
  EXPECT_TRUE(run.exitedNormally);
  EXPECT_EQ("shrunk", run.said);
}

}  // namespace
