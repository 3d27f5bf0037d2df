#pragma once
#include <functional>

#include <wx/string.h>

class wxDC;
class wxWindow;

/// value as "%.<n>f" text ("." whatever the locale) with as many of decimals digits as
/// fit the box's client width in the box's font, at least none: a number too long for
/// its box is shown rounded rather than cut off.
wxString FitNumberText(const wxWindow& box, double value, int decimals = 6);
/// The same for a box drawn width pixels wide with the DC's font.
wxString FitNumberText(const wxDC& dc, int width, double value, int decimals = 6);
/// What format gives for the most decimals, up to decimals, whose text fits the box as
/// FitNumberText measures it: for texts of several numbers, such as a colour's three.
wxString FitDecimalsText(const wxWindow& box, int decimals,
                         const std::function<wxString(int decimals)>& format);
