#include "calibration/PseudoSpectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "calibration/CheckerTables.h"
#include "model/RgbToLab.h"
#include "model/ChannellArray.h"

namespace {

struct Chart {
  double patches[24][3];
  Chart() { std::copy(&g_checkerReferenceRgb[0][0], &g_checkerReferenceRgb[0][0] + 72, &patches[0][0]); }
};

double DeltaE(const double a[3], const double b[3]) {
  double L1, a1, b1, L2, a2, b2;
  RgbToLab(a[0], a[1], a[2], L1, a1, b1);
  RgbToLab(b[0], b[1], b[2], L2, a2, b2);
  return std::sqrt((L1 - L2) * (L1 - L2) + (a1 - a2) * (a1 - a2) + (b1 - b2) * (b1 - b2));
}

// Black or white, whichever lies farther from the patch's reference: always 100 or more.
void MakeFar(Chart& chart, int k) {
  const double black[3] = {0, 0, 0}, white[3] = {1, 1, 1};
  const double* far =
      DeltaE(black, g_checkerReferenceRgb[k]) > DeltaE(white, g_checkerReferenceRgb[k]) ? black : white;
  std::copy(far, far + 3, chart.patches[k]);
  ASSERT_GE(DeltaE(chart.patches[k], g_checkerReferenceRgb[k]), 100) << k;
}

}  // namespace

TEST(PseudoSpectrum, ExactChartGivesAFlatSpectrum) {
  Chart chart;
  ChannellArray out;
  ASSERT_TRUE(PseudoSpectrum(chart.patches, out));
  ASSERT_EQ(out.spectrumWavelengths.size(), 36u);
  ASSERT_EQ(out.spectrumValues.size(), 36u);
  for (int b = 0; b < 36; ++b) {
    EXPECT_EQ(out.spectrumWavelengths[b], 380 + 10 * b);
    EXPECT_NEAR(out.spectrumValues[b], 1.0, 1e-12) << 380 + 10 * b << " nm";
  }
}

TEST(PseudoSpectrum, NothingSampledOrNothingCloseGivesNoResult) {
  for (int component : {0, 1}) {  // neutral 5 without red, or without green
    Chart chart;
    chart.patches[21][component] = 0;
    ChannellArray out;
    out.spectrumWavelengths = {500};
    out.spectrumValues = {0.5};
    EXPECT_FALSE(PseudoSpectrum(chart.patches, out)) << component;
    EXPECT_EQ(out.spectrumValues, std::vector<double>{0.5});
  }
  Chart chart;
  for (int k = 0; k < 18; ++k) MakeFar(chart, k);
  ChannellArray out;
  EXPECT_FALSE(PseudoSpectrum(chart.patches, out));
  EXPECT_TRUE(out.spectrumValues.empty());
}

TEST(PseudoSpectrum, PatchWeightsFollowDistanceAndBrightness) {
  // Only red (14) exact and blue (12) at distance 30 take part; the rest are far.
  Chart chart;
  for (int k = 0; k < 18; ++k)
    if (k != 12 && k != 14) MakeFar(chart, k);
  // Raise blue's smallest component (red) until the distance is 30; its largest
  // component, and so its brightness weight, stays as in the reference.
  double lo = g_checkerReferenceRgb[12][0], hi = g_checkerReferenceRgb[12][2];
  for (int i = 0; i < 100; ++i) {
    chart.patches[12][0] = (lo + hi) / 2;
    (DeltaE(chart.patches[12], g_checkerReferenceRgb[12]) < 30 ? lo : hi) = chart.patches[12][0];
  }
  ASSERT_NEAR(DeltaE(chart.patches[12], g_checkerReferenceRgb[12]), 30, 1e-4);  // single-precision Lab

  // Expected: weighted = 2 * red + 0.7 * 2 * blue, over the plain sum of all 18.
  double plain[36] = {}, weighted[36] = {};
  for (int b = 0; b < 36; ++b) {
    for (int k = 0; k < 18; ++k) plain[b] += g_checkerReflectance[k][b];
    weighted[b] = 2 * g_checkerReflectance[14][b] + 0.7 * 2 * g_checkerReflectance[12][b];
  }
  const double maxPlain = *std::max_element(plain, plain + 36);
  const double maxWeighted = *std::max_element(weighted, weighted + 36);
  double ratio[36], maxRatio = 0;
  for (int b = 0; b < 36; ++b) {
    ratio[b] = (weighted[b] / maxWeighted) / (plain[b] / maxPlain);
    maxRatio = std::max(maxRatio, ratio[b]);
  }

  ChannellArray out;
  ASSERT_TRUE(PseudoSpectrum(chart.patches, out));
  ASSERT_EQ(out.spectrumValues.size(), 36u);
  for (int b = 0; b < 36; ++b)
    EXPECT_NEAR(out.spectrumValues[b], std::pow(ratio[b] / maxRatio, 1 / 2.2), 1e-6) << 380 + 10 * b;
  EXPECT_EQ(out.GetSpectrumMax(), 1.0);

  // A patch sampled at 0.9 of its reference brightness weighs 2^0.9 instead of 2.
  Chart dim;
  for (int k = 0; k < 18; ++k)
    if (k != 14 && k != 15) MakeFar(dim, k);
  for (double& c : dim.patches[15]) c *= 0.9;  // yellow, dimmer: closeness suffers too
  const double w15 = std::fabs(1 - std::min(1.0, 0.01 * DeltaE(dim.patches[15], g_checkerReferenceRgb[15])));
  ASSERT_GT(w15, 0);
  ChannellArray dimOut;
  ASSERT_TRUE(PseudoSpectrum(dim.patches, dimOut));
  double w[36], wMax = 0, r[36], rMax = 0;
  for (int b = 0; b < 36; ++b) {
    w[b] = 2 * g_checkerReflectance[14][b] + w15 * std::pow(2.0, 0.9) * g_checkerReflectance[15][b];
    wMax = std::max(wMax, w[b]);
  }
  for (int b = 0; b < 36; ++b) {
    r[b] = (w[b] / wMax) / (plain[b] / maxPlain);
    rMax = std::max(rMax, r[b]);
  }
  for (int b = 0; b < 36; ++b)
    EXPECT_NEAR(dimOut.spectrumValues[b], std::pow(r[b] / rMax, 1 / 2.2), 1e-5) << 380 + 10 * b;
}
