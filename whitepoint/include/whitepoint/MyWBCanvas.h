#pragma once
#include <wx/wx.h>
#include <wx/scrolwin.h>

/// Raised by the whitepoint list when its selection or the whitepoints changed; carries the
/// list's id and the list, no index. Handled with
/// wx__DECLARE_EVT1(EVT_WHITEPOINT_CHANGED, id, wxCommandEventHandler(Owner::OnChanged)).
wxDECLARE_EVENT(EVT_WHITEPOINT_CHANGED, wxCommandEvent);

class ApplyButton;

/// The whitepoints of g_workingLight as blocks of name, Kelvin, camera and LUT. A left
/// press selects a block, deletes it on its minus icon, or adds a whitepoint anywhere else.
/// From the keyboard the list is one Tab stop: Up and Down (Home, End) move the selection,
/// Delete deletes the selected whitepoint; the next stop is the Add Whitepoint button on
/// the painted plus. A screen reader reads the selected whitepoint as the list's
/// description.
class MyWBCanvas : public wxScrolledWindow {
 public:
  // The list takes the focus itself, before the button inside it.
  bool AcceptsFocus() const override { return true; }
  void SetCanFocus(bool) override { wxScrolledWindow::SetCanFocus(true); }
  void SetFocus() override { SetFocusIgnoringChildren(); }
  static constexpr int kAddRowHeight = 19;

  MyWBCanvas();
  MyWBCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE);
  ~MyWBCanvas() override;

  /// Draws the list in list coordinates.
  void Render(wxDC& dc);
  /// Virtual size from the window width and the number of whitepoints.
  void FitVirtualSize();

  int m_rowWidth = 280;
  int m_rowHeight = 72;
  int m_selection = -1;
  ApplyButton* m_addButton = nullptr;  ///< "Add Whitepoint", over the painted plus

 private:
  wxSize m_fittedSize{-1, -1};  // the virtual size last set
  wxString m_toldSelection;     // the description last given to assistive technology
  void OnPaint(wxPaintEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnKey(wxKeyEvent& event);
  void OnAddButton(wxCommandEvent& event);
  /// Repaints, tells the owner and assistive technology.
  void Changed();
  void TellSelection();
  /// Scrolls the least that shows the rows from top, height pixels down.
  void ScrollToShow(int top, int height);

  wxDECLARE_DYNAMIC_CLASS(MyWBCanvas);
  wxDECLARE_EVENT_TABLE();
};
