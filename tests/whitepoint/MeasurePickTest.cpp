// The mean colour of the pick square, on images built here.
#include <gtest/gtest.h>

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include "whitepoint/MeasurePick.h"

namespace {

// An image of one colour with a block of another.
wxImage Frame(int width, int height, wxColour background, wxRect block = wxRect(),
              wxColour inside = wxColour()) {
  wxImage image(width, height, false);
  image.SetRGB(wxRect(0, 0, width, height), background.Red(), background.Green(),
               background.Blue());
  if (!block.IsEmpty()) image.SetRGB(block, inside.Red(), inside.Green(), inside.Blue());
  return image;
}

TEST(MeasurePick, AveragesExactlyThePixelsOfTheSquareInsideTheFrame) {
  struct Case {
    const char* what;
    float pickX, pickY, halfSize;
    wxRect square;  // the pixels expected to be averaged
  };
  const Case cases[] = {
      {"default square", 0.5f, 0.5f, 30, wxRect(290, 210, 60, 60)},
      {"cut at the left and top", 0.0f, 0.0f, 30, wxRect(0, 0, 30, 30)},
      {"cut at the right and bottom", 1.0f, 1.0f, 30, wxRect(610, 450, 30, 30)},
      {"larger than the frame", 0.5f, 0.5f, 1000, wxRect(0, 0, 640, 480)},
      {"fractional corners truncate", 0.1f, 0.1f, 2.5f, wxRect(61, 45, 5, 5)},
      {"smallest square", 0.5f, 0.5f, 1, wxRect(319, 239, 2, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The expected square is (40, 80, 120); everything around it is different, so one
    // pixel too many or too few moves the mean.
    const wxImage image = Frame(640, 480, wxColour(250, 0, 0), c.square, wxColour(40, 80, 120));
    const PickMeasurement m = MeasurePick(image, c.pickX, c.pickY, c.halfSize);
    EXPECT_TRUE(m.hasImage);
    EXPECT_EQ(m.pixels, c.square.width * c.square.height);
    EXPECT_DOUBLE_EQ(m.red, 40);
    EXPECT_DOUBLE_EQ(m.green, 80);
    EXPECT_DOUBLE_EQ(m.blue, 120);
    EXPECT_FALSE(m.clipped);
  }
}

TEST(MeasurePick, MixedSquareGivesTheMeanAndOneSaturatedPixelFlagsIt) {
  // Left half of the default square 100, right half 200 in red.
  wxImage image = Frame(640, 480, wxColour(100, 10, 20), wxRect(320, 0, 320, 480),
                        wxColour(200, 10, 20));
  PickMeasurement m = MeasurePick(image, 0.5f, 0.5f, 30);
  EXPECT_DOUBLE_EQ(m.red, 150);
  EXPECT_FALSE(m.clipped);

  for (int channel = 0; channel < 3; ++channel) {
    wxImage one = image.Copy();
    unsigned char rgb[3] = {100, 10, 20};
    rgb[channel] = 255;
    one.SetRGB(300, 220, rgb[0], rgb[1], rgb[2]);
    m = MeasurePick(one, 0.5f, 0.5f, 30);
    EXPECT_TRUE(m.clipped) << channel;
    EXPECT_LT(m.red, 255);
  }
  // A saturated pixel just outside the square does not count.
  wxImage outside = image.Copy();
  outside.SetRGB(289, 220, 255, 255, 255);
  EXPECT_FALSE(MeasurePick(outside, 0.5f, 0.5f, 30).clipped);
}

TEST(MeasurePick, SquareOutsideTheFrameOrNoFrameMeasuresNothing) {
  const wxImage image = Frame(640, 480, wxColour(9, 9, 9));
  for (float pick : {2.0f, -1.0f}) {
    const PickMeasurement m = MeasurePick(image, pick, 0.5f, 30);
    EXPECT_TRUE(m.hasImage);
    EXPECT_EQ(m.pixels, 0);
    EXPECT_EQ(m.red, 0);
  }
  // Far outside, beyond what an int holds.
  EXPECT_EQ(MeasurePick(image, 1e12f, 1e12f, 30).pixels, 0);
  EXPECT_FALSE(MeasurePick(wxImage(), 0.5f, 0.5f, 30).hasImage);
}

}  // namespace
