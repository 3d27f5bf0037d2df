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
/// when the dialog is shown. One per dialog, a member of it, created after the controls.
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
};
