#pragma once
#include <functional>

class wxTextCtrl;

/// Calls commit when the user is done with field: it loses the focus, or Return or Enter
/// is pressed in it. The keys and the focus go on as before; commit may change the text.
void OnTextCommit(wxTextCtrl* field, std::function<void()> commit);
