/*
 * Turns a channel's stored values into an RGB colour. ChannelColour runs a Kelvin channel through
 * the temperature-to-RGB conversion and takes any other type as a hue and saturation at full
 * value. ChannelSwatchColour uses it to pick the colour a channel's swatch shows: a temperature
 * reduced to its hue, a colour channel as stored, and grey levels for intensity and unknown types.
 */
#include "model/ChannelColour.h"

#include "model/ChannellArray.h"
#include "model/HsvConversion.h"
#include "model/KelvinToRgb.h"

namespace {
constexpr double kNeutralGrey = 0.5;
}  // namespace

void ChannelColour(int type, double value, double saturation, double& red, double& green,
                   double& blue) {
  if (type == kChannelKelvin) {
    KelvinToRgb(value, red, green, blue);
    return;
  }
  // HsvToRgb leaves these as they are for a hue that is no number.
  float r = kNeutralGrey, g = kNeutralGrey, b = kNeutralGrey;
  HsvToRgb(static_cast<float>(value), static_cast<float>(saturation), 1, r, g, b);
  red = r;
  green = g;
  blue = b;
}

void ChannelSwatchColour(const ChannellArray& channel, double& red, double& green,
                         double& blue) {
  // Any type without a case below keeps this grey.
  red = green = blue = kNeutralGrey;
  switch (channel.type) {
    case kChannelKelvin: {
      // Pale near white at most temperatures: the swatch shows the hue itself.
      double kr = 0, kg = 0, kb = 0;
      ChannelColour(kChannelKelvin, channel.colorValue, 0, kr, kg, kb);
      float hue = 0, saturation = 0, value = 0;
      // Only the hue is used; the temperature's saturation and value are dropped.
      RgbToHsv(static_cast<float>(kr), static_cast<float>(kg), static_cast<float>(kb), hue,
               saturation, value);
      ChannelColour(kChannelColor, hue, 1, red, green, blue);
      return;
    }
    case kChannelColor:
      ChannelColour(kChannelColor, channel.hue, channel.saturation, red, green, blue);
      return;
    case kChannelIntensity:
      red = green = blue = channel.colorValue;
      return;
    default:
      return;
  }
}
