/*
 * A hand-drawn checkbox: a skin bitmap chosen by mode and state at the top left, with a
 * wxStaticText label to its right. A left click on the box or on its label, and a Space press, all
 * go through Report, which sends a wxEVT_BUTTON with the box's id to its own handler. Nothing here
 * changes m_state after construction. Hovering without a button held recolours the label until the
 * pointer leaves.
 */
#include "widgets/MyCheckbox.h"

#include <wx/dcclient.h>
#include <wx/weakref.h>

#include "settings/Settings.h"
#include "widgets/AccessibleRoles.h"
#include "widgets/FocusRing.h"
#include "widgets/SkinImages.h"
#include "widgets/ProgramFont.h"

namespace {
// A motion with any of these five buttons held, as in a drag, does not count as hovering.
bool AnyButtonDown(const wxMouseEvent& event) {
  return event.LeftIsDown() || event.MiddleIsDown() || event.RightIsDown() ||
         event.Aux1IsDown() || event.Aux2IsDown();
}
}  // namespace

// OnLeftDown's entry comes before the catch-all mouse entry; when it skips the event, the search
// goes on and OnMouse gets the press as well.
wxBEGIN_EVENT_TABLE(MyCheckbox, wxWindow)
  EVT_PAINT(MyCheckbox::OnPaint)
  EVT_LEFT_DOWN(MyCheckbox::OnLeftDown)
  EVT_MOUSE_EVENTS(MyCheckbox::OnMouse)
wxEND_EVENT_TABLE()

MyCheckbox::MyCheckbox(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap,
                       const wxString& label, const wxPoint& pos, const wxSize& size, long style,
                       const wxValidator& /*validator*/, const wxString& name)
    : wxWindow(parent, id, pos, size, style, name) {
  m_labelColour = g_colourInputFg;
  m_labelBackColour = g_colourInputBg;
  m_labelHoverColour = g_colourInputSel;
  m_hovered = 0;
  m_mode = 0;
  m_state = 0;

  m_label = new wxStaticText(this, wxID_ANY, label, wxPoint(16, 1), wxDefaultSize, wxBORDER_NONE,
                             "staticText");
  m_label->SetFont(ProgramFont());
  m_label->SetSize(m_label->GetBestSize());
  m_label->SetForegroundColour(m_labelColour);
  m_label->SetBackgroundColour(m_labelBackColour);
  // The label is a separate window, so a click on it would not reach the box without this handler.
  m_label->Bind(wxEVT_LEFT_DOWN, &MyCheckbox::OnLabelLeftDown, this);

  const int bitmapWidth = bitmap.IsOk() ? bitmap.GetWidth() : 0;
  // Width is the bitmap width + 20 + the label width, and the height is kept. For example, a
  // 14-pixel bitmap and a 60-pixel label give 94.
  SetSize(wxRect(GetPosition(), wxSize(bitmapWidth + 20 + m_label->GetSize().x, GetSize().y)));
  SetAccessibleRole(this, AccessibleRole::CheckBox, label);
  TakeKeyPresses(this, PressKeys::Space, [this] { Report(); });
}

MyCheckbox::~MyCheckbox() = default;

// Mode 0 has two states, on for state 1 and off otherwise. Mode 1 shows off for 0 or below, pos
// for 1 and neg for 2. Mode 2 has one skin whatever the state. Any other combination gives
// nullptr, and Render then draws only the background.
const wxBitmap* MyCheckbox::SkinFor(int mode, int state) {
  switch (mode) {
    case 0:
      return state == 1 ? g_skinCboxOn : g_skinCboxOff;
    case 1:
      if (state <= 0) return g_skinCboxOff;
      if (state == 1) return g_skinCboxPos;
      if (state == 2) return g_skinCboxNeg;
      return nullptr;
    case 2:
      return g_skinSetButton;
    default:
      return nullptr;
  }
}

void MyCheckbox::Render(wxDC& dc) {
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  const wxBitmap* skin = SkinFor(m_mode, m_state);
  if (skin && skin->IsOk()) dc.DrawBitmap(*skin, 0, 0, false);
  // Around the box, the strip left of the label, which covers the rest.
  if (ShowsFocusRing(*this))
    DrawFocusRing(dc, wxRect(0, 0, m_label->GetPosition().x, GetClientSize().y),
                  GetBackgroundColour());
}

void MyCheckbox::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Render(dc);
}

void MyCheckbox::OnLabelLeftDown(wxMouseEvent& event) {
  // Hand the press on to the box, which reports it like a press on the image.
  event.ResumePropagation(1);
  event.Skip();
}

bool MyCheckbox::Report() {
  wxCommandEvent report(wxEVT_BUTTON, GetId());
  report.SetEventObject(this);
  // The weak reference becomes null if a handler destroyed the box, so the return value tells
  // whether the box still exists.
  wxWeakRef<MyCheckbox> self(this);
  GetEventHandler()->ProcessEvent(report);
  return self;
}

void MyCheckbox::OnLeftDown(wxMouseEvent& event) {
  // The owner may have deleted the box in its handler; then the press ends here.
  if (Report()) event.Skip();
}

void MyCheckbox::OnMouse(wxMouseEvent& event) {
  const wxEventType type = event.GetEventType();
  // m_hovered makes the colour change and the repaint happen only on entering the hover state, not
  // on every motion.
  if ((type == wxEVT_ENTER_WINDOW || (type == wxEVT_MOTION && !AnyButtonDown(event))) &&
      m_hovered == 0) {
    m_hovered = 1;
    m_label->SetForegroundColour(m_labelHoverColour);
    Refresh(true);
  }
  if (type == wxEVT_LEAVE_WINDOW && m_hovered == 1) {
    m_label->SetForegroundColour(m_labelColour);
    m_hovered = 0;
    Refresh(true);
  }
  // Skipped so that default mouse handling still runs after the hover bookkeeping.
  event.Skip();
}
