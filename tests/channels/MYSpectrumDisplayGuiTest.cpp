/*
 * Tests the spectrum display by rendering its draw with chosen sample vectors and comparing pixels
 * with a render that has no samples, called the band below. Each test builds the display on its
 * own frame. Plot writes the wavelength and value members directly, so every call replaces the
 * samples of the previous one.
 */
#include "support/GuiTest.h"

#include <algorithm>
#include <vector>

#include "settings/Settings.h"
#include "channels/MYSpectrumDisplay.h"

namespace {

using namespace guitest;

// Column = wavelength − 350, so 450, 550 and 650 nm fall on columns 100, 200 and 300, and 749 nm
// is the last column, 399.
const wxSize kSize(400, 45);  // one nm per column, 350 nm at column 0

class SpectrumDisplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SetDefaultInterfaceColours(); }

  void SetUp() override {
    m_display = new MYSpectrumDisplay(m_frame.get(), wxID_ANY, wxNullBitmap, wxPoint(10, 10),
                                      kSize);
  }

  // Takes the vectors by value and moves them in, so a test can render the band first and then a
  // plot from the same display.
  wxImage Plot(std::vector<double> wavelengths, std::vector<double> values) {
    m_display->m_wavelengths = std::move(wavelengths);
    m_display->m_values = std::move(values);
    return RenderDraw(*m_display, kSize);
  }

  TestFrame m_frame;
  MYSpectrumDisplay* m_display = nullptr;
};

int Brightness(const wxColour& c) { return c.Red() + c.Green() + c.Blue(); }

TEST_F(SpectrumDisplayTest, BandShowsEachWavelengthsHueAtLowBrightness) {
  const wxImage band = Plot({}, {});
  const wxColour blue = PixelAt(band, 100, 20);   // 450 nm
  const wxColour green = PixelAt(band, 200, 20);  // 550 nm
  const wxColour red = PixelAt(band, 300, 20);    // 650 nm
  // The band's strongest component is 76, which is 0.3 × 255 = 76.5 truncated.
  EXPECT_EQ(blue.Blue(), 76);
  EXPECT_LT(blue.Red(), 76);
  EXPECT_LT(blue.Green(), 76);
  EXPECT_EQ(green.Green(), 76);
  EXPECT_LT(green.Blue(), 30);
  EXPECT_EQ(red.Red(), 76);
  EXPECT_LT(red.Green(), 40);
  EXPECT_LT(red.Blue(), 20);
  // Outside the colour-matching table: grey 0.3.
  EXPECT_EQ(PixelAt(band, 10, 20), wxColour(76, 76, 76));    // 360 nm
  // The transparent background leaves two rows at top and bottom.
  for (int y : {0, 1, 43, 44}) EXPECT_EQ(PixelAt(band, 200, y), *wxBLACK) << y;
  // Rows 2 and 42 are the first and last band rows, and they match the middle row at this column.
  EXPECT_EQ(PixelAt(band, 200, 2), green);
  EXPECT_EQ(PixelAt(band, 200, 42), green);
}

TEST_F(SpectrumDisplayTest, NoSamplesOrNoPositiveValueShowOnlyTheBand) {
  const wxImage band = Plot({}, {});
  const unsigned char* expected = band.GetData();
  // Raw RGB bytes: 400 × 45 × 3 = 54000.
  const size_t bytes = static_cast<size_t>(kSize.x) * kSize.y * 3;
  struct Case {
    const char* what;
    std::vector<double> wavelengths, values;
  } cases[] = {
      {"all zero", {450, 550, 650}, {0, 0, 0}},
      {"all negative", {450, 550}, {-1, -2}},
      {"values without wavelengths", {}, {1, 2}},
  };
  // Each case must leave every byte equal to the band, including values that have no wavelengths
  // to place them.
  for (const Case& c : cases) {
    const wxImage plot = Plot(c.wavelengths, c.values);
    EXPECT_TRUE(std::equal(expected, expected + bytes, plot.GetData())) << c.what;
  }
}

TEST_F(SpectrumDisplayTest, SamplesDrawFullHeightStrokesBrighterBelowTheirValue) {
  const wxImage band = Plot({}, {});
  // The samples are out of wavelength order, and the larger value, 2.0, sets the full scale.
  const wxImage plot = Plot({550, 450}, {2.0, 1.0});  // 450 nm at half the maximum

  // The maximum: no upper stroke, a bar over the whole height in its hue at full brightness,
  // half covering the band.
  const wxColour top = PixelAt(plot, 200, 0);
  EXPECT_NEAR(top.Green(), 128, 3);  // over the black background row
  const wxColour bar = PixelAt(plot, 200, 20);
  // Half-way from the band's 76 to full 255 gives 165.
  EXPECT_NEAR(bar.Green(), (76 + 255) / 2, 3);
  EXPECT_LT(bar.Red(), bar.Green());
  // Two pixels wide, so a sparse spectrum shows.
  EXPECT_EQ(PixelAt(plot, 201, 20), bar);
  // Column 202 is untouched, so the stroke is exactly two columns wide.
  EXPECT_EQ(PixelAt(plot, 202, 20), PixelAt(band, 202, 20));

  // Half the maximum: the stroke turns brighter at the middle of the height.
  const wxColour upper = PixelAt(plot, 100, 10);
  const wxColour lower = PixelAt(plot, 100, 35);
  EXPECT_GT(upper.Blue(), PixelAt(band, 100, 10).Blue());
  // The upper part blends toward half brightness, 127: (76 + 127) / 2 = 101.
  EXPECT_NEAR(upper.Blue(), (76 + 127) / 2, 3);
  EXPECT_NEAR(lower.Blue(), (76 + 255) / 2, 3);
  EXPECT_NEAR(PixelAt(plot, 100, 21).Blue(), upper.Blue(), 1);
  // 22.5 truncates to 22, so row 21 is still the upper part and row 22 already the lower.
  EXPECT_NEAR(PixelAt(plot, 100, 22).Blue(), lower.Blue(), 1);  // 45 * 0.5 truncated
}

TEST_F(SpectrumDisplayTest, SamplesOutsideTheBandAreClampedToItsEdges) {
  const wxImage band = Plot({}, {});
  struct Case {
    double wavelength;
    int column;
  } cases[] = {{300, 0}, {350, 0}, {800, 399}, {750, 399}, {749, 399}, {351, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wavelength);
    const wxImage plot = Plot({c.wavelength}, {1.0});
    for (int x = 0; x < kSize.x; ++x) {
      const bool changed = PixelAt(plot, x, 20) != PixelAt(band, x, 20);
      // The stroke is two pixels wide where the band goes on.
      EXPECT_EQ(changed, x == c.column || (x == c.column + 1 && x < kSize.x)) << x;
    }
    EXPECT_GT(Brightness(PixelAt(plot, c.column, 20)), Brightness(PixelAt(band, c.column, 20)));
  }
}

TEST_F(SpectrumDisplayTest, NegativeValueDrawsADimStrokeAtItsOwnWavelength) {
  const wxImage band = Plot({}, {});
  const wxImage plot = Plot({500, 600}, {-1.0, 1.0});
  EXPECT_LT(Brightness(PixelAt(plot, 150, 5)), Brightness(PixelAt(band, 150, 5)));
  EXPECT_LT(Brightness(PixelAt(plot, 150, 40)), Brightness(PixelAt(band, 150, 40)));
  // Column 0 matches the band, so the negative sample is drawn at 500 nm (column 150) and not
  // moved to an edge.
  EXPECT_EQ(PixelAt(plot, 0, 20), PixelAt(band, 0, 20));
}

// Paints through the real paint path and grabs the window, then checks that DrawSpectrum leaves
// the DC's pen, brush and text colour as they were.
TEST_F(SpectrumDisplayTest, PaintsOnScreenAndRestoresTheDcTools) {
  m_display->m_wavelengths = {550};
  m_display->m_values = {1};
  m_display->Refresh();
  PumpEvents();
  const wxImage shot = GrabWindow(m_display);
  // Column 10 (360 nm) is outside the table: black background row at the top and 0.3 grey in the
  // middle.
  EXPECT_EQ(PixelAt(shot, 10, 0), *wxBLACK);
  EXPECT_EQ(PixelAt(shot, 10, 20), wxColour(76, 76, 76));
  EXPECT_NEAR(PixelAt(shot, 200, 20).Green(), (76 + 255) / 2, 3);

  wxBitmap bitmap(100, 50, 24);
  wxMemoryDC dc(bitmap);
  dc.SetPen(wxPen(*wxRED, 2));
  dc.SetBrush(*wxGREEN_BRUSH);
  dc.SetTextForeground(*wxBLUE);
  m_display->DrawSpectrum(dc, wxPoint(5, 5), wxSize(80, 40), *wxWHITE, *wxWHITE);
  // The tools set before the call must survive it unchanged.
  EXPECT_EQ(dc.GetPen().GetColour(), *wxRED);
  EXPECT_EQ(dc.GetPen().GetWidth(), 2);
  EXPECT_EQ(dc.GetBrush().GetColour(), *wxGREEN);
  EXPECT_EQ(dc.GetTextForeground(), *wxBLUE);
}

}  // namespace
