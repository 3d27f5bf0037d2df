#pragma once
#include <wx/wx.h>

#include "calibration/CheckerSampling.h"

/// The 24 patches of the checker as two boxes each: the reference colour on the left,
/// the sampled colour on the right. It ignores the mouse.
class MyChecker : public wxWindow {
 public:
  // Only the pointer works it, so the keyboard focus passes it by.
  bool AcceptsFocus() const override { return false; }
  bool AcceptsFocusFromKeyboard() const override { return false; }
  /// bitmap and validator are accepted for the owner's sake; nothing draws the bitmap.
  MyChecker(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap,
            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
            long style = wxBORDER_NONE, const wxValidator& validator = wxDefaultValidator,
            const wxString& name = "button");
  ~MyChecker() override;

  /// Paints the boxes over the DC's size; the background is not cleared.
  void Draw(wxDC& dc);

  double m_measuredColors[kCheckerPatches][3] = {};  ///< R, G, B 0..1 per patch

 private:
  void OnMouse(wxMouseEvent& event);
  void OnPaint(wxPaintEvent& event);

  wxDECLARE_EVENT_TABLE();
};
