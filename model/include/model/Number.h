#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <wx/string.h>

// Locale-independent number text. Every number the program writes or reads
// uses "." as the decimal point, whatever LC_NUMERIC says.

/// Like C's "%.<decimals>f" in the C locale ("%f" is decimals 6).
std::string FormatFixed(double value, int decimals = 6);
/// Appends FormatFixed(value, decimals) to out, much faster for six decimals.
void AppendFixed(std::string& out, double value, int decimals = 6);
/// Room WriteFixedFast needs.
constexpr std::size_t kFixedFastSize = 24;
/// Writes FormatFixed(value) (six decimals) at at and returns its end, for a finite value
/// below 1e13 in magnitude; null, nothing written, for the others.
char* WriteFixedFast(char* at, double value);
/// Like C's "%.<minDigits>i" in the C locale ("%i" is minDigits 1).
std::string FormatInt(long long value, int minDigits = 1);
/// Appends FormatInt(value, minDigits) to out.
void AppendInt(std::string& out, long long value, int minDigits = 1);

wxString FormatFixedWx(double value, int decimals = 6);
wxString FormatIntWx(long long value, int minDigits = 1);

/// Parses the longest leading C-style decimal number of text, after leading blanks:
/// [sign] digits [. digits] [e|E [sign] digits]. "inf", "nan" and hexadecimal forms are
/// not numbers. Returns false (value untouched) when no number starts the text or the
/// number overflows a double. consumed, when given, receives the characters used
/// (leading blanks included).
bool ParseLeadingNumber(const char* text, double& value, std::size_t* consumed = nullptr);
/// The same over the bytes of text only; a NUL byte ends the number like any other.
bool ParseLeadingNumber(std::string_view text, double& value, std::size_t* consumed = nullptr);
bool ParseLeadingNumber(const wxString& text, double& value, std::size_t* consumed = nullptr);
/// Powers of ten that are exact doubles, for PlainDecimalValue.
inline constexpr double kPlainDecimalPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

/// The digits of the number ParsePlainDecimal reads at p, before they are made a value:
/// mantissa holds them all as one integer, decimals says how many follow the point. The
/// same text is taken or refused, and the same end returned; mantissa and decimals are
/// untouched when it is refused.
inline const char* ParsePlainDecimalDigits(const char* p, const char* end, std::uint64_t& mantissa,
                                           int& decimals) {
  const char* const start = p;
  // Digits past the fifteenth may wrap the mantissa; such a number is refused below.
  std::uint64_t digitsValue = 0;
  unsigned digit = 0;
  auto digitAt = [&digit, end](const char* q) {
    return q < end && (digit = static_cast<unsigned char>(*q) - unsigned{'0'}) < 10;
  };
  for (; digitAt(p); ++p) digitsValue = digitsValue * 10 + digit;
  if (p == start) return nullptr;
  std::ptrdiff_t digits = p - start, fractionDigits = 0;
  if (p < end && *p == '.') {
    const char* const fraction = ++p;
    for (; digitAt(p); ++p) digitsValue = digitsValue * 10 + digit;
    fractionDigits = p - fraction;
    digits += fractionDigits;
  }
  if (digits > 15) return nullptr;
  if (p < end && (*p == 'e' || *p == 'E')) return nullptr;
  mantissa = digitsValue;
  decimals = static_cast<int>(fractionDigits);
  return p;
}

/// mantissa / 10^decimals as ParsePlainDecimal gives it, decimals 0 to 15. The digits make
/// an exact integer below 2^53 and a power of ten up to 1e15 is exact too, so one division
/// rounds exactly as strtod would.
inline double PlainDecimalValue(std::uint64_t mantissa, int decimals) {
  return static_cast<double>(mantissa) / kPlainDecimalPowers[decimals];
}

/// The quick case of ParseLeadingNumber, for a long list of numbers: at p, digits with an
/// optional point and fraction, at most 15 digits in all and no exponent after them. Gives
/// the value ParseLeadingNumber gives and returns where the number ends; null, value
/// untouched, for any other text (which ParseLeadingNumber may still read). Inline, as a
/// call costs as much as the digits.
inline const char* ParsePlainDecimal(const char* p, const char* end, double& value) {
  std::uint64_t mantissa;
  int decimals;
  const char* const stop = ParsePlainDecimalDigits(p, end, mantissa, decimals);
  if (stop) value = PlainDecimalValue(mantissa, decimals);
  return stop;
}

/// Rounds to single precision. Values beyond the float range give the largest
/// float of their sign rather than an infinity (converting them is undefined).
double RoundToSingle(double value);
/// Rounds to single precision; false (rounded untouched) when the value is not finite
/// or does not fit a float, so no infinity is ever stored.
bool RoundToSingle(double value, double& rounded);

/// Clamps to the int32 range and truncates toward zero (NaN gives 0).
int SaturateToInt(double value);
