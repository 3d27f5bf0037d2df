/*
 * Runs commit when the field loses focus or Enter is pressed; each handler skips the event so
 * default handling still happens.
 */
#include "widgets/TextCommit.h"

#include <wx/textctrl.h>

void OnTextCommit(wxTextCtrl* field, std::function<void()> commit) {
  field->Bind(wxEVT_KILL_FOCUS, [commit](wxFocusEvent& event) {
    commit();
    event.Skip();
  });
  field->Bind(wxEVT_KEY_DOWN, [commit](wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) commit();
    event.Skip();
  });
}
