/*
 * Checks the colours shown for channels. ChannelColour maps a channel type, a value and a
 * saturation to RGB, and ChannelSwatchColour takes the same inputs from a ChannellArray's fields.
 * KelvinToRgb is the reference for temperature channels. Each helper starts every component at -1,
 * so a component the function never writes fails the comparison.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/ChannelColour.h"
#include "model/KelvinToRgb.h"
#include "model/ChannellArray.h"

namespace {

struct Rgb {
  double r, g, b;
};

// Fills only the fields the cases need: colour channels read hue and saturation, while intensity
// and kelvin swatches read colorValue.
Rgb Swatch(int type, double colorValue, double hue = 0, double saturation = 0) {
  ChannellArray channel;
  channel.type = type;
  channel.colorValue = colorValue;
  channel.hue = hue;
  channel.saturation = saturation;
  Rgb c{-1, -1, -1};
  ChannelSwatchColour(channel, c.r, c.g, c.b);
  return c;
}

Rgb Colour(int type, double value, double saturation) {
  Rgb c{-1, -1, -1};
  ChannelColour(type, value, saturation, c.r, c.g, c.b);
  return c;
}

Rgb Kelvin(double kelvin) {
  Rgb c{-1, -1, -1};
  KelvinToRgb(kelvin, c.r, c.g, c.b);
  return c;
}

// For every type but kelvin, the value is a hue running from 0 to 1, so 1/3 gives green and 2/3
// gives blue. Blue at saturation 0.5 gives (0.5, 0.5, 1). For kelvin the value is the temperature
// and the saturation is ignored. A NaN hue falls back to mid grey.
TEST(ChannelColour, ByChannelType) {
  struct Case {
    const char* what;
    Rgb got;
    Rgb want;
  } cases[] = {
      {"kelvin: the colour of its temperature", Colour(0, 3200, 0.4), Kelvin(3200)},
      {"kelvin: daylight", Colour(0, 5600, 1), Kelvin(5600)},
      {"kelvin: the saturation plays no part", Colour(0, 5600, 0), Kelvin(5600)},
      {"colour: hue and saturation", Colour(1, 0.5, 1), {0, 1, 1}},
      {"colour: half saturated red", Colour(1, 0, 0.5), {1, 0.5, 0.5}},
      {"colour: no saturation is white", Colour(1, 0.7, 0), {1, 1, 1}},
      {"hue channel: its hue", Colour(2, 1.0 / 3, 1), {0, 1, 0}},
      {"saturation channel: its hue", Colour(3, 0, 1), {1, 0, 0}},
      {"intensity channel: its hue", Colour(4, 2.0 / 3, 0.5), {0.5, 0.5, 1}},
      {"control: its hue", Colour(5, 0, 0), {1, 1, 1}},
      {"hue that is no number", Colour(1, NAN, 1), {0.5, 0.5, 0.5}},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.got.r, c.want.r, 1e-6) << c.what;
    EXPECT_NEAR(c.got.g, c.want.g, 1e-6) << c.what;
    EXPECT_NEAR(c.got.b, c.want.b, 1e-6) << c.what;
  }
}

// Unlike ChannelColour, a colour swatch reads hue, not colorValue: colorValue 0.9 is ignored and
// hue 0.5 gives cyan. An intensity swatch is grey at colorValue. Hue, saturation, control and
// unknown types such as 17 all give grey 0.5.
TEST(ChannelSwatchColour, ByChannelType) {
  struct Case {
    const char* what;
    Rgb got;
    Rgb want;
  } cases[] = {
      {"new colour channel: white", Swatch(1, 0, 0, 0), {1, 1, 1}},
      {"colour: hue and saturation", Swatch(1, 0.9, 0.5, 1), {0, 1, 1}},
      {"colour: half saturated red", Swatch(1, 0, 0, 0.5), {1, 0.5, 0.5}},
      {"intensity: grey at its colour value", Swatch(4, 0.3), {0.3, 0.3, 0.3}},
      {"hue channel: neutral grey", Swatch(2, 0.7, 0.7, 1), {0.5, 0.5, 0.5}},
      {"saturation channel: neutral grey", Swatch(3, 0.7, 0.7, 1), {0.5, 0.5, 0.5}},
      {"control: neutral grey", Swatch(5, 3200), {0.5, 0.5, 0.5}},
      {"unknown type: neutral grey", Swatch(17, 3200), {0.5, 0.5, 0.5}},
      {"colour with a hue that is no number", Swatch(1, 0, NAN, 1), {0.5, 0.5, 0.5}},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.got.r, c.want.r, 1e-6) << c.what;
    EXPECT_NEAR(c.got.g, c.want.g, 1e-6) << c.what;
    EXPECT_NEAR(c.got.b, c.want.b, 1e-6) << c.what;
  }
}

TEST(ChannelSwatchColour, KelvinShowsTheFullySaturatedHueOfItsTemperature) {
  // 3200 K is a pale orange; the swatch is the pure orange of the same hue.
  double r, g, b;
  KelvinToRgb(3200, r, g, b);
  const Rgb swatch = Swatch(0, 3200);
  EXPECT_NEAR(swatch.r, 1, 1e-6);
  EXPECT_NEAR(swatch.b, 0, 1e-6);
  EXPECT_GT(swatch.g, 0.2);
  // Saturating moves the middle component towards 0. For example, a colour (1, 0.7, 0.4) would
  // become (1, 0.5, 0), since 0.3 / 0.6 = 0.5.
  EXPECT_LT(swatch.g, g);
  // Same hue: the green share between the extremes stays.
  EXPECT_NEAR(swatch.g, (g - b) / (r - b), 1e-5);
  // Above about 6600 K the hue is blue-ish: blue is the full component.
  EXPECT_NEAR(Swatch(0, 12000).b, 1, 1e-6);
}

}  // namespace
