#pragma once
#include <optional>
#include <vector>

class ChannellArray;

// What the calibration launcher carries between a channel and the dialog, free of
// windows.

/// A Kelvin channel's temperature: colorValue, or hue where an older set left that 0.
double StoredKelvin(const ChannellArray& channel);

/// The number the dialog's colour value box starts with: the temperature of a Kelvin
/// channel, the hue of any other.
double CalibrationColourValue(const ChannellArray& channel);

/// The dialog's results after OK.
struct CalibrationResults {
  std::optional<double> lux, distance;  ///< empty when the box held no number
  double dmxCorrection = 0;
  int type = 0;
  double colorValue = 0;  ///< Kelvin for a Kelvin channel, else the hue
  double saturation = 0;
  double radiance = 0;
  double channelColor[3] = {0, 0, 0};
  bool hasSpectrum = false;
  std::vector<double> wavelengths, values;
};

/// Writes the results into the channel: both colour values get colorValue, the
/// saturation value is that of channelColor, a spectrum replaces the old one.
void ApplyCalibrationResults(const CalibrationResults& results, ChannellArray& channel);
