/*
 * Paints a channel's colour strip one single-pixel column at a time, by temperature or by hue. The
 * static helpers take explicit positions so the strips can be drawn on any DC. Draw picks between
 * them from m_mode.
 */
#include <wx/wx.h>
#include "channels/MyChannelDisplay.h"

#include <cmath>

#include "settings/Settings.h"
#include "channels/DisplayPainting.h"
#include "model/HsvConversion.h"
#include "model/KelvinToRgb.h"

namespace {

const double kKelvinLeft = 2000.0;
// The strip covers 2000 K to 13000 K across its width.
const double kKelvinSpan = 11000.0;
const wxColour kGreyMarker(128, 128, 128);

}  // namespace

double MyChannelDisplay::WrapUnit(double value) {
  // Non-finite values pass through, so callers test isfinite before placing a marker.
  if (!std::isfinite(value)) return value;
  // For example, -0.25 wraps to 0.75 and 1.0 wraps to 0.
  double wrapped = value - std::floor(value);
  // A tiny negative value rounds up to exactly 1.
  if (wrapped >= 1.0) wrapped = 0.0;
  return wrapped;
}

int MyChannelDisplay::KelvinMarkerColumn(double kelvin, int x, int width) {
  // With x = 0 and width 110, 7500 K gives column 55, and the marker covers 54..56.
  const double column = (kelvin - kKelvinLeft) * width / kKelvinSpan;
  return PixelCoordinate(x + column - 1.0);
}

void MyChannelDisplay::DrawHueStrip(wxDC& dc, double a, double b, double saturation,
                                    double value, wxPoint pos, wxSize size,
                                    const wxColour& /*foreground*/, const wxColour& background) {
  SavedDrawingTools saved(dc);
  const int x = pos.x, y = pos.y, w = size.x, h = size.y;
  FillBox(dc, background, x, y, w, h);
  // Stops before the column loop divides by a zero width.
  if (w <= 0) return;

  for (int i = 0; i < w; ++i) {
    // The +0.5 shifts the strip: column w/2 shows b + 1, which wraps to b, so the wanted hue sits
    // mid-strip.
    const double hue = WrapUnit(static_cast<double>(i) / w + b + 0.5);
    float red = 0, green = 0, blue = 0;
    HsvToRgb(static_cast<float>(hue), static_cast<float>(saturation), static_cast<float>(value),
             red, green, blue);
    // Columns leave 2 pixels of background above and below; FillBox draws nothing when h is 4 or
    // less.
    FillBox(dc, ColourFromUnit(red, green, blue), x + i, y + 2, 1, h - 4);
  }

  // Hue b sits in the centre column; hue a where the strip shows it.
  FillBox(dc, *wxBLACK, PixelCoordinate(x + 0.5 * w), y + 2, 3, h - 4);
  // a's position is relative to b: a = 0.9 and b = 0.1 give 1.3, which wraps to 0.3, so the marker
  // is at 0.3 w.
  const double m = WrapUnit(a - b + 0.5);
  if (std::isfinite(m)) FillBox(dc, kGreyMarker, PixelCoordinate(x + m * w), y + 2, 3, h - 4);
}

void MyChannelDisplay::DrawKelvinStrip(wxDC& dc, double a, double b, wxPoint pos, wxSize size,
                                       const wxColour& /*foreground*/,
                                       const wxColour& background) {
  SavedDrawingTools saved(dc);
  const int x = pos.x, y = pos.y, w = size.x, h = size.y;
  FillBox(dc, background, x, y, w, h);
  if (w <= 0) return;

  for (int i = 0; i < w; ++i) {
    // Column i shows 2000 + 11000·i/w K, so the right edge stays just below 13000 K.
    const double kelvin = kKelvinSpan / w * i + kKelvinLeft;
    double red = 0, green = 0, blue = 0;
    KelvinToRgb(kelvin, red, green, blue);
    FillBox(dc, ColourFromUnit(red, green, blue), x + i, y + 2, 1, h - 4);
  }

  // A NaN would map to column 0 through PixelCoordinate, so non-finite temperatures draw no
  // marker.
  if (std::isfinite(a)) FillBox(dc, *wxBLACK, KelvinMarkerColumn(a, x, w), y + 2, 3, h - 4);
  if (std::isfinite(b)) FillBox(dc, kGreyMarker, KelvinMarkerColumn(b, x, w), y + 2, 3, h - 4);
}

void MyChannelDisplay::Draw(wxDC& dc) {
  const wxSize size = dc.GetSize();
  // Colour channels draw at fixed saturation 0.7 and value 1, with m_hue as the centred hue b.
  if (m_mode == kChannelColor)
    DrawHueStrip(dc, m_colorValue, m_hue, 0.7, 1.0, wxPoint(0, 0), size, g_colourInputFg,
                 g_colourInputBg);
  else if (m_mode == kChannelKelvin)
    DrawKelvinStrip(dc, m_colorValue, m_hue, wxPoint(0, 0), size, g_colourInputFg,
                    g_colourInputBg);
}
