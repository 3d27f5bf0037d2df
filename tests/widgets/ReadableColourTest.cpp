#include "widgets/ReadableColour.h"

#include <gtest/gtest.h>

namespace {

TEST(ContrastRatio, KnownPairs) {
  struct Case {
    wxColour a, b;
    double ratio;
  } cases[] = {
      {{0, 0, 0}, {255, 255, 255}, 21.0},
      {{255, 255, 255}, {0, 0, 0}, 21.0},  // either order
      {{79, 79, 79}, {79, 79, 79}, 1.0},
      // The folder list's edit field as it was: light text on the orange selection.
      {{230, 230, 230}, {240, 170, 30}, 1.61},
      // A drop-down's orange hover text on the bright theme's field.
      {{240, 150, 20}, {192, 192, 192}, 1.27},
      {{119, 119, 119}, {255, 255, 255}, 4.48},
  };
  for (const Case& c : cases) EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01);
}

TEST(ReadableOn, KeepsWhatReadsAndMovesWhatDoesNot) {
  const wxColour readable(230, 230, 230);
  EXPECT_EQ(ReadableOn(wxColour(29, 29, 29), readable), readable);

  struct Case {
    wxColour background, preferred;
  } cases[] = {
      {{240, 170, 30}, {230, 230, 230}},   // towards black
      {{192, 192, 192}, {240, 150, 20}},   // an accent on light grey keeps some hue
      {{79, 79, 79}, {104, 121, 166}},     // towards white
      {{128, 128, 128}, {128, 128, 128}},  // the hardest: mid grey on itself
  };
  for (const Case& c : cases) {
    const wxColour shown = ReadableOn(c.background, c.preferred);
    EXPECT_GE(ContrastRatio(c.background, shown), 4.5);
    // None of these read as given.
    EXPECT_NE(shown, c.preferred);
  }
  const wxColour accent = ReadableOn(wxColour(192, 192, 192), wxColour(240, 150, 20));
  EXPECT_GT(accent.Red(), accent.Blue());  // still orange-brown, not black
}

}  // namespace
