#include <wx/wx.h>

#include "whitepoint/MyWBCanvas.h"
#include "widgets/ScrolledPaint.h"

#include <memory>

#include <wx/dcmemory.h>

#include "settings/Settings.h"
#include "model/CurrentSet.h"
#include "model/WhitepointRules.h"
#include "model/Number.h"
#include "whitepoint/FitRowsVirtualSize.h"
#include "widgets/ProgramFont.h"
#include "widgets/SkinImages.h"

wxDEFINE_EVENT(EVT_WHITEPOINT_CHANGED, wxCommandEvent);

wxIMPLEMENT_DYNAMIC_CLASS(MyWBCanvas, wxScrolledWindow);

wxBEGIN_EVENT_TABLE(MyWBCanvas, wxScrolledWindow)
  EVT_PAINT(MyWBCanvas::OnPaint)
  EVT_MOUSE_EVENTS(MyWBCanvas::OnMouse)
wxEND_EVENT_TABLE()

namespace {
constexpr int kMinusLeft = 260;  // the minus icon's hit area, exclusive on both sides
constexpr int kMinusRight = 275;
constexpr int kMinusHeight = 15;

void DrawSkin(wxDC& dc, const wxBitmap* skin, int x, int y) {
  if (skin && skin->IsOk()) dc.DrawBitmap(*skin, x, y, true);
}
}  // namespace

MyWBCanvas::MyWBCanvas() = default;

MyWBCanvas::MyWBCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style)
    : wxScrolledWindow(parent, id, pos, size, style, "test canvas") {
  FitVirtualSize();
}

MyWBCanvas::~MyWBCanvas() = default;

void MyWBCanvas::FitVirtualSize() {
  FitRowsVirtualSize(*this, static_cast<int>(g_workingLight.whitepoints.size()), m_rowHeight,
                     m_fittedSize);
}

void MyWBCanvas::Render(wxDC& dc) {
  dc.SetBackground(wxBrush(g_colourWindowBg));
  dc.Clear();
  dc.SetFont(ProgramFont());
  dc.SetTextForeground(g_colourWindowFg);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

  const auto& whitepoints = g_workingLight.whitepoints;
  const int count = static_cast<int>(whitepoints.size());
  const int block = m_rowHeight - 2;
  for (int k = 0; k < count; ++k) {
    const WPArray& wp = *whitepoints[k];
    const int y = m_rowHeight * k;
    const wxColour& fill = k == m_selection ? g_colourElement2Bg : g_colourElement1Bg;
    dc.SetPen(wxPen(fill, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(fill, wxBRUSHSTYLE_SOLID));
    dc.DrawRoundedRectangle(0, y, m_rowWidth, block, 5);
    DrawSkin(dc, g_skinMinus, 260, y + 2);
    const wxString captions[4] = {"Name:", "Kelvin:", "Camera:", "Lut:"};
    const wxString values[4] = {wp.name, FormatFixedWx(wp.kelvin), wp.camera, wp.lut};
    for (int line = 0; line < 4; ++line) {
      dc.DrawText(captions[line], 5, y + 3 + 17 * line);
      dc.DrawText(values[line], 80, y + 3 + 17 * line);
    }
  }
  const int y = m_rowHeight * count;
  dc.SetPen(wxPen(g_colourElement1Bg, 1, wxPENSTYLE_SOLID));
  dc.SetBrush(wxBrush(g_colourElement1Bg, wxBRUSHSTYLE_SOLID));
  dc.DrawRoundedRectangle(0, y, m_rowWidth, kAddRowHeight, 5);
  dc.DrawText("Add Whitepoint", 20, y + 2);
  DrawSkin(dc, g_skinPlus, 260, y + 2);
}

void MyWBCanvas::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  FitVirtualSize();  // the working fixture may have been refilled since the last paint
  PaintScrolledView(*this, dc, [this](wxDC& memory) { Render(memory); });
}

void MyWBCanvas::OnMouse(wxMouseEvent& event) {
  event.Skip();
  if (event.GetEventObject() != this || !event.LeftDown()) return;
  const wxPoint at = CalcUnscrolledPosition(event.GetPosition());
  auto& whitepoints = g_workingLight.whitepoints;
  const int count = static_cast<int>(whitepoints.size());

  int hit = -1;
  for (int k = 0; k < count && hit < 0; ++k)
    if (m_rowHeight * k < at.y && at.y < m_rowHeight * k + m_rowHeight) hit = k;

  m_selection = -1;
  if (hit >= 0) {
    const int yIn = at.y - m_rowHeight * hit;
    if (yIn < kMinusHeight && kMinusLeft < at.x && at.x < kMinusRight) {
      DeleteWhitepoint(g_workingLight, hit);
      FitVirtualSize();
    } else {
      m_selection = hit;
    }
  } else {
    AppendNewWhitepoint(g_workingLight);
    FitVirtualSize();
  }
  Refresh();

  wxCommandEvent changed(EVT_WHITEPOINT_CHANGED, GetId());
  changed.SetEventObject(this);
  GetEventHandler()->ProcessEvent(changed);
}
