#pragma once
// The whole colour toolkit: free functions on constant data, no window needed.
#include "channels/ColorSystem.h"
#include "channels/HsvConversion.h"
#include "channels/KelvinToRgb.h"
#include "channels/NearestKelvin.h"
#include "channels/RgbToLab.h"
#include "channels/WavelengthToXyz.h"
