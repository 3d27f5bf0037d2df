#pragma once
#include <wx/wx.h>
#include <wx/scrolwin.h>

class MySlider;

/// One row per channel of g_workingLight with the level of the shown whitepoint and the
/// channel's DMX number. Three editors follow the pointer from row to row. From the
/// keyboard the list is one Tab stop: Up and Down (Home, End) choose the row the editors
/// stand on, Tab goes on into them. A screen reader reads the chosen row as the list's
/// description.
class MyWChanCanvas : public wxScrolledWindow {
 public:
  // The list takes the focus itself, before the editors inside it.
  bool AcceptsFocus() const override { return true; }
  void SetCanFocus(bool) override { wxScrolledWindow::SetCanFocus(true); }
  void SetFocus() override { SetFocusIgnoringChildren(); }
  enum { kLevelTextId = 12034, kLevelSliderId = 12035, kDmxTextId = 12036 };

  MyWChanCanvas();
  MyWChanCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE);
  ~MyWChanCanvas() override;

  /// Draws the rows in list coordinates.
  void Render(wxDC& dc);
  /// Virtual size from the window width and the number of channels.
  void FitVirtualSize();

  int m_rowWidth = 280;
  int m_rowHeight = 53;
  int m_currentRow = -1;
  int m_whitepointIndex = -1;
  wxTextCtrl* m_dmxText = nullptr;
  MySlider* m_levelSlider = nullptr;
  wxTextCtrl* m_levelText = nullptr;

 private:
  /// Left edge of a row's level box, right of its "Intensity:" label.
  int LevelValueX() const;
  wxSize m_fittedSize{-1, -1};  // the virtual size last set
  int m_dmxRow = -1;  // the row whose channel number the DMX box holds, -1 none
  /// The level of channel row of the shown whitepoint, or null when it has none.
  double* Level(int row) const;
  /// True when row is a channel the shown whitepoint has a level for.
  bool HasEditors(int row) const;
  void HideEditors();
  /// Puts the editors on row, which has a level, showing its values.
  void ShowEditorsAt(int row);
  /// Tells assistive technology what the row the editors stand on shows.
  void DescribeCurrentRow();
  void OnPaint(wxPaintEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnKey(wxKeyEvent& event);
  void OnLevelText(wxCommandEvent& event);
  /// The user is done with the DMX box: the channel of the row it was filled for takes
  /// the number typed, when it may, and the box shows what that channel holds.
  void CommitDmxChannelText();

  wxDECLARE_DYNAMIC_CLASS(MyWChanCanvas);
  wxDECLARE_EVENT_TABLE();
};
