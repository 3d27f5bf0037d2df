#pragma once
#include <wx/wx.h>
#include <wx/scrolwin.h>

#include "channels/ControlArray.h"
#include "model/OwnedList.h"

class sIBLLamp;

/// The Measurement page: a header with four fixture-level fields and an "Edit Whitepoint"
/// bar, one row per DMX channel of the current fixture, and an "Add Channel" bar. Every
/// change made in a control is written into the fixture at once.
class MyMeasureCanvas : public wxScrolledWindow {
 public:
  /// Window ids of the page's controls.
  enum {
    kChannelTypeId = 4000,
    kChannelNameId = 4001,
    kCommentId = 4010,
    kMeasureDistanceId = 4011,
    kBurnTimeId = 4012,
    kChannelValueId = 4017,
    kDmxChannelId = 4019,
    kLightTypeId = 4022,
    kCalibrateChannelId = 4023,
    kDeleteChannelId = 4024,
    kAddChannelId = 4025,
    kEditWhitepointId = 4026,
    kColorButtonId = 4027,
  };

  /// Only for the class information's factory: a page with no controls.
  MyMeasureCanvas();
  MyMeasureCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE);
  ~MyMeasureCanvas() override;

  /// The fixture the page edits, or null when the current set has none.
  static sIBLLamp* CurrentLight();

  /// Shows a fixture's type, measuring distance and burn time in the header, as the main
  /// window does after every document change. The comment field and the rows stay.
  void RefreshHeader(const sIBLLamp& light);

  /// Places the header buttons, every row's widgets and the Add Channel button.
  void LayoutRows();

  int m_currentRow = -1;  ///< row under the pointer, -1 for none
  wxTextCtrl* m_commentText = nullptr;
  MySliderNew* m_measureDistanceSlider = nullptr;
  MySliderNew* m_burnTimeSlider = nullptr;
  ApplyButton* m_addChannelButton = nullptr;
  ApplyButton* m_editWhitepointButton = nullptr;
  MyPopup* m_lightTypePopup = nullptr;
  OwnedList<ControlArray> m_rows;  ///< one per channel of the current fixture, in order

 private:
  void OnLightType(wxCommandEvent& event);
  void OnMeasureDistance(wxCommandEvent& event);
  void OnBurntime(wxCommandEvent& event);

  wxDECLARE_DYNAMIC_CLASS(MyMeasureCanvas);
  wxDECLARE_EVENT_TABLE();
};
