/*
 * The calibration dialog's formulas: intensity from a lux reading or from a photographed grey
 * patch and its exposure, ND stops from the popup, and the outputs of each colour source
 * (spectrum, sampled patch, picked colour) for a Kelvin channel (type 0) or a hue channel. Colours
 * move between display-encoded, linear Rec. 709 and equal-energy forms through Decode and Convert.
 * Every colour source also returns its linear Rec. 709 colour scaled to a largest component of 1,
 * the form ConvertedColourValue takes when the channel type changes. SetPatchFromSamples fills the
 * patch and brightness fields that PatchIntensity reads.
 */
#include "calibration/CalibrationFormulas.h"

#include <algorithm>
#include <cmath>

#include "calibration/CheckerTables.h"
#include "model/SpectrumColour.h"
#include "model/ColorSystem.h"
#include "model/HsvConversion.h"
#include "model/KelvinToRgb.h"
#include "model/NearestKelvin.h"
#include "model/WavelengthToXyz.h"
#include "model/ChannellArray.h"
#include "model/Number.h"

namespace {

// 1 / red of the neutral 5 reference patch; the factor 4000 below was tuned with it.
constexpr double kNeutral5Scale = 2.113079327111019;
constexpr double kDisplayGamma = 2.2;

struct Hsv {
  float hue = 0, saturation = 0, value = 0;
};

Hsv HsvOf(double red, double green, double blue) {
  Hsv c;
  RgbToHsv(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue), c.hue,
           c.saturation, c.value);
  return c;
}

// Divides by the largest component, so (0.5, 0.25, 0) becomes (1, 0.5, 0); an all-zero colour is
// left as it is.
void ScaleToUnitMax(double& red, double& green, double& blue) {
  const double m = std::max({red, green, blue});
  if (m != 0) {
    red /= m;
    green /= m;
    blue /= m;
  }
}

void SetLinear(ColourSourceOutputs& out, double red, double green, double blue) {
  out.linear[0] = red;
  out.linear[1] = green;
  out.linear[2] = blue;
  ScaleToUnitMax(out.linear[0], out.linear[1], out.linear[2]);
}

// Display-encoded to linear, scaled to a largest component of 1.
void Decode(double& red, double& green, double& blue) {
  // Negative components are clamped to 0 before the power, since a fractional power of a negative
  // number is not a number; 0.5 decodes to about 0.218.
  red = std::pow(std::max(red, 0.0), kDisplayGamma);
  green = std::pow(std::max(green, 0.0), kDisplayGamma);
  blue = std::pow(std::max(blue, 0.0), kDisplayGamma);
  ScaleToUnitMax(red, green, blue);
}

// The swatch is the winning temperature's own HSV colour, not the source colour; valueText stays
// empty for the caller to fill.
ColourSourceOutputs KelvinOutputs(const KelvinMatch& k) {
  ColourSourceOutputs out;
  out.colorValue = k.kelvin;
  out.saturation = k.value;  // the V of the temperature's colour, as the slider takes it
  float r = 0, g = 0, b = 0;
  HsvToRgb(k.hue, k.saturation, k.value, r, g, b);
  out.red = r;
  out.green = g;
  out.blue = b;
  return out;
}

// The swatch keeps the colour as given; only the hue and saturation come from its HSV.
ColourSourceOutputs HueOutputs(double red, double green, double blue) {
  const Hsv c = HsvOf(red, green, blue);
  ColourSourceOutputs out;
  out.colorValue = c.hue;
  out.saturation = c.saturation;
  out.red = red;
  out.green = green;
  out.blue = blue;
  out.valueText = FormatFixed(c.hue);
  return out;
}

}  // namespace

// Example: 1000 lux at 1 m from a 0.1 x 0.1 m light gives 1000 / (0.01 * 179) / 1000, about 0.559.
bool MeterIntensity(double lux, double distance, double width, double height, double& intensity) {
  const double area = width * height;
  if (area == 0) return false;
  // 179 lm/W converts lux to W/m^2 for white light; the result is in kW/(m^2 sr).
  intensity = distance * distance * lux / (area * 179) / 1000;
  return true;
}

bool IsHighDepthPhoto(int bitsPerPixel) { return bitsPerPixel > 32; }

PatchIntensityResult PatchIntensity(const PatchIntensityInput& in) {
  // A blank or zero distance still gives a nonzero reach, so the intensity does not collapse to 0.
  const double dc = in.checkerDistance == 0 ? 0.0001 : in.checkerDistance;
  const double dk = in.cameraDistance == 0 ? 0.0001 : in.cameraDistance;
  // Each stop halves the light that reaches the sensor, as a stop of aperture does.
  const double F2 = in.fNumber * in.fNumber * std::pow(2.0, in.ndStops);
  float r = static_cast<float>(in.red), g = static_cast<float>(in.green),
        b = static_cast<float>(in.blue);
  const bool highDepth = IsHighDepthPhoto(in.bitsPerPixel);
  // Only photos of up to 8 bits per channel are decoded here; deeper photos are taken as linear.
  if (!highDepth) {
    // The patch is already 0..1; the extra division by 255 is what 4000 was tuned with.
    r = std::pow(r / 255.0f, 2.2f);
    g = std::pow(g / 255.0f, 2.2f);
    b = std::pow(b / 255.0f, 2.2f);
  }
  // Rec. 709 luminance weights, rounded to single precision before scaling.
  const double Y =
      static_cast<double>(static_cast<float>(0.2126 * r + 0.7152 * g + 0.0722 * b)) * kNeutral5Scale;
  const double reach = (dk + dc) * (dk + dc);

  PatchIntensityResult result;
  // A high-depth photo ignores exposure time, f-number, ISO and ND stops and is reported with two
  // decimals.
  if (highDepth) {
    result.computed = true;
    result.intensity = Y * reach * in.brightness;
    result.figure = FormatFixed(result.intensity, 2);
    return result;
  }
  const double t = in.exposureTime * in.iso;
  // With no exposure time or ISO, computed stays false and intensity stays 0.
  if (t == 0) {
    result.figure = "0.0";
    return result;
  }
  result.computed = true;
  result.intensity = F2 * Y / t * 4000 * reach * in.brightness;
  result.figure = FormatFixed(result.intensity, 3);
  return result;
}

double PatchBrightness(double red, double green, double blue, double sampledMax) {
  // The samples are display-encoded (8-bit photos as stored, others through the view's
  // gamma), as are the reference values.
  auto linearLuminance = [](double r, double g, double b) {
    return 0.2126 * std::pow(std::max(r, 0.0), kDisplayGamma) +
           0.7152 * std::pow(std::max(g, 0.0), kDisplayGamma) +
           0.0722 * std::pow(std::max(b, 0.0), kDisplayGamma);
  };
  const double* reference = g_checkerReferenceRgb[20];
  return linearLuminance(red * sampledMax, green * sampledMax, blue * sampledMax) /
         linearLuminance(reference[0], reference[1], reference[2]);
}

void SetPatchFromSamples(PatchIntensityInput& in, double red, double green, double blue,
                         double sampledMax) {
  // The scaled samples carry the brightest sample's level too, which stops growing once
  // it clips; so the level comes from the patch alone, on a matching photo's samples.
  double referenceMax = 0;
  // The largest component among all 24 references plays the role that sampledMax plays for a photo
  // whose patches match the references.
  for (const auto& patch : g_checkerReferenceRgb)
    for (const double c : patch) referenceMax = std::max(referenceMax, c);
  const double* reference = g_checkerReferenceRgb[20];
  in.red = reference[0] / referenceMax;
  in.green = reference[1] / referenceMax;
  in.blue = reference[2] / referenceMax;
  in.brightness = PatchBrightness(red, green, blue, sampledMax);
}

// Entries 0..12 are that many stops; entry 13 is 15 stops and entry 14 is 20.
bool NdStopsOfEntry(int entry, double& stops) {
  if (entry < 0 || entry > 14) return false;
  stops = entry <= 12 ? entry : (entry == 13 ? 15 : 20);
  return true;
}

bool NdStopsFromPopup(const std::string& text, int selection, double& stops) {
  // Only the first two characters are checked; any other text must begin with a number.
  if (text.compare(0, 2, "ND") == 0) return NdStopsOfEntry(selection, stops);
  return ParseLeadingNumber(text.c_str(), stops);
}

KelvinMatch KelvinOfLinearColour(double red, double green, double blue) {
  const Hsv c = HsvOf(red, green, blue);
  KelvinMatch k;
  // NearestKelvin fills the winning temperature's colour into k's hue, value and saturation in
  // that argument order.
  k.kelvin = NearestKelvin(c.hue, c.saturation, c.value, k.hue, k.value, k.saturation);
  return k;
}

KelvinMatch KelvinOfEncodedColour(double red, double green, double blue) {
  Decode(red, green, blue);
  return KelvinOfLinearColour(red, green, blue);
}

void SpectrumColourIn(const ColorSystem& cs, const ChannellArray& channel, double& red,
                      double& green, double& blue) {
  SpectrumColour(cs, channel.spectrumWavelengths, channel.spectrumValues, red, green, blue);
}

namespace {
// Goes through XYZ; a negative component is lifted to 0 by adding its magnitude to all three, then
// the largest becomes 1: (-0.2, 0.5, 1) gives (0, 0.7, 1.2), then (0, 0.583, 1).
void Convert(const ColorSystem& from, const ColorSystem& to, double& red, double& green,
             double& blue) {
  double X, Y, Z;
  RgbToXyz(from, red, green, blue, X, Y, Z);
  XyzToRgb(to, X, Y, Z, red, green, blue);
  const double lift = -std::min({0.0, red, green, blue});
  red += lift;
  green += lift;
  blue += lift;
  ScaleToUnitMax(red, green, blue);
}
}  // namespace

void EqualEnergyOfRec709(double& red, double& green, double& blue) {
  Convert(g_rec709ColorSystem, g_cieColorSystem, red, green, blue);
}

void Rec709OfEqualEnergy(double& red, double& green, double& blue) {
  Convert(g_cieColorSystem, g_rec709ColorSystem, red, green, blue);
}

KelvinMatch KelvinOfSpectrum(const ChannellArray& channel) {
  // The temperature colours are D65-based, so the search needs the D65 colour of
  // the spectrum, not the equal-energy one the dialog shows.
  double r, g, b;
  SpectrumColourIn(g_rec709ColorSystem, channel, r, g, b);
  return KelvinOfLinearColour(r, g, b);
}

// The linear colour is always the D65 one; only a hue channel shows the channel's own equal-energy
// spectrum colour, and a Kelvin channel's text is a whole number.
ColourSourceOutputs ColourFromSpectrum(const ChannellArray& channel, int channelType) {
  double linear[3];
  SpectrumColourIn(g_rec709ColorSystem, channel, linear[0], linear[1], linear[2]);
  ColourSourceOutputs out;
  if (channelType == 0) {
    out = KelvinOutputs(KelvinOfLinearColour(linear[0], linear[1], linear[2]));
    out.valueText = FormatInt(static_cast<long long>(out.colorValue));
  } else {
    double r, g, b;
    channel.SpectrumToColor(r, g, b);
    out = HueOutputs(r, g, b);
  }
  SetLinear(out, linear[0], linear[1], linear[2]);
  return out;
}

ColourSourceOutputs ColourFromPatch(double red, double green, double blue, int channelType) {
  // The patch is scaled to a largest component of 1 before decoding so it is encoded as the view
  // would show it; Decode scales again after the power.
  ScaleToUnitMax(red, green, blue);
  double linear[3] = {red, green, blue};
  Decode(linear[0], linear[1], linear[2]);
  ColourSourceOutputs out;
  if (channelType == 0) {
    out = KelvinOutputs(KelvinOfLinearColour(linear[0], linear[1], linear[2]));
    out.valueText = FormatFixed(out.colorValue);
  } else {
    // The sampled patch is encoded, and balanced for daylight: its own saturation would
    // understate the light's, and its hue would not be that of the light's spectrum.
    double e[3] = {linear[0], linear[1], linear[2]};
    EqualEnergyOfRec709(e[0], e[1], e[2]);
    out = HueOutputs(e[0], e[1], e[2]);
  }
  SetLinear(out, linear[0], linear[1], linear[2]);
  return out;
}

ColourSourceOutputs ColourFromPicked(double red, double green, double blue, int channelType) {
  ColourSourceOutputs out;
  // For a Kelvin channel the swatch comes from KelvinToRgb of the matched temperature rather than
  // from the matched HSV, and these fields are kept after the linear colour is set.
  if (channelType == 0) {
    const KelvinMatch k = KelvinOfEncodedColour(red, green, blue);
    out.colorValue = k.kelvin;
    out.saturation = k.value;
    KelvinToRgb(k.kelvin, out.red, out.green, out.blue);
    out.valueText = FormatFixed(out.colorValue);
  }
  double linear[3] = {red, green, blue};
  Decode(linear[0], linear[1], linear[2]);
  // A hue channel replaces everything with the picked colour's equal-energy hue, saturation and
  // swatch.
  if (channelType != 0) {
    double e[3] = {linear[0], linear[1], linear[2]};
    EqualEnergyOfRec709(e[0], e[1], e[2]);
    out = HueOutputs(e[0], e[1], e[2]);
  }
  SetLinear(out, linear[0], linear[1], linear[2]);
  return out;
}

bool ConvertedColourValue(int from, int to, double red, double green, double blue,
                          std::string& text, double* saturation) {
  // Kelvin to hue uses the hue of the equal-energy colour, matching what a spectrum gives a Color
  // channel.
  if (from == 0 && to == 1) {
    EqualEnergyOfRec709(red, green, blue);
    const Hsv c = HsvOf(red, green, blue);
    text = FormatFixed(c.hue);
    if (saturation) *saturation = c.saturation;
    return true;
  }
  if (from == 1 && to == 0) {
    text = FormatFixed(KelvinOfLinearColour(red, green, blue).kelvin);
    return true;
  }
  // Any other pair of types leaves text and saturation untouched.
  return false;
}
