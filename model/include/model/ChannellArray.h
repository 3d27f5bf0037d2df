#pragma once
#include <vector>
#include <wx/string.h>

/// A channel's type, as the set file stores it ("MStype").
enum ChannelType : int {
  kChannelKelvin = 0,
  kChannelColor = 1,
  kChannelHue = 2,
  kChannelSaturation = 3,
  kChannelIntensity = 4,
  kChannelControl = 5,
};

/// One DMX channel of a fixture. The spectrum is two parallel lists of equal length.
class ChannellArray {
 public:
  ChannellArray() = default;
  // Copied field by field by the compiler, so a new field is copied too.
  ChannellArray(const ChannellArray&) = default;
  ChannellArray& operator=(const ChannellArray&) = default;
  ChannellArray(ChannellArray&&) = default;
  ChannellArray& operator=(ChannellArray&&) = default;

  wxString name;
  int type = kChannelKelvin;  // a ChannelType; other numbers are kept as read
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

  // The spectrum operations index both lists with one index, so a pair exists
  // only where both lists have an entry: they all stop at the shorter list.

  /// The largest spectrum value, at least 0 (0 for an empty spectrum).
  double GetSpectrumMax() const;
  /// Stable sort of the pairs ascending by wavelength, values moving with them.
  void SortSpectrum();
  /// The spectrum's colour in the equal-energy CIE system, each component 0..1,
  /// the largest 1 (black for an empty or all-zero spectrum).
  void SpectrumToColor(double& red, double& green, double& blue) const;
};
