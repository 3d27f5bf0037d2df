#include "channels/SpectrumPainter.h"

#include <wx/dcmemory.h>

#include "model/ChannellArray.h"
#include "support/GuiTest.h"

namespace {
using guitest::PixelAt;

// The row display and the dialog's graph share the painter; they differ only in what
// an empty spectrum shows.
TEST(SpectrumPainter, EmptySpectrumAndTheDrawingToolsLeftBehind) {
  const wxColour background(20, 30, 40);
  for (EmptySpectrum empty : {EmptySpectrum::ShowBand, EmptySpectrum::BackgroundOnly}) {
    wxBitmap bitmap(120, 40, 24);
    wxMemoryDC dc(bitmap);
    const wxPen pen(wxColour(1, 2, 3), 3);
    const wxBrush brush(wxColour(4, 5, 6));
    dc.SetPen(pen);
    dc.SetBrush(brush);
    dc.SetTextForeground(wxColour(7, 8, 9));
    dc.SetTextBackground(wxColour(10, 11, 12));
    PaintSpectrum(dc, {}, {}, wxPoint(10, 0), wxSize(100, 40), background, empty);
    EXPECT_EQ(dc.GetPen().GetColour(), pen.GetColour());
    EXPECT_EQ(dc.GetPen().GetWidth(), 3);
    EXPECT_EQ(dc.GetBrush().GetColour(), brush.GetColour());
    EXPECT_EQ(dc.GetTextForeground(), wxColour(7, 8, 9));
    EXPECT_EQ(dc.GetTextBackground(), wxColour(10, 11, 12));
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ(PixelAt(image, 10, 0), background);
    EXPECT_EQ(PixelAt(image, 60, 1), background);
    // 550 nm, halfway: the dimmed band, or nothing.
    if (empty == EmptySpectrum::ShowBand)
      EXPECT_NE(PixelAt(image, 60, 20), background);
    else
      EXPECT_EQ(PixelAt(image, 60, 20), background);
  }
}

TEST(SpectrumPainter, GraphOfAChannelAtItsOrigin) {
  ChannellArray channel;
  channel.spectrumWavelengths = {550, 300, 800};
  channel.spectrumValues = {1.0, 1.0, 1.0};
  wxBitmap bitmap(140, 60, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    DrawSpectrumGraph(channel, dc, wxPoint(20, 10), wxSize(100, 40), wxColour(50, 50, 50));
  }
  const wxImage image = bitmap.ConvertToImage();
  EXPECT_EQ(PixelAt(image, 19, 30), *wxBLACK);  // nothing left of the origin
  EXPECT_EQ(PixelAt(image, 120, 30), *wxBLACK);
  // Samples outside 350..750 nm stand at the edges; 550 nm in the middle; each a
  // full-height bar at the maximum.
  const wxColour middle = PixelAt(image, 70, 30), left = PixelAt(image, 20, 30);
  const wxColour right = PixelAt(image, 119, 30);
  EXPECT_GT(middle.Green(), PixelAt(image, 69, 30).Green());
  EXPECT_EQ(PixelAt(image, 70, 11), PixelAt(image, 70, 48));  // no dimmer part above
  EXPECT_GT(left.Red() + left.Green() + left.Blue(),
            PixelAt(image, 21, 30).Red() + PixelAt(image, 21, 30).Green() +
                PixelAt(image, 21, 30).Blue());
  EXPECT_GT(right.Red(), PixelAt(image, 118, 30).Red());
}

}  // namespace
