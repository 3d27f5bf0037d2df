#pragma once

/// sRGB (0..1) to CIE L*a*b* relative to the D50 white, meant only as a colour
/// distance: the outputs are L*·2.55 + 0.5, a* + 0.5 and b* + 0.5, so L runs
/// from 0.5 to 255.5 and weighs 2.55 times in every distance.
void RgbToLab(double red, double green, double blue, double& L, double& a, double& b);
