#include <wx/wx.h>

#include "app/MyTxtCanvas.h"

#include <wx/dcbuffer.h>

#include <algorithm>

#include "settings/Settings.h"
#include "widgets/AccessibleRoles.h"
#include "widgets/ApplyButton.h"
#include "widgets/PointerHandOn.h"
#include "widgets/FocusRing.h"
#include "widgets/ListFocus.h"
#include "widgets/ModalDialogs.h"
#include "widgets/ReadableColour.h"
#include "widgets/SkinImages.h"
#include "widgets/TextFieldStyle.h"
#include "widgets/ProgramFont.h"

namespace {
// The remove and add marks sit in this strip at the left of a row, the folder mark
// in the last 22 pixels.
constexpr int kMarkLeft = 2;
constexpr int kMarkRight = 19;
constexpr int kFolderZone = 22;
constexpr int kMarkSide = 15;

void FillRect(wxDC& dc, const wxColour& colour, int x, int y, int w, int h) {
  dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
  dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
  dc.DrawRectangle(x, y, w, h);
}

void DrawSkin(wxDC& dc, const wxBitmap* skin, int x, int y) {
  DrawSkinOrFallback(dc, skin, wxPoint(x, y), false);
}

// The colour in the middle of a skin's top edge.
wxColour EdgeColour(const wxBitmap& skin) {
  const wxImage image = skin.ConvertToImage();
  const int x = image.GetWidth() / 2;
  return wxColour(image.GetRed(x, 0), image.GetGreen(x, 0), image.GetBlue(x, 0));
}

bool IsActedOn(const wxMouseEvent& event) { return event.LeftDown() || event.ButtonDClick(); }
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(MyTxtCanvas, wxScrolledWindow);

wxBEGIN_EVENT_TABLE(MyTxtCanvas, wxScrolledWindow)
  EVT_PAINT(MyTxtCanvas::OnPaint)
  EVT_MOUSE_EVENTS(MyTxtCanvas::OnMouse)
  EVT_BUTTON(MyTxtCanvas::kRefreshRequestId, MyTxtCanvas::OnRefreshRequest)
  EVT_TEXT(MyTxtCanvas::kEditFieldId, MyTxtCanvas::OnEditText)
wxEND_EVENT_TABLE()

MyTxtCanvas::MyTxtCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxScrolledWindow(parent, id, pos, size,
                       wxVSCROLL | wxHSCROLL | wxBORDER_SIMPLE | wxTAB_TRAVERSAL, "test canvas") {
  SetScrollRate(10, 10);
  SetVirtualSize(size);
  m_rowHeight = 17;

  ApplyTextFieldStyle();
  m_editField = new wxTextCtrl(this, kEditFieldId, wxEmptyString, wxPoint(18, 10),
                               wxSize(size.x - 60, 15), wxBORDER_NONE | wxTE_PROCESS_ENTER,
                               wxDefaultValidator, "text");
  m_editField->SetFont(
      ProgramFont());
  // The field sits on the selection colour, against which the input text may not show.
  m_editField->SetForegroundColour(ReadableOn(g_colourInputSel, g_colourInputFg));
  m_editField->SetBackgroundColour(g_colourInputSel);
  ShowTextBoxFocus(m_editField, g_colourInputSel);
  m_editField->Hide();

  const auto mark = [this](const wxBitmap* skin, const wxString& name, void (MyTxtCanvas::*act)()) {
    auto* button = new ApplyButton(this, wxID_ANY, Skin(skin), Skin(skin), wxDefaultPosition,
                                   wxSize(kMarkSide, kMarkSide));
    SetAccessibleName(button, name);
    // The pointer's events are the list's, which acts on presses as it does on its
    // painted marks; the button itself takes only the keyboard's.
    HandPointerOn(button, this);
    button->Bind(wxEVT_BUTTON, [this, act](wxCommandEvent&) { (this->*act)(); });
    button->Hide();
    return button;
  };
  m_addMark = mark(g_skinCboxPos, "Add Folder", &MyTxtCanvas::AddLine);
  m_removeMark = mark(g_skinCboxNeg, "Remove Folder", &MyTxtCanvas::RemoveSelectedLine);
  m_chooseMark =
      mark(g_skinFileButtonMo, "Choose Folder", &MyTxtCanvas::ChooseFolderForSelectedLine);
  // The folder mark is filled to its edge in the skin's own colour, which the ring would
  // vanish into.
  if (g_skinFileButtonMo && g_skinFileButtonMo->IsOk())
    m_chooseMark->SetRingBackground(EdgeColour(*g_skinFileButtonMo));
  // Read as the eye does: the selected line's remove mark, its field, its folder mark, then
  // the add mark below.
  m_removeMark->MoveBeforeInTabOrder(m_editField);
  m_addMark->MoveAfterInTabOrder(m_chooseMark);
  PlaceMarks();

  FocusListBeforeItsControls(this);
  Bind(wxEVT_KEY_DOWN, &MyTxtCanvas::OnKey, this);
  RepaintWithTheFocus(this);
}

MyTxtCanvas::~MyTxtCanvas() = default;

void MyTxtCanvas::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  DoPrepareDC(dc);
  Draw(dc);
  // The owner changes the lines directly and then repaints: the description follows here.
  DescribeSelection();
}

void MyTxtCanvas::DescribeSelection() {
  DescribeSelectedRow(this, IsLine(m_selection) ? m_lines[m_selection] : wxString());
}

void MyTxtCanvas::Draw(wxDC& dc) {
  const int w = dc.GetSize().x;
  m_paintWidth = w;
  const int n = static_cast<int>(m_lines.size());
  const int h = m_rowHeight;
  if (n > 0) SetVirtualSize(w, h * (n + 1));

  dc.SetFont(ProgramFont());
  dc.SetTextForeground(g_colourInputFg);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

  for (int i = 0; i < n; ++i) {
    const wxColour& rowColour = (i % 2 == 0) ? g_colourElement1Bg : g_colourElement2Bg;
    const bool selected = (i == m_selection);
    FillRect(dc, selected ? g_colourInputSel : rowColour, 0, h * i, 350, h);
    dc.DrawText(m_lines[i], 23, h * i + 2);
    if (selected) {
      FillRect(dc, g_colourWindowBg, 0, h * i, 19, h);
      FillRect(dc, g_colourWindowBg, w - 22, h * i, 22, h);
      DrawSkin(dc, g_skinCboxNeg, 2, h * i + 1);
      DrawSkin(dc, g_skinFileButtonMo, w - 21, h * i + 1);
    } else {
      FillRect(dc, rowColour, w - 24, h * i, 30, h);
    }
  }
  FillRect(dc, g_colourWindowBg, 0, h * n, 19, h);
  DrawSkin(dc, g_skinCboxPos, 2, h * n + 1);
  if (ShowsFocusRing(*this)) {
    const wxRect view(CalcUnscrolledPosition(wxPoint(0, 0)), GetClientSize());
    DrawFocusRing(dc, view, GetBackgroundColour());
    // The selected line's field, in the selection colour, borders the ring's inner row when
    // the line is first or last in view: along the field that row stands out from it.
    if (IsLine(m_selection) && m_editField && m_editField->IsShown()) {
      const wxRect field(wxPoint(20, h * m_selection + 2), m_editField->GetSize());
      dc.SetPen(wxPen(FocusRingColour(g_colourInputSel), 1));
      for (const int row : {view.y + 1, view.GetBottom() - 1})
        if (field.y == row + 1 || field.GetBottom() == row - 1)
          dc.DrawLine(field.x, row, field.GetRight() + 1, row);
    }
  }
  // The owner changes the lines directly; the buttons follow once the paint is over.
  CallAfter(&MyTxtCanvas::PlaceMarks);
}

void MyTxtCanvas::PlaceMarks() {
  const auto place = [this](ApplyButton* button, bool shown, int x, int row) {
    if (!button) return;
    if (shown) button->Move(CalcScrolledPosition(wxPoint(x, m_rowHeight * row + 1)));
    button->Show(shown);
  };
  const bool line = IsLine(m_selection);
  place(m_removeMark, line, kMarkLeft, m_selection);
  place(m_chooseMark, line, m_paintWidth - 21, m_selection);
  place(m_addMark, true, kMarkLeft, static_cast<int>(m_lines.size()));
}

void MyTxtCanvas::PlaceEditField(const wxString& text) {
  if (!m_editField) return;
  m_editField->Move(CalcScrolledPosition(wxPoint(20, m_rowHeight * m_selection + 2)));
  m_editField->SetValue(text);
  m_editField->Show();
}

void MyTxtCanvas::OnMouse(wxMouseEvent& event) {
  // Everything else, the wheel included, is the scrolled window's business.
  event.Skip();
  if (event.IsButton()) {
    const bool duplicate = event.LeftDClick() && m_lastButtonWasLeftDown;
    m_lastButtonWasLeftDown = event.LeftDown();
    if (duplicate) return;
  }
  if (!IsActedOn(event)) return;

  if (m_editField) m_editField->Hide();
  const int previous = m_selection;
  const wxPoint pos = CalcUnscrolledPosition(event.GetPosition());
  m_selection = pos.y / m_rowHeight;

  auto* request = new wxCommandEvent(wxEVT_BUTTON, kRefreshRequestId);
  request->SetEventObject(this);
  request->ResumePropagation(wxEVENT_PROPAGATE_MAX);
  QueueEvent(request);

  const int n = static_cast<int>(m_lines.size());
  if (IsLine(m_selection)) PlaceEditField(m_lines[m_selection]);

  const bool onMarks = pos.x >= kMarkLeft && pos.x <= kMarkRight;
  if (previous == m_selection && IsLine(m_selection) && onMarks)
    RemoveSelectedLine();
  else if (previous == m_selection && IsLine(m_selection) && pos.x > m_paintWidth - kFolderZone &&
           pos.x < m_paintWidth)
    ChooseFolderForSelectedLine();
  else if (onMarks && m_selection == n)
    AddLine();
  PlaceMarks();
}

void MyTxtCanvas::OnKey(wxKeyEvent& event) {
  const int n = static_cast<int>(m_lines.size());
  if (event.HasAnyModifiers() || n == 0) {
    event.Skip();
    return;
  }
  // From no line, or from the add row below the last, Down starts at the top and Up at
  // the line above.
  const int from = IsLine(m_selection) ? m_selection : (m_selection == n ? n : -1);
  int line = 0;
  switch (event.GetKeyCode()) {
    case WXK_DOWN: case WXK_NUMPAD_DOWN: line = from + 1; break;
    case WXK_UP: case WXK_NUMPAD_UP: line = from - 1; break;
    case WXK_HOME: case WXK_NUMPAD_HOME: line = 0; break;
    case WXK_END: case WXK_NUMPAD_END: line = n - 1; break;
    default:
      event.Skip();
      return;
  }
  line = std::clamp(line, 0, n - 1);
  // The owner may have changed the lines since the paint that sizes the view.
  SetVirtualSize(GetClientSize().x, m_rowHeight * (n + 1));
  ScrollIntoView(*this, m_rowHeight * line, m_rowHeight * (line + 1));
  // Again on the selected line too: its field may have been closed by a removal.
  SelectLine(line);
}

void MyTxtCanvas::SelectLine(int line) {
  m_selection = line;
  PlaceEditField(m_lines[line]);
  PlaceMarks();
  // Repaints the ring too: a key press makes GTK show focus marks from now on.
  Refresh();
}

void MyTxtCanvas::AddLine() {
  m_selection = static_cast<int>(m_lines.size());
  m_lines.Add(wxEmptyString);
  SetVirtualSize(m_paintWidth, m_rowHeight * (m_selection + 2));
  PlaceEditField(m_lines[m_selection]);
  PlaceMarks();
  // A new line is there to be typed into.
  if (m_editField) m_editField->SetFocus();
  Refresh();
}

void MyTxtCanvas::RemoveSelectedLine() {
  if (!IsLine(m_selection)) return;
  m_lines.RemoveAt(m_selection);
  // The field would otherwise keep the removed text and write it into the
  // line that now has this index.
  if (m_editField) m_editField->Hide();
  const bool keyboardOnMark = wxWindow::FindFocus() == m_removeMark;
  PlaceMarks();
  // Removing the last line takes the mark away; the keyboard goes on from the list.
  if (keyboardOnMark && !m_removeMark->IsShown()) SetFocus();
  Refresh();
}

void MyTxtCanvas::ChooseFolderForSelectedLine() {
  if (!IsLine(m_selection)) return;
  FolderRequest folder;
  folder.title = "Plugin path";
  folder.defaultPath = m_lines[m_selection];
  folder.style = 0;
  wxString chosen;
  if (GetModalDialogs().ChooseFolder(this, folder, chosen) && IsLine(m_selection)) {
    m_lines[m_selection] = chosen;
    if (m_editField) m_editField->SetValue(chosen);
  }
  Refresh();
}

void MyTxtCanvas::OnRefreshRequest(wxCommandEvent& event) {
  Refresh(true);
  event.ResumePropagation(wxEVENT_PROPAGATE_MAX);
  event.Skip();
}

void MyTxtCanvas::OnEditText(wxCommandEvent&) {
  if (m_editField && IsLine(m_selection)) m_lines[m_selection] = m_editField->GetValue();
  DescribeSelection();
}
