#pragma once

class ChannellArray;

/// The preview colour of a channel's swatch, each component 0..1: the fully saturated hue of
/// a Kelvin channel's temperature, the hue and saturation of a colour channel, grey at the
/// level of an intensity channel's colour value, and a neutral grey for every other type.
void ChannelSwatchColour(const ChannellArray& channel, double& red, double& green, double& blue);
