#pragma once
#include <wx/wx.h>

// The skin buttons: a window that paints a normal bitmap, or its mouse-over twin while
// the pointer is over it. GTK's native bitmap buttons ignore our painting, so these are
// plain windows that make their own click: a left press and a release inside.
//
// The click is queued on the button and reaches the owner as a propagating wxEVT_BUTTON
// with the button's id on the next turn of the event loop. The press handler has
// returned by then, so an owner may delete the button in its click handler. Space and
// Return on the focused button click it the same way; a ring shows the focus.

/// What both skin buttons share; owners create ApplyButton or ApplySwitchButton.
class SkinBitmapButton : public wxWindow {
 public:
  /// Paints the current bitmap over the background; OnPaint calls it, tests render it.
  void Draw(wxDC& dc);
  /// 1 while the pointer is over the button, else 0.
  int GetHovered() const { return m_hovered; }
  /// Queues the click a press and release inside would make.
  void QueueClick();
  /// For a skin filled to its edge in a colour of its own: the focus ring is made to stand
  /// out from that colour, not from the background. Invalid (the start) for the colour the
  /// skin shows just inside the ring's top, or the background where that is see-through.
  void SetRingBackground(const wxColour& colour) { m_ringBackground = colour; }
  /// What lies around the button where that is not its background (a button at the end of
  /// a field stands on its owner's colour): the ring stands out from it as well. Invalid
  /// (the start) for the background.
  void SetRingSurround(const wxColour& colour) { m_ringSurround = colour; }

 protected:
  SkinBitmapButton(wxWindow* parent, wxWindowID id, const wxBitmap& normal,
                   const wxBitmap& hover, const wxPoint& pos, const wxSize& size, long style,
                   const wxValidator& validator, const wxString& name);

  void OnMouse(wxMouseEvent& event);
  void OnPaint(wxPaintEvent& event);
  wxSize DoGetBestClientSize() const override;

  wxBitmap m_normal;  // shares the skin's pixels
  wxBitmap m_hover;
  wxString m_fallbackLabel;  // shown on the stand-in drawn while a skin is missing
  wxSize m_fallbackSize;
  wxColour m_ringBackground;
  wxColour m_ringSurround;
  wxColour m_normalEdge;  // each skin's colour just inside the ring's top; invalid if none
  wxColour m_hoverEdge;
  int m_hovered = 0;
  bool m_pressed = false;  // a left press began inside and has not been released
};

class ApplyButton : public SkinBitmapButton {
 public:
  /// A default size takes the normal bitmap's size.
  ApplyButton(wxWindow* parent, wxWindowID id, const wxBitmap& normal, const wxBitmap& hover,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxBORDER_NONE, const wxValidator& validator = wxDefaultValidator,
              const wxString& name = wxEmptyString);
  /// The same; some owners pass a mode, which changes nothing.
  ApplyButton(wxWindow* parent, wxWindowID id, const wxBitmap& normal, const wxBitmap& hover,
              int mode, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE,
              const wxValidator& validator = wxDefaultValidator,
              const wxString& name = wxEmptyString);

 private:
  wxDECLARE_EVENT_TABLE();
};

/// The same button; owners use two at one place and show one at a time.
class ApplySwitchButton : public SkinBitmapButton {
 public:
  ApplySwitchButton(wxWindow* parent, wxWindowID id, const wxBitmap& first,
                    const wxBitmap& second, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE,
                    const wxValidator& validator = wxDefaultValidator,
                    const wxString& name = wxEmptyString);
  ApplySwitchButton(wxWindow* parent, wxWindowID id, const wxBitmap& first,
                    const wxBitmap& second, int mode, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE,
                    const wxValidator& validator = wxDefaultValidator,
                    const wxString& name = wxEmptyString);

 private:
  wxDECLARE_EVENT_TABLE();
};
