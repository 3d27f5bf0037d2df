/*
 * Shows a push button made of an icon and a label on a rounded field, with the label in the hover
 * colour while the pointer rests over it. A left press, Space or Return sends a wxEVT_BUTTON
 * command through Report, which tells its caller whether the button outlived the owner's handler.
 */
#include "widgets/MyXIcns.h"

#include <wx/dcclient.h>
#include <wx/weakref.h>

#include "settings/Settings.h"
#include "widgets/AccessibleRoles.h"
#include "widgets/FocusRing.h"
#include "widgets/ProgramFont.h"

namespace {
// True while any of the five mouse buttons is held, so a drag over the button is not taken as
// hovering.
bool AnyButtonDown(const wxMouseEvent& event) {
  return event.LeftIsDown() || event.MiddleIsDown() || event.RightIsDown() ||
         event.Aux1IsDown() || event.Aux2IsDown();
}
}  // namespace

wxBEGIN_EVENT_TABLE(MyXIcns, wxWindow)
  EVT_MOUSE_EVENTS(MyXIcns::OnMouse)
  EVT_PAINT(MyXIcns::OnPaint)
wxEND_EVENT_TABLE()

MyXIcns::MyXIcns(wxWindow* parent, wxWindowID id, const wxBitmap& icon, const wxString& label,
                 const wxPoint& pos, const wxSize& size, long style,
                 const wxValidator& /*validator*/, const wxString& name)
    : wxWindow(parent, id, pos, size, style, name),
      m_icon(icon),
      m_label(label),
      m_hovered(0),
      m_hoverColour(g_colourInputSel) {
  SetAccessibleRole(this, AccessibleRole::PushButton, label);
  TakeKeyPresses(this, PressKeys::SpaceAndReturn, [this] { Report(); });
}

MyXIcns::~MyXIcns() = default;

void MyXIcns::Draw(wxDC& dc) {
  const wxSize size = dc.GetSize();
  dc.SetBrush(wxBrush(g_colourInputBg, wxBRUSHSTYLE_SOLID));
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRoundedRectangle(0, 0, size.x, size.y, 2);
  if (m_icon.IsOk()) dc.DrawBitmap(m_icon, 0, 0, false);
  // The label starts 5 pixels past the icon, or at x = 5 with no usable icon; a 32-pixel icon puts
  // it at 37.
  const int textX = (m_icon.IsOk() ? m_icon.GetWidth() : 0) + 5;
  // A label longer than the button is drawn smaller rather than cut at its edge.
  dc.SetFont(FitFontToRoom(dc, ProgramFont(), {m_label}, wxSize(size.x - textX - 1, size.y)));
  dc.SetTextForeground(m_hovered == 1 ? m_hoverColour : g_colourInputFg);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.DrawText(m_label, textX, 0);
  if (ShowsFocusRing(*this))
    DrawFocusRing(dc, wxRect(size), GetBackgroundColour(),
                  m_ringSurround.IsOk() ? m_ringSurround : GetBackgroundColour());
}

void MyXIcns::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Draw(dc);
}

void MyXIcns::OnMouse(wxMouseEvent& event) {
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_ENTER_WINDOW || (type == wxEVT_MOTION && !AnyButtonDown(event))) {
    if (m_hovered == 0) {
      m_hovered = 1;
      Refresh(true);
    }
  } else {
    // A leave, press, release or drag clears the hover state; the Refresh at the end repaints it.
    m_hovered = 0;
  }
  // An owner may delete the button in its handler; then nothing more is done with it.
  if (type == wxEVT_LEFT_DOWN && !Report()) return;
  event.Skip();
  Refresh(true);
}

bool MyXIcns::Report() {
  wxCommandEvent report(wxEVT_BUTTON, GetId());
  report.SetEventObject(this);
  // The weak reference becomes null if a handler destroys the button, so false means nothing may
  // touch it.
  wxWeakRef<MyXIcns> self(this);
  GetEventHandler()->ProcessEvent(report);
  return self;
}
