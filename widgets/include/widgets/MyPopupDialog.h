#pragma once
#include <wx/wx.h>
#include <wx/arrstr.h>
#include <wx/popupwin.h>

/// Window id of a field's text box, and of the list's choice event to the field.
constexpr int kPopupTextId = 7289;

/// Height of the header band at the top of the list; rows start below it.
constexpr int kPopupHeaderHeight = 16;

/// The row under list position y for a font size, or a negative number in the
/// header band. Rows are fontSize + 8 pixels high.
int PopupRowFromY(int y, int fontSize);

/// The list window of a drop-down field: a borderless top-level popup over the
/// field. The field creates it hidden and sets the members; it shows the chosen
/// item in a header band and one row per item below it.
///
/// While open it holds the pointer (a press on the field gives the field an
/// implicit grab, so without this the release would never reach the list):
/// a release on a row chooses it, a release on the header does nothing, a
/// release on the field outside the list, a press outside both and Escape close it.
/// From the keyboard Up and Down point at a row as the pointer does, and Return or Space
/// chooses it. It works the same inside a modal dialog.
class MyPopupDialog : public wxPopupWindow {
 public:
  explicit MyPopupDialog(wxWindow* field);
  ~MyPopupDialog() override;

  int* m_selectionTarget = nullptr;  ///< the field's selection; a choice is written here
  wxArrayString m_items;
  int m_fontSize = 8;
  int m_mouseY = 0;     ///< pointer's y at the last mouse event
  int m_highlight = 0;  ///< item shown in the header band

  /// Shows the list and takes the pointer.
  void Open();
  /// Gives the pointer back and hides the list.
  void Close();
  /// Highlights row as the pointer over it would.
  void PointAtRow(int row);
  /// Acts on a key pressed while the list is open; false for a key it leaves alone.
  bool TakeKey(unsigned keyval);

  /// Paints the header, the rows and the arrow on a surface of the list's size.
  void Render(wxDC& dc);
  void Draw(wxDC& dc) { Render(dc); }

 private:
  void OnPaint(wxPaintEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void ChooseRow(int row);
  void ReleasePointer();

  wxDECLARE_EVENT_TABLE();
};
