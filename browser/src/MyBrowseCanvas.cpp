#include "browser/MyBrowseCanvas.h"
#include "widgets/ScrolledPaint.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <wx/stopwatch.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "settings/Settings.h"
#include "browser/BrowseBitmaps.h"
#include "browser/SetFolderScan.h"
#include "widgets/AccessibleRoles.h"
#include "widgets/FocusRing.h"
#include "imageloader/FreeImageIO.h"
#include "widgets/ListFocus.h"
#include "widgets/ModalDialogs.h"
#include "widgets/ProgramFont.h"

namespace {

constexpr int kThumbnailSize = 50;
constexpr int kVirtualWidth = 480;
// Updating the progress dialog lets the window system in; more often only slows the scan.
constexpr long kProgressStepMs = 100;
// Icons asked of the decoder at once: as many as it takes together, but no more files
// than it decodes in a moment, so that the progress shown keeps up with large icons.
constexpr int kIconsAskedTogether = static_cast<int>(PendingImageLoad::kMostTogether);
constexpr uint64_t kIconBytesTogether = 4u << 20;

wxFont ListFont(int points, wxFontWeight weight) {
  wxFont font = ProgramFont(points);
  font.SetWeight(weight);
  return font;
}

void Fill(wxDC& dc, const wxColour& colour) {
  dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
  dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
}

double RelativeLuminance(const wxColour& c) {
  auto linear = [](unsigned char channel) {
    const double v = channel / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.Red()) + 0.7152 * linear(c.Green()) + 0.0722 * linear(c.Blue());
}

double Contrast(const wxColour& a, const wxColour& b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The theme's text colour where it reads on the row, else black or white, whichever
// stands out more (one of them always reaches 4.5:1). A bright theme's selection
// colour is too close to its row colours to carry them as text.
wxColour LegibleText(const wxColour& text, const wxColour& background) {
  constexpr double kLegible = 4.5;
  if (Contrast(text, background) >= kLegible) return text;
  return Contrast(*wxBLACK, background) >= Contrast(*wxWHITE, background) ? *wxBLACK : *wxWHITE;
}

// Where a progress dialog goes: over the browser once it is up, over its owner while
// the browser is still being filled.
wxWindow* ProgressParent(wxWindow* list) {
  wxWindow* top = wxGetTopLevelParent(list);
  if (!top || top->IsShown()) return top;
  return top->GetParent() ? wxGetTopLevelParent(top->GetParent()) : nullptr;
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(MyBrowseCanvas, wxScrolledWindow);

wxBEGIN_EVENT_TABLE(MyBrowseCanvas, wxScrolledWindow)
  EVT_PAINT(MyBrowseCanvas::OnPaint)
  EVT_MOUSE_EVENTS(MyBrowseCanvas::OnMouse)
wxEND_EVENT_TABLE()

MyBrowseCanvas::MyBrowseCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style)
    : wxScrolledWindow(parent, id, pos, size, style | wxVSCROLL, "test canvas") {
  // A bar that stays: GTK's overlay indicator fades away, and a long list is then a
  // thousand wheel notches from its end with nothing to drag.
  if (GTK_IS_SCROLLED_WINDOW(GetHandle()))
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(GetHandle()), FALSE);
  SetScrollRate(10, 10);
  SetVirtualSize(GetSize());
  NameList(this, "Sets");
  Bind(wxEVT_KEY_DOWN, &MyBrowseCanvas::OnKey, this);
  RepaintWithTheFocus(this);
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
  const wxStopWatch clock;
  if (!FindSetFiles(m_rootFolder, m_folders, m_paths)) {
    ShowMessageBox("Could not find directory", "Message", wxOK | wxCENTRE);
    return;
  }
  const int total = static_cast<int>(m_paths.size());
  std::unique_ptr<ProgressDialog> progress;
  bool progressAsked = false;
  long lastUpdate = 0;
  m_thumbnails.reserve(total);
  // The sets are read a group at a time, their icons opened and checked, and the icons
  // asked of the decoder together: it decodes them while the next group's files are read
  // and the last group's thumbnails made, and the two processes wake each other once a
  // group, not once an icon.
  struct Group {
    std::vector<std::unique_ptr<sIBLClass>> sets;
    std::vector<std::unique_ptr<PendingImageLoad>> icons;
  };
  const auto readGroup = [this, total](int first) {
    Group group;
    uint64_t iconBytes = 0;
    for (int i = first; i < std::min(total, first + kIconsAskedTogether) &&
                        (group.sets.empty() || iconBytes < kIconBytesTogether);
         ++i) {
      auto set = std::make_unique<sIBLClass>();
      // An unreadable file stays listed with empty texts.
      set->ReadFile(m_paths[i]);
      set->browseFolder = m_folders[i];
      group.icons.push_back(
          set->iconFile.empty()
              ? nullptr
              : std::make_unique<PendingImageLoad>(set->browseFolder + g_pathSeparator + set->iconFile,
                                                   ThumbnailLoadFlags(kThumbnailSize), nullptr, false));
      if (group.icons.back()) iconBytes += group.icons.back()->FileBytes();
      group.sets.push_back(std::move(set));
    }
    return group;
  };
  const auto askGroup = [](const Group& group) {
    std::vector<PendingImageLoad*> icons;
    for (const auto& icon : group.icons) icons.push_back(icon.get());
    PendingImageLoad::AskTogether(icons);
  };
  Group next = readGroup(0);
  askGroup(next);
  for (int first = 0; first < total;) {
    Group group = std::move(next);
    const int after = first + static_cast<int>(group.sets.size());
    next = after < total ? readGroup(after) : Group();
    // Taken out of the shared buffer before the next group's icons may go there.
    std::vector<FreeImagePtr> pictures;
    for (const auto& icon : group.icons) pictures.push_back(icon ? icon->Finish() : nullptr);
    askGroup(next);
    bool cancelled = false;
    for (size_t k = 0; k < group.sets.size() && !cancelled; ++k) {
      const int i = first + static_cast<int>(k);
      m_thumbnails.push_back(ThumbnailBitmapOf(std::move(pictures[k]), kThumbnailSize));
      m_sets.push_back(std::move(group.sets[k]));
      const long now = clock.Time();
      const bool ask = !progressAsked && now >= m_progressDelayMs;
      if (ask) {
        progressAsked = true;
        ProgressRequest request;
        request.title = "Browse Light";
        request.message = "Reading the sets";
        request.maximum = total;
        progress = GetModalDialogs().ShowProgress(ProgressParent(this), request);
        lastUpdate = now - kProgressStepMs;
      }
      if (!progress || (now - lastUpdate < kProgressStepMs && i + 1 < total)) continue;
      lastUpdate = now;
      // Cancelled: what was listed so far stays, the rest is forgotten. At the last update
      // every set is read and nothing is left to forget.
      cancelled = !progress->Update(i + 1, wxString::Format("Set %d of %d", i + 1, total));
    }
    first = after;
    if (cancelled) {
      const size_t kept = m_sets.size();
      if (kept < m_paths.size()) {
        m_paths.RemoveAt(kept, m_paths.size() - kept);
        m_folders.RemoveAt(kept, m_folders.size() - kept);
      }
      break;
    }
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
  // The keyboard goes on from the row clicked.
  if (wxWindow::FindFocus() != this) SetFocus();
  if (pos.y < 0) return;
  const int row = pos.y / m_rowHeight;
  const std::vector<int> shown = ShownSets();
  if (row < static_cast<int>(shown.size())) Choose(shown[row]);
}

std::vector<int> MyBrowseCanvas::ShownSets() const {
  std::vector<int> shown;
  for (int i = 0; i < static_cast<int>(m_sets.size()); ++i)
    if (IsSetVisible(i)) shown.push_back(i);
  return shown;
}

void MyBrowseCanvas::Choose(int index) {
  m_selection = index;
  wxCommandEvent chosen(wxEVT_BUTTON, GetId());
  chosen.SetEventObject(this);
  GetEventHandler()->ProcessEvent(chosen);
}

void MyBrowseCanvas::OnKey(wxKeyEvent& event) {
  const int code = event.GetKeyCode();
  if (event.HasAnyModifiers()) {
    event.Skip();
    return;
  }
  const std::vector<int> shown = ShownSets();
  const int count = static_cast<int>(shown.size());
  const auto at = std::find(shown.begin(), shown.end(), m_selection);
  // With no shown row selected, every key starts at the top.
  const int row = at == shown.end() ? -1 : static_cast<int>(at - shown.begin());
  const int page = std::max(1, GetClientSize().y / m_rowHeight);
  int wanted = 0;
  switch (code) {
    case WXK_DOWN: case WXK_NUMPAD_DOWN: wanted = row + 1; break;
    case WXK_UP: case WXK_NUMPAD_UP: wanted = row - 1; break;
    case WXK_HOME: case WXK_NUMPAD_HOME: wanted = 0; break;
    case WXK_END: case WXK_NUMPAD_END: wanted = count - 1; break;
    case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN: wanted = row + page; break;
    case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP: wanted = row - page; break;
    default:
      event.Skip();
      return;
  }
  // A key press makes GTK show focus marks from now on; the ring must follow at once.
  Refresh(false);
  if (count == 0) return;
  wanted = std::clamp(wanted, 0, count - 1);
  // The sets may have changed since the last paint, which sizes the view.
  FitVirtualSize();
  ScrollIntoView(*this, wanted * m_rowHeight, (wanted + 1) * m_rowHeight);
  if (wanted != row) Choose(shown[wanted]);
}

void MyBrowseCanvas::Render(wxDC& dc) {
  const wxFont titleFont = ListFont(11, wxFONTWEIGHT_BOLD);
  const wxFont textFont = ListFont(8, wxFONTWEIGHT_NORMAL);
  const wxFont authorFont = ListFont(8, wxFONTWEIGHT_BOLD);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetFont(textFont);
  Fill(dc, g_colourElement1Bg);
  dc.DrawRoundedRectangle(0, 0, 330, 20, 5);

  // Only the rows in view are drawn: a long list costs a scroll step no more than a short one.
  const int top = CalcUnscrolledPosition(wxPoint(0, 0)).y;
  const int firstRow = std::max(0, top / m_rowHeight);
  const int lastRow = (top + GetClientSize().y) / m_rowHeight;
  int shown = 0;
  for (int i = 0; i < static_cast<int>(m_sets.size()) && shown <= lastRow; ++i) {
    if (!IsSetVisible(i)) continue;
    const int row = shown++;
    if (row < firstRow) continue;
    const sIBLClass& set = *m_sets[i];
    const int y = m_rowHeight * row;
    const wxColour& rowColour = row % 2 == 0 ? g_colourElement1Bg : g_colourElement2Bg;
    Fill(dc, rowColour);
    dc.SetTextForeground(LegibleText(g_colourWindowFg, rowColour));
    dc.DrawRoundedRectangle(0, y, 100, 50, 5);
    if (i == m_selection) {
      Fill(dc, g_colourInputSel);
      dc.SetTextForeground(LegibleText(g_colourElement1Bg, g_colourInputSel));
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
  if (ShowsFocusRing(*this))
    DrawFocusRingApart(dc, wxRect(CalcUnscrolledPosition(wxPoint(0, 0)), GetClientSize()),
                       GetBackgroundColour(), ColourAround(*this));
}

void MyBrowseCanvas::FitVirtualSize() {
  // Every set counts, hidden ones too, so a search does not shorten the scroll range.
  const wxSize wanted(kVirtualWidth, m_rowHeight * static_cast<int>(m_sets.size()) + 30);
  if (m_virtualSize != wanted) SetVirtualSize(wanted);
}

void MyBrowseCanvas::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  FitVirtualSize();
  PaintScrolledView(*this, dc, [this](wxDC& memory) { Render(memory); }, GetBackgroundColour());
  // The owner changes the selection directly and then repaints: the description follows here.
  wxString row;
  if (m_selection >= 0 && m_selection < static_cast<int>(m_sets.size())) {
    const sIBLClass& set = *m_sets[m_selection];
    for (const wxString* text : {&set.name, &set.author, &set.location, &set.comment})
      if (!text->empty()) row += (row.empty() ? "" : ", ") + *text;
  }
  DescribeSelectedRow(this, row);
}
