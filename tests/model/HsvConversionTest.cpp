/*
 * Tests HsvToRgb and RgbToHsv, which work on floats with hue, saturation and value in 0..1, the
 * hue split into six sectors of 1/6. ToRgb seeds its outputs with −7, so a call that writes
 * nothing shows. The cases fix the sector colours, hue wrapping, grey handling, the hue returned
 * for grey and round trips in both directions.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "model/HsvConversion.h"

namespace {

struct Rgb {
  float r, g, b;
};

Rgb ToRgb(float h, float s, float v) {
  // −7 lies outside any colour, so it marks outputs that HsvToRgb left unwritten.
  Rgb c{-7, -7, -7};
  HsvToRgb(h, s, v, c.r, c.g, c.b);
  return c;
}

void ExpectRgbNear(const Rgb& actual, const Rgb& expected, float tol = 1e-6f) {
  EXPECT_NEAR(actual.r, expected.r, tol);
  EXPECT_NEAR(actual.g, expected.g, tol);
  EXPECT_NEAR(actual.b, expected.b, tol);
}

TEST(HsvToRgb, GivesEachSectorsColour) {
  struct Case {
    float h, s, v;
    Rgb expected;
  } cases[] = {
      {0, 1, 1, {1, 0, 0}},
      {1.0f / 12, 1, 1, {1, 0.5f, 0}},          // sector 0, halfway
      {1.0f / 6, 1, 1, {1, 1, 0}},
      {1.0f / 3, 1, 1, {0, 1, 0}},
      {0.5f, 0.5f, 0.8f, {0.4f, 0.8f, 0.8f}},  // sector 3 at its start
      {2.0f / 3, 1, 1, {0, 0, 1}},
      {5.0f / 6, 1, 1, {1, 0, 1}},
      {0.75f, 0.5f, 1, {0.75f, 0.5f, 1}},      // sector 4, halfway
      {11.0f / 12, 1, 0.5f, {0.5f, 0, 0.25f}}, // sector 5, halfway
      {0.25f, 1, 0, {0, 0, 0}},
  };
  // For example, hue 0.75 is halfway through sector 4. At s 0.5 and v 1 the minimum is v(1 − s) =
  // 0.5, so red rises halfway from 0.5 to 1, giving (0.75, 0.5, 1).
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "hsv " << c.h << " " << c.s << " " << c.v);
    ExpectRgbNear(ToRgb(c.h, c.s, c.v), c.expected);
  }
}

TEST(HsvToRgb, WrapsHuesAndIgnoresHueWithoutSaturation) {
  struct Case {
    float hue, sameAs;
  } cases[] = {
      {1.0f, 0.0f},  {-0.25f, 0.75f}, {1.5f, 0.5f},  {3.25f, 0.25f},
      {-2.75f, 0.25f}, {2.0f, 0.0f},  {-1.0f, 0.0f}, {1e30f, 0.0f},  // huge hues are whole numbers
  };
  // Hues are taken modulo 1, with negatives wrapped upward: −0.25 acts as 0.75 and −2.75 as 0.25.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "hue " << c.hue);
    ExpectRgbNear(ToRgb(c.hue, 0.8f, 0.9f), ToRgb(c.sameAs, 0.8f, 0.9f));
  }
  // With saturation 0 the result is exactly grey at v for any hue, NaN included.
  for (float hue : {0.0f, 0.3f, 1.0f, 7.2f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(testing::Message() << "grey hue " << hue);
    ExpectRgbNear(ToRgb(hue, 0, 0.6f), {0.6f, 0.6f, 0.6f}, 0);
  }
}

TEST(HsvToRgb, LeavesOutputsUntouchedForAHueThatIsNotANumber) {
  // With saturation above 0, a non-finite hue leaves all three outputs as they were.
  for (float hue : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(testing::Message() << "hue " << hue);
    ExpectRgbNear(ToRgb(hue, 0.5f, 0.5f), {-7, -7, -7}, 0);
  }
}

TEST(RgbToHsv, GivesTheHueConventions) {
  // Grey has no hue; RgbToHsv reports 1 − 1/360 for it, about 0.99722.
  const float grey = 1.0f - 1.0f / 360.0f;
  struct Case {
    Rgb rgb;
    float h, s, v;
  } cases[] = {
      {{0, 0, 0}, grey, 0, 0},           {{0.5f, 0.5f, 0.5f}, grey, 0, 0.5f},
      {{1, 1, 1}, grey, 0, 1},           {{1, 0, 0}, 0, 1, 1},
      {{0, 1, 0}, 1.0f / 3, 1, 1},       {{0, 0, 1}, 2.0f / 3, 1, 1},
      {{1, 0, 1}, 5.0f / 6, 1, 1},       {{1, 0, 0.5f}, 11.0f / 12, 1, 1},
      {{0.4f, 0.8f, 0.8f}, 0.5f, 0.5f, 0.8f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "rgb " << c.rgb.r << " " << c.rgb.g << " " << c.rgb.b);
    float h = -7, s = -7, v = -7;
    const float returned = RgbToHsv(c.rgb.r, c.rgb.g, c.rgb.b, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-6f);
    EXPECT_NEAR(s, c.s, 1e-6f);
    EXPECT_NEAR(v, c.v, 1e-6f);
    // The return value is the same hue that was written to h.
    EXPECT_EQ(returned, h);
  }
}

TEST(HsvConversion, RoundTripsBothWays) {
  // 20 hues in steps of 0.05, at three saturations and three values, go to RGB and back.
  for (int hi = 0; hi < 20; ++hi) {
    for (float s : {0.25f, 0.5f, 1.0f}) {
      for (float v : {0.1f, 0.5f, 1.0f}) {
        const float h = hi / 20.0f;
        SCOPED_TRACE(testing::Message() << "hsv " << h << " " << s << " " << v);
        const Rgb c = ToRgb(h, s, v);
        float h2, s2, v2;
        RgbToHsv(c.r, c.g, c.b, h2, s2, v2);
        EXPECT_NEAR(h2, h, 2e-6f);
        EXPECT_NEAR(s2, s, 2e-6f);
        EXPECT_NEAR(v2, v, 2e-6f);
      }
    }
  }
  // Grey and black also come back through HsvToRgb, since saturation 0 ignores the grey hue.
  for (const Rgb& c : {Rgb{0.9f, 0.2f, 0.4f}, Rgb{0.1f, 0.7f, 0.3f}, Rgb{0.3f, 0.3f, 0.6f},
                       Rgb{0.25f, 0.25f, 0.25f}, Rgb{0, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "rgb " << c.r << " " << c.g << " " << c.b);
    float h, s, v;
    RgbToHsv(c.r, c.g, c.b, h, s, v);
    ExpectRgbNear(ToRgb(h, s, v), c, 2e-6f);
  }
}

}  // namespace
