#pragma once
#include <wx/wx.h>
#include <wx/scrolwin.h>

#include "calibration/CheckerSampling.h"
#include "imageloader/FreeImagePtr.h"

/// Sent by the calibration view after every left-button release, with the view's id and
/// the view as object; it propagates to the dialog. In an event table:
/// EVT_COMMAND(id, EVT_CALIBVIEW_CHANGED, Owner::OnChanged).
wxDECLARE_EVENT(EVT_CALIBVIEW_CHANGED, wxCommandEvent);

/// The zoomable view of a colour-checker photograph with a four-corner outline the user
/// drags onto the chart; from the outline it samples the mean colour of each patch.
class MyCalibview : public wxScrolledWindow {
 public:
  // Only the pointer works it, so the keyboard focus passes it by.
  bool AcceptsFocus() const override { return false; }
  bool AcceptsFocusFromKeyboard() const override { return false; }
  MyCalibview(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0);
  ~MyCalibview() override;

  /// The display bitmap from the photo, zoom and gamma, and the virtual size to match.
  /// Does not repaint. Without a photo, or when the scaled photo would have a side below
  /// one pixel, the bitmap stays as it was.
  void RebuildBitmap();
  /// m_patchColors and m_patchMax from the photo, the outline and the gamma.
  void SamplePatches();
  /// Draws the display bitmap, black beyond it, and the outline with the 24 boxes.
  void Render(wxDC& dc);

  FreeImagePtr m_photo;  ///< 96-bit float RGB, 24/32-bit RGB, or none
  wxBitmap m_bitmap;     ///< the photo at m_zoom
  double m_zoom = 1.0;
  double m_gamma = 1.0;
  wxPoint m_corners[4] = {{100, 20}, {400, 20}, {400, 300}, {100, 300}};  ///< photo pixels
  int m_heldCorner = -1;  ///< 1..4 while P0..P3 is dragged, -1 for none
  wxPoint m_lastMouse{0, 0};
  double m_patchColors[kCheckerPatches][3] = {};
  double m_patchMax = 0.0;

 private:
  void OnMouse(wxMouseEvent& event);
  void OnPaint(wxPaintEvent& event);

  wxDECLARE_EVENT_TABLE();
};
