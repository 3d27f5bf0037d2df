#pragma once
#include <wx/wx.h>
#include <wx/arrstr.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>

class ApplyButton;

/// The editable list of sIBL folders in the configuration dialog: one row per line,
/// the selected row highlighted with a text field over it, a remove mark and a folder
/// mark on the selected row and an add mark below the last row. The owner fills and
/// reads m_lines directly; the list itself touches no setting. The list is a Tab stop
/// before its marks and field: Up, Down, Home and End select a line as a press on it does,
/// and assistive technology reads the selected line as the list's description.
class MyTxtCanvas : public wxScrolledWindow {
 public:
  static constexpr int kEditFieldId = 190;
  static constexpr int kRefreshRequestId = 7267;

  MyTxtCanvas(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
  ~MyTxtCanvas() override;

  // The list takes the focus itself, not the first of the controls inside it.
  bool AcceptsFocus() const override { return true; }
  bool AcceptsFocusFromKeyboard() const override { return true; }
  void SetFocus() override { SetFocusIgnoringChildren(); }

  /// Paints the rows in unscrolled coordinates; OnPaint calls it on a prepared DC.
  void Draw(wxDC& dc);

  int m_rowHeight = 17;
  wxArrayString m_lines;
  wxTextCtrl* m_editField = nullptr;
  int m_paintWidth = 0;   ///< client width at the last paint; places the folder zone
  int m_selection = -1;   ///< the selected line; the line count means the add row
  /// The marks as buttons for the keyboard and assistive technology, laid over the painted
  /// marks; the pointer goes through them to the list, which acts on its presses itself.
  ApplyButton* m_addMark = nullptr;
  ApplyButton* m_removeMark = nullptr;
  ApplyButton* m_chooseMark = nullptr;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnRefreshRequest(wxCommandEvent& event);
  void OnEditText(wxCommandEvent& event);
  void OnKey(wxKeyEvent& event);
  /// Selects the line and opens the field on it, as a first press on it does.
  void SelectLine(int line);
  /// Tells assistive technology what the selected line holds.
  void DescribeSelection();
  void PlaceEditField(const wxString& text);
  /// The marks' buttons where the marks are painted: remove and choose on the selected
  /// line, add below the last.
  void PlaceMarks();
  void AddLine();
  void RemoveSelectedLine();
  void ChooseFolderForSelectedLine();
  bool IsLine(int index) const { return index >= 0 && index < static_cast<int>(m_lines.size()); }

  // GTK may deliver the second press of a double click both as a press and as a
  // double click; the double click then must not count as a third press.
  bool m_lastButtonWasLeftDown = false;

  wxDECLARE_DYNAMIC_CLASS_NO_COPY(MyTxtCanvas);
  wxDECLARE_EVENT_TABLE();
  MyTxtCanvas() = default;
};
