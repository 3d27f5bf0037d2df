#pragma once

class ChannellArray;

/// Estimates a light's spectrum from the sampled colours of the 24 checker patches
/// (normalised to their largest value): each chromatic patch's reflectance weighs
/// by how closely and how brightly it came out, divided band by band by the plain
/// mean reflectance. Appends 36 samples, 380..730 nm in 10 nm steps, normalised to
/// 1 and gamma-encoded (power 1/2.2). False, `out` untouched, when the neutral 5
/// patch has no red or green (nothing sampled yet) or no patch is close enough.
bool PseudoSpectrum(const double patchColors[24][3], ChannellArray& out);
