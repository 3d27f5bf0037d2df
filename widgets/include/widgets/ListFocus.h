#pragma once
#include <wx/scrolwin.h>
#include <wx/window.h>

// What the lists the program draws need for the keyboard beyond the ring (FocusRing).

/// Repaints list whenever it gains or loses the focus, so its ring comes and goes.
void RepaintWithTheFocus(wxWindow* list);

/// Scrolls window the least that shows its virtual rows top to bottom (in pixels).
void ScrollIntoView(wxScrolledWindow& window, int top, int bottom);

/// Makes list, a window that holds controls of its own, a Tab stop itself, before them:
/// Tab enters the list, then goes through its controls in their order and on out,
/// Shift+Tab the other way. GTK otherwise passes by a window whose children take the
/// focus. The list must also take the focus itself when asked (SetFocus, AcceptsFocus).
void FocusListBeforeItsControls(wxWindow* list);
