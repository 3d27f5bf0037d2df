#pragma once
#include <wx/wx.h>

/// What the channel row's strip displays share: a plain window (GTK's bitmap buttons
/// ignore our painting) that consumes the mouse without reacting, passes the wheel on to
/// its parent, and paints itself completely, through a bitmap of its client size cleared
/// to black.
class StripDisplay : public wxWindow {
 public:
  // Only the pointer works it, so the keyboard focus passes it by.
  bool AcceptsFocus() const override { return false; }
  bool AcceptsFocusFromKeyboard() const override { return false; }
  /// The bitmap is not used: the display paints everything itself.
  StripDisplay(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap,
               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = wxBORDER_NONE, const wxValidator& validator = wxDefaultValidator,
               const wxString& name = "button");
  ~StripDisplay() override;

  /// What a paint draws, over the DC's whole size.
  virtual void Draw(wxDC& dc) = 0;

 protected:
  /// False when a paint leaves the erased background alone.
  virtual bool HasPicture() const { return true; }

 private:
  void OnMouse(wxMouseEvent& event);
  void OnPaint(wxPaintEvent& event);

  wxDECLARE_EVENT_TABLE();
};
