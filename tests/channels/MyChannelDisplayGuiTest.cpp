/*
 * Tests the static hue and Kelvin strip painters of MyChannelDisplay, its marker column
 * arithmetic, and the window's choice of strip by mode. PaintHue and PaintKelvin draw into a fresh
 * 24-bit bitmap inside a scope, so the memory DC releases it before ConvertToImage. Pixels are
 * probed on the middle row. The cases show the hue at column x as the fractional part of b + 0.5 +
 * x / width, and a 3-column grey marker starting where a − b + 0.5 (wrapped) falls, drawn over a
 * black centre marker.
 */
#include "support/GuiTest.h"

#include <cmath>

#include "settings/Settings.h"
#include "model/KelvinToRgb.h"
#include "channels/MyChannelDisplay.h"

namespace {

using namespace guitest;

const wxColour kBack(20, 30, 40);
const wxColour kGrey(128, 128, 128);

// Saturation 0.7 puts the weak components at 255 × 0.3 = 76.5, truncated to 76, which is the 76 in
// the colour cases.
wxImage PaintHue(double a, double b, wxSize size = wxSize(100, 18)) {
  wxBitmap bitmap(size.x, size.y, 24);
  {
    wxMemoryDC dc(bitmap);
    MyChannelDisplay::DrawHueStrip(dc, a, b, 0.7, 1.0, wxPoint(0, 0), size, *wxWHITE, kBack);
  }
  return bitmap.ConvertToImage();
}

wxImage PaintKelvin(double a, double b, wxSize size) {
  wxBitmap bitmap(size.x, size.y, 24);
  {
    wxMemoryDC dc(bitmap);
    MyChannelDisplay::DrawKelvinStrip(dc, a, b, wxPoint(0, 0), size, *wxWHITE, kBack);
  }
  return bitmap.ConvertToImage();
}

// Columns whose middle pixel has the colour.
std::vector<int> ColumnsOf(const wxImage& image, const wxColour& colour) {
  std::vector<int> columns;
  for (int x = 0; x < image.GetWidth(); ++x)
    if (PixelAt(image, x, image.GetHeight() / 2) == colour) columns.push_back(x);
  return columns;
}

// Only sets the interface colours once, for the tests that read g_colourInputBg.
class ChannelDisplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SetDefaultInterfaceColours(); }
};

TEST_F(ChannelDisplayTest, HueStripColoursRunFromTheOppositeHueAndLeaveTwoRowsOfBackground) {
  // b = 0.5 puts hue 0 (red) at the left edge; b = 0 puts cyan there.
  struct Case {
    double b;
    int column;
    wxColour colour;
  } cases[] = {
      {0.5, 0, wxColour(255, 76, 76)},   // 1 wraps to 0: red at saturation 0.7
      {0.0, 0, wxColour(76, 255, 255)},  // hue 0.5
      {0.0, 49, wxColour(255, 76, 87)},  // hue 0.99, just before red again
      {0.25, 0, wxColour(165, 76, 255)},  // hue 0.75, violet
  };
  // For example, b = 0.25 gives hue 0.25 + 0.5 = 0.75 at column 0. Column 49 at b = 0 gives 0.5 +
  // 0.49 = 0.99.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.b);
    // The grey marker away from the probed column.
    const wxImage image = PaintHue(c.b + 0.3, c.b);
    const wxColour got = PixelAt(image, c.column, 9);
    EXPECT_NEAR(got.Red(), c.colour.Red(), 1);
    EXPECT_NEAR(got.Green(), c.colour.Green(), 1);
    EXPECT_NEAR(got.Blue(), c.colour.Blue(), 1);
    // Rows 0, 1, 16 and 17 stay background, while rows 2 and 15 already carry the strip colour.
    for (int y : {0, 1, 16, 17}) EXPECT_EQ(PixelAt(image, c.column, y), kBack) << y;
    EXPECT_EQ(PixelAt(image, c.column, 2), got);
    EXPECT_EQ(PixelAt(image, c.column, 15), got);
  }
}

TEST_F(ChannelDisplayTest, HueMarkersSitAtTheCentreAndWhereHueALies) {
  struct Case {
    double a, b;
    int grey;  // first column of the grey marker
  } cases[] = {
      {0.25, 0.25, 50},  // both at the centre: grey drawn over black
      {0.75, 0.25, 0},   // m = 1 wraps to the left edge
      {0.5, 0.0, 0},     // the same from another b
      {0.4, 0.1, 80},
      {-0.3, 0.0, 20},   // below 0 wraps up
      {1e300, 0.0, 0},   // a huge hue does not hang the strip
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
    const wxImage image = PaintHue(c.a, c.b);
    const std::vector<int> grey = ColumnsOf(image, kGrey);
    // a = 0.4 and b = 0.1 give 0.4 − 0.1 + 0.5 = 0.8, so the grey marker starts at column 80 of
    // 100.
    EXPECT_EQ(grey, (std::vector<int>{c.grey, c.grey + 1, c.grey + 2}));
    std::vector<int> black = ColumnsOf(image, *wxBLACK);
    std::vector<int> want;
    // The black centre marker covers columns 50 to 52, minus any column the grey marker paints
    // over.
    for (int x = 50; x < 53; ++x)
      if (x < c.grey || x > c.grey + 2) want.push_back(x);
    EXPECT_EQ(black, want);
    // Markers span the strip's height, not the background rows.
    EXPECT_EQ(PixelAt(image, c.grey, 2), kGrey);
    EXPECT_EQ(PixelAt(image, c.grey, 1), kBack);
  }
}

TEST_F(ChannelDisplayTest, KelvinStripStartsAt2000KAndMarkersLandOnTheirOwnColumn) {
  const wxSize size(110, 18);  // 100 K per column
  // 2000 K to 13000 K spread over 110 columns, with 7500 K as the black marker and 13000 K as the
  // grey one.
  const wxImage image = PaintKelvin(7500, 13000, size);
  double r, g, b;
  KelvinToRgb(2000, r, g, b);
  // The expected colour truncates each component times 255, so the strip must convert the same
  // way.
  EXPECT_EQ(PixelAt(image, 0, 9), wxColour(static_cast<unsigned char>(r * 255),
                                           static_cast<unsigned char>(g * 255),
                                           static_cast<unsigned char>(b * 255)));
  KelvinToRgb(2000 + 100 * 30, r, g, b);  // reals: 11000 / 110 * 30, no integer steps
  EXPECT_EQ(PixelAt(image, 30, 9).Blue(), static_cast<unsigned char>(b * 255));

  // Column 55 shows 7500 K; its marker is centred there.
  EXPECT_EQ(ColumnsOf(image, *wxBLACK), (std::vector<int>{54, 55, 56}));
  // 13000 K is just past the right edge: only the marker's left column shows.
  EXPECT_EQ(ColumnsOf(image, kGrey), (std::vector<int>{109}));
  // Markers also leave the two background rows alone.
  EXPECT_EQ(PixelAt(image, 55, 1), kBack);
}

TEST_F(ChannelDisplayTest, KelvinMarkerColumnFollowsTheStripScale) {
  // Left column for a 320-pixel strip: the centre column shows the temperature.
  struct Case {
    double kelvin;
    int left;
  } cases[] = {{2000, -1}, {6500, 129}, {8875, 199}, {13000, 319}, {1000, -30}};
  for (const Case& c : cases) {
    // Left column = (kelvin − 2000) / 11000 × width truncated, minus 1, plus the offset. For
    // example, 6500 gives 130.9 → 130 → 129, and 1000 gives −29.09 → −29 → −30, so truncation is
    // toward zero.
    EXPECT_EQ(MyChannelDisplay::KelvinMarkerColumn(c.kelvin, 0, 320), c.left) << c.kelvin;
    // The temperature shown at the marker's centre column must lie within one column's span,
    // 34.375 K, of the input. Values below 2000 K are not on the strip and are skipped.
    const double shown = 11000.0 / 320 * (c.left + 1) + 2000;
    if (c.kelvin >= 2000) {
      EXPECT_NEAR(shown, c.kelvin, 11000.0 / 320) << c.kelvin;
    }
  }
  EXPECT_EQ(MyChannelDisplay::KelvinMarkerColumn(6500, 10, 320), 139);
}

// Draws both strips beside each other on a white bitmap, then checks the DC tools and that each
// strip fills only its own rectangle.
TEST_F(ChannelDisplayTest, PaintersFillAtTheirPositionAndRestoreTheDcTools) {
  wxBitmap bitmap(200, 40, 24);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  const wxPen pen(*wxRED, 3);
  const wxBrush brush(*wxGREEN);
  dc.SetPen(pen);
  dc.SetBrush(brush);
  dc.SetTextForeground(*wxBLUE);
  MyChannelDisplay::DrawHueStrip(dc, 0.2, 0.1, 0.7, 1.0, wxPoint(10, 5), wxSize(60, 18),
                                 *wxWHITE, kBack);
  MyChannelDisplay::DrawKelvinStrip(dc, 3000, 4000, wxPoint(100, 5), wxSize(60, 18), *wxWHITE,
                                    kBack);
  EXPECT_EQ(dc.GetPen().GetColour(), *wxRED);
  EXPECT_EQ(dc.GetPen().GetWidth(), 3);
  EXPECT_EQ(dc.GetBrush().GetColour(), *wxGREEN);
  EXPECT_EQ(dc.GetTextForeground(), *wxBLUE);
  // Deselects the bitmap from the DC before converting it.
  dc.SelectObject(wxNullBitmap);
  const wxImage image = bitmap.ConvertToImage();
  // The hue strip spans x 10 to 69 and y 5 to 22. The pixels just outside stay white, and its
  // first and last rows are background.
  EXPECT_EQ(PixelAt(image, 9, 10), *wxWHITE);
  EXPECT_EQ(PixelAt(image, 10, 5), kBack);
  EXPECT_EQ(PixelAt(image, 69, 22), kBack);
  EXPECT_EQ(PixelAt(image, 70, 10), *wxWHITE);
  // Row 6 is the Kelvin strip's second background row, while column 101 of row 10 already shows
  // strip colour; x 160 and y 23 are just outside it.
  EXPECT_EQ(PixelAt(image, 100, 6), kBack);
  EXPECT_NE(PixelAt(image, 101, 10), kBack);
  EXPECT_EQ(PixelAt(image, 160, 10), *wxWHITE);
  EXPECT_EQ(PixelAt(image, 120, 23), *wxWHITE);
}

// Mode 1 draws the hue strip and mode 0 the Kelvin strip, while every other mode tried leaves
// RenderDraw's output black.
TEST_F(ChannelDisplayTest, ModeChoosesTheStripAndOtherTypesDrawNothing) {
  TestFrame frame;
  auto* display = new MyChannelDisplay(frame.get(), wxID_ANY, wxNullBitmap, wxPoint(10, 10),
                                       wxSize(320, 18));
  display->SetBackgroundColour(g_colourInputBg);
  display->m_colorValue = 0.25;
  display->m_hue = 0.25;
  const wxSize size(320, 18);

  display->m_mode = 1;
  wxImage hue = RenderDraw(*display, size);
  EXPECT_EQ(PixelAt(hue, 161, 9), kGrey);  // both markers at the centre
  // In hue mode the background rows take the window's background colour.
  EXPECT_EQ(PixelAt(hue, 0, 0), g_colourInputBg);

  display->m_mode = 0;
  display->m_colorValue = 6500;
  display->m_hue = 3200;
  wxImage kelvin = RenderDraw(*display, size);
  EXPECT_EQ(PixelAt(kelvin, 130, 9), *wxBLACK);
  // In Kelvin mode m_colorValue gets the black marker and m_hue the grey one, one column right of
  // the left column.
  EXPECT_EQ(PixelAt(kelvin, MyChannelDisplay::KelvinMarkerColumn(3200, 0, 320) + 1, 9), kGrey);

  for (int mode : {2, 3, 4, 5, -1}) {
    display->m_mode = mode;
    // Not even the background is painted for these modes.
    const wxImage nothing = RenderDraw(*display, size);
    bool allBlack = true;
    for (int y = 0; y < size.y; ++y)
      for (int x = 0; x < size.x; ++x) allBlack = allBlack && PixelAt(nothing, x, y) == *wxBLACK;
    EXPECT_TRUE(allBlack) << mode;
  }

  // On screen: the strip, and for a type without one the erased background.
  auto* empty = new MyChannelDisplay(frame.get(), wxID_ANY, wxNullBitmap, wxPoint(10, 40),
                                     wxSize(320, 18));
  empty->SetBackgroundColour(g_colourInputBg);
  empty->m_mode = 4;
  display->m_mode = 1;
  display->m_colorValue = 0.25;
  display->m_hue = 0.25;
  display->Refresh();
  PumpEvents();
  const wxImage shot = GrabWindow(frame.get());
  // Frame coordinates are the display's origin plus its own pixel. The empty display at y 40 shows
  // only its erased background.
  EXPECT_EQ(PixelAt(shot, 10 + 161, 10 + 9), kGrey);
  EXPECT_EQ(PixelAt(shot, 10 + 161, 40 + 9), g_colourInputBg);
  EXPECT_EQ(PixelAt(shot, 10 + 20, 40 + 9), g_colourInputBg);
}

// Mouse events sent straight to the display must be handled there without raising a button event
// on its parent.
TEST_F(ChannelDisplayTest, TheMouseIsIgnored) {
  TestFrame frame;
  auto* owner = new wxPanel(frame.get(), wxID_ANY, wxPoint(0, 0), wxSize(400, 100));
  auto* display =
      new MyChannelDisplay(owner, 77, wxNullBitmap, wxPoint(10, 10), wxSize(320, 18));
  EventRecorder buttons(owner, wxEVT_BUTTON);
  // Consumed by the display's own handler, and no report.
  EXPECT_TRUE(SendMouse(display, wxEVT_LEFT_DOWN, wxPoint(20, 9)));
  EXPECT_TRUE(SendMouse(display, wxEVT_LEFT_UP, wxPoint(20, 9)));
  EXPECT_TRUE(SendMouse(display, wxEVT_LEFT_DCLICK, wxPoint(20, 9)));
  EXPECT_TRUE(SendMouse(display, wxEVT_MOTION, wxPoint(25, 9)));
  PumpEvents();
  // No button event reached the owner.
  EXPECT_EQ(buttons.count(), 0u);
}

}  // namespace
