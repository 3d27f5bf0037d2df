#pragma once
#include <wx/wx.h>
#include <wx/bitmap.h>
#include <wx/stattext.h>
#include <wx/window.h>

/// A check box drawn from the skin images with a native label beside it. It shows
/// whatever its owner stores in m_state / m_mode and reports every left press, on
/// the image or on the label, and Space while it has the focus, as wxEVT_BUTTON with its
/// own id. It never toggles itself.
class MyCheckbox : public wxWindow {
 public:
  /// Only the bitmap's width is used: the box is bitmap width + 20 + label width wide.
  MyCheckbox(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxString& label,
             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
             long style = 0, const wxValidator& validator = wxDefaultValidator,
             const wxString& name = "MyCheckbox");
  ~MyCheckbox() override;

  /// Clears to the background colour and draws the skin chosen by m_mode and m_state.
  void Render(wxDC& dc);
  void Draw(wxDC& dc) { Render(dc); }

  /// The skin shown for a mode and state: 0 two states, 1 three states, 2 set button.
  /// Null where nothing is drawn.
  static const wxBitmap* SkinFor(int mode, int state);

  int m_hovered = 0;
  wxStaticText* m_label = nullptr;
  int m_mode = 0;
  int m_state = 0;
  wxColour m_labelColour;       ///< label text, copied from g_colourInputFg
  wxColour m_labelHoverColour;  ///< label text while hovered, copied from g_colourInputSel
  wxColour m_labelBackColour;   ///< label background, copied from g_colourInputBg

 private:
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnLabelLeftDown(wxMouseEvent& event);
  /// Sends the press to the owner; false when the owner deleted the box meanwhile.
  bool Report();

  wxDECLARE_EVENT_TABLE();
};
