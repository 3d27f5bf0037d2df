#include "widgets/MyColorButton.h"

#include <algorithm>
#include <cmath>

#include <wx/dcclient.h>
#include <wx/weakref.h>

#include "widgets/AccessibleRoles.h"
#include "widgets/FocusRing.h"
#include "widgets/ModalDialogs.h"

namespace {
unsigned char ClampByte(int value) { return static_cast<unsigned char>(std::clamp(value, 0, 255)); }
}  // namespace

wxBEGIN_EVENT_TABLE(MyColorButton, wxWindow)
  EVT_MOUSE_EVENTS(MyColorButton::OnMouse)
  EVT_PAINT(MyColorButton::OnPaint)
wxEND_EVENT_TABLE()

MyColorButton::MyColorButton(wxWindow* parent, wxWindowID id, int red, int green, int blue,
                             int mode, const wxPoint& pos, const wxSize& size, long style,
                             const wxValidator& /*validator*/, const wxString& name)
    : wxWindow(parent, id, pos, size, style, name) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  m_dialogOpen = 0;
  m_red = red / 255.0;
  m_green = green / 255.0;
  m_blue = blue / 255.0;
  m_mode = mode;
  // The dialog gets a colour it can show; the painted components keep what was passed.
  m_colour = wxColour(ClampByte(red), ClampByte(green), ClampByte(blue), 255);
  // Named by the label beside it, where its owner has one.
  SetAccessibleRole(this, AccessibleRole::PushButton, wxEmptyString);
  TakeKeyPresses(this, PressKeys::SpaceAndReturn, [this] { Press(); });
}

MyColorButton::~MyColorButton() = default;

void MyColorButton::SetColour(wxColour colour) {
  m_red = colour.Red() / 255.0;
  m_green = colour.Green() / 255.0;
  m_blue = colour.Blue() / 255.0;
  m_colour = wxColour(colour.Red(), colour.Green(), colour.Blue(), 255);
  Refresh(true);
}

int MyColorButton::CornerRadius(int width) { return std::min(width / 10, 5); }

unsigned char MyColorButton::PaintedByte(double component) {
  // Out-of-range components wrap like an integer's low byte. Done in floating point
  // so huge or non-finite values an owner may have written cannot overflow the cast.
  const double scaled = std::trunc(component * 255.0);
  if (!std::isfinite(scaled)) return 0;
  double low = std::fmod(scaled, 256.0);
  if (low < 0) low += 256.0;
  return static_cast<unsigned char>(low);
}

void MyColorButton::Draw(wxDC& dc) {
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  const wxSize size = dc.GetSize();
  const wxColour fill(PaintedByte(m_red), PaintedByte(m_green), PaintedByte(m_blue));
  dc.SetBrush(wxBrush(fill, wxBRUSHSTYLE_SOLID));
  dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_SOLID));
  dc.DrawRoundedRectangle(0, 0, size.x, size.y, CornerRadius(size.x));
  // The ring lies on the swatch's own colour, which may be the ring's.
  if (ShowsFocusRing(*this))
    DrawFocusRing(dc, wxRect(size), fill,
                  m_ringSurround.IsOk() ? m_ringSurround : GetBackgroundColour());
}

void MyColorButton::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Draw(dc);
}

void MyColorButton::Report() {
  wxCommandEvent report(wxEVT_BUTTON, GetId());
  report.SetEventObject(this);
  GetEventHandler()->ProcessEvent(report);
}

void MyColorButton::OnMouse(wxMouseEvent& event) {
  if (event.GetEventType() != wxEVT_LEFT_DOWN) {
    // The owner sees every other mouse event of the swatch.
    event.ResumePropagation(wxEVENT_PROPAGATE_MAX);
    event.Skip();
    return;
  }
  Press();
}

void MyColorButton::Press() {
  if (m_mode != 0) {
    Report();
    return;
  }
  if (m_dialogOpen) return;

  m_dialogOpen = 1;
  wxWeakRef<MyColorButton> self(this);
  ColourRequest request;
  request.title = "Choose Color";
  request.initial = m_colour;
  wxColour chosen;
  const bool confirmed = GetModalDialogs().ChooseColour(this, request, chosen);
  if (!self) return;  // destroyed while the dialog ran
  if (confirmed) {
    m_red = chosen.Red() / 255.0;
    m_green = chosen.Green() / 255.0;
    m_blue = chosen.Blue() / 255.0;
    m_colour = wxColour(chosen.Red(), chosen.Green(), chosen.Blue(), 255);
    Refresh(true);
    Report();
    if (!self) return;  // the owner deleted the swatch in its handler
  }
  m_dialogOpen = 0;
}
