/*
 * Tests XyzToRgb and RgbToXyz for g_cieColorSystem and g_rec709ColorSystem. FromXy turns
 * chromaticity points into XYZ, so each system's own white and primaries can be fed in directly.
 * XyzToRgb must map white to (1, 1, 1), scale linearly and light one channel per primary. For
 * Rec.709 it must also match the sRGB matrix, and it must leave out-of-gamut values unclamped;
 * RgbToXyz must undo it.
 */
#include <string>

#include <gtest/gtest.h>

#include "model/ColorSystem.h"

namespace {

struct Rgb {
  double r, g, b;
};

// Builds XYZ from chromaticity (x, y) at luminance Y as X = Y·x/y, Z = Y·(1−x−y)/y; x = 0.25, y =
// 0.5, Y = 1 gives (0.5, 1, 0.5), and y must not be zero.
Rgb FromXy(const ColorSystem& cs, double x, double y, double luminance = 1) {
  Rgb c;
  XyzToRgb(cs, luminance * x / y, luminance, luminance * (1 - x - y) / y, c.r, c.g, c.b);
  return c;
}

TEST(XyzToRgb, MapsEachSystemsWhiteToOneAndPrimariesToOneChannel) {
  for (const ColorSystem* cs : {&g_cieColorSystem, &g_rec709ColorSystem}) {
    SCOPED_TRACE(cs->name);
    const Rgb white = FromXy(*cs, cs->xWhite, cs->yWhite);
    EXPECT_NEAR(white.r, 1, 1e-12);
    EXPECT_NEAR(white.g, 1, 1e-12);
    EXPECT_NEAR(white.b, 1, 1e-12);
    // Halving the luminance must halve the output.
    const Rgb half = FromXy(*cs, cs->xWhite, cs->yWhite, 0.5);
    EXPECT_NEAR(half.g, 0.5, 1e-12);

    const Rgb red = FromXy(*cs, cs->xRed, cs->yRed);
    const Rgb green = FromXy(*cs, cs->xGreen, cs->yGreen);
    const Rgb blue = FromXy(*cs, cs->xBlue, cs->yBlue);
    // Only the sign of a primary's own channel is checked; the other two must vanish.
    EXPECT_GT(red.r, 0);
    EXPECT_NEAR(red.g, 0, 1e-12);
    EXPECT_NEAR(red.b, 0, 1e-12);
    EXPECT_NEAR(green.r, 0, 1e-12);
    EXPECT_GT(green.g, 0);
    EXPECT_NEAR(green.b, 0, 1e-12);
    EXPECT_NEAR(blue.r, 0, 1e-12);
    EXPECT_NEAR(blue.g, 0, 1e-12);
    EXPECT_GT(blue.b, 0);
  }
  // Compared through std::string so the names are compared as text.
  EXPECT_EQ(std::string(g_cieColorSystem.name), "CIE");
  EXPECT_EQ(std::string(g_rec709ColorSystem.name), "CIE REC 709");
}

// The published XYZ to linear sRGB matrix; its columns are the images of unit X, Y and Z.
TEST(XyzToRgb, Rec709MatchesThePublishedSrgbMatrix) {
  const double srgb[3][3] = {{3.2406, -1.5372, -0.4986}, {-0.9689, 1.8758, 0.0415},
                             {0.0557, -0.2040, 1.0570}};
  // A unit X, Y or Z input picks out one matrix column.
  for (int column = 0; column < 3; ++column) {
    SCOPED_TRACE(column);
    double in[3] = {0, 0, 0};
    in[column] = 1;
    Rgb c;
    XyzToRgb(g_rec709ColorSystem, in[0], in[1], in[2], c.r, c.g, c.b);
    EXPECT_NEAR(c.r, srgb[0][column], 3e-3);
    EXPECT_NEAR(c.g, srgb[1][column], 3e-3);
    EXPECT_NEAR(c.b, srgb[2][column], 3e-3);
  }
}

TEST(XyzToRgb, LeavesOutOfGamutColoursUnclamped) {
  // A saturated green (about 520 nm) lies outside Rec.709: red goes negative.
  const Rgb c = FromXy(g_rec709ColorSystem, 0.0743, 0.8338);
  EXPECT_LT(c.r, -0.5);
  EXPECT_GT(c.g, 1);
}

// Back to XYZ: white at luminance 1 from (1, 1, 1), and any colour, in gamut or not,
// through both directions unchanged.
TEST(RgbToXyz, UndoesXyzToRgb) {
  // (1, 1, 1) must come back as the white point at Y = 1, the same XYZ that FromXy builds from
  // xWhite and yWhite.
  for (const ColorSystem* cs : {&g_cieColorSystem, &g_rec709ColorSystem}) {
    SCOPED_TRACE(cs->name);
    double X, Y, Z;
    RgbToXyz(*cs, 1, 1, 1, X, Y, Z);
    EXPECT_NEAR(X, cs->xWhite / cs->yWhite, 1e-12);
    EXPECT_NEAR(Y, 1, 1e-12);
    EXPECT_NEAR(Z, (1 - cs->xWhite - cs->yWhite) / cs->yWhite, 1e-12);
    // The last colour has negative red and green above 1, so the round trip is also tested outside
    // the gamut.
    const Rgb colours[] = {{1, 0, 0}, {0.2, 0.7, 0.1}, {-0.4, 1.3, 0.05}};
    for (const Rgb& c : colours) {
      Rgb back;
      RgbToXyz(*cs, c.r, c.g, c.b, X, Y, Z);
      XyzToRgb(*cs, X, Y, Z, back.r, back.g, back.b);
      EXPECT_NEAR(back.r, c.r, 1e-12);
      EXPECT_NEAR(back.g, c.g, 1e-12);
      EXPECT_NEAR(back.b, c.b, 1e-12);
    }
  }
}

}  // namespace
