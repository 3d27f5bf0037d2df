#include "browser/MyBrowseCanvas.h"
#include "widgets/ScrolledPaint.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <memory>

#include "settings/Settings.h"
#include "browser/BrowseBitmaps.h"
#include "browser/SetFolderScan.h"
#include "widgets/ModalDialogs.h"

namespace {

constexpr int kThumbnailSize = 50;
constexpr int kVirtualWidth = 480;

wxFont ListFont(int points, wxFontWeight weight) {
  return wxFont(points, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, weight);
}

void Fill(wxDC& dc, const wxColour& colour) {
  dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
  dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(MyBrowseCanvas, wxScrolledWindow);

wxBEGIN_EVENT_TABLE(MyBrowseCanvas, wxScrolledWindow)
  EVT_PAINT(MyBrowseCanvas::OnPaint)
  EVT_MOUSE_EVENTS(MyBrowseCanvas::OnMouse)
wxEND_EVENT_TABLE()

MyBrowseCanvas::MyBrowseCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style)
    : wxScrolledWindow(parent, id, pos, size, style, "test canvas") {
  SetScrollRate(10, 10);
  SetVirtualSize(GetSize());
}

MyBrowseCanvas::~MyBrowseCanvas() {
  DeleteAllSets(m_sets);
  m_folders.Clear();
  m_paths.Clear();
}

void MyBrowseCanvas::ScanFolder() {
  DeleteAllSets(m_sets);
  m_folders.Clear();
  m_paths.Clear();
  m_thumbnails.clear();
  if (!FindSetFiles(m_rootFolder, m_folders, m_paths)) {
    ShowMessageBox("Could not find directory", "Message", wxOK | wxCENTRE);
    return;
  }
  for (size_t i = 0; i < m_paths.size(); ++i) {
    auto set = std::make_unique<sIBLClass>();
    // An unreadable file stays listed with empty texts.
    set->ReadFile(m_paths[i]);
    set->browseFolder = m_folders[i];
    m_sets.push_back(std::move(set));
  }
  m_thumbnails.resize(m_sets.size());
  for (size_t i = 0; i < m_sets.size(); ++i) {
    const sIBLClass& set = *m_sets[i];
    if (!set.iconFile.empty())
      m_thumbnails[i] = MakeThumbnailBitmap(set.browseFolder + g_pathSeparator + set.iconFile,
                                            kThumbnailSize);
  }
}

int MyBrowseCanvas::IsSetVisible(int index) const {
  if (m_searchText.empty()) return 1;
  if (index < 0 || index >= static_cast<int>(m_sets.size())) return 0;
  const sIBLClass& set = *m_sets[index];
  if (set.name.empty() || set.comment.empty()) return 0;
  const wxString search = m_searchText.Lower();
  return set.name.Lower().Find(search) != wxNOT_FOUND ||
                 set.comment.Lower().Find(search) != wxNOT_FOUND
             ? 1
             : 0;
}

void MyBrowseCanvas::OnMouse(wxMouseEvent& event) {
  if (event.GetEventType() == wxEVT_MOUSEWHEEL) {
    int x = 0;
    int y = 0;
    GetViewStart(&x, &y);
    Scroll(x, event.GetWheelRotation() < 0 ? y + 10 : std::max(0, y - 10));
  }
  const wxPoint pos = CalcUnscrolledPosition(event.GetPosition());
  // GTK reports the second of two quick presses as a double click: a press all the same.
  if (!event.LeftDown() && !event.LeftDClick()) return;
  if (pos.y < 0) return;
  const int row = pos.y / m_rowHeight;
  int shown = 0;
  for (int i = 0; i < static_cast<int>(m_sets.size()); ++i) {
    if (!IsSetVisible(i)) continue;
    if (shown++ == row) {
      m_selection = i;
      wxCommandEvent chosen(wxEVT_BUTTON, GetId());
      chosen.SetEventObject(this);
      GetEventHandler()->ProcessEvent(chosen);
      return;
    }
  }
}

void MyBrowseCanvas::Render(wxDC& dc) {
  const wxFont titleFont = ListFont(11, wxFONTWEIGHT_BOLD);
  const wxFont textFont = ListFont(8, wxFONTWEIGHT_NORMAL);
  const wxFont authorFont = ListFont(8, wxFONTWEIGHT_BOLD);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetFont(textFont);
  Fill(dc, g_colourElement1Bg);
  dc.DrawRoundedRectangle(0, 0, 330, 20, 5);

  int shown = 0;
  for (int i = 0; i < static_cast<int>(m_sets.size()); ++i) {
    if (!IsSetVisible(i)) continue;
    const sIBLClass& set = *m_sets[i];
    const int y = m_rowHeight * shown;
    const wxColour& rowColour = shown % 2 == 0 ? g_colourElement1Bg : g_colourElement2Bg;
    ++shown;
    Fill(dc, rowColour);
    dc.SetTextForeground(g_colourWindowFg);
    dc.DrawRoundedRectangle(0, y, 100, 50, 5);
    if (i == m_selection) {
      Fill(dc, g_colourInputSel);
      dc.SetTextForeground(g_colourElement1Bg);
    }
    dc.DrawRectangle(60, y, 650, 50);
    if (static_cast<size_t>(i) < m_thumbnails.size() && m_thumbnails[i].IsOk())
      dc.DrawBitmap(m_thumbnails[i], 10, y, false);
    dc.SetFont(titleFont);
    dc.DrawText(set.name, 70, y + 2);
    dc.SetFont(authorFont);
    dc.DrawText(set.author, 470 - dc.GetTextExtent(set.author).x, y + 2);
    dc.SetFont(textFont);
    dc.DrawText(set.location, 70, y + 18);
    dc.DrawText(set.comment, 70, y + 32);
  }
}

void MyBrowseCanvas::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  // Every set counts, hidden ones too, so a search does not shorten the scroll range.
  const wxSize wanted(kVirtualWidth, m_rowHeight * static_cast<int>(m_sets.size()) + 30);
  if (m_virtualSize != wanted) SetVirtualSize(wanted);
  PaintScrolledView(*this, dc, [this](wxDC& memory) { Render(memory); }, GetBackgroundColour());
}
