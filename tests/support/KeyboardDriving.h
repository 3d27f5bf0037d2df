#pragma once
// Keys pressed as a user presses them (through the X server), and what the screen shows
// of the keyboard focus.
#include <string>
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

/// What the screen shows of a focus ring just inside rect of window (client coordinates),
/// read at the middle of each side asked for: the least contrast of the ring's outer pixel
/// row with the pixel just outside it (the background around) and of its inner row with
/// the pixel just inside it (the control). 0 unless the ring is there: each of its two
/// rows one colour on every side asked for, the two rows standing out from what they lie
/// between. Waits a while for the repaint.
/// Where the pixels just inside are not the control's own (a text box's selected text, a
/// label's letters), inside names the control's colour instead; where a border lies
/// between the ring and what is around, gap is its width plus one.
/// A text box's selected text may cover the ring's inner row: outerOnly reads the outer
/// row against both sides.
struct RingRead {
  int sides = kRingAll;
  wxColour inside;
  int gap = 1;
  bool outerOnly = false;
  bool againstAround = true;  ///< false for a mark drawn on the control's face only
};
/// seen, when given, tells the pixels read, outside in, side by side.
double FocusRingContrastOnScreen(wxWindow* window, const wxRect& rect, const RingRead& read,
                                 std::string* seen = nullptr);

}  // namespace guitest
