#include <algorithm>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/Number.h"
#include "support/ScopedCommaLocale.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

TEST(Number, FormatsLikeCInTheCLocale) {
  struct Case {
    double value;
    int decimals;
    const char* expected;
  } cases[] = {
      {0, 6, "0.000000"},
      {1, 6, "1.000000"},
      {-2.5, 6, "-2.500000"},
      {5400, 6, "5400.000000"},
      {0.1, 16, "0.1000000000000000"},
      {1.0 / 3.0, 16, "0.3333333333333333"},
      {0.0000015, 6, "0.000002"},  // rounds as printf does (the double is just above half)
      {0.0000004999, 6, "0.000000"},
      {-0.0, 6, "-0.000000"},
      {1e20, 6, "100000000000000000000.000000"},
      {2.675, 2, "2.67"},  // 2.675 is stored below the half
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(FormatFixed(c.value, c.decimals), c.expected);
    char buf[512];
    snprintf(buf, sizeof buf, "%.*f", c.decimals, c.value);
    EXPECT_EQ(FormatFixed(c.value, c.decimals), buf);
  }
  EXPECT_EQ(FormatFixedWx(0.5), "0.500000");
}

TEST(Number, AppendFixedWritesWhatPrintfWrites) {
  std::vector<double> values = {0, -0.0, 1, -1, 0.0000005, 0.0000015, 0.0000004999, 1.0 / 128,
                                3.0 / 128, -5.0 / 64, 999999999.9999995, 999999999.999999,
                                1e9, -1e9, 1e15, 1e300, -1e-300, 5e-324, 123456.0000005,
                                4294967295.5, 4294967296.0078125, 9999999999999.9921875, 1e13,
                                -9999999999999.998, 0x1p-127, 0x1p-128, 0x1p-20, 0x1.8p-21,
                                std::nan(""), -std::nan(""), HUGE_VAL, -HUGE_VAL};
  std::mt19937_64 random(11);
  for (int i = 0; i < 200000; ++i) {
    const double mantissa = static_cast<double>(random() >> 11);
    const int shift = static_cast<int>(random() % 90) - 30;  // ~1e-27 .. ~1e25
    double value = std::ldexp(mantissa, -shift - 20);
    if (i % 3 == 0) value = std::ldexp(static_cast<double>(random() % 100000 * 2 + 1), -7);  // halves
    // Halves with whole parts up to past 1e13, where the quick formatting ends.
    if (i % 3 == 1) values.push_back(-std::ldexp(static_cast<double>((random() >> 13) | 1), -7));
    values.push_back(i % 2 ? -value : value);
  }
  char buf[512];
  for (const double value : values) {
    std::string out = "x";
    AppendFixed(out, value);
    std::snprintf(buf, sizeof buf, "%f", value);
    ASSERT_EQ(out, std::string("x") + buf) << value;
  }
  std::string sixteen;
  AppendFixed(sixteen, 1.0 / 3.0, 16);
  EXPECT_EQ(sixteen, "0.3333333333333333");
}

TEST(Number, FormatsIntegersWithMinimumDigits) {
  struct Case {
    long long value;
    int digits;
    const char* expected;
  } cases[] = {
      {0, 1, "0"},   {7, 2, "07"},     {12, 2, "12"},     {123, 2, "123"},
      {5, 4, "0005"}, {-5, 2, "-05"},  {2024, 4, "2024"}, {-2147483648LL, 1, "-2147483648"},
      {0, 2, "00"},   {12345, 8, "00012345"}, {-9223372036854775807LL - 1, 1, "-9223372036854775808"},
      {9223372036854775807LL, 3, "9223372036854775807"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(FormatInt(c.value, c.digits), c.expected);
  }
  EXPECT_EQ(FormatIntWx(42), "42");
}

TEST(Number, ParsesTheLongestLeadingDecimal) {
  struct Case {
    const char* text;
    bool ok;
    double value;
    size_t consumed;
  } cases[] = {
      {"1", true, 1, 1},
      {"  -2.5xyz", true, -2.5, 6},
      {"+3", true, 3, 2},
      {"1.", true, 1, 2},
      {".5", true, 0.5, 2},
      {"1e3", true, 1000, 3},
      {"1E-2,", true, 0.01, 4},
      {"2e", true, 2, 1},
      {"2e+", true, 2, 1},
      {"12ab", true, 12, 2},
      {"0.25,0.5", true, 0.25, 4},
      {"\t7", true, 7, 2},
      {"0x1A", true, 0, 1},  // hexadecimal is not read
      {"1e999", false, 0, 0},
      {"-1e999", false, 0, 0},
      {"1e-999", true, 0, 6},
      {"inf", false, 0, 0},
      {"nan", false, 0, 0},
      {"-", false, 0, 0},
      {".", false, 0, 0},
      {"", false, 0, 0},
      {"abc", false, 0, 0},
      {"1,5", true, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    double v = -123;
    size_t used = 99;
    EXPECT_EQ(ParseLeadingNumber(c.text, v, &used), c.ok);
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value);
      EXPECT_EQ(used, c.consumed);
    } else {
      EXPECT_EQ(v, -123);  // untouched
    }
  }
  double v = 0;
  EXPECT_FALSE(ParseLeadingNumber(static_cast<const char*>(nullptr), v));
  EXPECT_TRUE(ParseLeadingNumber(wxString::FromUTF8("4.5 \xc3\xa9"), v));
  EXPECT_EQ(v, 4.5);
}

// Plain decimals take a shortcut of their own; every one must still be the double
// strtod gives, to the last bit, and so must the text just beyond the shortcut's reach.
TEST(ParseLeadingNumber, DecimalsReadExactlyAsStrtod) {
  std::mt19937_64 random(7);
  char text[64];
  for (int round = 0; round < 20000; ++round) {
    const int decimals = static_cast<int>(random() % 24);
    const double magnitude = std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 80));
    std::snprintf(text, sizeof text, "%.*f", decimals, round % 2 ? -magnitude : magnitude);
    double ours = 0;
    ASSERT_TRUE(ParseLeadingNumber(text, ours)) << text;
    const double reference = std::strtod(text, nullptr);
    ASSERT_EQ(std::memcmp(&ours, &reference, sizeof ours), 0) << text;
  }
  for (const char* edge : {"999999999999999", "9999999999999999", "0.0000000000000000000001",
                           "123456789012345.5", "-0.000000", "9007199254740993.0", "1.7976931348623157"}) {
    double ours = 0;
    ASSERT_TRUE(ParseLeadingNumber(edge, ours)) << edge;
    const double reference = std::strtod(edge, nullptr);
    EXPECT_EQ(std::memcmp(&ours, &reference, sizeof ours), 0) << edge;
  }
}

// The shortcut for long lists reads only digits with a point, and must give what strtod
// gives for them to the bit, ending where strtod ends; anything else it leaves alone.
TEST(ParsePlainDecimal, ReadsPlainDecimalsAsStrtodAndNothingElse) {
  struct Case {
    const char* text;
    size_t length;    // the bytes it may read
    size_t consumed;  // 0: not read here
  } const cases[] = {
      {"380.25;0.5", 10, 6},
      {"7", 1, 1},
      {"1.", 2, 2},
      {"1.5", 2, 2},  // the end cuts the fraction
      {"12;", 3, 2},
      {"0.12345678901234", 16, 16},  // fifteen digits
      {"0.123456789012345", 17, 0},  // sixteen
      {"123456789012345.", 16, 16},
      {"1234567890123456", 16, 0},
      {"0.1234567890123456", 18, 0},
      {"000000000000000001", 18, 0},
      {"1e5", 3, 0},
      {"1.5E-2", 6, 0},
      {"1.e3", 4, 0},
      {"2.5e", 4, 0},  // an exponent letter, even without digits
      {"1e5", 1, 1},   // the end comes before it
      {".5", 2, 0},
      {"-1", 2, 0},
      {"+1", 2, 0},
      {" 1", 2, 0},
      {"", 0, 0},
      {"1,5", 3, 1},
      {"9\xC3\xA9", 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double value = -123;
    const char* end = ParsePlainDecimal(c.text, c.text + c.length, value);
    if (!c.consumed) {
      EXPECT_EQ(end, nullptr);
      EXPECT_EQ(value, -123);
      continue;
    }
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(static_cast<size_t>(end - c.text), c.consumed);
    const std::string read(c.text, c.consumed);
    const double reference = std::strtod(read.c_str(), nullptr);
    EXPECT_EQ(std::memcmp(&value, &reference, sizeof value), 0);
  }
  // Random text, cut at random: what it reads is strtod's reading of the same bytes, and
  // a plain number of up to fifteen digits, no exponent after it, is always read.
  std::mt19937 random(5);
  const char kAlphabet[] = "01234567890123456789..eE+-; a\r\n";
  for (int round = 0; round < 200000; ++round) {
    std::string text(random() % 24, ' ');
    for (char& c : text) c = kAlphabet[random() % (sizeof kAlphabet - 1)];
    const std::string within = text.substr(0, random() % (text.size() + 1));
    char* stop = nullptr;
    const double reference = std::strtod(within.c_str(), &stop);
    const std::string prefix(within.c_str(), static_cast<const char*>(stop));
    const bool plain = !prefix.empty() && IsDigit(prefix[0]) &&
                       prefix.find_first_of("eE+-") == std::string::npos &&
                       std::count_if(prefix.begin(), prefix.end(), IsDigit) <= 15 &&
                       *stop != 'e' && *stop != 'E';
    double value = 0;
    const char* end = ParsePlainDecimal(text.data(), text.data() + within.size(), value);
    ASSERT_EQ(end != nullptr, plain) << within;
    if (!end) continue;
    ASSERT_EQ(std::string(text.data(), static_cast<size_t>(end - text.data())), prefix) << within;
    ASSERT_EQ(std::memcmp(&value, &reference, sizeof value), 0) << within;
  }
}

TEST(Number, SaturatesToInt) {
  EXPECT_EQ(SaturateToInt(3.9), 3);
  EXPECT_EQ(SaturateToInt(-3.9), -3);
  EXPECT_EQ(SaturateToInt(1e12), 2147483647);
  EXPECT_EQ(SaturateToInt(-1e12), -2147483647 - 1);
  EXPECT_EQ(SaturateToInt(NAN), 0);
}

TEST(RoundToSingle, RoundsAndStaysFinite) {
  EXPECT_EQ(RoundToSingle(0.1), static_cast<double>(0.1f));
  EXPECT_NE(RoundToSingle(0.1), 0.1);
  EXPECT_EQ(RoundToSingle(16777217.0), 16777216.0);
  EXPECT_EQ(RoundToSingle(1e300), static_cast<double>(FLT_MAX));
  EXPECT_EQ(RoundToSingle(-1e300), -static_cast<double>(FLT_MAX));
  EXPECT_EQ(RoundToSingle(-0.0), 0.0);

  double rounded = 7;
  struct Case {
    double value;
    bool fits;
  } cases[] = {{0.1, true}, {-3.5, true}, {1e300, false}, {-1e300, false},
               {INFINITY, false}, {NAN, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    rounded = 7;
    EXPECT_EQ(RoundToSingle(c.value, rounded), c.fits);
    EXPECT_EQ(rounded, c.fits ? RoundToSingle(c.value) : 7);
  }
}

// A comma locale must not leak into reading or writing.
TEST(Number, IgnoresACommaLocale) {
  const std::string before = setlocale(LC_NUMERIC, nullptr);
  {
    ScopedCommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no comma locale installed";
    char buf[32];
    snprintf(buf, sizeof buf, "%.1f", 1.5);
    EXPECT_STREQ(buf, "1,5");  // the locale is really in force
    EXPECT_EQ(FormatFixed(1.5, 1), "1.5");
    double v = 0;
    ASSERT_TRUE(ParseLeadingNumber("2.75", v));
    EXPECT_EQ(v, 2.75);
    EXPECT_EQ(strtod("2.75", nullptr), 2.0);  // while the C call stops at the point
  }
  EXPECT_EQ(setlocale(LC_NUMERIC, nullptr), before);  // put back at the end of the scope
}

}  // namespace
