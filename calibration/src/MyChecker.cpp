/*
 * Draws the checker as a grid of cells, each split into a reference patch on the left and the
 * measured patch beside it, indexed row by row. The owner writes m_measuredColors and refreshes;
 * the window ignores clicks.
 */
#include <wx/wx.h>
#include "calibration/MyChecker.h"

#include "calibration/CheckerTables.h"
#include "channels/DisplayPainting.h"

namespace {
wxColour PatchColour(const double rgb[3]) { return ColourFromUnit(rgb[0], rgb[1], rgb[2]); }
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

void MyChecker::Draw(wxDC& dc) {
  const wxSize size = dc.GetSize();
  const int cw = size.x / kCheckerColumns;
  const int ch = size.y / kCheckerRows;
  // Each box is 0.4 of a cell wide and starts 0.1 in, so the pair spans 0.1 to 0.9. For a
  // 100-pixel cell, the reference starts at 10 and the measured patch at 50, both 40 wide.
  const int bw = static_cast<int>(0.4 * cw);
  const int bh = static_cast<int>(0.8 * ch);
  for (int m = 0; m < kCheckerRows; ++m) {
    const int y = static_cast<int>(m * ch + 0.1 * ch);
    for (int i = 0; i < kCheckerColumns; ++i) {
      const int x = static_cast<int>(i * cw + 0.1 * cw);
      const int k = kCheckerColumns * m + i;
      FillBox(dc, PatchColour(g_checkerReferenceRgb[k]), x, y, bw, bh);
      FillBox(dc, PatchColour(m_measuredColors[k]), x + bw, y, bw, bh);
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
