#pragma once
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/window.h>

typedef struct _PangoLayout PangoLayout;

/// A borderless one-colour text label the program draws itself, looking exactly like a
/// native label with the same font and colours. Its font and colours are its own, given
/// when it is made (a later change of the interface colours reaches it at the next start,
/// as with native labels); it is always as large as its text; it takes no focus, and the
/// pointer reaches the window beneath it, as through a native label. A native label costs
/// GTK a style sheet of its own and two measurements, which made up much of start-up.
class ProgramLabel : public wxWindow {
 public:
  ProgramLabel(wxWindow* parent, const wxString& text, wxPoint pos, const wxFont& font,
               const wxColour& foreground, const wxColour& background,
               wxWindowID id = wxID_ANY, const wxString& name = "staticText");

  void SetLabel(const wxString& text) override;
  wxString GetLabel() const override { return m_text; }
  /// These change what the label draws (and, for the font, its size); GTK's style of the
  /// window is left alone, since the label paints all of itself.
  bool SetFont(const wxFont& font) override;
  bool SetForegroundColour(const wxColour& colour) override;
  bool SetBackgroundColour(const wxColour& colour) override;

  bool AcceptsFocus() const override { return false; }
  bool AcceptsFocusFromKeyboard() const override { return false; }
  void GTKHandleRealized() override;

 protected:
  wxSize DoGetBestSize() const override;

 private:
  /// The text laid out in the label's font, as GTK lays out a label's text.
  PangoLayout* NewLayout() const;
  void SizeToText();
  void OnPaint(wxPaintEvent& event);

  wxString m_text;
  wxSize m_textSize;
  bool m_made = false;  // the constructor has given the label its font
};
