#pragma once

/// The colour temperature from 2000 to 9990 K in 10 K steps whose colour lies
/// nearest (Lab distance) to the HSV colour (hue, saturation, value). On equal
/// distances the higher temperature wins. The winner's own colour is written
/// as hue, value, saturation -- value before saturation.
int NearestKelvin(double hue, double saturation, double value, float& outHue, float& outValue,
                  float& outSaturation);
