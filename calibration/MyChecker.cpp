/*
 * Paints a grid of checker patches, each as a reference colour box beside a measured colour box.
 * m_measuredColors is filled by its owner, which then calls Refresh. Mouse events are swallowed.
 */
#include <wx/wx.h>
#include "calibration/MyChecker.h"

#include <cmath>

#include "calibration/CheckerTables.h"

namespace {
// Truncates component * 255 and clamps it to 0..255. NaN and negative values give 0: 0.5 gives
// 127.
unsigned char ToByte(double component) {
  const double byte = std::trunc(component * 255);
  if (!(byte > 0)) return 0;
  return byte >= 255 ? 255 : static_cast<unsigned char>(byte);
}

wxColour PatchColour(const double rgb[3]) {
  return wxColour(ToByte(rgb[0]), ToByte(rgb[1]), ToByte(rgb[2]));
}
}  // namespace

wxBEGIN_EVENT_TABLE(MyChecker, wxWindow)
  EVT_MOUSE_EVENTS(MyChecker::OnMouse)
  EVT_PAINT(MyChecker::OnPaint)
wxEND_EVENT_TABLE()

MyChecker::MyChecker(wxWindow* parent, wxWindowID id, const wxBitmap& /*bitmap*/,
                     const wxPoint& pos, const wxSize& size, long style,
                     const wxValidator& validator, const wxString& name)
    : wxWindow(parent, id, pos, size, style, name) {
  SetValidator(validator);
}

MyChecker::~MyChecker() = default;

// Each cell's pair of boxes is 0.4 of the cell width each and starts 10% into the cell, so the
// pair covers 80% of the width and 80% of the height.
void MyChecker::Draw(wxDC& dc) {
  const wxSize size = dc.GetSize();
  const int cw = size.x / kCheckerColumns;
  const int ch = size.y / kCheckerRows;
  const int bw = static_cast<int>(0.4 * cw);
  const int bh = static_cast<int>(0.8 * ch);
  // The brush alone covers exactly the box; an outline in the same colour would be
  // smoothed into the neighbouring pixels.
  dc.SetPen(*wxTRANSPARENT_PEN);
  for (int m = 0; m < kCheckerRows; ++m) {
    const int y = static_cast<int>(m * ch + 0.1 * ch);
    for (int i = 0; i < kCheckerColumns; ++i) {
      const int x = static_cast<int>(i * cw + 0.1 * cw);
      // Patches are numbered row by row, matching the order of the reference table and
      // m_measuredColors.
      const int k = kCheckerColumns * m + i;
      dc.SetBrush(wxBrush(PatchColour(g_checkerReferenceRgb[k]), wxBRUSHSTYLE_SOLID));
      dc.DrawRectangle(x, y, bw, bh);
      dc.SetBrush(wxBrush(PatchColour(m_measuredColors[k]), wxBRUSHSTYLE_SOLID));
      dc.DrawRectangle(x + bw, y, bw, bh);
    }
  }
}

void MyChecker::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Draw(dc);
}

void MyChecker::OnMouse(wxMouseEvent&) {
  // Consumed: the display never reacts to clicks.
}
