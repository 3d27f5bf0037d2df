#include <wx/wx.h>
#include "widgets/MyPopup.h"

#include <algorithm>
#include <wx/weakref.h>

#include "settings/Settings.h"
#include "widgets/AccessibleRoles.h"
#include "widgets/FocusRing.h"
#include "widgets/SkinImages.h"
#include "widgets/TextFieldStyle.h"
#include "widgets/ProgramFont.h"
#include "widgets/ReadableColour.h"

namespace {

const int kRowHeight = 16;  // list height per row, header included

}  // namespace

wxBEGIN_EVENT_TABLE(MyPopupBase, wxWindow)
  EVT_BUTTON(kPopupTextId, MyPopupBase::OnListChoice)
  EVT_PAINT(MyPopupBase::OnPaint)
  EVT_TEXT(kPopupTextId, MyPopupBase::OnText)
wxEND_EVENT_TABLE()

MyPopupBase::MyPopupBase(wxWindow* parent, wxWindowID id, int editable, int fontSize, int count,
                         const wxString items[], const wxPoint& pos, const wxSize& size,
                         long style, const wxString& name)
    : wxWindow(parent, id, pos, size, style, name) {
  m_selection = 0;
  m_hovered = 0;
  m_id = GetId();
  m_count = count;
  m_editable = editable;

  const int width = GetSize().x;
  m_list = new MyPopupDialog(this);
  m_list->SetSize(wxRect(GetScreenPosition(), wxSize(width, 500)));
  m_list->m_selectionTarget = &m_selection;
  m_list->m_mouseY = 0;
  m_list->m_highlight = 0;
  m_list->SetForegroundColour(g_colourInputFg);
  m_list->SetBackgroundColour(g_colourInputBg);

  m_selColour = g_colourInputSel;
  m_fgColour = g_colourInputFg;
  m_bgColour = g_colourInputBg;

  const bool hasItems = count > 0 && items != nullptr;
  ApplyTextFieldStyle();  // the text box must fit the 15-pixel strip
  m_text = new wxTextCtrl(this, kPopupTextId, hasItems ? items[0] : wxString("none"),
                          wxPoint(6, 1), wxSize(std::max(width - 40, 2), -1), wxBORDER_NONE,
                          wxDefaultValidator, "text");
  m_text->SetFont(ProgramFont(hasItems ? fontSize : 8));
  if (!hasItems) m_count = 0;
  ApplyTextColours();

  m_fontSize = fontSize;
  m_list->m_fontSize = fontSize;
  for (int i = 0; i < m_count; ++i) m_list->m_items.Add(items[i]);

  m_list->SetSize(wxRect(GetScreenPosition(), wxSize(width, (m_count + 1) * kRowHeight)));
  // Named by the label beside it; the chosen item is its text box's text.
  SetAccessibleRole(this, AccessibleRole::ComboBox, wxEmptyString);
  m_text->Bind(wxEVT_KEY_DOWN, &MyPopupBase::OnTextKey, this);
  SetCanFocus(false);  // GTK then hands the focus on to the text box
}

MyPopupBase::~MyPopupBase() {
  // The list is a top-level popup: make sure it goes with the field.
  if (m_list) {
    m_list->Close();
    delete m_list;
    m_list = nullptr;
  }
}

void MyPopupBase::SetFgColour(const wxColour& colour) {
  m_fgColour = colour;
  ApplyTextColours();
}

void MyPopupBase::SetBgColour(const wxColour& colour) {
  m_bgColour = colour;
  ApplyTextColours();
}

void MyPopupBase::SetSelColour(const wxColour& colour) {
  m_selColour = colour;
  ApplyTextColours();
}

void MyPopupBase::ApplyTextColours() {
  // An accent that does not show on the field's background is darkened or lightened.
  m_text->SetForegroundColour(m_hovered == 1 ? ReadableOn(m_bgColour, m_selColour) : m_fgColour);
  m_text->SetBackgroundColour(m_bgColour);
  ShowTextBoxFocus(m_text, m_bgColour);
  m_text->Refresh();
  Refresh();
}

void MyPopupBase::OnTextKey(wxKeyEvent& event) {
  // Space would type into an editable field; Alt+Down and F4 open any field's list.
  const int code = event.GetKeyCode();
  const bool opens = (code == WXK_SPACE && !m_editable && !event.HasAnyModifiers()) ||
                     code == WXK_F4 ||
                     (event.AltDown() && (code == WXK_DOWN || code == WXK_NUMPAD_DOWN));
  if (!opens || m_count <= 0) {
    event.Skip();
    return;
  }
  OpenList();
  if (m_selection >= 0 && m_selection < static_cast<int>(m_list->m_items.GetCount()))
    m_list->PointAtRow(m_selection);
}

wxString MyPopupBase::ItemText(int index) const {
  if (m_count <= 0 || index < 0 || index >= m_count ||
      index >= static_cast<int>(m_list->m_items.GetCount()))
    return "none";
  return m_list->m_items[index];
}

void MyPopupBase::ShowText(const wxString& text) {
  if (m_text->GetValue() != text) m_text->SetValue(text);
}

void MyPopupBase::FitTextBox() {
  const wxSize size = GetSize();
  const wxSize wanted(size.x - 24, size.y);
  if (m_text->GetSize() != wanted) m_text->SetSize(wanted);
}

void MyPopupBase::OpenList() {
  const int width = m_list->GetSize().x;
  m_list->SetSize(wxRect(GetScreenPosition(), wxSize(width, (m_count + 1) * kRowHeight)));
  if (m_selection >= 0 && m_selection < static_cast<int>(m_list->m_items.GetCount()))
    m_list->m_highlight = m_selection;
  // The list covers the field: the pointer has left it, though GTK sends no leave while
  // the list holds the pointer, and a choice must not keep the hover colour.
  if (m_hovered == 1) {
    m_hovered = 0;
    ApplyTextColours();
  }
  m_list->Open();
}

void MyPopupBase::Draw(wxDC& dc) {
  const wxSize size = dc.GetSize();
  // Owners that give the field no background of its own would get the toolkit's light
  // default around the text box: the text box's background is the field's then.
  dc.SetBackground(wxBrush(UseBgCol() ? GetBackgroundColour() : m_bgColour));
  dc.Clear();
  const wxBitmap* arrow = m_hovered == 1 ? g_skinPopupButtonMo : g_skinPopupButton;
  // Without its skin the arrow is the plain stand-in, so the field still reads as a choice.
  DrawSkinOrFallback(dc, arrow, wxPoint(size.x - 15, 0), true, m_hovered == 1, wxString());
}

void MyPopupBase::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (!m_editable) ShowText(ItemText(m_selection));
  FitTextBox();
  Draw(dc);
}

void MyPopupBase::OnListChoice(wxCommandEvent&) {
  ShowText(ItemText(m_selection));
  m_text->Refresh();
  wxWeakRef<wxWindow> self(this);
  wxCommandEvent report(wxEVT_COMBOBOX, m_id);
  report.SetEventObject(this);
  GetEventHandler()->ProcessEvent(report);
  if (self) Refresh();
}

void MyPopupBase::OnText(wxCommandEvent&) {
  wxWeakRef<wxWindow> self(this);
  wxWindow* parent = GetParent();
  if (m_editable == 1 && parent) {
    wxCommandEvent report(wxEVT_COMBOBOX, GetId());
    report.SetEventObject(parent);
    parent->GetEventHandler()->ProcessEvent(report);
  }
  if (self) Refresh();
}

// --- MyPopup ---------------------------------------------------------------

wxBEGIN_EVENT_TABLE(MyPopup, MyPopupBase)
  EVT_MOUSE_EVENTS(MyPopup::OnMouse)
wxEND_EVENT_TABLE()

MyPopup::MyPopup(wxWindow* parent, wxWindowID id, const wxBitmap&, int editable, int fontSize,
                 int count, const wxString items[], const wxPoint& pos, const wxSize& size,
                 long style, const wxValidator& validator, const wxString& name)
    : MyPopupBase(parent, id, editable, fontSize, count, items, pos, size, style, name) {
  SetValidator(validator);
}

MyPopup::~MyPopup() = default;

void MyPopup::OnMouse(wxMouseEvent& event) {
  const wxEventType type = event.GetEventType();
  const bool enter = type == wxEVT_ENTER_WINDOW;
  const bool leave = type == wxEVT_LEAVE_WINDOW;
  // The wheel only passes over the field on its way to a scrolling page: putting the
  // chosen item back would overwrite what was typed into an editable field.
  if (type == wxEVT_MOUSEWHEEL) {
    event.Skip();
    return;
  }
  if (enter || leave || event.Moving()) {
    Raise();
    if (!leave && m_hovered == 0) {
      m_hovered = 1;
      ApplyTextColours();
    } else if (leave && m_hovered == 1) {
      m_hovered = 0;
      ApplyTextColours();
    }
  } else if (m_count > 0) {
    ShowText(ItemText(m_selection));
    FitTextBox();
  } else {
    ShowText("none");
  }
  if (event.ButtonUp()) m_list->Close();
  if (event.ButtonDown() && m_count > 0) {
    SetFocus();
    OpenList();
  }
  event.Skip();
}

void MyPopup::SetSelection(int index) {
  if (m_count <= 0) {
    ShowText("none");
    return;
  }
  if (index >= 0 && index < m_count) {
    m_selection = index;
    ShowText(ItemText(index));
    Refresh();
    Update();
  }
}

// --- MyPopupNew ------------------------------------------------------------

wxBEGIN_EVENT_TABLE(MyPopupNew, MyPopupBase)
  EVT_MOUSE_EVENTS(MyPopupNew::OnMouse)
wxEND_EVENT_TABLE()

MyPopupNew::MyPopupNew(wxWindow* parent, wxWindowID id, const wxBitmap&, int editable,
                       int fontSize, int count, const wxString items[], const wxPoint& pos,
                       const wxSize& size, long style, const wxValidator&, const wxString& name)
    : MyPopupBase(parent, id, editable, fontSize, count, items, pos, size, style, name) {}

MyPopupNew::~MyPopupNew() = default;

void MyPopupNew::OnMouse(wxMouseEvent& event) {
  if (event.ButtonUp()) m_list->Close();
  if (event.ButtonDown() && m_count > 0) {
    Raise();
    SetFocus();
    OpenList();
  }
  event.Skip();
}

void MyPopupNew::SetSelection(int index) {
  m_selection = index;
  if (index >= 0 && index < m_count && index < static_cast<int>(m_list->m_items.GetCount()))
    ShowText(m_list->m_items[index]);
  else
    ShowText(wxEmptyString);
  Refresh();
  Update();
}
