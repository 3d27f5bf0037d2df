#pragma once
#include <vector>
#include <wx/string.h>

/// One DMX channel of a fixture. The spectrum is two parallel lists of equal length.
class ChannellArray {
 public:
  ChannellArray() = default;
  ChannellArray(const ChannellArray&) = delete;
  ChannellArray& operator=(const ChannellArray&) = delete;

  wxString name;
  int type = 0;  // 0 Kelvin, 1 Color, 2 Hue, 3 Saturation, 4 Intensity, 5 Control
  double colorValue = 0;
  double hue = 0;
  double saturationValue = 0;
  double saturation = 0;
  double intensity = 0;
  double radiance = 0;
  double lux = 0;
  double distance = 0;
  int dmxChannel = 0;  // negative: no slot; relative to the fixture's dmxBase
  double dmxCorrection = 0;
  std::vector<double> spectrumWavelengths;  // nm
  std::vector<double> spectrumValues;       // relative
};
