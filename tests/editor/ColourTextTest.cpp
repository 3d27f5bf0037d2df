#include <wx/wx.h>

#include "editor/ColourText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

double Single(double v) { return static_cast<float>(v); }

struct ColourCase {
  const char* text;
  double r, g, b;
};

// Every case starts from (9, 9, 9), so a component that is left alone shows.
TEST(ColourText, ParsesBothSeparatorsWithoutClamping) {
  const ColourCase cases[] = {
      {"0.5,0.25,1", 0.5, 0.25, 1},
      {"0.5 0.25 1", 0.5, 0.25, 1},
      {"0.5, 0.25, 1", 0.5, 0.25, 1},
      {"1,2 3", 1, 3, 3},              // blank pass runs last
      {"0.5,1", 0.5, 1, 1},            // one separator: green and blue alike
      {"0.7", 9, 9, 9},                // no separator: nothing
      {"", 9, 9, 9},
      {"255,128,0", 255, 128, 0},      // not clamped
      {"-1,2.5,1e3", -1, 2.5, 1000},
      {"0.1,0.2,0.3", Single(0.1), Single(0.2), Single(0.3)},
      {"0.8,0.4,0K", 0.8, 0.4, 0},
      // Pieces without a number leave their component.
      {",1,1", 9, 1, 1},
      {"0.5,,1", 0.5, 9, 1},
      {"abc,def,ghi", 9, 9, 9},
      {"1e999,1,1", 9, 1, 1},          // beyond a double
      {"1e300,1,1", 9, 1, 1},          // beyond a float
  };
  for (const ColourCase& c : cases) {
    double colour[3] = {9, 9, 9};
    ParseColourText(c.text, colour);
    EXPECT_EQ(colour[0], Single(c.r)) << c.text;
    EXPECT_EQ(colour[1], Single(c.g)) << c.text;
    EXPECT_EQ(colour[2], Single(c.b)) << c.text;
    for (double v : colour) EXPECT_TRUE(std::isfinite(v)) << c.text;
  }
}

// An edit from the text shown: only a component whose number changed is read again; the
// others keep their stored value to the bit, where their six-decimal text would round it.
TEST(ColourText, AnEditStoresOnlyTheComponentsWhoseNumberChanged) {
  const char* shown = "0.123456,0.500000,0.500000";
  const ColourCase cases[] = {
      {"0.123456,0.500000,0.6", 0.123456, 0.5, Single(0.6)},
      {"0.123456,0.7,0.500000", 0.123456, Single(0.7), 0.5},
      {"0.2,0.500000,0.500000", Single(0.2), 0.5, 0.5},
      {"0.1234560,0.5,0.5", 0.123456, 0.5, 0.5},  // the same numbers written otherwise
      {"0.123456,0.500000,", 0.123456, 0.5, 0.5},  // a piece without a number
      {"0.123456", 0.123456, 0.5, 0.5},            // no separator left
      {"0.123456,0.500000", 0.123456, 0.5, 0.5},   // blue reads green's piece, 0.5 too
      {"0.123456 0.25 0.500000", 0.123456, Single(0.25), 0.5},
      {"", 0.123456, 0.5, 0.5},
  };
  for (const ColourCase& c : cases) {
    double colour[3] = {0.123456, 0.5, 0.5};
    EditColourText(shown, c.text, colour);
    EXPECT_EQ(colour[0], c.r) << c.text;
    EXPECT_EQ(colour[1], c.g) << c.text;
    EXPECT_EQ(colour[2], c.b) << c.text;
  }
  // From a text that gave no number, every number read is new.
  double colour[3] = {9, 9, 9};
  EditColourText("", "0.5,0.25,1", colour);
  EXPECT_EQ(colour[0], 0.5);
  EXPECT_EQ(colour[1], 0.25);
  EXPECT_EQ(colour[2], 1);
}

TEST(ColourText, StoresSinglePrecision) {
  double colour[3] = {0, 0, 0};
  ParseColourText("0.1,0.1,0.1", colour);
  EXPECT_NE(colour[0], 0.1);
  EXPECT_EQ(colour[0], double(0.1f));
}

TEST(ColourText, FormatsWithFixedDecimals) {
  const double colour[3] = {0.8, 0.4, 0};
  EXPECT_EQ(FormatColourText(colour, 3), "0.800,0.400,0.000");
  EXPECT_EQ(FormatColourText(colour, 6), "0.800000,0.400000,0.000000");
  const double big[3] = {255, -1.5, 1e6};
  EXPECT_EQ(FormatColourText(big, 3), "255.000,-1.500,1000000.000");
}

TEST(ColourText, FieldNumbers) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {{"5400K", true, 5400}, {"12.9", true, 12.9}, {"  -3.7", true, -3.7},
                        {"1e3", true, 1000},   {"abc", false, 0},    {"", false, 0},
                        {"1e999", false, 0},   {"nan", false, 0},    {".", false, 0}};
  for (const Case& c : cases) {
    double value = 77;
    EXPECT_EQ(ReadFieldNumber(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : 77) << c.text;
  }
}

TEST(ColourText, SwatchStartBytesStayInsideBytes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double component;
    int byte;
  } cases[] = {{0, 0},   {1, 255},   {0.5, 127}, {0.8, 204}, {2, 255},
               {-0.5, 0}, {nan, 0}, {1e300, 255}, {-1e300, 0}};
  for (const auto& c : cases) EXPECT_EQ(SwatchStartByte(c.component), c.byte) << c.component;
}

}  // namespace
