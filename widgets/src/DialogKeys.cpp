#include "widgets/DialogKeys.h"

#include <gtk/gtk.h>

#include <wx/anybutton.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "widgets/ApplyButton.h"
#include "widgets/MyColorButton.h"
#include "widgets/MyXIcns.h"

namespace {
enum class ReturnGoes { ToOk, ToControl };

ReturnGoes WhereReturnGoes(const wxWindow* focus) {
  if (dynamic_cast<const SkinBitmapButton*>(focus) || dynamic_cast<const MyXIcns*>(focus) ||
      dynamic_cast<const MyColorButton*>(focus) || dynamic_cast<const wxAnyButton*>(focus))
    return ReturnGoes::ToControl;
  // A drawn control that asks for every key acts on Return itself.
  if (focus && focus->HasFlag(wxWANTS_CHARS)) return ReturnGoes::ToControl;
  if (auto* box = dynamic_cast<const wxTextCtrl*>(focus)) {
    // Enter then comes back as a text-enter event when nobody takes it.
    if (box->HasFlag(wxTE_MULTILINE) || box->HasFlag(wxTE_PROCESS_ENTER))
      return ReturnGoes::ToControl;
  }
  return ReturnGoes::ToOk;
}

void PressEscape(wxDialog* dialog, SkinBitmapButton* cancel) {
  if (cancel)
    cancel->QueueClick();
  else
    dialog->Close();
}

}  // namespace

void TakeDialogKeys(wxDialog& dialog, SkinBitmapButton* ok, SkinBitmapButton* cancel) {
  wxWeakRef<SkinBitmapButton> okRef(ok), cancelRef(cancel);
  wxDialog* self = &dialog;
  dialog.Bind(wxEVT_CHAR_HOOK, [self, okRef, cancelRef](wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    if (event.HasAnyModifiers()) {
      event.Skip();
      return;
    }
    if (code == WXK_ESCAPE) {
      PressEscape(self, cancelRef);
      return;
    }
    const bool returnKey = code == WXK_RETURN || code == WXK_NUMPAD_ENTER;
    if (returnKey && okRef && WhereReturnGoes(wxWindow::FindFocus()) == ReturnGoes::ToOk) {
      okRef->QueueClick();
      return;
    }
    event.Skip();
  });
  // A dialog with nothing in it to focus (the about box) would get its keys in a GTK
  // window that hands them to no one: its client area takes the focus instead.
  dialog.Bind(wxEVT_SHOW, [self](wxShowEvent& event) {
    event.Skip();
    GtkWidget* top = self->GetHandle();
    if (!event.IsShown() || !GTK_IS_WINDOW(top) || gtk_window_get_focus(GTK_WINDOW(top)) ||
        !self->m_wxwindow)
      return;
    gtk_widget_set_can_focus(self->m_wxwindow, TRUE);
    gtk_widget_grab_focus(self->m_wxwindow);
  });
  dialog.Bind(wxEVT_TEXT_ENTER, [okRef](wxCommandEvent& event) {
    if (okRef)
      okRef->QueueClick();
    else
      event.Skip();
  });
}
