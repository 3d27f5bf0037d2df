#pragma once
#include <functional>
#include <vector>

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

// How the controls the program draws show the keyboard focus and take the keys a click
// stands for. The ring shows only once the keyboard is being used in the window, as
// GTK's own focus marks do: a window just opened or clicked shows none.

/// The ring's colour on a background: the selection colour, darkened or lightened until
/// it stands out from the background by 3:1 or more.
wxColour FocusRingColour(const wxColour& background);

/// The ring's two pixel rows on a control whose own colour at its edge is inside, standing
/// on around: the outer row stands out from around and the inner one from inside, each by
/// 3:1 or more. Both rows take one colour where one colour does for both.
struct FocusRingColours {
  wxColour outer;
  wxColour inner;
};
FocusRingColours FocusRingColoursOn(const wxColour& inside, const wxColour& around);
/// The same where the ring's outer row borders more than one colour (a control at the edge
/// of a canvas of another colour): it stands out from each of them.
FocusRingColours FocusRingColoursOn(const wxColour& inside, const std::vector<wxColour>& around);

/// What lies around control: its parent's background colour, the toolkit's own where the
/// program gave the parent none. Only for a parent that paints no other colour itself.
wxColour ColourAround(const wxWindow& control);

/// True while window has the keyboard focus and its top-level window shows focus marks.
bool ShowsFocusRing(const wxWindow& window);

/// Draws the ring, two pixels wide, just inside rect, for a control of one colour on the
/// same colour around it.
void DrawFocusRing(wxDC& dc, const wxRect& rect, const wxColour& background);
/// The same for a control whose colour at its edge (inside) is not that around it.
void DrawFocusRing(wxDC& dc, const wxRect& rect, const wxColour& inside,
                   const wxColour& around);
void DrawFocusRing(wxDC& dc, const wxRect& rect, const wxColour& inside,
                   const std::vector<wxColour>& around);
/// The ring for a list that draws its lines to its edges, a selected one in any colour:
/// within the ring a row of the list's own colour (inside) keeps it apart from them.
void DrawFocusRingApart(wxDC& dc, const wxRect& rect, const wxColour& inside,
                        const wxColour& around);
/// The ring in colours chosen before.
void DrawFocusRing(wxDC& dc, const wxRect& rect, const FocusRingColours& colours);

/// Gives a native text box (a drop-down's, a slider's number box, a box of many lines) or
/// a native button the same ring while it has the focus, for a box of colour background standing on
/// around (the same when not given). Called again when the colours change.
void ShowTextBoxFocus(wxWindow* box, const wxColour& background,
                      const wxColour& around = wxColour());

/// Which keys act on a control as a click does.
enum class PressKeys { Space, SpaceAndReturn };

/// Makes a drawn control repaint when it gains or loses the focus and call press for
/// Space (and Return and Enter with SpaceAndReturn) held without Ctrl or Alt; other keys
/// go on as before. press may delete the control.
void TakeKeyPresses(wxWindow* control, PressKeys keys, std::function<void()> press);
