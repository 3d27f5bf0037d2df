/*
 * Tests the pure calibration formulas, none of which need a dialog. MeterIntensity turns a
 * light-meter reading into intensity, PatchIntensity turns a sampled chart patch plus the photo's
 * exposure data into an intensity and a display figure, and the ND helpers turn list entries or
 * typed text into stops. The last test builds a synthetic chart photo and checks that the result
 * scales linearly with the light, inversely with the exposure time and by 2^stops for the filter.
 */
#include "calibration/CalibrationFormulas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "calibration/CheckerTables.h"
#include "model/HsvConversion.h"
#include "model/KelvinToRgb.h"
#include "model/ChannellArray.h"

// The expected values fit lux * distance^2 / (width * height * 179 * 1000). For example, 179 lx at
// 1 m over 1 m x 1 m gives 0.001, and 1000 lx at 2 m over 0.1 x 0.1 gives 4000 / 1790 = 2.2346. A
// zero width or height returns false.
TEST(MeterIntensity, FromLuxDistanceAndArea) {
  struct Case {
    double lux, distance, width, height;
    bool computed;
    double intensity;
  } const cases[] = {
      {1000, 2, 0.1, 0.1, true, 2.2346368715083798},
      {1000, 1, 0.1, 0.1, true, 0.5586592178770950},  // a quarter at half the distance
      {0, 1, 0.1, 0.1, true, 0},
      {179, 1, 1, 1, true, 0.001},
      {1000, 2, 0, 0.1, false, -1},  // no area: nothing to divide by
      {1000, 2, 0.1, 0, false, -1},
  };
  for (const Case& c : cases) {
    // The -1 start value shows that a failed call leaves the output untouched.
    double intensity = -1;
    EXPECT_EQ(MeterIntensity(c.lux, c.distance, c.width, c.height, intensity), c.computed)
        << c.lux << " lx at " << c.distance << " m";
    EXPECT_NEAR(intensity, c.intensity, 1e-12) << c.lux << " lx at " << c.distance << " m";
  }
}

TEST(PatchIntensity, EightBitAndFloatPhotos) {
  // (0.5 / 255)^2.2 * 2.113079327111019: the 8-bit branch divides the 0..1 patch by 255.
  const double y8 = 2.334863057670558e-06;
  // The float branch takes the 0..1 patch as it is, without the division by 255 or the gamma of
  // the 8-bit branch, times the same factor.
  const double yFloat = 0.5 * 2.113079327111019;
  struct Case {
    const char* what;
    PatchIntensityInput in;
    bool computed;
    double intensity;
    const char* figure;
  } const cases[] = {
      {"8-bit", {0.5, 0.5, 0.5, 0.008, 5.6, 100, 0, 24, 1, 1}, true, 5.6 * 5.6 * y8 / 0.8 * 16000,
       "1.464"},
      // Three ND stops let an eighth through: 2^2 * 2^3.
      {"8-bit with ND", {0.5, 0.5, 0.5, 1, 2, 100, 3, 32, 1, 1}, true, 32 * y8 / 100 * 16000, "0.012"},
      {"8-bit, zero exposure", {0.5, 0.5, 0.5, 0, 5.6, 100, 0, 24, 1, 1}, false, 0, "0.0"},
      {"8-bit, zero ISO", {0.5, 0.5, 0.5, 0.008, 5.6, 0, 0, 24, 1, 1}, false, 0, "0.0"},
      {"8-bit, zero checker distance",
       {0.5, 0.5, 0.5, 0.008, 5.6, 100, 0, 24, 0, 1},
       true,
       5.6 * 5.6 * y8 / 0.8 * 4000 * 1.0001 * 1.0001,
       "0.366"},
      // A float photo ignores exposure, aperture and ISO (zero exposure included).
      {"float", {0.5, 0.5, 0.5, 0, 8, 0, 5, 96, 1, 1}, true, 4 * yFloat, "4.23"},
      {"float, zero distances", {0.5, 0.5, 0.5, 1, 1, 100, 0, 128, 0, 0}, true,
       yFloat * 0.0002 * 0.0002, "0.00"},
      {"float, black patch", {0, 0, 0, 1, 1, 100, 0, 96, 1, 1}, true, 0, "0.00"},
  };
  for (const Case& c : cases) {
    const PatchIntensityResult r = PatchIntensity(c.in);
    EXPECT_EQ(r.computed, c.computed) << c.what;
    if (c.computed) {
      EXPECT_NEAR(r.intensity, c.intensity, 1e-6 * std::fabs(c.intensity) + 1e-15) << c.what;
    }
    // The display figure is checked even when nothing is computed. A failed 8-bit case shows
    // "0.0", while the float cases print two decimals.
    EXPECT_EQ(r.figure, c.figure) << c.what;
  }
  // Green weighs most: a green-only patch gives 0.7152 of the grey one.
  PatchIntensityInput green{0, 0.5, 0, 1, 1, 100, 0, 96, 1, 1};
  EXPECT_NEAR(PatchIntensity(green).intensity, 0.7152 * 4 * yFloat, 1e-6);
  // 48 bits per pixel counts as high depth and 32 does not. The float cases here use 96 and 128
  // bits.
  EXPECT_TRUE(IsHighDepthPhoto(48));
  EXPECT_FALSE(IsHighDepthPhoto(32));
}

// Entries 0 to 12 give that many stops, 13 gives 15 and 14 gives 20. Entries outside 0..14 fail
// and leave stops at the caller's -9.
TEST(NdFilter, EntriesAndTypedStops) {
  struct Entry {
    int entry;
    bool valid;
    double stops;
  } const entries[] = {{0, true, 0},   {1, true, 1},    {7, true, 7},   {12, true, 12},
                       {13, true, 15}, {14, true, 20},  {-1, false, -9}, {15, false, -9}};
  for (const Entry& e : entries) {
    double stops = -9;
    EXPECT_EQ(NdStopsOfEntry(e.entry, stops), e.valid) << e.entry;
    EXPECT_EQ(stops, e.stops) << e.entry;
  }

  struct Typed {
    const char* text;
    int selection;
    bool valid;
    double stops;
  } const typed[] = {
      {"ND 0.3 (    2) F  1.0", 1, true, 1},   {"ND 4.5 (32000) F 15.0", 13, true, 15},
      {"ND 6.5 (1000K) F 20.0", 14, true, 20}, {"ND 0.3 (    2) F  1.0", 15, false, -9},
      {"3", 0, true, 3},                       {" 2.5 stops", 7, true, 2.5},
      {"stops", 3, false, -9},                 {"", 3, false, -9},
      {"nd 3", 3, false, -9},  // only "ND" names a list entry
  };
  for (const Typed& t : typed) {
    double stops = -9;
    EXPECT_EQ(NdStopsFromPopup(t.text, t.selection, stops), t.valid) << t.text;
    EXPECT_EQ(stops, t.stops) << t.text;
  }
}

namespace {
// A synthetic photo of the chart: every patch its reference value at `linear` times the
// light, then scaled as the view scales its samples.
struct SampledChart {
  // grey is the sampled value of reference patch 20; max is the largest sample anywhere on the
  // chart.
  double grey[3];
  double max;
};
SampledChart ChartAt(double linear) {
  // The references are raised to 1/2.2 of the light factor, so after a gamma of 2.2 the chart is
  // exactly `linear` times as bright.
  const double scale = std::pow(linear, 1 / 2.2);
  double max = 0;
  for (const auto& patch : g_checkerReferenceRgb)
    for (double c : patch) max = std::max(max, c * scale);
  SampledChart chart;
  // Dividing by max normalises the chart so that its brightest sample is 1.
  for (int i = 0; i < 3; ++i) chart.grey[i] = g_checkerReferenceRgb[20][i] * scale / max;
  chart.max = max;
  return chart;
}
}  // namespace

TEST(PatchIntensity, FollowsThePhotosBrightnessExposureAndFilter) {
  auto intensity = [](double linear, double exposure, double stops, int bpp) {
    const SampledChart chart = ChartAt(linear);
    PatchIntensityInput in;
    SetPatchFromSamples(in, chart.grey[0], chart.grey[1], chart.grey[2], chart.max);
    in.exposureTime = exposure;
    in.fNumber = 5.6;
    in.iso = 100;
    in.ndStops = stops;
    in.bitsPerPixel = bpp;
    return PatchIntensity(in).intensity;
  };
  // Matching the references gives what the scaled patch alone gives.
  const SampledChart matching = ChartAt(1);
  // At the reference light the grey sample matches patch 20 exactly, so the brightness is 1.
  EXPECT_NEAR(PatchBrightness(matching.grey[0], matching.grey[1], matching.grey[2], matching.max),
              1, 1e-12);
  PatchIntensityInput plain;
  plain.red = matching.grey[0];
  plain.green = matching.grey[1];
  plain.blue = matching.grey[2];
  plain.exposureTime = 0.008;
  plain.fNumber = 5.6;
  plain.iso = 100;
  plain.bitsPerPixel = 24;
  const double base = intensity(1, 0.008, 0, 24);
  ASSERT_GT(base, 0);
  // With a brightness of 1, SetPatchFromSamples must give exactly the intensity of the raw grey
  // values.
  EXPECT_NEAR(base, PatchIntensity(plain).intensity, 1e-12 * base);

  for (double linear : {0.25, 1.0, 2.0, 8.0})
    for (double exposure : {0.008, 0.004, 0.5})
      for (double stops : {0.0, 1.0, 3.0, 10.0}) {
        // For example, twice the light at 0.004 s with 3 stops gives 2 * (0.008 / 0.004) * 2^3 =
        // 32 times the base.
        const double ratio = intensity(linear, exposure, stops, 24) / base;
        EXPECT_NEAR(ratio, linear * (0.008 / exposure) * std::pow(2.0, stops), 1e-9 * ratio)
            << linear << "x light, " << exposure << " s, " << stops << " stops";
      }
  // A float photo has no exposure data: only the light counts.
  for (double linear : {0.5, 2.0})
    EXPECT_NEAR(intensity(linear, 1, 3, 96) / intensity(1, 1, 0, 96), linear, 1e-9) << linear;
  // No photo sampled: nothing to measure.
  EXPECT_EQ(PatchBrightness(0.5, 0.5, 0.5, 0), 0);
}
