#pragma once
#include <string_view>

#include <wx/string.h>

#include "model/Number.h"

// Value parsers for set file key lines ("key = value"). Each takes the whole line, as
// text or as its UTF-8 bytes. A part that holds no number leaves its output as it was,
// so a malformed value keeps the field's previous value.

/// The text value. When the value (after the first "=", or the whole line without one,
/// leading spaces dropped) starts with a double quote: the text up to the line's last
/// double quote, or to its end when there is no other, so a text that holds quotes
/// reads back whole. Otherwise, when the line holds a double quote that is not its first
/// character: the text between it and the next one (or the line's end). Otherwise the
/// value with its leading spaces removed.
wxString ParseStringValue(const wxString& line);
std::string_view ParseStringValue(std::string_view line);

/// The number that starts the text after the first "=" (the whole line without one),
/// C notation whatever the locale. False, value untouched, when there is none.
bool ParseNumberValue(const wxString& line, double& value);
bool ParseNumberValue(std::string_view line, double& value);
inline bool ParseNumberValue(const char* line, double& value) {
  return ParseNumberValue(std::string_view(line), value);
}

/// Bits of the parts that held a number, as returned by the list parsers.
enum : unsigned { kFirstPart = 1u, kSecondPart = 2u, kThirdPart = 4u };

/// Three comma-separated numbers after the first "=". A missing part repeats the
/// last part found: "a,b" gives a, b, b and "a" gives a, a, a.
unsigned ParseTripleValue(const wxString& line, double& first, double& second, double& third);
unsigned ParseTripleValue(std::string_view line, double& first, double& second, double& third);
inline unsigned ParseTripleValue(const char* line, double& first, double& second, double& third) {
  return ParseTripleValue(std::string_view(line), first, second, third);
}

/// Two comma-separated numbers after the first "="; "a" gives a, a. Text after a
/// second comma is ignored.
unsigned ParsePairValue(const wxString& line, double& first, double& second);
unsigned ParsePairValue(std::string_view line, double& first, double& second);
inline unsigned ParsePairValue(const char* line, double& first, double& second) {
  return ParsePairValue(std::string_view(line), first, second);
}
