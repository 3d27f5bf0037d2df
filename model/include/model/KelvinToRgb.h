#pragma once

/// Colour temperature in Kelvin to RGB (0..1) by piecewise polynomials in K/1000.
/// Temperatures above 40000 K give the colour of 40000 K.
void KelvinToRgb(double kelvin, double& red, double& green, double& blue);
