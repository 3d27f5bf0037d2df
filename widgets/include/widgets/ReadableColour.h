#pragma once
#include <wx/colour.h>

// Text colours that stay readable on whatever background a theme gives.

/// The contrast ratio of two colours, 1 to 21, from their relative luminance as the
/// web accessibility guidelines define it (sRGB, alpha ignored).
double ContrastRatio(const wxColour& a, const wxColour& b);

/// preferred when it shows on background with at least minRatio; otherwise preferred
/// mixed towards black or white (whichever side reaches further) just far enough, so
/// an accent keeps its hue where it can.
wxColour ReadableOn(const wxColour& background, const wxColour& preferred,
                    double minRatio = 4.5);
