#pragma once
// Keys pressed as a user presses them (through the X server), and what the screen shows
// of the keyboard focus.
#include <vector>

#include <wx/gdicmn.h>
#include <wx/colour.h>
#include <wx/defs.h>

class wxWindow;

namespace guitest {

/// Presses and releases key with the modifiers held (wxMOD_SHIFT, ...) through XTest; the
/// events it caused have been handled on return.
void PressKey(int key, int modifiers = wxMOD_NONE);

/// The window that has the focus after each of count presses of Tab (Shift+Tab when
/// backwards), from where the focus is.
std::vector<wxWindow*> TabThrough(int count, bool backwards = false);

/// Which sides of a ring to look at: a text box's text may cover its left side, and a
/// control cut short by its parent may lose its bottom.
enum RingSides { kRingTop = 1, kRingBottom = 2, kRingLeft = 4, kRingRight = 8, kRingAll = 15 };

/// True once the screen shows the focus ring the program draws for background just inside
/// rect of window (client coordinates): both pixel rows or columns at the middle of each
/// side asked for (the outer one only with rows 1), in the ring's colour. Waits a while
/// for the repaint.
bool ShowsFocusRingOnScreen(wxWindow* window, const wxRect& rect, const wxColour& background,
                            int sides = kRingAll, int rows = 2);

}  // namespace guitest
