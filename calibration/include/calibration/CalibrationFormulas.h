#pragma once
#include <string>

class ChannellArray;
struct ColorSystem;

// The calibration dialog's arithmetic, free of windows: the handlers move values
// between the dialog's boxes and these functions.

// ---- Intensity ------------------------------------------------------------

/// Intensity of a light whose emitting area is width x height, from a lux reading
/// at `distance`. False (intensity untouched) when the area is 0.
bool MeterIntensity(double lux, double distance, double width, double height, double& intensity);

struct PatchIntensityInput {
  double red = 0, green = 0, blue = 0;  // the neutral 6.5 patch scaled as the view scales it
  double exposureTime = 1, fNumber = 1, iso = 1, ndStops = 0;
  int bitsPerPixel = 32;  // up to 32: 8 bits per channel
  double checkerDistance = 1, cameraDistance = 1;
  double brightness = 1;  // PatchBrightness of the photo; 1 as bright as the references
};

struct PatchIntensityResult {
  bool computed = false;  // false: the figure reads "0.0" and the stored intensity stays
  double intensity = 0;
  std::string figure;
};

/// True for a photograph of more than 8 bits per channel; its ISO counts as 100.
bool IsHighDepthPhoto(int bitsPerPixel);

/// How much brighter, in linear light, the photographed neutral 6.5 patch is than its
/// reference value: (red, green, blue) as sampled, divided by sampledMax (the largest
/// of all samples, by which the view scales them). 1 for a photo whose patches match the
/// references, 2 for twice the light; 0 without a photo.
double PatchBrightness(double red, double green, double blue, double sampledMax);

/// Patch and brightness of `input` from the view's samples of the neutral 6.5 patch
/// (scaled by sampledMax): the patch as a photo whose patches match the references samples
/// it, at the brightness of the patch's own linear light. The figure then follows that
/// light alone, whatever the other patches do (the brightest clipping included).
void SetPatchFromSamples(PatchIntensityInput& input, double red, double green, double blue,
                         double sampledMax);

/// Intensity of the light from the grey patch of the photographed checker, in
/// proportion to the photo's brightness; an ND filter of s stops lets 2^-s through.
/// Zero distances count as 0.0001.
PatchIntensityResult PatchIntensity(const PatchIntensityInput& input);

/// Stops of entry `entry` of the ND filter list; false outside 0..14.
bool NdStopsOfEntry(int entry, double& stops);

/// Stops from the ND popup: its own entry when the text names one ("ND ..."),
/// otherwise the number typed. False (stops untouched) when neither gives one.
bool NdStopsFromPopup(const std::string& text, int selection, double& stops);

// ---- Colour ---------------------------------------------------------------

struct KelvinMatch {
  int kelvin = 0;
  float hue = 0, value = 0, saturation = 0;  // the winning temperature's own colour
};

/// The nearest colour temperature of a linear RGB colour.
KelvinMatch KelvinOfLinearColour(double red, double green, double blue);

/// The nearest colour temperature of a display-encoded colour (a photographed
/// patch, a picked colour): decoded with power 2.2 and scaled to a largest
/// component of 1 first, since the temperature colours are linear.
KelvinMatch KelvinOfEncodedColour(double red, double green, double blue);

/// The spectrum's colour in colour system `cs`, computed as the channel's own
/// spectrum colour is but without the fixed equal-energy system.
void SpectrumColourIn(const ColorSystem& cs, const ChannellArray& channel, double& red,
                      double& green, double& blue);

/// A linear Rec. 709 colour in the equal-energy system, where a Color channel takes its
/// hue and saturation (that of a spectrum's own colour): lifted into that system's gamut
/// and scaled to a largest component of 1, as a spectrum's colour is.
void EqualEnergyOfRec709(double& red, double& green, double& blue);

/// The other way: a colour of the equal-energy system in linear Rec. 709, largest 1.
void Rec709OfEqualEnergy(double& red, double& green, double& blue);

/// The nearest colour temperature of a spectrum, through its D65 colour.
KelvinMatch KelvinOfSpectrum(const ChannellArray& channel);

/// What one colour source hands to the dialog's outputs.
struct ColourSourceOutputs {
  double colorValue = 0;             // Kelvin for channel type 0, else the hue
  double saturation = 0;             // for the saturation member and its slider
  double red = 0, green = 0, blue = 0;  // for the channel colour and its swatch
  std::string valueText;             // for the colour value box
  double linear[3] = {0, 0, 0};      // the source's linear Rec. 709 colour, largest 1
};

/// Colour from the working spectrum.
ColourSourceOutputs ColourFromSpectrum(const ChannellArray& channel, int channelType);

/// Colour from the sampled neutral 5 patch (scaled to a largest component of 1). For a
/// Color channel hue, saturation and swatch are those of the patch's light in the
/// equal-energy system, as a spectrum's are.
ColourSourceOutputs ColourFromPatch(double red, double green, double blue, int channelType);

/// Colour from a colour the user picked, a display colour like the patch. For a Kelvin
/// channel the swatch then shows the temperature's own colour.
ColourSourceOutputs ColourFromPicked(double red, double green, double blue, int channelType);

/// The colour value box's new text when the channel type changes from `from` to
/// `to`, converting the linear Rec. 709 colour (red, green, blue): for Kelvin to Color
/// Channel the hue of its equal-energy colour, with that colour's saturation in
/// `saturation` when given; the nearest temperature back. False when the change converts
/// nothing.
bool ConvertedColourValue(int from, int to, double red, double green, double blue,
                          std::string& text, double* saturation = nullptr);
