#pragma once
#include <wx/string.h>

#include "model/Number.h"

// Value parsers for set file key lines ("key = value"). Each takes the whole line.
// A part that holds no number leaves its output as it was, so a malformed value
// keeps the field's previous value.

/// The text value: between the first double quote (when it is not the line's first
/// character) and the next one or the line's end; otherwise the text after the first
/// "=" (the whole line without one) with its leading spaces removed.
wxString ParseStringValue(const wxString& line);

/// The number that starts the text after the first "=" (the whole line without one),
/// C notation whatever the locale. False, value untouched, when there is none.
bool ParseNumberValue(const wxString& line, double& value);

/// Bits of the parts that held a number, as returned by the list parsers.
enum : unsigned { kFirstPart = 1u, kSecondPart = 2u, kThirdPart = 4u };

/// Three comma-separated numbers after the first "=". A missing part repeats the
/// last part found: "a,b" gives a, b, b and "a" gives a, a, a.
unsigned ParseTripleValue(const wxString& line, double& first, double& second, double& third);

/// Two comma-separated numbers after the first "="; "a" gives a, a. Text after a
/// second comma is ignored.
unsigned ParsePairValue(const wxString& line, double& first, double& second);

