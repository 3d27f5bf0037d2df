#include <wx/wx.h>
#include "channels/DisplayPainting.h"

#include <algorithm>
#include <cmath>

SavedDrawingTools::SavedDrawingTools(wxDC& dc)
    : m_dc(dc), m_pen(dc.GetPen()), m_brush(dc.GetBrush()), m_text(dc.GetTextForeground()),
      m_textBackground(dc.GetTextBackground()) {}

SavedDrawingTools::~SavedDrawingTools() {
  m_dc.SetPen(m_pen);
  m_dc.SetBrush(m_brush);
  m_dc.SetTextForeground(m_text);
  m_dc.SetTextBackground(m_textBackground);
}

namespace {
unsigned char UnitToByte(double component) {
  if (!(component > 0)) return 0;  // NaN too
  if (component >= 1) return 255;
  return static_cast<unsigned char>(component * 255);
}
}  // namespace

wxColour ColourFromUnit(double red, double green, double blue, unsigned char alpha) {
  return wxColour(UnitToByte(red), UnitToByte(green), UnitToByte(blue), alpha);
}

int PixelCoordinate(double value) {
  const double limit = 100000.0;
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(value, -limit, limit));
}

void FillBox(wxDC& dc, const wxColour& colour, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  // The brush alone: a cairo DC smooths a pen's outline into the neighbouring pixels,
  // and the box must cover exactly its own.
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
  dc.DrawRectangle(x, y, width, height);
}
