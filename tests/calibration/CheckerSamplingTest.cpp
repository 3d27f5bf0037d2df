#include "calibration/CheckerSampling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "CheckerPhotos.h"
#include "calibration/ReferencePhoto.h"

namespace {
using checkerphotos::Outline;

const Outline kOutline{20, 10, 620, 410};
const wxPoint kCorners[4] = {{20, 10}, {620, 10}, {620, 410}, {20, 410}};

TEST(CheckerGeometry, DefaultOutlinePlacesTheFirstBox) {
  const wxPoint corners[4] = {{100, 20}, {400, 20}, {400, 300}, {100, 300}};
  const PatchBox box = CheckerPatchBox(0, 0);
  const wxRealPoint topLeft = OutlinePoint(corners, box.left, box.top);
  const wxRealPoint bottomRight = OutlinePoint(corners, box.right, box.bottom);
  EXPECT_DOUBLE_EQ(topLeft.x, 112.0);
  EXPECT_DOUBLE_EQ(topLeft.y, 31.2);
  EXPECT_DOUBLE_EQ(bottomRight.x, 142.0);
  EXPECT_DOUBLE_EQ(bottomRight.y, 67.6);
  // The map reaches each corner.
  const wxPoint skewed[4] = {{3, 5}, {90, 9}, {80, 70}, {1, 60}};
  const double uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int c = 0; c < 4; ++c) {
    const wxRealPoint p = OutlinePoint(skewed, uv[c][0], uv[c][1]);
    EXPECT_DOUBLE_EQ(p.x, skewed[c].x) << c;
    EXPECT_DOUBLE_EQ(p.y, skewed[c].y) << c;
  }
}

// Flat patches on white separators: every patch reads exactly its own colour, so no
// sample falls on a separator, and the values come back divided by the largest.
TEST(CheckerSampling, FlatPatchesReadTheirColoursNormalised) {
  FreeImagePtr photo = checkerphotos::FloatChart(640, 420, kOutline, checkerphotos::ReferenceFloat);
  double colours[24][3] = {};
  const double largest = SampleCheckerPatches(photo.get(), kCorners, 1.0, colours);
  const double expectedMax = double(float(0.961593));  // patch 18's green, as a float
  EXPECT_DOUBLE_EQ(largest, expectedMax);
  for (int k = 0; k < 24; ++k)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(colours[k][c], double(float(g_checkerReferenceRgb[k][c])) / expectedMax, 1e-12)
          << "patch " << k << " component " << c;
}

// Infinities and NaNs in a float photo are no samples: their patches are black and
// the rest are normalised as if they were absent, in both gamma paths.
TEST(CheckerSampling, NonFiniteSamplesAreSkipped) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  FreeImagePtr photo = checkerphotos::FloatChart(640, 420, kOutline, [&](int k) {
    if (k == 3) return FIRGBF{inf, 0.5f, 0.5f};
    if (k == 4) return FIRGBF{0.5f, nan, 0.5f};
    if (k == 5) return FIRGBF{0.5f, 0.5f, -inf};
    return FIRGBF{k == 0 ? 0.5f : 0.25f, 0.25f, 0.25f};
  });
  for (const double gamma : {1.0, 2.2}) {
    double colours[24][3];
    const double largest = SampleCheckerPatches(photo.get(), kCorners, gamma, colours);
    EXPECT_NEAR(largest, std::pow(0.5, 1 / gamma), 1e-6) << gamma;
    EXPECT_NEAR(colours[0][0], 1.0, 1e-6) << gamma;
    EXPECT_NEAR(colours[1][1], std::pow(0.5, 1 / gamma), 1e-6) << gamma;
    for (int k = 3; k <= 5; ++k)
      for (int c = 0; c < 3; ++c) EXPECT_EQ(colours[k][c], 0.0) << gamma << " patch " << k;
  }
}

TEST(CheckerSampling, BytePhotoAndGammaPhoto) {
  // A 24-bit photo brought to float reads c / 255.
  FreeImagePtr bytes = checkerphotos::ByteChart(640, 420, kOutline, [](int k) {
    RGBQUAD q{};
    q.rgbRed = BYTE(10 * k);
    q.rgbGreen = BYTE(5 * k);
    q.rgbBlue = 100;
    return q;
  });
  FreeImagePtr asFloat(FreeImage_ConvertToRGBF(bytes.get()));
  double colours[24][3] = {};
  EXPECT_NEAR(SampleCheckerPatches(asFloat.get(), kCorners, 1.0, colours), 230 / 255.0, 1e-6);
  EXPECT_NEAR(colours[23][0], 1.0, 1e-6);
  EXPECT_NEAR(colours[23][1], 115.0 / 230, 1e-6);
  EXPECT_NEAR(colours[5][2], 100.0 / 230, 1e-6);
  EXPECT_EQ(colours[0][0], 0.0);

  // With gamma 2.2 each sample is raised to 1/2.2 before it is averaged.
  FreeImagePtr linear = checkerphotos::FloatChart(
      640, 420, kOutline, [](int k) { return FIRGBF{k == 3 ? 2.0f : 0.25f, 0.5f, 0.0f}; });
  const double largest = SampleCheckerPatches(linear.get(), kCorners, 2.2, colours);
  const double quarter = std::pow(0.25f, float(1 / 2.2)), half = std::pow(0.5f, float(1 / 2.2));
  const double two = std::pow(2.0f, float(1 / 2.2));
  EXPECT_NEAR(largest, two, 1e-6);
  EXPECT_NEAR(colours[3][0], 1.0, 1e-6);
  EXPECT_NEAR(colours[0][0], quarter / two, 1e-6);
  EXPECT_NEAR(colours[0][1], half / two, 1e-6);
  // Gamma 0 counts as 1.
  SampleCheckerPatches(linear.get(), kCorners, 0.0, colours);
  EXPECT_NEAR(colours[0][0], 0.125, 1e-6);
}

// The lattice spans the whole box, its lowest row included: a band at the bottom of
// patch 0's box, and nothing else in the photo, is read by one row of five.
TEST(CheckerSampling, LatticeReachesTheBottomOfTheBox) {
  FreeImagePtr photo(FreeImage_AllocateT(FIT_RGBF, 640, 420));
  const int bandTop = kOutline.top + int(400 * 0.16), bandBottom = kOutline.top + int(400 * 0.19);
  for (int y = bandTop; y <= bandBottom; ++y) {
    auto* line = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(photo.get(), 419 - y));
    for (int x = 0; x < 640; ++x) line[x] = FIRGBF{1, 0, 0};
  }
  double colours[24][3] = {};
  EXPECT_DOUBLE_EQ(SampleCheckerPatches(photo.get(), kCorners, 1.0, colours), 0.2);
  EXPECT_DOUBLE_EQ(colours[0][0], 1.0);
  EXPECT_DOUBLE_EQ(colours[6][0], 0.0);  // the next row's box starts below the band
}

// Moved left past the photo's edge: patches with no sample inside are black, a patch
// cut by the edge is averaged from its inside samples only.
TEST(CheckerSampling, OutlinePartlyOutsideThePhoto) {
  FreeImagePtr photo(FreeImage_AllocateT(FIT_RGBF, 640, 420));
  for (int y = 0; y < 420; ++y) {
    auto* line = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(photo.get(), y));
    for (int x = 0; x < 640; ++x) line[x] = FIRGBF{0.5f, 0.25f, 1.0f};
  }
  // Column 3's box runs from x = -18 to 42.
  const wxPoint corners[4] = {{-330, 10}, {270, 10}, {270, 410}, {-330, 410}};
  double colours[24][3];
  std::fill(&colours[0][0], &colours[0][0] + 72, 7.0);
  EXPECT_DOUBLE_EQ(SampleCheckerPatches(photo.get(), corners, 1.0, colours), 1.0);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 6; ++j) {
      const double* c = colours[6 * i + j];
      if (j < 3) {
        EXPECT_EQ(c[0] + c[1] + c[2], 0.0) << i << "," << j;
      } else {
        EXPECT_DOUBLE_EQ(c[0], 0.5) << i << "," << j;
        EXPECT_DOUBLE_EQ(c[1], 0.25) << i << "," << j;
        EXPECT_DOUBLE_EQ(c[2], 1.0) << i << "," << j;
      }
    }
  }
}

TEST(CheckerSampling, BlackPhotoAndNoPhoto) {
  FreeImagePtr black(FreeImage_AllocateT(FIT_RGBF, 640, 420));  // zero-filled
  double colours[24][3];
  std::fill(&colours[0][0], &colours[0][0] + 72, 7.0);
  EXPECT_EQ(SampleCheckerPatches(black.get(), kCorners, 2.2, colours), 0.0);
  for (int k = 0; k < 24; ++k)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(colours[k][c], 0.0);

  std::fill(&colours[0][0], &colours[0][0] + 72, 7.0);
  EXPECT_EQ(SampleCheckerPatches(nullptr, kCorners, 1.0, colours), 0.0);
  EXPECT_EQ(colours[10][1], 7.0);
  // Only float RGB and 8-bit RGB are sampled, not a palette or grey image.
  FreeImagePtr bytes(FreeImage_Allocate(640, 420, 8));
  EXPECT_EQ(SampleCheckerPatches(bytes.get(), kCorners, 1.0, colours), 0.0);
  EXPECT_EQ(colours[10][1], 7.0);
}

TEST(CalibviewImage, ScaledUprightWithGamma) {
  // Top half (as seen) red 1.0, bottom half 0.25 grey with one too bright and one
  // negative pixel in the bottom row.
  FreeImagePtr photo(FreeImage_AllocateT(FIT_RGBF, 40, 20));
  for (int y = 0; y < 20; ++y) {
    auto* line = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(photo.get(), 19 - y));
    for (int x = 0; x < 40; ++x) line[x] = y < 10 ? FIRGBF{1, 0, 0} : FIRGBF{0.25f, 0.25f, 0.25f};
  }
  wxImage image = MakeCalibviewImage(photo.get(), 0.5, 1.0);
  ASSERT_TRUE(image.IsOk());
  EXPECT_EQ(image.GetSize(), wxSize(20, 10));
  EXPECT_EQ(image.GetRed(3, 1), 255);
  EXPECT_EQ(image.GetGreen(3, 1), 0);
  EXPECT_EQ(image.GetRed(3, 8), 63);  // trunc(0.25 * 255)

  image = MakeCalibviewImage(photo.get(), 1.0, 2.2);
  EXPECT_EQ(image.GetSize(), wxSize(40, 20));
  EXPECT_EQ(image.GetRed(0, 19), int(std::pow(0.25f, float(1 / 2.2)) * 255.0f));

  auto* bottom = reinterpret_cast<FIRGBF*>(FreeImage_GetScanLine(photo.get(), 0));
  bottom[0] = FIRGBF{3.0f, -1.0f, 0.5f};
  image = MakeCalibviewImage(photo.get(), 1.0, 1.0);
  EXPECT_EQ(image.GetRed(0, 19), 255);
  EXPECT_EQ(image.GetGreen(0, 19), 0);
  EXPECT_EQ(image.GetBlue(0, 19), 127);

  // A side below one pixel, or no photo: nothing to show.
  EXPECT_FALSE(MakeCalibviewImage(photo.get(), 0.04, 1.0).IsOk());
  EXPECT_TRUE(MakeCalibviewImage(photo.get(), 0.05, 1.0).IsOk());
  EXPECT_FALSE(MakeCalibviewImage(nullptr, 1.0, 1.0).IsOk());
}

// An 8-bit photo is sampled and shown from its own pixels; every sample, patch colour and
// display byte equals what the float copy gives. A 16-bit photo is still read as floats.
TEST(CheckerSampling, EightBitPhotosGiveWhatTheirFloatCopyGives) {
  // A chart with noise, so that every byte value and rounding shows.
  FreeImagePtr chart = checkerphotos::ByteChart(640, 420, kOutline, checkerphotos::ReferenceBytes);
  unsigned seed = 12345;
  for (int y = 0; y < 420; ++y) {
    BYTE* p = FreeImage_GetScanLine(chart.get(), y);
    for (int i = 0; i < 640 * 3; ++i) {
      seed = seed * 1103515245u + 12345u;
      p[i] = BYTE(std::clamp(int(p[i]) + int(seed >> 28) - 8, 0, 255));
    }
  }
  FreeImagePtr with32(FreeImage_ConvertTo32Bits(chart.get()));
  FreeImagePtr with48(FreeImage_ConvertToType(chart.get(), FIT_RGB16));
  ASSERT_TRUE(with32 && with48);
  for (FIBITMAP* photo : {chart.get(), with32.get(), with48.get()}) {
    SCOPED_TRACE(FreeImage_GetBPP(photo));
    FreeImagePtr floats(ConvertToFloatRgb(photo));
    ASSERT_TRUE(floats);
    FIBITMAP* shown = IsBytePhoto(photo) ? photo : floats.get();
    for (double gamma : {1.0, 2.2}) {
      double want[kCheckerPatches][3], got[kCheckerPatches][3];
      const double wantMax = SampleCheckerPatches(floats.get(), kCorners, gamma, want);
      EXPECT_EQ(SampleCheckerPatches(shown, kCorners, gamma, got), wantMax);
      for (int k = 0; k < kCheckerPatches; ++k)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(got[k][c], want[k][c]) << k << " " << c;
      for (double zoom : {0.3, 0.8, 1.5}) {
        const wxImage a = MakeCalibviewImage(floats.get(), zoom, gamma);
        const wxImage b = MakeCalibviewImage(shown, zoom, gamma);
        ASSERT_TRUE(a.IsOk() && b.IsOk());
        ASSERT_EQ(a.GetSize(), b.GetSize());
        EXPECT_EQ(std::memcmp(a.GetData(), b.GetData(), size_t(a.GetWidth()) * a.GetHeight() * 3), 0)
            << "zoom " << zoom << " gamma " << gamma;
      }
    }
  }
}

}  // namespace
