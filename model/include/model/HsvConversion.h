#pragma once

// RGB and HSV, every component 0..1; the hue is a fraction of the full circle.

/// Hues outside 0..1 wrap around; a hue of exactly 1 is kept (it gives the colour of 0).
/// A hue that is not a number leaves the outputs untouched.
void HsvToRgb(float hue, float saturation, float value, float& red, float& green, float& blue);

/// Grey and black get the hue 1 - 1/360. Returns the hue as well.
float RgbToHsv(float red, float green, float blue, float& hue, float& saturation, float& value);
