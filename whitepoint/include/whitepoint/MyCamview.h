#pragma once
#include <memory>

#include <wx/wx.h>
#include <wx/bitmap.h>
#include <wx/window.h>

#include "whitepoint/CameraCapture.h"

/// The camera picture, stretched over the view, with the pick square on top. A left drag
/// moves the square, or resizes it from its lower-right corner; every mouse event while
/// the left button is held reports to the parent as wxEVT_BUTTON with the view's id.
class MyCamview : public wxWindow {
 public:
  // Only the pointer works it, so the keyboard focus passes it by.
  bool AcceptsFocus() const override { return false; }
  bool AcceptsFocusFromKeyboard() const override { return false; }
  MyCamview(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize, long style = 0,
            const wxString& name = "MyCamview");
  ~MyCamview() override;

  /// Paints the frame and the pick square over the whole of dc.
  void Render(wxDC& dc);
  void Draw(wxDC& dc) { Render(dc); }

  std::unique_ptr<CameraCapture> m_capture;  ///< null only without camera support
  wxBitmap m_bitmap;                         ///< the latest frame, 24 bits
  CameraFrame m_frame;                       ///< what the capture reads into, kept between grabs
  float m_pickX = 0.5f;                      ///< square centre, fraction of the width
  float m_pickY = 0.5f;                      ///< square centre, fraction of the height
  float m_pickHalfSize = 30.0f;              ///< half the side, in pixels; at least 1

 private:
  void OnMouse(wxMouseEvent& event);
  void OnPaint(wxPaintEvent& event);

  wxDECLARE_EVENT_TABLE();
};
