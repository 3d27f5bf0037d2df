/*
 * Paints a slider bar whose fill follows m_value through ValueFraction, and lets a mouse press or
 * drag set m_value from the pointer's place on the track. Each press or drag step repaints at
 * once, writes the value into an optional buddy text box and passes the event one level up to the
 * owner. Alt held during the step makes later paints brighten the bar.
 */
#include <wx/wx.h>

#include "widgets/MySlider.h"

#include <wx/dcclient.h>

#include "model/Number.h"
#include "widgets/AccessibleRoles.h"
#include "widgets/SliderPainting.h"

wxBEGIN_EVENT_TABLE(MySlider, wxWindow)
  EVT_MOUSE_EVENTS(MySlider::OnMouse)
  EVT_PAINT(MySlider::OnPaint)
wxEND_EVENT_TABLE()

MySlider::MySlider(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                   long style, const wxString& name)
    : wxWindow(parent, id, pos, size, style, name) {
  SetAccessibleRole(this, AccessibleRole::Slider, wxEmptyString);
}

MySlider::~MySlider() = default;

void MySlider::Draw(wxDC& dc) { DrawShape(dc, m_altDrag == 1); }

void MySlider::DrawShape(wxDC& dc, bool brightened) {
  // A zero range becomes 1 before drawing, so the fraction is never taken against zero.
  if (m_range == 0.0) m_range = 1.0;
  const wxSize size = GetClientSize();
  const SliderShape shape = PlainSliderShape(m_style, ValueFraction(m_value, m_min, m_range),
                                             PlainSliderTrack(size.x), size.y);
  PaintSliderBar(dc, GetBackgroundColour(), shape, m_barRed, m_barGreen, m_barBlue, brightened);
}

void MySlider::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Draw(dc);
}

void MySlider::OnMouse(wxMouseEvent& event) {
  event.Skip();
  // Any event other than a press or drag, such as a move or release, ends the Alt brightening.
  if (!event.ButtonDown() && !event.Dragging()) {
    m_altDrag = 0;
    return;
  }

  double fraction = PointerFraction(event.GetX(), PlainSliderPointerTrack(GetClientSize().x));
  m_value = FractionValue(fraction, m_min, m_range);
  m_altDrag = event.AltDown() ? 1 : 0;
  {
    // Shown at once, before the owner's text handler runs; the next paint brightens.
    wxClientDC dc(this);
    DrawShape(dc, false);
  }
  if (m_buddyText) m_buddyText->SetValue(FormatFixedWx(static_cast<float>(m_value)));
  // The owner follows the drag's mouse events as well.
  event.ResumePropagation(1);
}
