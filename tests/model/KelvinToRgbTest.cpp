#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

#include "model/KelvinToRgb.h"

namespace {

struct Rgb {
  double r, g, b;
};

Rgb At(double kelvin) {
  Rgb c{-1, -1, -1};
  KelvinToRgb(kelvin, c.r, c.g, c.b);
  return c;
}

TEST(KelvinToRgb, FollowsTheBranchesAndClamps) {
  struct Case {
    double kelvin;
    Rgb expected;
    double tol;
  } cases[] = {
      {0, {1, 0, 0}, 0},
      {800, {1, 0, 0}, 0},
      {849.9, {1, 0, 0}, 0},          // green still off
      {1000, {1, 0.0399, 0}, 1e-4},
      {1899.9, {1, 0.2310, 0}, 1e-4}, // blue still off
      {5400, {1, 0.8292, 0.7187}, 1e-4},
      {6526.9, {1, 0.9485, 0.9914}, 1e-4},
      {6527, {0.9928, 0.9485, 0.9914}, 1e-4},  // red's fit starts below 1
      {6599.9, {0.9790, 0.9570, 1}, 1e-4},       // blue's fit clamped at 1
      {6600, {0.9789, 0.9404, 1}, 1e-4},       // green's second fit, blue at 1
      {40000, {0.3238, 0.5004, 1}, 1e-4},
      {50000, {0.3238, 0.5004, 1}, 1e-4},      // capped at 40000 K
      {1e9, {0.3238, 0.5004, 1}, 1e-4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kelvin << " K");
    const Rgb a = At(c.kelvin);
    EXPECT_NEAR(a.r, c.expected.r, c.tol);
    EXPECT_NEAR(a.g, c.expected.g, c.tol);
    EXPECT_NEAR(a.b, c.expected.b, c.tol);
  }
  const Rgb capped = At(50000), cap = At(40000);
  EXPECT_EQ(capped.r, cap.r);
  EXPECT_EQ(capped.g, cap.g);
}

TEST(KelvinToRgb, StaysWithinZeroAndOne) {
  for (double k = 0; k <= 60000; k += 25) {
    const Rgb c = At(k);
    ASSERT_TRUE(c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1) << k << " K";
  }
  const Rgb nan = At(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(nan.r, 0);
  EXPECT_EQ(nan.g, 0);
  EXPECT_EQ(nan.b, 1);
}

// Published Planckian locus chromaticities (CIE 1931 2-degree) turned into
// linear sRGB with the published sRGB matrix and scaled to a largest
// component of 1: the fits should stay within 0.02 of them.
TEST(KelvinToRgb, MatchesTheLinearSrgbBlackbodyColour) {
  const double m[3][3] = {{3.2406, -1.5372, -0.4986}, {-0.9689, 1.8758, 0.0415},
                          {0.0557, -0.2040, 1.0570}};
  struct Case {
    double kelvin, x, y;
  } cases[] = {
      {2000, 0.5267, 0.4133}, {3000, 0.4369, 0.4041}, {4000, 0.3805, 0.3768},
      {5000, 0.3451, 0.3516}, {6500, 0.3135, 0.3237}, {10000, 0.2807, 0.2884},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kelvin << " K");
    const double xyz[3] = {c.x / c.y, 1, (1 - c.x - c.y) / c.y};
    double ref[3];
    for (int i = 0; i < 3; ++i) ref[i] = m[i][0] * xyz[0] + m[i][1] * xyz[1] + m[i][2] * xyz[2];
    const double top = std::max({ref[0], ref[1], ref[2]});
    const Rgb a = At(c.kelvin);
    EXPECT_NEAR(a.r, ref[0] / top, 0.02);
    EXPECT_NEAR(a.g, ref[1] / top, 0.02);
    EXPECT_NEAR(a.b, ref[2] / top, 0.02);
  }
}

}  // namespace
