/*
 * A scrolled list of the working fixture's whitepoints (g_workingLight). Each whitepoint is a
 * rounded block showing its name, kelvin, camera and LUT, and an Add row with a plus button
 * follows the blocks. Clicks select a block, delete one through its minus icon, or append a
 * whitepoint, and the arrow, Home, End and Delete keys do the same from the keyboard. Every change
 * goes through Changed. FitVirtualSize keeps the virtual size and the button's place in step with
 * the row count.
 */
#include <wx/wx.h>

#include "whitepoint/MyWBCanvas.h"
#include "widgets/ScrolledPaint.h"

#include <algorithm>
#include <memory>

#include <wx/dcmemory.h>

#include "settings/Settings.h"
#include "model/CurrentSet.h"
#include "model/WhitepointRules.h"
#include "model/Number.h"
#include "whitepoint/FitRowsVirtualSize.h"
#include "widgets/AccessibleRoles.h"
#include "widgets/ApplyButton.h"
#include "widgets/FocusRing.h"
#include "widgets/ListFocus.h"
#include "widgets/PointerHandOn.h"
#include "widgets/ProgramFont.h"
#include "widgets/SkinImages.h"

wxDEFINE_EVENT(EVT_WHITEPOINT_CHANGED, wxCommandEvent);

wxIMPLEMENT_DYNAMIC_CLASS(MyWBCanvas, wxScrolledWindow);

wxBEGIN_EVENT_TABLE(MyWBCanvas, wxScrolledWindow)
  EVT_PAINT(MyWBCanvas::OnPaint)
  EVT_MOUSE_EVENTS(MyWBCanvas::OnMouse)
  EVT_KEY_DOWN(MyWBCanvas::OnKey)
wxEND_EVENT_TABLE()

namespace {
constexpr int kMinusLeft = 260;  // the minus icon's hit area, exclusive on both sides
constexpr int kMinusRight = 275;
constexpr int kMinusHeight = 15;

// A skin that is null or not loaded draws nothing.
void DrawSkin(wxDC& dc, const wxBitmap* skin, int x, int y) {
  if (skin && skin->IsOk()) dc.DrawBitmap(*skin, x, y, true);
}
}  // namespace

MyWBCanvas::MyWBCanvas() = default;

MyWBCanvas::MyWBCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                       long style)
    : wxScrolledWindow(parent, id, pos, size, style, "test canvas") {
  // The plus skin serves as both of the button's images.
  m_addButton = new ApplyButton(this, wxID_ANY, Skin(g_skinPlus), Skin(g_skinPlus));
  m_addButton->SetBackgroundColour(g_colourElement1Bg);
  SetAccessibleName(m_addButton, "Add Whitepoint");
  // A press on the button is the list's press on its Add row; keys press the button.
  HandPointerOn(m_addButton, this);
  m_addButton->Bind(wxEVT_BUTTON, &MyWBCanvas::OnAddButton, this);
  m_addButton->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
    // Tab reaches the button also while it lies below the rows in sight.
    ScrollToShow(m_rowHeight * static_cast<int>(g_workingLight.whitepoints.size()),
                 kAddRowHeight);
    event.Skip();
  });
  FocusListBeforeItsControls(this);
  RepaintWithTheFocus(this);
  FitVirtualSize();
}

MyWBCanvas::~MyWBCanvas() = default;

void MyWBCanvas::FitVirtualSize() {
  const int count = static_cast<int>(g_workingLight.whitepoints.size());
  FitRowsVirtualSize(*this, count, m_rowHeight, m_fittedSize);
  // The button goes at x 260 under the last block, converted to scrolled coordinates so it stays
  // over the Add row. For example, with m_rowHeight 80 and 3 rows it sits at unscrolled y 242.
  if (m_addButton) m_addButton->Move(CalcScrolledPosition(wxPoint(260, m_rowHeight * count + 2)));
}

void MyWBCanvas::Render(wxDC& dc) {
  dc.SetBackground(wxBrush(g_colourWindowBg));
  dc.Clear();
  dc.SetFont(ProgramFont());
  dc.SetTextForeground(g_colourWindowFg);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

  const auto& whitepoints = g_workingLight.whitepoints;
  const int count = static_cast<int>(whitepoints.size());
  // Each block is 2 px shorter than its row, leaving a gap between blocks.
  const int block = m_rowHeight - 2;
  for (int k = 0; k < count; ++k) {
    const WPArray& wp = *whitepoints[k];
    const int y = m_rowHeight * k;
    // The selected block is filled with the element-2 colour and the others with element-1.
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
  // The Add row follows the last block; with no whitepoints it sits at y 0.
  const int y = m_rowHeight * count;
  dc.SetPen(wxPen(g_colourElement1Bg, 1, wxPENSTYLE_SOLID));
  dc.SetBrush(wxBrush(g_colourElement1Bg, wxBRUSHSTYLE_SOLID));
  dc.DrawRoundedRectangle(0, y, m_rowWidth, kAddRowHeight, 5);
  dc.DrawText("Add Whitepoint", 20, y + 2);
  DrawSkin(dc, g_skinPlus, 260, y + 2);

  if (ShowsFocusRing(*this)) {
    if (m_selection >= 0 && m_selection < count)
      DrawFocusRing(dc, wxRect(0, m_rowHeight * m_selection, m_rowWidth, block),
                    g_colourElement2Bg);
    else  // nothing selected: the list as a whole
      DrawFocusRing(dc, wxRect(CalcUnscrolledPosition(wxPoint(0, 0)), GetClientSize()),
                    g_colourWindowBg);
  }
}

void MyWBCanvas::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  FitVirtualSize();  // the working fixture may have been refilled since the last paint
  // Keeps the accessible description in step with content that changed since the last paint.
  TellSelection();
  PaintScrolledView(*this, dc, [this](wxDC& memory) { Render(memory); });
}

void MyWBCanvas::OnMouse(wxMouseEvent& event) {
  event.Skip();
  // Only presses on the canvas itself count; mouse events whose object is another window are left
  // alone.
  if (event.GetEventObject() != this || !event.LeftDown()) return;
  // Unscrolled, so the press compares against row positions in the virtual area.
  const wxPoint at = CalcUnscrolledPosition(event.GetPosition());
  auto& whitepoints = g_workingLight.whitepoints;
  const int count = static_cast<int>(whitepoints.size());

  int hit = -1;
  for (int k = 0; k < count && hit < 0; ++k)
    if (m_rowHeight * k < at.y && at.y < m_rowHeight * k + m_rowHeight) hit = k;

  // Cleared first, so a delete or an append leaves nothing selected.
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
  Changed();
}

void MyWBCanvas::OnKey(wxKeyEvent& event) {
  const int count = static_cast<int>(g_workingLight.whitepoints.size());
  const bool selected = m_selection >= 0 && m_selection < count;
  int next = m_selection;
  // A key with any modifier counts as WXK_NONE and falls to default, where it is skipped on.
  switch (event.HasAnyModifiers() ? WXK_NONE : event.GetKeyCode()) {
    case WXK_UP:
    case WXK_NUMPAD_UP:
      // With nothing selected, Up picks the last block and Down the first. On an empty list, Up
      // and End give -1, and the check below stops there.
      next = selected ? std::max(0, m_selection - 1) : count - 1;
      break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
      next = selected ? std::min(count - 1, m_selection + 1) : 0;
      break;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
      next = 0;
      break;
    case WXK_END:
    case WXK_NUMPAD_END:
      next = count - 1;
      break;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
      // As a press on the block's minus: the whitepoint goes, nothing stays selected.
      if (!selected) return;
      DeleteWhitepoint(g_workingLight, m_selection);
      m_selection = -1;
      FitVirtualSize();
      Changed();
      return;
    default:
      event.Skip();
      return;
  }
  // Nothing happens on an empty list or when the selection would stay put, such as Up on the first
  // block.
  if (count == 0 || next == m_selection) return;
  m_selection = next;
  // Scrolls until the whole newly selected block is in sight.
  ScrollToShow(m_rowHeight * next, m_rowHeight);
  Changed();
}

void MyWBCanvas::OnAddButton(wxCommandEvent&) {
  // As a press on the Add row; the button stays in sight below the new block.
  m_selection = -1;
  AppendNewWhitepoint(g_workingLight);
  FitVirtualSize();
  // Shows the new last block together with the Add row below it.
  ScrollToShow(m_rowHeight * (static_cast<int>(g_workingLight.whitepoints.size()) - 1),
               m_rowHeight + kAddRowHeight);
  Changed();
}

// Repaints, updates the spoken selection, then sends EVT_WHITEPOINT_CHANGED with the canvas as
// event object. Being a command event, it travels up to the parents.
void MyWBCanvas::Changed() {
  Refresh();
  TellSelection();
  wxCommandEvent changed(EVT_WHITEPOINT_CHANGED, GetId());
  changed.SetEventObject(this);
  GetEventHandler()->ProcessEvent(changed);
}

void MyWBCanvas::TellSelection() {
  // The lines the selected block paints; nothing while none is selected.
  wxString told;
  const auto& whitepoints = g_workingLight.whitepoints;
  if (m_selection >= 0 && m_selection < static_cast<int>(whitepoints.size())) {
    const WPArray& wp = *whitepoints[m_selection];
    told = "Name: " + wp.name + ", Kelvin: " + FormatFixedWx(wp.kelvin) +
           ", Camera: " + wp.camera + ", Lut: " + wp.lut;
  }
  if (told == m_toldSelection) return;  // each change is announced once
  m_toldSelection = told;
  SetAccessibleDescription(this, told);
}

// FitVirtualSize runs after the scroll so the Add button moves to the new scroll position.
void MyWBCanvas::ScrollToShow(int top, int height) {
  ScrollIntoView(*this, top, top + height);
  FitVirtualSize();
}
