#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>

#include "model/SetFileValues.h"
#include "support/ScopedCommaLocale.h"

namespace {

TEST(ParseStringValue, QuotesEqualsAndBlanks) {
  struct Case {
    const char* line;
    const char* expected;
  } cases[] = {
      {"", ""},
      {"Name = \"Studio A\"", "Studio A"},
      {"Name = Studio A", "Studio A"},
      {"Name =   trailing kept  ", "trailing kept  "},
      {"Name = \"open to the end  ", "open to the end  "},
      {"Name = \"\"", ""},
      {"Name = \"a=b\"", "a=b"},
      {"Name = x \"y\" z", "y"},            // the first quote wins wherever it is
      {"\"quoted\" = v", "v"},              // a quote at the very start does not count
      {"no equals sign", "no equals sign"},
      {"Name=\tTab", "\tTab"},              // only spaces are dropped
      {"Name =", ""},
      // A value that opens with a quote runs to the line's last quote.
      {"Author = \"Ann \"Q\" Lee\"", "Ann \"Q\" Lee"},
      {"Name =  \"say \"hi\"\"", "say \"hi\""},
      {"Name = \"\"\"", "\""},
      {"Name = \"a\" tail", "a"},
      {"Name = \"open \"inner", "open "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseStringValue(wxString::FromUTF8(c.line)), wxString::FromUTF8(c.expected)) << c.line;
}

TEST(ParseStringValue, KeepsNonAsciiText) {
  EXPECT_EQ(ParseStringValue(wxString::FromUTF8("Name = \"Caf\xC3\xA9 \xE2\x82\xAC\"")),
            wxString::FromUTF8("Caf\xC3\xA9 \xE2\x82\xAC"));
}

TEST(ParseNumberValue, LongestLeadingDecimalAfterEquals) {
  struct Case {
    const char* line;
    bool ok;
    double expected;
  } cases[] = {
      {"X = 1.5", true, 1.5},
      {"X =-2.25e2 units", true, -225},
      {"X = \t+.5", true, 0.5},
      {"X = 7.", true, 7},
      {"X = 1e", true, 1},
      {"X = 3,7", true, 3},
      {"42", true, 42},                // no "=": the whole line
      {"X = \"5\"", false, 0},         // quotes are not removed
      {"X = abc", false, 0},
      {"X =", false, 0},
      {"X = inf", false, 0},
      {"X = nan", false, 0},
      {"X = 0x10", true, 0},           // only the decimal "0" is a number
      {"X = 1e999", false, 0},         // beyond a double
      {"X = 2 = 3", true, 2},          // the first "=" only
  };
  for (const Case& c : cases) {
    double value = -99;
    EXPECT_EQ(ParseNumberValue(c.line, value), c.ok) << c.line;
    EXPECT_EQ(value, c.ok ? c.expected : -99) << c.line;
  }
}

TEST(ParseNumberValue, IgnoresACommaLocale) {
  ScopedCommaLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "no comma locale installed";
  double value = 0, a = 0, b = 0;
  EXPECT_TRUE(ParseNumberValue("X = 1.25", value));
  ParsePairValue("X = 2.5,3.75", a, b);
  EXPECT_EQ(value, 1.25);
  EXPECT_EQ(a, 2.5);
  EXPECT_EQ(b, 3.75);
}

TEST(ParseTripleValue, MissingPartsRepeatTheLastOneFound) {
  struct Case {
    const char* line;
    unsigned found;
    double r, g, b;
  } cases[] = {
      {"C = 255,128,0", 7, 255, 128, 0},
      {"C = 0.2,0.4", 7, 0.2, 0.4, 0.4},
      {"C = 0.5", 7, 0.5, 0.5, 0.5},
      {"C = 1,2,3,4", 7, 1, 2, 3},          // the third part runs to the end
      {"C = 1, x ,3", 5, 1, -1, 3},         // a bad part leaves its output alone
      {"C = ,,", 0, -1, -1, -1},
      {"C = \"1\",2,3", 6, -1, 2, 3},       // quotes stay
      {"1 , 2 , 3", 7, 1, 2, 3},
  };
  for (const Case& c : cases) {
    double r = -1, g = -1, b = -1;
    EXPECT_EQ(ParseTripleValue(c.line, r, g, b), c.found) << c.line;
    EXPECT_EQ(r, c.r) << c.line;
    EXPECT_EQ(g, c.g) << c.line;
    EXPECT_EQ(b, c.b) << c.line;
  }
}

TEST(ParsePairValue, OneCommaOrNone) {
  struct Case {
    const char* line;
    unsigned found;
    double first, second;
  } cases[] = {
      {"MSspectrum = 380.000000,0.125000", 3, 380, 0.125},
      {"MSColor = 5400", 3, 5400, 5400},
      {"P = 1,2,3", 3, 1, 2},
      {"P = 1,", 1, 1, -1},
      {"P = ,2", 2, -1, 2},
      {"P = ", 0, -1, -1},
      {"450;0.3", 3, 450, 450},      // no comma: the same text for both
  };
  for (const Case& c : cases) {
    double a = -1, b = -1;
    EXPECT_EQ(ParsePairValue(c.line, a, b), c.found) << c.line;
    EXPECT_EQ(a, c.first) << c.line;
    EXPECT_EQ(b, c.second) << c.line;
  }
}

}  // namespace
