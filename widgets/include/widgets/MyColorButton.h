#pragma once
#include <wx/wx.h>
#include <wx/colour.h>
#include <wx/window.h>

/// A rounded colour swatch with a black outline. In mode 0 a left press opens
/// "Choose Color" and, after OK, takes the colour and reports wxEVT_BUTTON; in any
/// other mode a left press reports at once. Space and Return act as a left press while
/// it has the focus. Owners read and write the members.
class MyColorButton : public wxWindow {
 public:
  /// red, green, blue are bytes 0..255.
  MyColorButton(wxWindow* parent, wxWindowID id, int red, int green, int blue, int mode,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0, const wxValidator& validator = wxDefaultValidator,
                const wxString& name = "MyColorButton");
  ~MyColorButton() override;

  /// What lies around the swatch where that is not its background (a block its owner
  /// paints): the focus ring stands out from it as well.
  void SetRingSurround(const wxColour& colour) { m_ringSurround = colour; }

  /// Sets both forms of the colour and repaints; reports nothing.
  void SetColour(wxColour colour);

  /// Clears to the background colour and draws the swatch over the DC's whole size.
  void Draw(wxDC& dc);

  /// Corner radius for a swatch width: a tenth of it, at most 5.
  static int CornerRadius(int width);
  /// The byte painted for a component: the low eight bits of component * 255, truncated.
  static unsigned char PaintedByte(double component);

  int m_dialogOpen = 0;
  double m_red = 0;
  double m_green = 0;
  double m_blue = 0;
  int m_mode = 0;
  wxColour m_colour;  ///< the colour the dialog starts from

 private:
  void OnMouse(wxMouseEvent& event);
  void OnPaint(wxPaintEvent& event);
  void Report();
  wxColour m_ringSurround;
  /// What a left press does: the dialog in mode 0, else the report.
  void Press();

  wxDECLARE_EVENT_TABLE();
};
