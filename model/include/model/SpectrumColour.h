#pragma once
#include <vector>

#include "model/ColorSystem.h"

/// The colour of a spectrum in a colour system: two parallel lists (nm, relative value)
/// whose pairs stop at the shorter list. Each component 0..1, the largest 1; black when no
/// sample is usable. Samples outside 380..780 nm or at most 3 % of the peak are noise.
void SpectrumColour(const ColorSystem& system, const std::vector<double>& wavelengths,
                    const std::vector<double>& values, double& red, double& green,
                    double& blue);
