#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "model/HsvConversion.h"
#include "model/KelvinToRgb.h"
#include "model/NearestKelvin.h"
#include "model/RgbToLab.h"

namespace {

struct Hsv {
  float h, s, v;
};

Hsv ColourOf(int kelvin) {
  double r, g, b;
  KelvinToRgb(kelvin, r, g, b);
  Hsv c;
  RgbToHsv(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), c.h, c.s, c.v);
  return c;
}

TEST(NearestKelvin, FindsEveryCandidateFromItsOwnColour) {
  for (int kelvin = 2000; kelvin < 10000; kelvin += 10) {
    const Hsv c = ColourOf(kelvin);
    float h = -1, v = -1, s = -1;
    ASSERT_EQ(NearestKelvin(c.h, c.s, c.v, h, v, s), kelvin);
    // The winner's own colour, written hue, value, saturation.
    ASSERT_EQ(h, c.h) << kelvin;
    ASSERT_EQ(v, c.v) << kelvin;
    ASSERT_EQ(s, c.s) << kelvin;
  }
}

TEST(NearestKelvin, StaysOnTheCandidateGrid) {
  struct Case {
    double h, s, v;
    int expected;  // 0: anything on the grid
  } cases[] = {
      {0, 1, 1, 2000},          // pure red: the reddest candidate
      {0.6, 1, 1, 9990},        // pure blue: the bluest
      {0, 0, 0, 0},
      {0.3, 0.5, 0.2, 0},
      {0.9, 0.1, 1, 0},
      {NAN, NAN, NAN, 2000},    // nothing comes near: the start temperature
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "hsv " << c.h << " " << c.s << " " << c.v);
    float h = -1, v = -1, s = -1;
    const int k = NearestKelvin(c.h, c.s, c.v, h, v, s);
    EXPECT_GE(k, 2000);
    EXPECT_LE(k, 9990);
    EXPECT_EQ(k % 10, 0);
    if (c.expected) {
      EXPECT_EQ(k, c.expected);
    }
    const Hsv own = ColourOf(k);
    EXPECT_EQ(h, own.h);
    EXPECT_EQ(v, own.v);
    EXPECT_EQ(s, own.s);
  }
}

// The documented distance: Lab of the target's RGB against Lab of candidate K,
// Euclidean, rounded to single precision.
float Distance(const Hsv& target, int kelvin) {
  float r = 0, g = 0, b = 0;
  HsvToRgb(target.h, target.s, target.v, r, g, b);
  double L0, a0, b0, kr, kg, kb, L, a, bb;
  RgbToLab(r, g, b, L0, a0, b0);
  KelvinToRgb(kelvin, kr, kg, kb);
  RgbToLab(kr, kg, kb, L, a, bb);
  return static_cast<float>(
      std::sqrt((L - L0) * (L - L0) + (a - a0) * (a - a0) + (bb - b0) * (bb - b0)));
}

int Nearest(const Hsv& c) {
  float h, v, s;
  return NearestKelvin(c.h, c.s, c.v, h, v, s);
}

Hsv StepUlps(Hsv c, int dh, int ds, int dv) {
  auto step = [](float& x, int n) {
    for (int i = 0; i < std::abs(n); ++i) x = std::nextafter(x, n > 0 ? 2.0f : -2.0f);
  };
  step(c.h, dh);
  step(c.s, ds);
  step(c.v, dv);
  return c;
}

// Between the colours of two neighbouring candidates the nearer one changes.
// Targets a few float steps around such crossings include exact ties (the
// distances are single precision), which the higher temperature must win.
TEST(NearestKelvin, HigherTemperatureWinsATie) {
  int ties = 0;
  for (int kelvin = 2000; kelvin < 9990 && ties < 3; kelvin += 10) {
    const Hsv lo = ColourOf(kelvin), hi = ColourOf(kelvin + 10);
    auto along = [&](double t) {
      return Hsv{static_cast<float>(lo.h + t * (hi.h - lo.h)),
                 static_cast<float>(lo.s + t * (hi.s - lo.s)),
                 static_cast<float>(lo.v + t * (hi.v - lo.v))};
    };
    double t0 = 0, t1 = 1;  // nearer to the lower candidate at t0, to the higher at t1
    for (int i = 0; i < 50; ++i) {
      const double mid = (t0 + t1) / 2;
      const Hsv c = along(mid);
      (Distance(c, kelvin) < Distance(c, kelvin + 10) ? t0 : t1) = mid;
    }
    if (kelvin == 5000) {  // either side of the crossing the nearer one wins
      EXPECT_EQ(Nearest(along(t0 - 0.01)), 5000);
      EXPECT_EQ(Nearest(along(t1 + 0.01)), 5010);
    }
    for (int dh = -2; dh <= 2; ++dh) {
      for (int ds = -2; ds <= 2; ++ds) {
        for (int dv = -2; dv <= 2; ++dv) {
          const Hsv c = StepUlps(along(t0), dh, ds, dv);
          const float d = Distance(c, kelvin);
          if (d != Distance(c, kelvin + 10)) continue;
          bool otherNearer = false;
          for (int k = 2000; k < 10000 && !otherNearer; k += 10)
            otherNearer = k != kelvin && k != kelvin + 10 && Distance(c, k) <= d;
          if (otherNearer) continue;
          ++ties;
          SCOPED_TRACE(testing::Message() << "tie between " << kelvin << " and " << kelvin + 10);
          EXPECT_EQ(Nearest(c), kelvin + 10);
        }
      }
    }
  }
  EXPECT_GT(ties, 0) << "no exact tie found near the crossings";
}

}  // namespace
