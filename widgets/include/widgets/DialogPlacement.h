#pragma once
#include <vector>

#include <wx/event.h>
#include <wx/gdicmn.h>

class wxDialog;
class wxWindow;

/// Keeps a dialog's edge-anchored controls (OK, Cancel, ...) at their distance from the
/// bottom or right edge of the real client area. The size a dialog reads in its
/// constructor is a guess until the window manager has framed it, and it may be framed
/// differently the next time, so the controls are placed again on every size change and
/// when the dialog is shown. The dialog is centred on its parent's window (on the screen
/// while the parent is not shown) when it is built and again whenever it is shown, as soon
/// as GTK knows its size. One per dialog, a member of it, created after the controls.
class DialogPlacement : public wxEvtHandler {
 public:
  /// An axis that is not anchored keeps the control's position on it.
  static constexpr int kFree = -1;

  explicit DialogPlacement(wxDialog* dialog);
  ~DialogPlacement() override;
  DialogPlacement(const DialogPlacement&) = delete;
  DialogPlacement& operator=(const DialogPlacement&) = delete;

  /// Places control at (client width - fromRight, client height - fromBottom) now and
  /// after every size change; kFree leaves that axis alone.
  void Anchor(wxWindow* control, int fromRight, int fromBottom);
  /// Places every anchored control from the client size the dialog has now.
  void Place();

  /// Moves the dialog to the centre of its parent's window, or of the screen while the
  /// parent is not shown; waits for the next size change while GTK does not know the
  /// parent's size yet.
  void Centre();
  /// The size a dialog is centred by: the window manager's frame once it is told, the
  /// size asked for while the window still has GTK's placeholder of a pixel or two.
  static wxSize SizeToCentre(wxSize framed, wxSize asked);
  /// The top left corner of a window of the given size centred on around, kept in area.
  static wxPoint CentredPosition(const wxRect& around, wxSize size, const wxRect& area);

  /// Where an anchored control goes in a client area of the given size.
  static wxPoint AnchoredPosition(wxSize client, wxPoint current, int fromRight,
                                  int fromBottom);

 private:
  struct Anchored {
    wxWindow* control;
    int fromRight;
    int fromBottom;
  };
  void OnSize(wxSizeEvent& event);
  void OnShow(wxShowEvent& event);

  wxDialog* m_dialog;
  std::vector<Anchored> m_controls;
  // The outer size as set while hidden: around mapping GTK reports placeholder sizes,
  // or the client size as the whole, and the window manager has not framed it yet.
  wxSize m_size;
  wxSize m_centredSize;  // the outer size the last centring went by
  bool m_centring = false;  // to be centred as soon as the parent's size is known
};
