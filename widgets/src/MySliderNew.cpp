#include <wx/wx.h>

#include "widgets/MySliderNew.h"

#include <wx/dcclient.h>
#include <wx/font.h>

#include "settings/Settings.h"
#include "model/Number.h"
#include "widgets/AccessibleRoles.h"
#include "widgets/FocusRing.h"
#include "widgets/SliderPainting.h"
#include "widgets/NumberBoxText.h"
#include "widgets/ProgramFont.h"

wxDEFINE_EVENT(EVT_SLIDER_CHANGED, wxCommandEvent);

wxBEGIN_EVENT_TABLE(MySliderNew, wxWindow)
  EVT_MOUSE_EVENTS(MySliderNew::OnMouse)
  EVT_PAINT(MySliderNew::OnPaint)
  EVT_TEXT(MySliderNew::kBoxId, MySliderNew::OnText)
wxEND_EVENT_TABLE()

MySliderNew::MySliderNew(wxWindow* parent, wxWindowID id, const wxBitmap& /*bitmap*/, double value,
                         double boxWidth, const wxPoint& pos, const wxSize& size, long style,
                         const wxValidator& /*validator*/, const wxString& name)
    : wxWindow(parent, id, pos, size, style, name) {
  // Styled once as it is made: setting the font and colours afterwards restyled it three
  // times, which cost start-up a slider's worth of time each. Enter is not the box's own.
  m_text = NewStyledTextField(this, kBoxId, wxEmptyString, wxPoint(0, 0),
                              wxSize(static_cast<int>(boxWidth), size.GetHeight()),
                              ProgramFont(), g_colourInputFg, g_colourInputBg, wxBORDER_NONE);
  ShowTextBoxFocus(m_text, g_colourInputBg);
  SetCanFocus(false);  // GTK then hands the focus on to the box
  SetAccessibleRole(this, AccessibleRole::Slider, wxEmptyString);
  // The box reports this write and OnText takes the value from it.
  ShowValueText(value);
  Refresh();
}

MySliderNew::~MySliderNew() = default;

void MySliderNew::SetValue(double value) {
  if (value != value) return;  // NaN
  m_value = value;
  ShowValueText(value);
  m_text->Refresh();
}

void MySliderNew::Draw(wxDC& dc) {
  if (m_range == 0.0) m_range = 1.0;
  const wxSize size = GetClientSize();
  const SliderTrack track = BoxedSliderTrack(size.x, m_text->GetSize().x);
  const SliderShape shape =
      BoxedSliderShape(m_style, ValueFraction(m_value, m_min, m_range), track, size.y);
  PaintSliderBar(dc, GetBackgroundColour(), shape, m_barRed, m_barGreen, m_barBlue,
                 m_altDrag == 1);
}

void MySliderNew::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Draw(dc);
}

void MySliderNew::OnMouse(wxMouseEvent& event) {
  if (event.Leaving()) m_pointerOutside = 1;
  if (event.Entering()) m_pointerOutside = 0;

  bool dragStep = event.ButtonDown() || event.Dragging();
  if (!dragStep) {
    m_altDrag = 0;
    if (event.ButtonUp() || !event.ButtonIsDown(wxMOUSE_BTN_ANY)) m_dragging = false;
    return;  // consumed
  }

  SliderTrack track = BoxedSliderTrack(GetClientSize().x, m_text->GetSize().x);
  m_altDrag = event.AltDown() ? 1 : 0;
  if (track.length <= 0) return;  // no track to press on
  if (event.ButtonDown()) m_dragging = true;

  m_value = FractionValue(PointerFraction(event.GetX(), track), m_min, m_range);
  // Drag values go through single precision, so the box shows the float's digits.
  ShowValueText(static_cast<float>(m_value));
}

void MySliderNew::FitBoxText(bool fit) {
  m_fitBox = fit;
  ShowValueText(m_value);
}

void MySliderNew::ShowValueText(double value) {
  // The value keeps the digits of its "%f" text; the box may show fewer that fit it.
  ParseLeadingNumber(FormatFixedWx(value), m_shownValue);
  m_writingBox = true;
  m_text->SetValue(m_fitBox ? FitNumberText(*m_text, value) : FormatFixedWx(value));
  m_writingBox = false;
}

void MySliderNew::OnText(wxCommandEvent& event) {
  event.Skip();  // the owner sees its box's text event too
  double number = 0.0;
  if (m_writingBox)
    number = m_shownValue;
  else if (!ParseLeadingNumber(m_text->GetValue(), number) || number != number)
    return;
  m_value = number;
  Refresh();
  Update();

  bool byUser = m_pointerOutside == 0 || m_dragging || wxWindow::FindFocus() == m_text;
  if (!byUser || m_reporting) return;
  m_reporting = true;
  wxCommandEvent changed(EVT_SLIDER_CHANGED, GetId());
  changed.SetEventObject(this);
  GetEventHandler()->ProcessEvent(changed);
  m_reporting = false;
}
