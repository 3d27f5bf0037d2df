#pragma once
#include <wx/wx.h>
#include <wx/bitmap.h>
#include <wx/window.h>

/// A push button drawn as a rounded panel with a skin icon at its left edge and a
/// one-line text beside it. A left press, and Space or Return while it has the focus,
/// reports wxEVT_BUTTON with its own id.
/// The owner gives the size; the button does not fit itself to icon or text.
class MyXIcns : public wxWindow {
 public:
  MyXIcns(wxWindow* parent, wxWindowID id, const wxBitmap& icon, const wxString& label,
          const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
          long style = 0, const wxValidator& validator = wxDefaultValidator,
          const wxString& name = "MyXIcns");
  ~MyXIcns() override;

  /// Draws panel, icon and text over the DC's size; the background is not cleared.
  void Draw(wxDC& dc);
  /// The colour around the button where it is not the button's own; the focus ring stands
  /// out from both.
  void SetRingSurround(const wxColour& colour) { m_ringSurround = colour; }

  wxBitmap m_icon;
  wxString m_label;
  int m_hovered = 0;
  wxColour m_hoverColour;  ///< copied from g_colourInputSel

 private:
  void OnMouse(wxMouseEvent& event);
  void OnPaint(wxPaintEvent& event);
  /// Sends the press to the owner; false when the owner deleted the button meanwhile.
  bool Report();

  wxColour m_ringSurround;

  wxDECLARE_EVENT_TABLE();
};
