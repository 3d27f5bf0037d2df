/*
 * Checks the slider geometry helpers with table-driven cases. They cover track extents from a
 * widget width, a pointer position turned into a fraction and then a value, a value turned back
 * into a clamped fraction, bar and marker rectangles on a track, and Alt brightening of one colour
 * channel. Each row carries a label or its input, so a failing EXPECT names its case.
 */
#include "widgets/SliderGeometry.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

TEST(SliderGeometry, Tracks) {
  struct Case {
    const char* what;
    SliderTrack track;
    int left;
    int length;
  };
  // A boxed track spans left to left + length (52..188 for width 200). Width 64 leaves length 0,
  // not a negative one. The pointer track differs from the plain one only at width 24, where its
  // length is 1 instead of 0.
  const Case cases[] = {
      {"boxed, fixture size", BoxedSliderTrack(200, 40), 52, 136},
      {"boxed, scale box", BoxedSliderTrack(100, 10), 22, 66},
      {"boxed, no room for a track", BoxedSliderTrack(64, 40), 52, 0},
      {"plain", PlainSliderTrack(150), 12, 126},
      {"plain 24 wide draws an empty track", PlainSliderTrack(24), 12, 0},
      {"plain pointer track", PlainSliderPointerTrack(150), 12, 126},
      {"plain 24 wide counts as 25 for the pointer", PlainSliderPointerTrack(24), 12, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.track.left, c.left) << c.what;
    EXPECT_EQ(c.track.length, c.length) << c.what;
  }
}

// Where a press lands on the track, and the value it gives (minimum 2, range 10).
TEST(SliderGeometry, ValueFromPointer) {
  const SliderTrack track = BoxedSliderTrack(200, 40);  // 52 .. 188
  struct Case {
    int x;
    double value;
  };
  // The fraction is (x − 52) / 136, limited to 0..1, and the value is 2 + fraction × 10. For
  // example, x = 86 gives 34 / 136 = 0.25 and so 4.5.
  const Case cases[] = {
      {52, 2.0},    // left end
      {10, 2.0},    // over the box: clamped
      {188, 12.0},  // right end
      {500, 12.0},  // beyond it
      {120, 7.0},   // middle
      {86, 4.5},    // a quarter
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(FractionValue(PointerFraction(c.x, track), 2.0, 10.0), c.value) << c.x;
  }
  EXPECT_EQ(PointerFraction(60, SliderTrack{52, 0}), 0.0);   // no track, no division by 0
  // A negative length is treated like a zero one.
  EXPECT_EQ(PointerFraction(60, SliderTrack{52, -8}), 0.0);
  EXPECT_DOUBLE_EQ(FractionValue(1.0, 5.0, 0.0), 5.0);       // range 0 gives the minimum
}

TEST(SliderGeometry, FractionOfValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double value, minimum, range, fraction;
  };
  // Out-of-range values clamp to 0 or 1, and NaN gives 0. In the last row the quotient overflows
  // to infinity and still clamps to 1.
  const Case cases[] = {
      {2.5, 0, 10, 0.25},  {-3, 0, 10, 0.0},  {11, 0, 10, 1.0}, {0, -1, 2, 0.5},
      {nan, 0, 10, 0.0},   {1e308, -1e308, 1e-300, 1.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(ValueFraction(c.value, c.minimum, c.range), c.fraction) << c.value;
  }
}

TEST(SliderGeometry, BarAndMarkerShapes) {
  const SliderTrack boxed = BoxedSliderTrack(200, 40);  // 52, 136
  const SliderTrack plain = PlainSliderTrack(150);      // 12, 126
  struct Case {
    const char* what;
    SliderShape shape;
    int x, width;
  };
  // A bar starts at the track's left edge, with width fraction × length truncated (0.999 × 136 =
  // 135.86 → 135). A boxed marker is 3 wide at left + fraction × length − 1 (52 + 68 − 1 = 119). A
  // plain marker is 4 wide at that point less 2, truncated (12 + 37.8 − 2 → 47). Any other style
  // gives an empty shape.
  const Case cases[] = {
      {"boxed bar, quarter", BoxedSliderShape(0, 0.25, boxed, 15), 52, 34},
      {"boxed bar truncates", BoxedSliderShape(0, 0.999, boxed, 15), 52, 135},
      {"boxed bar, empty", BoxedSliderShape(0, 0.0, boxed, 15), 52, 0},
      {"boxed bar without track", BoxedSliderShape(0, 1.0, SliderTrack{52, -10}, 15), 52, 0},
      {"boxed marker at 0", BoxedSliderShape(1, 0.0, boxed, 15), 51, 3},
      {"boxed marker at 0.5", BoxedSliderShape(1, 0.5, boxed, 15), 119, 3},
      {"boxed marker at 1", BoxedSliderShape(1, 1.0, boxed, 15), 187, 3},
      {"boxed other style", BoxedSliderShape(2, 0.5, boxed, 15), 0, 0},
      {"plain bar, half", PlainSliderShape(0, 0.5, plain, 15), 12, 63},
      {"plain marker at 0", PlainSliderShape(1, 0.0, plain, 15), 10, 4},
      {"plain marker at 0.3", PlainSliderShape(1, 0.3, plain, 15), 47, 4},
      {"plain marker at 1", PlainSliderShape(1, 1.0, plain, 15), 136, 4},
      {"plain other style", PlainSliderShape(-1, 0.5, plain, 15), 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.shape.x, c.x) << c.what;
    EXPECT_EQ(c.shape.width, c.width) << c.what;
    // Only drawn shapes have their vertical extent checked; each sits at y 2 and is 11 high within
    // the 15-pixel box.
    if (c.width > 0) {
      EXPECT_EQ(c.shape.y, 2) << c.what;
      EXPECT_EQ(c.shape.height, 11) << c.what;
    }
  }
}

TEST(SliderGeometry, AltBrighteningWrapsAsAByte) {
  // Brightening adds 20 modulo 256, so 236 wraps to 0 and 250 gives 14.
  EXPECT_EQ(BrightenedChannel(60), 80);
  EXPECT_EQ(BrightenedChannel(235), 255);
  EXPECT_EQ(BrightenedChannel(236), 0);
  EXPECT_EQ(BrightenedChannel(250), 14);
}

}  // namespace
