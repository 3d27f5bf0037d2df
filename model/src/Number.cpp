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

// "%.<decimals>f" of any double into buf; null when it does not fit.
char* WriteFixed(char* buf, char* end, double value, int decimals) {
  std::string_view special;
  if (std::isnan(value)) special = std::signbit(value) ? "-nan" : "nan";
  else if (std::isinf(value)) special = value < 0 ? "-inf" : "inf";
  if (!special.empty()) {
    if (static_cast<size_t>(end - buf) < special.size()) return nullptr;
    std::memcpy(buf, special.data(), special.size());
    return buf + special.size();
  }
  // to_chars rounds exactly like glibc's printf and never looks at the locale.
  const auto res = std::to_chars(buf, end, value, std::chars_format::fixed, decimals);
  return res.ec == std::errc() ? res.ptr : nullptr;
}

}  // namespace

std::string FormatFixed(double value, int decimals) {
  char buf[400];
  const char* end = WriteFixed(buf, buf + sizeof buf, value, decimals);
  return end ? std::string(buf, static_cast<size_t>(end - buf)) : std::string();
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

// Whole numbers below a thousand, the most common by far, without a loop.
inline char* WriteBelowThousand(char* at, uint32_t integer) {
  if (integer < 10) {
    *at = static_cast<char>('0' + integer);
    return at + 1;
  }
  if (integer < 100) return WritePair(at, integer);
  *at = static_cast<char>('0' + integer / 100);
  return WritePair(at + 1, integer % 100);
}

template <typename Unsigned>
int DigitCount(Unsigned value) {
  int count = 1;
  for (; value >= 100; value /= 100) count += 2;
  return count + (value >= 10 ? 1 : 0);
}

// The digits of a whole number, two at a time from the right, straight into place.
template <typename Unsigned>
__attribute__((noinline)) char* WriteLongWhole(char* at, Unsigned integer) {
  char* const end = at + DigitCount(integer);
  char* p = end;
  while (integer >= 100) {
    p -= 2;
    WritePair(p, static_cast<uint32_t>(integer % 100));
    integer /= 100;
  }
  if (integer >= 10) WritePair(p - 2, static_cast<uint32_t>(integer));
  else p[-1] = static_cast<char>('0' + integer);
  return end;
}

template <typename Unsigned>
inline char* WriteWhole(char* at, Unsigned integer) {
  return integer < 1000 ? WriteBelowThousand(at, static_cast<uint32_t>(integer))
                        : WriteLongWhole(at, integer);
}

// The six digits of a number below a million, zeros in front: the number over 1e4 as a
// binary fraction of 40 bits (exact enough for every such number, whose digits come out two
// at a time as the fraction is multiplied by 100).
char* WriteSixDigits(char* at, uint32_t number) {
  constexpr uint64_t kFraction = (uint64_t{1} << 40) - 1;
  uint64_t t = number * ((uint64_t{1} << 40) / 10000 + 1);
  at = WritePair(at, static_cast<uint32_t>(t >> 40));
  t = (t & kFraction) * 100;
  at = WritePair(at, static_cast<uint32_t>(t >> 40));
  t = (t & kFraction) * 100;
  return WritePair(at, static_cast<uint32_t>(t >> 40));
}

// Below this the value times 1e6, rounded, fits 64 bits.
constexpr double kFixedFastLimit = 1e13;

}  // namespace

char* WriteFixedFast(char* at, double value) {
  if (!(std::fabs(value) < kFixedFastLimit)) return nullptr;
  // The value is +-mantissa * 2^-shift exactly. Below the limit the shift is at least 9.
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  if (bits >> 63) *at++ = '-';
  const unsigned biased = static_cast<unsigned>(bits >> 52) & 0x7ff;
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  int shift = 1074;
  if (biased != 0) {
    mantissa |= uint64_t{1} << 52;
    shift = 1075 - static_cast<int>(biased);
  }
  // A whole number (wavelengths, channel numbers) needs no rounding: its digits and six
  // zeros.
  if (shift < 64 && mantissa << (64 - shift) == 0) {
    at = WriteWhole(at, mantissa >> shift);
    std::memcpy(at, ".000000", 7);
    return at + 7;
  }
  // mantissa * 1e6 (below 2^73) shifted right is value * 1e6 exactly, and the bits
  // shifted out round it, to even on a tie as printf does. Below 2^-127 the value is far
  // under half a millionth.
  uint64_t scaled = 0;
  if (shift < 128) {
    __extension__ using Wide = unsigned __int128;
    const Wide exact = static_cast<Wide>(mantissa) * 1000000;
    scaled = static_cast<uint64_t>(exact >> shift);
    const Wide half = static_cast<Wide>(1) << (shift - 1);
    const Wide rest = exact & ((half << 1) - 1);
    if (rest > half || (rest == half && (scaled & 1))) ++scaled;
  }
  at = WriteWhole(at, scaled / 1000000);
  *at++ = '.';
  return WriteSixDigits(at, static_cast<uint32_t>(scaled % 1000000));
}

void AppendFixed(std::string& out, double value, int decimals) {
  char buf[400];
  char* end = decimals == 6 ? WriteFixedFast(buf, value) : nullptr;
  if (!end) end = WriteFixed(buf, buf + sizeof buf, value, decimals);
  if (end) out.append(buf, static_cast<size_t>(end - buf));
}

void AppendInt(std::string& out, long long value, int minDigits) {
  char buf[24];
  char* p = buf;
  const bool negative = value < 0;
  if (negative) *p++ = '-';
  const uint64_t magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                      : static_cast<unsigned long long>(value);
  const int zeros = minDigits - DigitCount(magnitude);
  if (zeros > 0) {
    out.append(buf, static_cast<size_t>(p - buf));
    out.append(static_cast<size_t>(zeros), '0');
    p = buf;
  }
  p = WriteWhole(p, magnitude);
  out.append(buf, static_cast<size_t>(p - buf));
}

std::string FormatInt(long long value, int minDigits) {
  std::string out;
  AppendInt(out, value, minDigits);
  return out;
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
