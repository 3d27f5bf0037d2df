#pragma once

/// Wavelength in nm to the CIE 1931 2-degree colour-matching values x̄, ȳ, z̄,
/// from a 5 nm table without interpolation. Outside 380 nm (inclusive) to
/// 780 nm (exclusive) all three are 0.
void WavelengthToXyz(float wavelength, double& x, double& y, double& z);
