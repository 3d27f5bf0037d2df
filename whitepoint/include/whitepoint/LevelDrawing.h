#pragma once
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxDC;

/// A filled box with text 3 pixels in from its left edge, clipped to the box. The DC's
/// pen, brush and text colours are as before afterwards.
void DrawValueBox(wxDC& dc, const wxString& text, wxPoint pos, wxSize size,
                  const wxColour& textColour, const wxColour& boxColour);

/// A filled box with a bar (mode 0) or a 3-pixel marker (mode 1) at (value - minimum) /
/// range of its inner width, limited to 0..1 (0 for a value that is not a number).
void DrawLevelBar(wxDC& dc, int mode, double value, double minimum, double range, wxPoint pos,
                  wxSize size, const wxColour& textColour, const wxColour& boxColour,
                  const wxColour& barColour);
