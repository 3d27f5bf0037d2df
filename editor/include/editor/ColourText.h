#pragma once
#include <wx/string.h>

#include "model/Number.h"

// The editor page's text rules for numbers and colours, kept apart from the window
// so they can be checked as tables.

/// The number a field holds: the longest leading decimal number after blanks
/// ("5400K" gives 5400). False, value untouched, when the text starts with none.
bool ReadFieldNumber(const wxString& text, double& value);


/// Parses a colour text into colour: for ',' and then ' ', when the text holds the
/// separator, red is read before its first occurrence, green after its first and blue
/// after its last, each rounded to single precision. A piece without a number leaves
/// its component as it was; a text with neither separator changes nothing. No clamping.
void ParseColourText(const wxString& text, double colour[3]);

/// What an edit of a colour text from before to after stores: a component whose number
/// the rule above reads differently from the two texts takes the new one, rounded to
/// single precision; every other keeps its value to the bit, however its text rounds it.
void EditColourText(const wxString& before, const wxString& after, double colour[3]);

/// "r,g,b" with the given number of decimals ("%f,%f,%f" is 6, the swatch's 3).
wxString FormatColourText(const double colour[3], int decimals);

/// The colour a swatch's dialog starts from for a component: component x 255
/// truncated, kept inside 0..255 (NaN gives 0).
unsigned char SwatchStartByte(double component);
