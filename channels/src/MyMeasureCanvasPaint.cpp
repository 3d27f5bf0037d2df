/*
 * Paints the measure page and hit-tests the mouse against it. Render draws, in the current pen and
 * brush, the header block and its labels, the whitepoint bar, one block per channel with its
 * ChannelBlockTexts, and the Add Channel bar; the widgets on top are child windows placed
 * elsewhere. Each paint also renews the accessible names of the rows and fits the virtual height
 * to the channel count. When the pointer enters a different row, the row it left has its name and
 * type stored, and the new row's value slider is shown or hidden.
 */
#include <wx/wx.h>
#include "channels/MyMeasureCanvas.h"
#include "widgets/ScrolledPaint.h"

#include <iterator>
#include <vector>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>

#include "settings/Settings.h"
#include "channels/ChannelBlockTexts.h"
#include "channels/MeasurePageLayout.h"
#include "model/CurrentSet.h"
#include "widgets/ProgramFont.h"

namespace {

// Uses whatever pen and brush the DC currently holds.
void DrawBlock(wxDC& dc, int top, int height) {
  dc.DrawRoundedRectangle(0, top, kMeasureBlockWidth, height, kMeasureCornerRadius);
}

}  // namespace

void MyMeasureCanvas::Render(wxDC& dc) {
  dc.SetBackground(wxBrush(g_colourWindowBg));
  dc.Clear();
  dc.SetFont(ProgramFont());
  dc.SetTextForeground(g_colourWindowFg);
  dc.SetTextBackground(g_colourWindowBg);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const wxPen blockPen(g_colourElement1Bg, 1, wxPENSTYLE_SOLID);
  const wxBrush blockBrush(g_colourElement1Bg, wxBRUSHSTYLE_SOLID);
  dc.SetPen(blockPen);
  dc.SetBrush(blockBrush);

  DrawBlock(dc, 0, kMeasureHeaderHeight);
  // The header's labels end 5 pixels before their controls at x 120, in one size.
  const wxString header[] = {"Comment", "Measure Distance", "Burntime", "LightType"};
  // Shrinks the font until the longest label fits 95 pixels: labels start at x 20 and end 5 pixels
  // before the controls at x 120.
  dc.SetFont(FitFontToRoom(dc, ProgramFont(), {std::begin(header), std::end(header)},
                           wxSize(120 - 20 - 5, 0)));
  // Labels go 17 pixels apart from y 2, at y 2, 19, 36 and 53.
  for (int i = 0; i < 4; ++i) dc.DrawText(header[i], 20, 2 + 17 * i);
  dc.SetFont(ProgramFont());

  DrawBlock(dc, kMeasureWhitepointBarTop, kMeasureBarHeight);
  dc.DrawText("Edit Whitepoint", 20, 74);

  const sIBLLamp& light = CurrentLight();
  const int count = static_cast<int>(light.channels.size());
  for (int i = 0; i < count; ++i) {
    const int top = ChannelBlockTop(i);
    DrawBlock(dc, top, kMeasureBlockHeight);
    for (const PageText& text : ChannelBlockTexts(*light.channels[i], top))
      dc.DrawText(text.text, text.x, text.y);
  }

  // The slot after the last channel, so with no channels the bar takes the first block's place.
  const int top = ChannelBlockTop(count);
  DrawBlock(dc, top, kMeasureBarHeight);
  dc.DrawText("Add Channel", 20, top + 2);

  TellRows();  // what the blocks show, a screen reader reads

  // The page scrolls exactly down to the Add Channel bar.
  const wxSize wanted(GetSize().x - 20, MeasureVirtualHeight(count));
  // Set only when it differs, so an unchanged page does not reset its scrolling on every paint.
  if (GetVirtualSize() != wanted) SetVirtualSize(wanted);
}

void MyMeasureCanvas::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  PaintScrolledView(*this, dc, [this](wxDC& memory) { Render(memory); });
}

// As a side effect this sets m_currentRow to the row hit; x is not used, since rows span the
// page's width.
int MyMeasureCanvas::HitTest(int /*x*/, int y, int& kind) {
  std::vector<int> types;
  for (const auto& channel : CurrentLight().channels) types.push_back(channel->type);
  const MeasureHit hit = HitTestMeasureRows(y, types);
  kind = hit.kind;
  m_currentRow = hit.row;
  return hit.row;
}

void MyMeasureCanvas::OnMouse(wxMouseEvent& event) {
  // Skipped so the default handling still runs; only the canvas's own mouse events are hit-tested.
  event.Skip();
  if (event.GetEventObject() != this) return;
  const int previous = m_currentRow;
  // The layout is in page coordinates, so the scroll offset is added before the hit test.
  const wxPoint at = CalcUnscrolledPosition(event.GetPosition());
  int kind = -1;
  const int row = HitTest(at.x, at.y, kind);
  // HitTest has already overwritten m_currentRow, so the row that was left is taken from the copy
  // saved above.
  if (kind >= -1 && kind <= 2 && row != previous) {
    StoreRow(previous);
    ShowValueSlider(kind, row);
  }
}
