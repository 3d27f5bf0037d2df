#pragma once
#include <wx/wx.h>
#include <wx/scrolwin.h>

/// Raised by the whitepoint list when its selection or the whitepoints changed; carries the
/// list's id and the list, no index. Handled with
/// wx__DECLARE_EVT1(EVT_WHITEPOINT_CHANGED, id, wxCommandEventHandler(Owner::OnChanged)).
wxDECLARE_EVENT(EVT_WHITEPOINT_CHANGED, wxCommandEvent);

/// The whitepoints of g_workingLight as blocks of name, Kelvin, camera and LUT. A left
/// press selects a block, deletes it on its minus icon, or adds a whitepoint anywhere else.
class MyWBCanvas : public wxScrolledWindow {
 public:
  // Only the pointer works it, so the keyboard focus passes it by.
  bool AcceptsFocus() const override { return false; }
  bool AcceptsFocusFromKeyboard() const override { return false; }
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

 private:
  wxSize m_fittedSize{-1, -1};  // the virtual size last set
  void OnPaint(wxPaintEvent& event);
  void OnMouse(wxMouseEvent& event);

  wxDECLARE_DYNAMIC_CLASS(MyWBCanvas);
  wxDECLARE_EVENT_TABLE();
};
