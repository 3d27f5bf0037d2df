#pragma once
#include <vector>
#include <wx/wx.h>
#include <wx/scrolwin.h>
#include <wx/weakref.h>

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
  /// Makes the page and its controls, for a page constructed empty (one hidden before it
  /// is made is never put on the screen, so nothing under it is drawn again).
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE);
  ~MyMeasureCanvas() override;

  /// Shows a fixture's comment, type, measuring distance and burn time in the header, as
  /// the main window does after every document change. The rows stay.
  void RefreshHeader(const sIBLLamp& light);

  // Channel rows. Row i shows channel i of the current fixture.

  /// Appends a row for the channel whose index is the number of rows before the call; the
  /// caller lays the rows out afterwards.
  void AddChannelRow();
  /// Appends a new channel to the current fixture (sIBLLamp::AppendNewChannel) and its row.
  void AddNewChannel();
  /// Removes every row, first to last; the channels stay.
  void RemoveAllRows() {
    while (!m_rows.empty()) RemoveRow(0);
  }
  /// Deletes channel index, its pair in every whitepoint and its row.
  void DeleteChannel(int index);
  /// Removes row index; its widgets are hidden at once and destroyed on the next turn of
  /// the event loop, so a row may be removed from its own widget's handler.
  void RemoveRow(int index);
  /// Gives the named widgets of every row their row number as window name.
  void RenumberRows();
  /// Tells a screen reader what each row shows: its buttons named for its channel, the
  /// numbers painted in its block as the text of its colour strip.
  void TellRows();
  /// Colours every row's swatch from its channel.
  void UpdateRows();
  /// Places every child for the current scroll position: the header's fields, the two
  /// bars' buttons and every row's widgets.
  void LayoutRows();
  /// Scrolls the page: every child is placed for the origin moved by dx, dy and the page
  /// repaints. The framework's own scroll also resizes hidden children, which GTK refuses
  /// loudly.
  void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;
  /// Also places the children again when the scroll position was clamped: a page grown
  /// past its content starts at the top again without a scroll.
  void AdjustScrollbars() override;
  /// Shows row index's value slider for Intensity and Control channels, hides it otherwise.
  void ShowValueSlider(int type, int index);
  /// Shows channel index again in its row after the channel changed elsewhere: type,
  /// colour strip, value slider, spectrum plot and swatch.
  void RefreshRow(int index);
  /// Copies row index's name and type fields into channel index.
  void StoreRow(int index);

  /// Opens the channel calibration for channel index and writes its results back.
  void CalibrateChannel(int index);

  // Painting and the pointer.

  /// Paints the page, in page coordinates, and makes the scrollable size follow the
  /// channel count.
  void Render(wxDC& dc);
  /// The channel row at a point in page coordinates, or -1; also stores it as the current
  /// row. kind: -1 header or between blocks, the channel's type inside a block, 6 below.
  int HitTest(int x, int y, int& kind);
  using wxScrolledWindow::HitTest;

  int m_currentRow = -1;  ///< row under the pointer, -1 for none
  wxTextCtrl* m_commentText = nullptr;
  MySliderNew* m_measureDistanceSlider = nullptr;
  MySliderNew* m_burnTimeSlider = nullptr;
  ApplyButton* m_addChannelButton = nullptr;
  ApplyButton* m_editWhitepointButton = nullptr;
  MyPopup* m_lightTypePopup = nullptr;
  OwnedList<ControlArray> m_rows;  ///< one per channel of the current fixture, in order

 private:
  void OnPaint(wxPaintEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnLightType(wxCommandEvent& event);
  void OnMeasureDistance(wxCommandEvent& event);
  void OnBurntime(wxCommandEvent& event);
  void OnComment(wxCommandEvent& event);
  void OnChannelType(wxCommandEvent& event);
  void OnChannelName(wxCommandEvent& event);
  void OnChannelValue(wxCommandEvent& event);
  /// The user is done with a row's DMX field: its channel takes the number typed, when
  /// the number is one it may take, and the field shows what the channel holds.
  void CommitDmxChannelText(wxTextCtrl* field);
  void OnCalibrateChannel(wxCommandEvent& event);
  void OnDeleteChannel(wxCommandEvent& event);
  void OnAddChannel(wxCommandEvent& event);
  void OnCalibrateWhitepoint(wxCommandEvent& event);
  void OnColorButton(wxCommandEvent& event);

  bool IsRow(int index) const;
  bool IsRowAndChannel(int index) const;
  /// The row whose widget sent the event, -1 when it is no live row's (a removed row's
  /// widgets are gone from the rows at once).
  int RowOfSender(const wxCommandEvent& event) const;
  void DestroyRemovedWidgets();
  /// Places every child for the window position of the page's logical origin.
  void PlaceChildren(wxPoint origin);

  wxPoint m_placedOrigin;  ///< the origin the children were last placed for
  std::vector<wxWeakRef<wxWindow>> m_removedWidgets;  ///< hidden, destroyed next turn

  wxDECLARE_DYNAMIC_CLASS(MyMeasureCanvas);
  wxDECLARE_EVENT_TABLE();
};
