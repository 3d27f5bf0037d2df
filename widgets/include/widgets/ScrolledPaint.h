#pragma once
#include <functional>

#include <wx/colour.h>
#include <wx/gdicmn.h>

class wxDC;
class wxScrolledWindow;

/// Paints what a scrolled window shows through one bitmap of its client size, copied to dc
/// at (0, 0): render draws in the window's virtual coordinates. A long page would exceed
/// the largest surface the window system gives, so only the shown part is drawn. The
/// bitmap starts cleared to background when that is valid.
void PaintScrolledView(wxScrolledWindow& window, wxDC& dc,
                       const std::function<void(wxDC&)>& render,
                       const wxColour& background = wxNullColour);
