#include <wx/wx.h>

#include "widgets/ApplyButton.h"

#include <wx/dcclient.h>

#include "widgets/AccessibleRoles.h"
#include "widgets/FocusRing.h"
#include "widgets/SkinImages.h"

namespace {
// An unset size component comes from the bitmap, or from the size the skin is drawn at
// when its file did not load.
wxSize SizeFromBitmap(const wxSize& size, const wxBitmap& bitmap) {
  const wxSize image = SkinButtonSize(&bitmap);
  return wxSize(size.x == wxDefaultCoord ? image.x : size.x,
                size.y == wxDefaultCoord ? image.y : size.y);
}

// The colour a skin shows just inside the ring, at the middle of its top: the third row
// (the ring covers two), opaque.
wxColour EdgeColour(const wxBitmap& bitmap) {
  if (!bitmap.IsOk()) return wxColour();
  const wxImage image = bitmap.ConvertToImage();
  const int x = image.GetWidth() / 2;
  const int y = image.GetHeight() > 2 ? 2 : 0;
  if (image.GetHeight() < 1 || (image.HasAlpha() && image.GetAlpha(x, y) < 128))
    return wxColour();
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}
}  // namespace

SkinBitmapButton::SkinBitmapButton(wxWindow* parent, wxWindowID id, const wxBitmap& normal,
                                   const wxBitmap& hover, const wxPoint& pos,
                                   const wxSize& size, long style,
                                   const wxValidator& validator, const wxString& name)
    : wxWindow(parent, id, pos, SizeFromBitmap(size, normal), style, name),
      m_normal(normal),
      m_hover(hover),
      m_fallbackLabel(SkinFallbackLabel(&normal)),
      m_fallbackSize(SkinButtonSize(&normal)),
      m_normalEdge(EdgeColour(normal)),
      m_hoverEdge(EdgeColour(hover)) {
  SetValidator(validator);
  SetAccessibleRole(this, AccessibleRole::PushButton, m_fallbackLabel);
  TakeKeyPresses(this, PressKeys::SpaceAndReturn, [this] { QueueClick(); });
}

wxSize SkinBitmapButton::DoGetBestClientSize() const { 
  return m_normal.IsOk() ? m_normal.GetSize() : m_fallbackSize;
}

void SkinBitmapButton::Draw(wxDC& dc) {
  // The owner's colour shows through the bitmap's transparent parts.
  wxColour background = GetBackgroundColour();
  if (!UseBgCol() && GetParent()) background = GetParent()->GetBackgroundColour();
  const wxSize size = GetClientSize();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(background));
  dc.DrawRectangle(0, 0, size.x, size.y);

  const wxBitmap& bitmap = m_hovered ? m_hover : m_normal;
  if (bitmap.IsOk())
    dc.DrawBitmap(bitmap, 0, 0, true);
  else  // without its skin the button must still be seen and found
    DrawSkinStandIn(dc, wxRect(size), m_fallbackLabel, m_hovered == 1);
  if (ShowsFocusRing(*this)) {
    const wxColour& edge = m_hovered ? m_hoverEdge : m_normalEdge;
    const wxColour inside =
        m_ringBackground.IsOk() ? m_ringBackground : edge.IsOk() ? edge : background;
    DrawFocusRing(dc, wxRect(size), inside, m_ringSurround.IsOk() ? m_ringSurround : background);
  }
}

void SkinBitmapButton::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Draw(dc);
}

void SkinBitmapButton::OnMouse(wxMouseEvent& event) {
  const wxEventType type = event.GetEventType();
  // An enter counts with a button held; motion only makes up for a missed enter.
  const bool enters = type == wxEVT_ENTER_WINDOW ||
                      (type == wxEVT_MOTION && !event.ButtonIsDown(wxMOUSE_BTN_ANY));
  if (enters && m_hovered == 0) {
    m_hovered = 1;
    Refresh(true);
  } else if (type == wxEVT_LEAVE_WINDOW && m_hovered == 1) {
    m_hovered = 0;
    Refresh(true);
  }

  if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) {
    m_pressed = true;
  } else if (type == wxEVT_LEFT_UP) {
    // GTK sends the release to the window that saw the press, wherever the pointer is.
    const bool inside = wxRect(GetClientSize()).Contains(event.GetPosition());
    if (m_pressed && inside) QueueClick();
    m_pressed = false;
  }
  event.Skip();
}

void SkinBitmapButton::QueueClick() {
  auto* click = new wxCommandEvent(wxEVT_BUTTON, GetId());
  click->SetEventObject(this);
  // Queued, not processed here: the owner may delete this button in its handler,
  // and a button deleted before the queue runs takes its click with it.
  GetEventHandler()->QueueEvent(click);
}

ApplyButton::ApplyButton(wxWindow* parent, wxWindowID id, const wxBitmap& normal,
                         const wxBitmap& hover, const wxPoint& pos, const wxSize& size,
                         long style, const wxValidator& validator, const wxString& name)
    : SkinBitmapButton(parent, id, normal, hover, pos, size, style, validator, name) {}

ApplyButton::ApplyButton(wxWindow* parent, wxWindowID id, const wxBitmap& normal,
                         const wxBitmap& hover, int /*mode*/, const wxPoint& pos,
                         const wxSize& size, long style, const wxValidator& validator,
                         const wxString& name)
    : SkinBitmapButton(parent, id, normal, hover, pos, size, style, validator, name) {}

ApplySwitchButton::ApplySwitchButton(wxWindow* parent, wxWindowID id, const wxBitmap& first,
                                     const wxBitmap& second, const wxPoint& pos,
                                     const wxSize& size, long style,
                                     const wxValidator& validator, const wxString& name)
    : SkinBitmapButton(parent, id, first, second, pos, size, style, validator, name) {}

ApplySwitchButton::ApplySwitchButton(wxWindow* parent, wxWindowID id, const wxBitmap& first,
                                     const wxBitmap& second, int /*mode*/, const wxPoint& pos,
                                     const wxSize& size, long style,
                                     const wxValidator& validator, const wxString& name)
    : SkinBitmapButton(parent, id, first, second, pos, size, style, validator, name) {}

wxBEGIN_EVENT_TABLE(ApplyButton, SkinBitmapButton)
  EVT_MOUSE_EVENTS(ApplyButton::OnMouse)
  EVT_PAINT(ApplyButton::OnPaint)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(ApplySwitchButton, SkinBitmapButton)
  EVT_MOUSE_EVENTS(ApplySwitchButton::OnMouse)
  EVT_PAINT(ApplySwitchButton::OnPaint)
wxEND_EVENT_TABLE()
