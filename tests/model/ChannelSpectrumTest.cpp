/*
 * Checks SpectrumToColor, which turns a ChannellArray's paired wavelength and value lists into
 * RGB. The cases bear out its rules. Only samples from 380 to 780 nm whose value is above 3 % of
 * the largest count. The result is scaled so its largest component is 1, with a negative one
 * lifted to 0. Sample order does not matter, and only as many pairs as the shorter list holds are
 * read. With no usable sample the colour is black.
 */
#include <cmath>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/ChannellArray.h"

namespace {

using Pairs = std::vector<std::pair<double, double>>;  // (nm, value)

struct Rgb {
  double r, g, b;
};

// Pushes both lists in step, so each value stays paired with its wavelength; the -1 start shows
// any component left unwritten.
Rgb ColourOf(const Pairs& pairs) {
  ChannellArray ch;
  for (const auto& p : pairs) {
    ch.spectrumWavelengths.push_back(p.first);
    ch.spectrumValues.push_back(p.second);
  }
  Rgb c{-1, -1, -1};
  ch.SpectrumToColor(c.r, c.g, c.b);
  return c;
}

// Exact comparison, for cases where identical arithmetic must give identical bits.
void ExpectSame(const Rgb& a, const Rgb& b) {
  EXPECT_EQ(a.r, b.r);
  EXPECT_EQ(a.g, b.g);
  EXPECT_EQ(a.b, b.b);
}

// Zero, negative and out-of-range values all count as unusable, and a lone 780 nm sample passes
// the range check but contributes nothing.
TEST(SpectrumToColor, GivesBlackWithoutUsableSamples) {
  const Pairs cases[] = {
      {},
      {{500, 0}, {600, 0}},
      {{500, -1}, {600, -0.5}},
      {{379.9, 1}, {780.1, 1}, {200, 1}},  // only out of range
      {{780, 1}},                          // counted, but adds nothing
  };
  for (const auto& pairs : cases) {
    SCOPED_TRACE(testing::Message() << pairs.size() << " samples");
    ExpectSame(ColourOf(pairs), {0, 0, 0});
  }
}

TEST(SpectrumToColor, KnownSpectra) {
  // 700 nm is the red primary of the equal-energy system, and an equal-energy
  // spectrum is its white.
  const Rgb red = ColourOf({{700, 1}});
  EXPECT_NEAR(red.r, 1, 1e-12);
  EXPECT_NEAR(red.g, 0, 2e-3);
  EXPECT_NEAR(red.b, 0, 2e-3);

  Pairs flat;
  // 81 samples at 5 nm steps, all of value 1.
  for (int nm = 380; nm <= 780; nm += 5) flat.emplace_back(nm, 1.0);
  const Rgb white = ColourOf(flat);
  EXPECT_NEAR(white.r, 1, 0.01);
  EXPECT_NEAR(white.g, 1, 0.01);
  EXPECT_NEAR(white.b, 1, 0.01);

  // One sample at 555 nm: normalised to a largest component of exactly 1, the
  // negative one lifted to exactly 0.
  const Rgb yellowGreen = ColourOf({{555, 1}});
  const double top = std::max({yellowGreen.r, yellowGreen.g, yellowGreen.b});
  const double bottom = std::min({yellowGreen.r, yellowGreen.g, yellowGreen.b});
  EXPECT_EQ(top, 1);
  EXPECT_EQ(bottom, 0);
  EXPECT_EQ(yellowGreen.b, 0);
  EXPECT_GT(yellowGreen.r, 0.1);
}

// The base maximum is 1, so an extra 0.03 is exactly 3 % and is dropped, while 0.0301 counts. 380
// nm is inside the range, but 379.9 and 780.1 are not.
TEST(SpectrumToColor, IgnoresSamplesOutOfRangeOrAtMostThreePercent) {
  const Pairs base = {{450, 0.4}, {555, 1}, {610, 0.8}};
  const Rgb expected = ColourOf(base);
  struct Case {
    std::pair<double, double> extra;
    bool changes;
  } cases[] = {
      {{379.9, 1}, false}, {{780.1, 1}, false}, {{780, 1}, false},  // 780: n grows, colour doesn't
      {{470, 0.03}, false}, {{470, 0.0301}, true},                 // 3 % of the maximum, strictly
      {{470, -0.5}, false}, {{380, 0.5}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.extra.first << " nm, " << c.extra.second);
    Pairs pairs = base;
    pairs.push_back(c.extra);
    const Rgb actual = ColourOf(pairs);
    if (c.changes) {
      EXPECT_GT(std::fabs(actual.b - expected.b) + std::fabs(actual.g - expected.g) +
                    std::fabs(actual.r - expected.r),
                1e-4);
    } else {
      EXPECT_NEAR(actual.r, expected.r, 1e-12);
      EXPECT_NEAR(actual.g, expected.g, 1e-12);
      EXPECT_NEAR(actual.b, expected.b, 1e-12);
    }
  }
}

// Factors of 2, 0.5 and 1024 change only the exponents. Normalising and the threshold relative to
// the maximum therefore give bit-identical colours.
TEST(SpectrumToColor, ScalingEveryValueKeepsTheColour) {
  const Pairs base = {{420, 0.1}, {460, 0.9}, {530, 0.5}, {590, 1}, {650, 0.35}, {700, 0.05}};
  const Rgb expected = ColourOf(base);
  for (double factor : {2.0, 0.5, 1024.0}) {
    SCOPED_TRACE(factor);
    Pairs scaled = base;
    for (auto& p : scaled) p.second *= factor;
    ExpectSame(ColourOf(scaled), expected);  // powers of two: exactly
  }
  EXPECT_NEAR(std::max({expected.r, expected.g, expected.b}), 1, 1e-12);
  EXPECT_GE(std::min({expected.r, expected.g, expected.b}), 0);
}

TEST(SpectrumToColor, OrderOfSamplesDoesNotMatter) {
  const Rgb forward = ColourOf({{450, 0.4}, {555, 1}, {610, 0.8}});
  const Rgb backward = ColourOf({{610, 0.8}, {555, 1}, {450, 0.4}});
  EXPECT_NEAR(forward.r, backward.r, 1e-12);
  EXPECT_NEAR(forward.g, backward.g, 1e-12);
  EXPECT_NEAR(forward.b, backward.b, 1e-12);
}

// The unpaired 610 nm is dropped. In the second case, the unpaired value 50 would otherwise become
// the maximum and raise the threshold to 1.5. Both 0.4 and 1 would then fall below it, leaving
// black.
TEST(SpectrumToColor, ListsOfDifferentLengthAreBoundedByTheShorter) {
  const Rgb expected = ColourOf({{450, 0.4}, {555, 1}});
  ChannellArray ch;
  ch.spectrumWavelengths = {450, 555, 610};
  ch.spectrumValues = {0.4, 1};
  Rgb c;
  ch.SpectrumToColor(c.r, c.g, c.b);
  ExpectSame(c, expected);

  ch.spectrumWavelengths = {450, 555};
  ch.spectrumValues = {0.4, 1, 50};  // the unpaired value neither counts nor sets the maximum
  ch.SpectrumToColor(c.r, c.g, c.b);
  ExpectSame(c, expected);
}

}  // namespace
