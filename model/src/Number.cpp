#include "model/Number.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string FormatFixed(double value, int decimals) {
  char buf[400];
  // to_chars rounds exactly like glibc's printf and never looks at the locale.
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (res.ec != std::errc()) return std::string();
  std::string out(buf, res.ptr);
  if (std::isnan(value)) out = std::signbit(value) ? "-nan" : "nan";
  else if (std::isinf(value)) out = value < 0 ? "-inf" : "inf";
  return out;
}

namespace {

const char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

char* WritePair(char* at, uint32_t twoDigits) {
  std::memcpy(at, kDigitPairs + 2 * twoDigits, 2);
  return at + 2;
}

// The digits of a whole number, two at a time from the right into a buffer of their own.
char* WriteWhole(char* at, uint32_t integer) {
  char digits[10];
  char* p = digits + sizeof digits;
  while (integer >= 100) {
    p -= 2;
    WritePair(p, integer % 100);
    integer /= 100;
  }
  if (integer >= 10) {
    p -= 2;
    WritePair(p, integer);
  } else {
    *--p = static_cast<char>('0' + integer);
  }
  const size_t count = static_cast<size_t>(digits + sizeof digits - p);
  std::memcpy(at, p, count);
  return at + count;
}

}  // namespace

char* WriteFixedFast(char* at, double value) {
  // Below 1e9 the product is under 2^50, so it is within 1/16 of value * 1e6, and away
  // from a half its nearest integer is the one printf's exact rounding finds.
  const double magnitude = std::fabs(value);
  if (!(magnitude < 1e9)) return nullptr;
  // A whole number (wavelengths, channel numbers) needs no rounding: its digits and six
  // zeros.
  const uint32_t whole32 = static_cast<uint32_t>(magnitude);
  if (static_cast<double>(whole32) == magnitude) {
    if (std::signbit(value)) *at++ = '-';
    at = WriteWhole(at, whole32);
    std::memcpy(at, ".000000", 7);
    return at + 7;
  }
  const double scaled = magnitude * 1e6;
  // Truncation is the floor here (scaled >= 0), and the whole part converts exactly.
  const int64_t whole = static_cast<int64_t>(scaled);
  const double fraction = scaled - static_cast<double>(whole);
  if (!(std::fabs(fraction - 0.5) > 0.125)) return nullptr;
  const uint64_t n = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
  const uint32_t integer = static_cast<uint32_t>(n / 1000000);
  const uint32_t decimals = static_cast<uint32_t>(n % 1000000);
  if (std::signbit(value)) *at++ = '-';
  at = WriteWhole(at, integer);
  *at++ = '.';
  at = WritePair(at, decimals / 10000);
  at = WritePair(at, decimals / 100 % 100);
  return WritePair(at, decimals % 100);
}

void AppendFixed(std::string& out, double value, int decimals) {
  char buf[kFixedFastSize];
  char* end = decimals == 6 ? WriteFixedFast(buf, value) : nullptr;
  if (end) out.append(buf, static_cast<size_t>(end - buf));
  else out.append(FormatFixed(value, decimals));
}

std::string FormatInt(long long value, int minDigits) {
  bool negative = value < 0;
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                          : static_cast<unsigned long long>(value);
  std::string digits = std::to_string(magnitude);
  if (static_cast<int>(digits.size()) < minDigits)
    digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

wxString FormatFixedWx(double value, int decimals) {
  return wxString::FromUTF8(FormatFixed(value, decimals));
}

wxString FormatIntWx(long long value, int minDigits) {
  return wxString::FromUTF8(FormatInt(value, minDigits));
}

bool ParseLeadingNumber(std::string_view text, double& value, std::size_t* consumed) {
  const char* p = text.data();
  const char* const end = p + text.size();
  auto at = [&](const char* q) { return q < end ? *q : '\0'; };
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (p < end && isSpace(*p)) ++p;
  const char* start = p;
  // Most numbers start with a digit after an optional minus: then from_chars reads
  // exactly what the rules below would, in one pass.
  {
    const char* digits = at(p) == '-' ? p + 1 : p;
    double simple;
    if (const char* stop = ParsePlainDecimal(digits, end, simple)) {
      value = digits == p ? simple : -simple;
      if (consumed) *consumed = static_cast<std::size_t>(stop - text.data());
      return true;
    }
    if (IsDigit(at(digits))) {
      double parsed = 0;
      const std::from_chars_result res = std::from_chars(digits, end, parsed, std::chars_format::general);
      if (res.ec == std::errc()) {
        value = digits == p ? parsed : -parsed;
        if (consumed) *consumed = static_cast<std::size_t>(res.ptr - text.data());
        return true;
      }
    }
  }
  if (at(p) == '+' || at(p) == '-') ++p;
  const char* mantissa = p;
  while (IsDigit(at(p))) ++p;
  bool intDigits = p != mantissa;
  bool fracDigits = false;
  if (at(p) == '.') {
    const char* q = p + 1;
    while (IsDigit(at(q))) ++q;
    fracDigits = q != p + 1;
    if (intDigits || fracDigits) p = q;
  }
  if (!intDigits && !fracDigits) return false;
  // "0x1p3" would be read by strtod as hexadecimal; we read the leading "0" only.
  if (at(p) == 'e' || at(p) == 'E') {
    const char* q = p + 1;
    if (at(q) == '+' || at(q) == '-') ++q;
    if (IsDigit(at(q))) {
      while (IsDigit(at(q))) ++q;
      p = q;
    }
  }
  // from_chars takes no "+" and rounds exactly like strtod; the text is already known to
  // be a plain decimal, so only its range can make it fail.
  const bool negative = *start == '-';
  const char* digits = (*start == '+' || *start == '-') ? start + 1 : start;
  double parsed = 0;
  const std::from_chars_result res = std::from_chars(digits, p, parsed, std::chars_format::general);
  if (res.ec != std::errc() || res.ptr != p) {
    // Out of range: strtod tells an overflow (infinite) from an underflow (0 or subnormal).
    const std::string number(start, p);
    char* stop = nullptr;
    parsed = strtod_l(number.c_str(), &stop, CLocale());
    if (stop != number.c_str() + number.size()) return false;
    if (std::isinf(parsed) || std::isnan(parsed)) return false;
  } else if (negative) {
    parsed = -parsed;
  }
  value = parsed;
  if (consumed) *consumed = static_cast<std::size_t>(p - text.data());
  return true;
}

bool ParseLeadingNumber(const char* text, double& value, std::size_t* consumed) {
  if (!text) return false;
  return ParseLeadingNumber(std::string_view(text), value, consumed);
}

bool ParseLeadingNumber(const wxString& text, double& value, std::size_t* consumed) {
  const wxScopedCharBuffer utf8 = text.utf8_str();
  std::size_t bytes = 0;
  if (!ParseLeadingNumber(std::string_view(utf8.data(), utf8.length()), value, &bytes)) return false;
  // Everything up to the number's end is ASCII, so bytes equal characters.
  if (consumed) *consumed = bytes;
  return true;
}

int SaturateToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

double RoundToSingle(double value) {
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<double>(static_cast<float>(value));
}

bool RoundToSingle(double value, double& rounded) {
  if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return false;
  rounded = static_cast<double>(static_cast<float>(value));
  return true;
}
