#pragma once
// The whole colour toolkit: free functions on constant data, no window needed.
#include "channels/colour/ColorSystem.h"
#include "channels/colour/HsvConversion.h"
#include "channels/colour/KelvinToRgb.h"
#include "channels/colour/NearestKelvin.h"
#include "channels/colour/RgbToLab.h"
#include "channels/colour/WavelengthToXyz.h"
