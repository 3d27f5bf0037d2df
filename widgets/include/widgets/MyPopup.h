#pragma once
#include <wx/wx.h>
#include <wx/textctrl.h>

#include "widgets/MyPopupDialog.h"

/// What both drop-down fields share: a 15-pixel strip with a text box (id 7289)
/// and a skin arrow; a press opens the list window, a choice reports
/// wxEVT_COMBOBOX with the field's id. The text box takes the keyboard focus and shows
/// it with a ring; Space (in a field that cannot be typed into), Alt+Down and F4 open
/// the list from there. Owners read and write the members directly.
class MyPopupBase : public wxWindow {
 public:
  ~MyPopupBase() override;

  wxColour m_fgColour;   ///< text box text
  wxColour m_bgColour;   ///< text box background
  wxColour m_selColour;  ///< text box text while hovered (MyPopup only)
  int m_fontSize = 8;
  int m_hovered = 0;
  int m_selection = 0;
  int m_id = 0;
  int m_count = 0;
  wxTextCtrl* m_text = nullptr;
  int m_editable = 0;
  MyPopupDialog* m_list = nullptr;

  // The three colours after construction (owners that theme a field); each
  // applies at once.
  void SetFgColour(const wxColour& colour);
  void SetBgColour(const wxColour& colour);
  void SetSelColour(const wxColour& colour);

  /// Clears in the background its owner gave it (else m_bgColour) and draws the arrow.
  void Draw(wxDC& dc);

  /// Item index of the list, or "none" when it is not one of the items.
  wxString ItemText(int index) const;

  // The focus is the text box's: Tab passes the strip around it and stops in the box.
  bool AcceptsFocus() const override { return false; }
  bool AcceptsFocusFromKeyboard() const override { return true; }

 protected:
  MyPopupBase(wxWindow* parent, wxWindowID id, int editable, int fontSize, int count,
              const wxString items[], const wxPoint& pos, const wxSize& size, long style,
              const wxString& name);

  /// Puts text into the text box only when it differs, so a paint that writes
  /// the text does not set off another paint through the text event.
  void ShowText(const wxString& text);
  void FitTextBox();
  void OpenList();
  void ApplyTextColours();

  void OnPaint(wxPaintEvent& event);
  void OnListChoice(wxCommandEvent& event);
  void OnText(wxCommandEvent& event);
  void OnTextKey(wxKeyEvent& event);

 private:
  wxDECLARE_EVENT_TABLE();
};

/// The drop-down field with hover feedback: while the pointer is over it the
/// text turns m_selColour and the arrow shows its mouse-over skin.
class MyPopup : public MyPopupBase {
 public:
  MyPopup(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, int editable, int fontSize,
          int count, const wxString items[], const wxPoint& pos = wxDefaultPosition,
          const wxSize& size = wxDefaultSize, long style = 0,
          const wxValidator& validator = wxDefaultValidator, const wxString& name = wxEmptyString);
  ~MyPopup() override;

  /// Chooses an item from code; an index outside the items changes nothing.
  void SetSelection(int index);

 private:
  void OnMouse(wxMouseEvent& event);
  wxDECLARE_EVENT_TABLE();
};

/// The plain drop-down field: no hover feedback, and a press raises it.
class MyPopupNew : public MyPopupBase {
 public:
  MyPopupNew(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, int editable, int fontSize,
             int count, const wxString items[], const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = 0,
             const wxValidator& validator = wxDefaultValidator,
             const wxString& name = wxEmptyString);
  ~MyPopupNew() override;

  /// Chooses an item from code; an index outside the items is stored and
  /// empties the text box.
  void SetSelection(int index);

 private:
  void OnMouse(wxMouseEvent& event);
  wxDECLARE_EVENT_TABLE();
};
