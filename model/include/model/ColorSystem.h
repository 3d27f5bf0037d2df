#pragma once

/// An RGB colour system given by the CIE 1931 chromaticities of its primaries
/// and white point.
struct ColorSystem {
  const char* name;
  double xRed, yRed;
  double xGreen, yGreen;
  double xBlue, yBlue;
  double xWhite, yWhite;
  double gamma;  // never read
};

/// "CIE": equal-energy white; the colour of a channel's spectrum.
extern const ColorSystem g_cieColorSystem;
/// "CIE REC 709": D65 white; the spectrum plots.
extern const ColorSystem g_rec709ColorSystem;

/// CIE XYZ to the linear RGB of `cs`, neither clamped nor lifted: the white
/// point at luminance 1 gives (1, 1, 1).
void XyzToRgb(const ColorSystem& cs, double X, double Y, double Z, double& red, double& green,
              double& blue);

/// The linear RGB of `cs` to CIE XYZ: the inverse of XyzToRgb.
void RgbToXyz(const ColorSystem& cs, double red, double green, double blue, double& X, double& Y,
              double& Z);
