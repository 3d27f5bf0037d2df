#pragma once

class ChannellArray;

// The colour a channel shows, by its type; the Measurement row's swatch, the calibration
// dialog's colour button and the dialog's launcher all take it from here. Components 0..1.

/// The colour of a channel of type whose colour is given by value and saturation: for a
/// Kelvin channel value is its temperature and the colour that of the temperature; for every
/// other type value is a hue, shown at saturation and full value. A hue that is no number
/// gives a neutral grey.
void ChannelColour(int type, double value, double saturation, double& red, double& green,
                   double& blue);

/// The preview colour of a channel's swatch: the fully saturated hue of a Kelvin channel's
/// temperature colour, the colour of a colour channel, grey at the level of an intensity
/// channel's colour value, and a neutral grey for every other type.
void ChannelSwatchColour(const ChannellArray& channel, double& red, double& green, double& blue);
