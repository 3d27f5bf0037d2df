#pragma once
#include <wx/wx.h>
#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/event.h>
#include <wx/textctrl.h>
#include <wx/window.h>

/// Sent by MySliderNew to its owner after the user changed its value; the
/// event's id is the slider's, its object the slider. It carries no value:
/// the owner reads MySliderNew::m_value. In an event table:
/// EVT_COMMAND(id, EVT_SLIDER_CHANGED, Owner::OnSlider).
wxDECLARE_EVENT(EVT_SLIDER_CHANGED, wxCommandEvent);

/// A horizontal value slider with its own number box at the left end. The
/// value always passes through "%f" text, so m_value is exactly that number; the box
/// shows it rounded to the decimals that fit its width.
class MySliderNew : public wxWindow {
 public:
  static constexpr wxWindowID kBoxId = 190;

  /// bitmap and validator are accepted for the owners' sake and not used.
  MySliderNew(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, double value,
              double boxWidth, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0,
              const wxValidator& validator = wxDefaultValidator,
              const wxString& name = wxPanelNameStr);
  ~MySliderNew() override;

  /// Sets the value from code; NaN is ignored. Reported only while the pointer
  /// is over the slider or its box has the focus.
  void SetValue(double value);
  /// Shows the value rounded to the decimals that fit the box instead of the whole
  /// "%f" text; the value keeps its digits either way. Off until an owner turns it on.
  void FitBoxText(bool fit);

  /// Paints the slider (background, then bar or marker). A range of 0 becomes 1.
  void Draw(wxDC& dc);

  // The track acts on the pointer only: the keyboard edits the value in the box, so Tab
  // passes the track and stops in the box.
  bool AcceptsFocus() const override { return false; }
  bool AcceptsFocusFromKeyboard() const override { return true; }

  int m_pointerOutside = 1;      ///< 1 while the pointer is not over the slider
  wxTextCtrl* m_text = nullptr;  ///< the number box, id 190
  double m_value = 0.0;
  double m_min = 0.0;            ///< value at the track's left end
  int m_style = 0;               ///< 0 filled bar, 1 marker
  int m_altDrag = 0;             ///< 1 while the current drag step has Alt held
  double m_range = 1.0;          ///< value span of the track
  int m_barRed = 0;
  int m_barGreen = 0;
  int m_barBlue = 0;

 private:
  void OnMouse(wxMouseEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnText(wxCommandEvent& event);
  /// Puts value into the box as fitting text; OnText then takes value, not the text.
  void ShowValueText(double value);

  // A drag keeps reporting after the pointer leaves the slider: GTK's implicit
  // grab goes on delivering its motion here until the button is released.
  bool m_dragging = false;
  // An owner that sets this slider from its own report must not start a loop.
  bool m_reporting = false;
  bool m_fitBox = false;
  bool m_writingBox = false;  // the box's text comes from ShowValueText
  double m_shownValue = 0.0;

  wxDECLARE_EVENT_TABLE();
};
