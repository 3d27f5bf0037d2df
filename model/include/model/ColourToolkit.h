#pragma once
// The whole colour toolkit: free functions on constant data, no window needed.
#include "model/ColorSystem.h"
#include "model/HsvConversion.h"
#include "model/KelvinToRgb.h"
#include "model/NearestKelvin.h"
#include "model/RgbToLab.h"
#include "model/WavelengthToXyz.h"
