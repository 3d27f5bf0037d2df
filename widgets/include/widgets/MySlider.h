#pragma once
#include <wx/wx.h>
#include <wx/dc.h>
#include <wx/event.h>
#include <wx/textctrl.h>
#include <wx/window.h>

/// The older slider: no number box of its own. Dragging writes the value as
/// "%f" into the owner's text box (m_buddyText), whose text event tells the
/// owner; the drag's mouse events also reach the owner.
/// Created like a plain window: MySlider(parent, id, pos, size, wxBORDER_NONE, "button").
class MySlider : public wxWindow {
 public:
  MySlider(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize, long style = 0,
           const wxString& name = wxPanelNameStr);
  ~MySlider() override;

  /// Paints the slider (background, then bar or marker). A range of 0 becomes 1.
  void Draw(wxDC& dc);

  // Only the pointer moves it; the keyboard edits the owner's box.
  bool AcceptsFocus() const override { return false; }

  wxTextCtrl* m_buddyText = nullptr;  ///< the owner's box that shows the value
  double m_value = 0.0;
  double m_min = 0.0;
  int m_style = 0;     ///< 0 filled bar, 1 marker
  int m_altDrag = 0;   ///< 1 while the current drag step has Alt held
  double m_range = 1.0;
  int m_barRed = 0;
  int m_barGreen = 0;
  int m_barBlue = 0;

 private:
  void DrawShape(wxDC& dc, bool brightened);
  void OnMouse(wxMouseEvent& event);
  void OnPaint(wxPaintEvent& event);

  wxDECLARE_EVENT_TABLE();
};
