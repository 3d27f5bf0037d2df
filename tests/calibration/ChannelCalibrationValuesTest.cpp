/*
 * Checks two calibration helpers on a ChannellArray. CalibrationColourValue picks the number the
 * colour box shows, and ApplyCalibrationResults writes a dialog's results into a channel, copying
 * a spectrum only when one is flagged.
 */
#include "calibration/ChannelCalibrationValues.h"

#include <gtest/gtest.h>

#include "model/ChannellArray.h"

namespace {

TEST(ChannelCalibrationValues, TheBoxStartsFromTheTemperatureOrTheHue) {
  // Kelvin channels show colorValue when it is nonzero and otherwise fall back to hue; every other
  // type shows hue.
  struct Case {
    int type;
    double colorValue, hue, shown;
  } cases[] = {
      {kChannelKelvin, 3200, 0, 3200},    {kChannelKelvin, 3200, 5600, 3200},
      {kChannelKelvin, 0, 4500, 4500},    {kChannelKelvin, 0, 0, 0},
      {kChannelColor, 0.75, 0.5, 0.5},    {kChannelHue, 3200, 0, 0},
      {kChannelControl, 0.25, 0.125, 0.125},
  };
  for (const Case& c : cases) {
    ChannellArray channel;
    channel.type = c.type;
    channel.colorValue = c.colorValue;
    channel.hue = c.hue;
    EXPECT_EQ(CalibrationColourValue(channel), c.shown) << c.type << " " << c.colorValue;
  }
}

TEST(ChannelCalibrationValues, ResultsGoIntoTheChannel) {
  ChannellArray channel;
  channel.lux = 1200;
  channel.distance = 2.5;
  channel.intensity = 0.5;
  channel.spectrumWavelengths = {400, 500};
  channel.spectrumValues = {0.25, 1.0};

  CalibrationResults results;
  results.distance = 3.25;  // the lux box held no number
  results.dmxCorrection = 0.25;
  results.type = kChannelKelvin;
  results.colorValue = 3200;
  results.saturation = 0.375;
  results.radiance = 3.5;
  results.channelColor[0] = 1.0;
  results.channelColor[1] = 0.5;
  results.channelColor[2] = 0.25;
  ApplyCalibrationResults(results, channel);
  // lux keeps its old value because the results supply none, while distance below takes the
  // results' 3.25.
  EXPECT_EQ(channel.lux, 1200);
  EXPECT_EQ(channel.distance, 3.25);
  EXPECT_EQ(channel.dmxCorrection, 0.25);
  EXPECT_EQ(channel.type, kChannelKelvin);
  EXPECT_EQ(channel.colorValue, 3200);
  // hue also receives the colour value, 3200, so a Kelvin channel's box reads the same from either
  // field.
  EXPECT_EQ(channel.hue, 3200);
  EXPECT_EQ(channel.saturation, 0.375);
  EXPECT_EQ(channel.radiance, 3.5);
  // The expected 0.75 is the HSV saturation of channelColor: (1 - 0.25) / 1.
  EXPECT_FLOAT_EQ(channel.saturationValue, 0.75);
  EXPECT_EQ(channel.intensity, 0.5);  // not the dialog's
  // Without a working spectrum the channel keeps its own.
  EXPECT_EQ(channel.spectrumValues, (std::vector<double>{0.25, 1.0}));

  results.hasSpectrum = true;
  results.wavelengths = {450, 550, 650};
  // Three wavelengths against two values make two pairs, so 650 is dropped.
  results.values = {1.0, 0.5};  // only whole pairs count
  ApplyCalibrationResults(results, channel);
  EXPECT_EQ(channel.spectrumWavelengths, (std::vector<double>{450, 550}));
  EXPECT_EQ(channel.spectrumValues, (std::vector<double>{1.0, 0.5}));
}

}  // namespace
