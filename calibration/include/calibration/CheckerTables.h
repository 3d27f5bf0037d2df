#pragma once

// The 24-patch colour checker, patches row-major from the top left (dark skin
// first, black last). Patch 20 is neutral 6.5, patch 21 neutral 5.

/// Reference colour of each patch, red, green, blue in 0..1.
extern const double g_checkerReferenceRgb[24][3];

/// Spectral reflectance (0..1) of each patch; column c is 380 + 10c nm (380..730).
extern const double g_checkerReflectance[24][36];
