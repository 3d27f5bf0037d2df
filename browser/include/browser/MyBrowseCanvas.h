#pragma once
#include <vector>

#include <wx/wx.h>
#include <wx/arrstr.h>
#include <wx/scrolwin.h>

#include "model/OwnedList.h"
#include "model/sIBLClass.h"

/// The set browser's list: one 50-pixel row per set found below m_rootFolder, with the
/// set's thumbnail, name, author, location and comment, filtered by m_searchText. A left
/// press on a row selects it and sends wxEVT_BUTTON with the list's id; so do Up, Down,
/// Home, End, Page Up and Page Down, which move the selection among the shown rows and
/// scroll it into view. Return stays with the dialog, whose OK takes the selected set.
/// Assistive technology reads the selected row as the list's description. The list owns its
/// sets; its owner reads m_sets, m_selection and m_thumbnails and writes m_rootFolder and
/// m_searchText directly, refreshing the list after a change.
class MyBrowseCanvas : public wxScrolledWindow {
 public:
  MyBrowseCanvas() = default;
  MyBrowseCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                 long style);
  ~MyBrowseCanvas() override;

  /// Replaces the sets by those found below m_rootFolder and makes their thumbnails.
  /// A root that cannot be opened is reported ("Could not find directory") and leaves
  /// the list empty. A scan still running after m_progressDelayMs shows its progress;
  /// cancelling it keeps the sets read so far. Keeps the selection and the search text;
  /// does not repaint.
  void ScanFolder();
  /// 1 when the set at index passes the search, else 0.
  int IsSetVisible(int index) const;
  /// Draws the rows in virtual coordinates, those the window shows, and the focus ring
  /// around what it shows while the keyboard works it; the paint handler calls it.
  void Render(wxDC& dc);

  int m_selection = -1;  ///< index into m_sets; -1 none. Not kept in range by the list.
  int m_rowHeight = 52;
  wxString m_searchText;
  OwnedList<sIBLClass> m_sets;
  wxArrayString m_folders;
  wxArrayString m_paths;
  std::vector<wxBitmap> m_thumbnails;  ///< one per set after a scan; empty when released
  wxString m_rootFolder;
  int m_progressDelayMs = 500;  ///< how long a scan runs before it shows its progress

 private:
  void OnMouse(wxMouseEvent& event);
  void OnKey(wxKeyEvent& event);
  void OnPaint(wxPaintEvent& event);
  /// Makes the set at index the selection and tells the owner, as a press on its row does.
  void Choose(int index);
  /// Sizes the view to every set, hidden ones included.
  void FitVirtualSize();
  /// The indices of the sets the search shows, in list order.
  std::vector<int> ShownSets() const;

  wxDECLARE_DYNAMIC_CLASS_NO_COPY(MyBrowseCanvas);
  wxDECLARE_EVENT_TABLE();
};
