/*
 * Picks a swatch colour by channel type. Kelvin types go through HSV and keep only the hue at full
 * saturation and value, colour types use their own hue and saturation, and the intensity case uses
 * a grey.
 */
#include "channels/ChannelSwatchColour.h"

#include "model/HsvConversion.h"
#include "model/KelvinToRgb.h"
#include "model/ChannellArray.h"

void ChannelSwatchColour(const ChannellArray& channel, double& red, double& green,
                         double& blue) {
  // Types without a colour of their own, and whatever a conversion leaves unset.
  red = green = blue = 0.5;
  float r = 0.5f, g = 0.5f, b = 0.5f;
  switch (channel.type) {
    case 0: {
      double kr = 0, kg = 0, kb = 0;
      KelvinToRgb(channel.colorValue, kr, kg, kb);
      float hue = 0, saturation = 0, value = 0;
      RgbToHsv(static_cast<float>(kr), static_cast<float>(kg), static_cast<float>(kb), hue,
               saturation, value);
      // Every temperature becomes a full-strength colour; its brightness and its whiteness are
      // dropped.
      HsvToRgb(hue, 1, 1, r, g, b);
      break;
    }
    case 1:
      HsvToRgb(static_cast<float>(channel.hue), static_cast<float>(channel.saturation), 1, r, g,
               b);
      break;
    case 4:
      // The colour value becomes the grey level unchanged, with no clamping to 0..1.
      red = green = blue = channel.colorValue;
      return;
    default:
      return;
  }
  red = r;
  green = g;
  blue = b;
}
