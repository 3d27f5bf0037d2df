/*
 * Draws two small value displays: a filled box with text, and a box with a level bar or marker.
 * Each helper saves the DC's pen, brush and text colours through SavedDcSettings, and restores
 * them on return, so the caller's drawing state survives.
 */
#include "whitepoint/LevelDrawing.h"

#include <wx/wx.h>

#include <cmath>

namespace {

// The four settings both helpers change, put back when the drawing is done.
class SavedDcSettings {
 public:
  explicit SavedDcSettings(wxDC& dc)
      : m_dc(dc),
        m_pen(dc.GetPen()),
        m_brush(dc.GetBrush()),
        m_text(dc.GetTextForeground()),
        m_textBack(dc.GetTextBackground()) {}
  ~SavedDcSettings() {
    m_dc.SetPen(m_pen);
    m_dc.SetBrush(m_brush);
    m_dc.SetTextForeground(m_text);
    m_dc.SetTextBackground(m_textBack);
  }

 private:
  wxDC& m_dc;
  wxPen m_pen;
  wxBrush m_brush;
  wxColour m_text;
  wxColour m_textBack;
};

void FillBox(wxDC& dc, wxPoint pos, wxSize size, const wxColour& colour) {
  dc.SetPen(wxPen(colour, 0, wxPENSTYLE_SOLID));
  dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
  dc.DrawRectangle(pos.x, pos.y, size.x, size.y);
}

}  // namespace

void DrawValueBox(wxDC& dc, const wxString& text, wxPoint pos, wxSize size,
                  const wxColour& textColour, const wxColour& boxColour) {
  SavedDcSettings saved(dc);
  FillBox(dc, pos, size, boxColour);
  dc.SetTextForeground(textColour);
  dc.SetTextBackground(boxColour);
  // Clipping keeps long text inside the box; the text starts 3 px in.
  dc.SetClippingRegion(pos, size);
  dc.DrawText(text, pos.x + 3, pos.y);
  dc.DestroyClippingRegion();
}

void DrawLevelBar(wxDC& dc, int mode, double value, double minimum, double range, wxPoint pos,
                  wxSize size, const wxColour& /*textColour*/, const wxColour& boxColour,
                  const wxColour& barColour) {
  SavedDcSettings saved(dc);
  FillBox(dc, pos, size, boxColour);
  // For example, value 0.5, minimum 0 and range 2 give f = 0.25. A zero range gives NaN, which
  // becomes 0, or an infinity, which the clamp turns into 0 or 1.
  double f = (value - minimum) / range;
  if (std::isnan(f)) f = 0.0;
  f = f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f);
  dc.SetBrush(wxBrush(barColour, wxBRUSHSTYLE_SOLID));
  dc.SetPen(wxPen(*wxBLACK, 0, wxPENSTYLE_SOLID));
  // The track leaves 12 px on each side. With size.x 124 the track is 100 and f 0.25 gives a bar
  // 25 px wide at x+12 (mode 0), or a 3 px marker at x+36 (mode 1). Any other mode draws only the
  // box.
  const double track = size.x - 24;
  if (mode == 0) {
    dc.DrawRectangle(pos.x + 12, pos.y + 2, static_cast<int>(std::trunc(track * f)), size.y - 4);
  } else if (mode == 1) {
    dc.DrawRectangle(static_cast<int>(std::trunc(track * f + pos.x + 11)), pos.y + 2, 3,
                     size.y - 4);
  }
}
