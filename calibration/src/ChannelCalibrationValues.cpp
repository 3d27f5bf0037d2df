/*
 * Helpers that choose the colour value the calibration dialog edits and copy the dialog's results
 * back into a channel.
 */
#include "calibration/ChannelCalibrationValues.h"

#include <algorithm>

#include "model/ChannellArray.h"
#include "model/HsvConversion.h"

// A zero colorValue falls back to the hue; colorValue 0 with hue 3200 gives 3200.
double StoredKelvin(const ChannellArray& channel) {
  return channel.colorValue != 0 ? channel.colorValue : channel.hue;
}

double CalibrationColourValue(const ChannellArray& channel) {
  return channel.type == kChannelKelvin ? StoredKelvin(channel) : channel.hue;
}

// Lux and distance change only when present; hue and colorValue both receive the colour value,
// saturationValue becomes the HSV saturation of the RGB channel colour, and the spectrum is cut to
// the pairs both lists can fill.
void ApplyCalibrationResults(const CalibrationResults& results, ChannellArray& channel) {
  if (results.lux) channel.lux = *results.lux;
  if (results.distance) channel.distance = *results.distance;
  channel.dmxCorrection = results.dmxCorrection;
  channel.type = results.type;
  channel.hue = results.colorValue;
  channel.colorValue = results.colorValue;  // a Kelvin channel keeps K in both
  channel.saturation = results.saturation;
  channel.radiance = results.radiance;
  float hue = 0, saturation = 0, value = 0;
  RgbToHsv(static_cast<float>(results.channelColor[0]),
           static_cast<float>(results.channelColor[1]),
           static_cast<float>(results.channelColor[2]), hue, saturation, value);
  channel.saturationValue = saturation;
  if (results.hasSpectrum) {
    const size_t count = std::min(results.wavelengths.size(), results.values.size());
    channel.spectrumWavelengths.assign(results.wavelengths.begin(),
                                       results.wavelengths.begin() + count);
    channel.spectrumValues.assign(results.values.begin(), results.values.begin() + count);
  }
}
