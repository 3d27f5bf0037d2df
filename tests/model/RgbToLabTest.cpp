/*
 * Checks RgbToLab against published D50 values in the program's scaled form. It also checks that
 * black gives exactly the offsets and that the output does not jump where the channel decoding
 * changes formula.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "model/RgbToLab.h"

namespace {

// Published CIE L*a*b* (D50) of sRGB colours, compared in the scaled form the
// program uses: L*·2.55 + 0.5, a* + 0.5, b* + 0.5.
TEST(RgbToLab, MatchesPublishedValuesInTheScaledForm) {
  struct Case {
    const char* what;
    double r, g, b;
    double L, a, bStar;  // unscaled
  } cases[] = {
      {"white", 1, 1, 1, 100, 0, 0},
      {"mid grey", 0.5, 0.5, 0.5, 53.39, 0, 0},
      {"red", 1, 0, 0, 54.29, 80.81, 69.89},
      {"green", 0, 1, 0, 87.82, -79.29, 80.99},
      {"blue", 0, 0, 1, 29.57, 68.30, -112.03},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    double L, a, b;
    RgbToLab(c.r, c.g, c.b, L, a, b);
    // White, for example, must give L = 100·2.55 + 0.5 = 255.5 and a = b = 0.5.
    EXPECT_NEAR(L, c.L * 2.55 + 0.5, 0.03);
    EXPECT_NEAR(a, c.a + 0.5, 0.02);
    EXPECT_NEAR(b, c.bStar + 0.5, 0.02);
  }
}

TEST(RgbToLab, BlackIsExactlyTheOffsets) {
  double L, a, b;
  RgbToLab(0, 0, 0, L, a, b);
  EXPECT_EQ(L, 0.5);
  EXPECT_EQ(a, 0.5);
  EXPECT_EQ(b, 0.5);
}

TEST(RgbToLab, IsContinuousWhereTheDecodingSwitches) {
  const double edge = 0.04045;
  for (int channel = 0; channel < 3; ++channel) {
    SCOPED_TRACE(channel);
    double below[3] = {0, 0, 0}, above[3] = {0, 0, 0};
    below[channel] = edge;
    // The next double above the edge is the smallest step across it, so any jump between the two
    // formulas would show up as a difference.
    above[channel] = std::nextafter(edge, 1.0);
    double L1, a1, b1, L2, a2, b2;
    RgbToLab(below[0], below[1], below[2], L1, a1, b1);
    RgbToLab(above[0], above[1], above[2], L2, a2, b2);
    EXPECT_NEAR(L1, L2, 1e-4);
    EXPECT_NEAR(a1, a2, 1e-4);
    EXPECT_NEAR(b1, b2, 1e-4);
    EXPECT_GT(L1, 0.5);  // not the black of a component decoded to 0
  }
}

}  // namespace
