#include <wx/wx.h>

#include "whitepoint/MyWChanCanvas.h"
#include "widgets/ScrolledPaint.h"

#include <algorithm>
#include <initializer_list>

#include <wx/dcmemory.h>

#include "settings/Settings.h"
#include "model/CurrentSet.h"
#include "model/DmxChannelNumber.h"
#include "model/Number.h"
#include "whitepoint/FitRowsVirtualSize.h"
#include "whitepoint/LevelDrawing.h"
#include "widgets/AccessibleRoles.h"
#include "widgets/FocusRing.h"
#include "widgets/ListFocus.h"
#include "widgets/MySlider.h"
#include "widgets/NumberBoxText.h"
#include "widgets/ProgramFont.h"
#include "widgets/TextCommit.h"
#include "widgets/TextFieldStyle.h"

wxIMPLEMENT_DYNAMIC_CLASS(MyWChanCanvas, wxScrolledWindow);

wxBEGIN_EVENT_TABLE(MyWChanCanvas, wxScrolledWindow)
  EVT_PAINT(MyWChanCanvas::OnPaint)
  EVT_MOUSE_EVENTS(MyWChanCanvas::OnMouse)
  EVT_KEY_DOWN(MyWChanCanvas::OnKey)
  EVT_TEXT(MyWChanCanvas::kLevelTextId, MyWChanCanvas::OnLevelText)
wxEND_EVENT_TABLE()

namespace {
const wxColour kBarColour(60, 110, 60);
constexpr int kLevelBarX = 100;  // the value box ends where the bar starts

wxTextCtrl* AddEditorField(wxWindow* parent, int id, wxPoint pos, wxSize size) {
  auto* field = new wxTextCtrl(parent, id, wxEmptyString, pos, size,
                               wxBORDER_NONE | wxTE_PROCESS_ENTER, wxDefaultValidator, "text");
  field->SetFont(ProgramFont(8));
  field->SetForegroundColour(g_colourInputFg);
  field->SetBackgroundColour(g_colourInputBg);
  ShowTextBoxFocus(field, g_colourInputBg);
  return field;
}
}  // namespace

MyWChanCanvas::MyWChanCanvas() = default;

MyWChanCanvas::MyWChanCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                             const wxSize& size, long style)
    : wxScrolledWindow(parent, id, pos, size, style, "test canvas") {
  ApplyTextFieldStyle();
  SetFont(ProgramFont());  // the font the rows' labels are painted and measured in
  m_levelText = AddEditorField(this, kLevelTextId, wxPoint(-220, 2), wxSize(48, 15));
  m_levelSlider = new MySlider(this, kLevelSliderId, wxPoint(-270, 2), wxSize(150, 15),
                               wxBORDER_NONE, "button");
  m_levelSlider->m_buddyText = m_levelText;
  m_levelSlider->m_min = 0;
  m_levelSlider->m_range = 1;
  m_levelSlider->m_style = 0;
  m_levelSlider->m_barRed = kBarColour.Red();
  m_levelSlider->m_barGreen = kBarColour.Green();
  m_levelSlider->m_barBlue = kBarColour.Blue();
  m_levelSlider->SetFont(ProgramFont(8));
  m_levelSlider->SetForegroundColour(g_colourInputFg);
  m_levelSlider->SetBackgroundColour(g_colourInputBg);
  m_dmxText = AddEditorField(this, kDmxTextId, wxPoint(-220, 2), wxSize(48, 15));
  // Nothing is stored while typing: "513" would pass through 5 and 51, slots the output
  // tick drives at once.
  OnTextCommit(m_dmxText, [this] { CommitDmxChannelText(); });
  // Named as the labels painted on each row.
  NameField(m_levelText, "Intensity");
  NameField(m_levelSlider, "Intensity");
  NameField(m_dmxText, "DMX");
  // Tab from the list into editors standing on no row puts them on the first.
  for (wxWindow* editor : std::initializer_list<wxWindow*>{m_levelText, m_dmxText})
    editor->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
      if (m_currentRow < 0 && HasEditors(0)) {
        ScrollIntoView(*this, 0, m_rowHeight);
        ShowEditorsAt(0);
      }
      event.Skip();
    });
  FocusListBeforeItsControls(this);
  RepaintWithTheFocus(this);
  FitVirtualSize();
}

MyWChanCanvas::~MyWChanCanvas() = default;

int MyWChanCanvas::LevelValueX() const {
  // After the label, whatever width the theme's font gives it.
  return std::max(50, 5 + GetTextExtent("Intensity:").x + 4);
}

void MyWChanCanvas::FitVirtualSize() {
  FitRowsVirtualSize(*this, static_cast<int>(g_workingLight.channels.size()), m_rowHeight,
                     m_fittedSize);
}

double* MyWChanCanvas::Level(int row) const {
  const auto& whitepoints = g_workingLight.whitepoints;
  if (m_whitepointIndex < 0 || m_whitepointIndex >= static_cast<int>(whitepoints.size()))
    return nullptr;
  std::vector<double>& levels = whitepoints[m_whitepointIndex]->levels;
  if (row < 0 || row >= static_cast<int>(levels.size())) return nullptr;
  return &levels[row];
}

bool MyWChanCanvas::HasEditors(int row) const {
  return Level(row) != nullptr && row < static_cast<int>(g_workingLight.channels.size());
}

void MyWChanCanvas::Render(wxDC& dc) {
  dc.SetBackground(wxBrush(g_colourWindowBg));
  dc.Clear();
  dc.SetFont(ProgramFont());
  dc.SetTextForeground(g_colourWindowFg);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const auto& channels = g_workingLight.channels;
  const int valueX = LevelValueX();
  for (int j = 0; j < static_cast<int>(channels.size()); ++j) {
    const int y = m_rowHeight * j;
    dc.SetPen(wxPen(g_colourElement1Bg, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(g_colourElement1Bg, wxBRUSHSTYLE_SOLID));
    dc.DrawRoundedRectangle(0, y, m_rowWidth, m_rowHeight - 2, 5);
    dc.DrawText(channels[j]->name, 5, y);
    dc.DrawText("Intensity:", 5, y + 17);
    if (const double* level = Level(j)) {
      const int width = kLevelBarX - valueX;
      DrawValueBox(dc, FitNumberText(dc, width, *level), wxPoint(valueX, y + 17),
                   wxSize(width, 15), g_colourInputFg, g_colourInputBg);
      DrawLevelBar(dc, 0, *level, 0, 1, wxPoint(100, y + 17), wxSize(150, 15), g_colourInputFg,
                   g_colourInputBg, kBarColour);
    }
    dc.DrawText("DMX:", 5, y + 34);
    DrawValueBox(dc, FormatIntWx(channels[j]->dmxChannel), wxPoint(50, y + 34), wxSize(100, 15),
                 g_colourInputFg, g_colourInputBg);
  }
  if (ShowsFocusRing(*this)) {
    if (HasEditors(m_currentRow))
      DrawFocusRing(dc, wxRect(0, m_rowHeight * m_currentRow, m_rowWidth, m_rowHeight - 2),
                    g_colourElement1Bg);
    else  // no row chosen: the list as a whole
      DrawFocusRing(dc, wxRect(CalcUnscrolledPosition(wxPoint(0, 0)), GetClientSize()),
                    g_colourWindowBg);
  }
}

void MyWChanCanvas::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  FitVirtualSize();  // the launcher refills the working fixture after the list is built
  PaintScrolledView(*this, dc, [this](wxDC& memory) { Render(memory); });
}

void MyWChanCanvas::HideEditors() {
  CommitDmxChannelText();  // the box leaves the row it was typed on
  m_dmxRow = -1;
  m_levelText->Hide();
  m_levelSlider->Hide();
  m_dmxText->Hide();
  m_currentRow = -1;
  DescribeCurrentRow();
}

void MyWChanCanvas::ShowEditorsAt(int row) {
  const int top = m_rowHeight * row;
  const double shown = *Level(row);
  m_currentRow = row;
  const int valueX = LevelValueX();
  m_levelText->SetSize(wxRect(CalcScrolledPosition(wxPoint(valueX, top + 17)),
                              wxSize(kLevelBarX - valueX, 15)));
  m_levelText->SetValue(FormatFixedWx(shown));
  m_levelSlider->m_value = shown;
  m_levelText->Show();
  m_levelSlider->Move(CalcScrolledPosition(wxPoint(100, top + 17)));
  m_levelSlider->Show();
  m_levelSlider->Refresh();
  // The pointer moving over the row the box was typed on keeps what is typed; moving to
  // another row takes the box along, so the number goes to its own row first.
  if (row != m_dmxRow) {
    CommitDmxChannelText();
    m_dmxText->ChangeValue(FormatIntWx(g_workingLight.channels[row]->dmxChannel));
    m_dmxRow = row;
  }
  m_dmxText->Move(CalcScrolledPosition(wxPoint(50, top + 34)));
  m_dmxText->Show();
  DescribeCurrentRow();
}

void MyWChanCanvas::DescribeCurrentRow() {
  // The row as it is painted: the channel, its level and its DMX number.
  wxString told;
  if (HasEditors(m_currentRow)) {
    const ChannellArray& channel = *g_workingLight.channels[m_currentRow];
    told = channel.name + ", Intensity: " + FormatFixedWx(*Level(m_currentRow)) +
           ", DMX: " + FormatIntWx(channel.dmxChannel);
  }
  DescribeSelectedRow(this, told);
}

void MyWChanCanvas::OnMouse(wxMouseEvent& event) {
  event.Skip();
  if (event.GetEventObject() != this) return;  // the slider passes its drags on
  const wxPoint at = CalcUnscrolledPosition(event.GetPosition());
  const int count = static_cast<int>(g_workingLight.channels.size());
  int hit = -1;
  for (int j = 0; j < count && hit < 0; ++j)
    if (m_rowHeight * j < at.y && at.y < m_rowHeight * j + m_rowHeight) hit = j;

  if (hit < 0 || Level(hit) == nullptr)
    HideEditors();
  else
    ShowEditorsAt(hit);

  if (event.LeftDown()) {
    m_currentRow = -1;
    if (hit >= 0) {
      const int yIn = at.y - m_rowHeight * hit;
      if (!(yIn < 15 && 260 < at.x && at.x < 275)) m_currentRow = hit;
      Refresh();
    }
  }
}

void MyWChanCanvas::OnKey(wxKeyEvent& event) {
  // The rows that have a level, as the pointer finds them.
  int last = -1;
  while (HasEditors(last + 1)) ++last;
  const bool chosen = m_currentRow >= 0 && m_currentRow <= last;
  int row = 0;
  switch (event.HasAnyModifiers() ? WXK_NONE : event.GetKeyCode()) {
    case WXK_DOWN: case WXK_NUMPAD_DOWN: row = chosen ? m_currentRow + 1 : 0; break;
    case WXK_UP: case WXK_NUMPAD_UP: row = chosen ? m_currentRow - 1 : last; break;
    case WXK_HOME: case WXK_NUMPAD_HOME: row = 0; break;
    case WXK_END: case WXK_NUMPAD_END: row = last; break;
    default:
      event.Skip();
      return;
  }
  if (last < 0) return;
  row = std::clamp(row, 0, last);
  ScrollIntoView(*this, m_rowHeight * row, m_rowHeight * (row + 1));
  // Placed as hovering the row places them, from where the scroll left the rows.
  ShowEditorsAt(row);
  Refresh();
}

void MyWChanCanvas::OnLevelText(wxCommandEvent&) {
  double value = 0;
  if (ParseLeadingNumber(m_levelText->GetValue(), value)) m_levelSlider->m_value = value;
  if (double* level = Level(m_currentRow)) *level = m_levelSlider->m_value;
  m_levelSlider->Refresh();
  DescribeCurrentRow();
}

void MyWChanCanvas::CommitDmxChannelText() {
  if (IsBeingDeleted() || m_dmxText->IsBeingDeleted()) return;
  // The number is the channel's, whatever whitepoint is shown meanwhile.
  if (m_dmxRow < 0 || m_dmxRow >= static_cast<int>(g_workingLight.channels.size())) return;
  ChannellArray& channel = *g_workingLight.channels[m_dmxRow];
  if (const auto typed = TypedDmxChannel(m_dmxText->GetValue(), g_workingLight.dmxBase))
    channel.dmxChannel = *typed;
  const wxString held = FormatIntWx(channel.dmxChannel);
  if (m_dmxText->GetValue() != held) m_dmxText->ChangeValue(held);
  DescribeCurrentRow();
  Refresh();  // the row paints the number too
}
