#pragma once
#include "widgets/FreeImagePtr.h"

/// A 96-bit float RGB image shrunk to width x height in one pass: every output pixel is
/// the mean of the source area it covers, partly covered pixels by their share. Reads each
/// source pixel about once, where FreeImage's filters weigh many per output pixel. Null
/// unless the source is FIT_RGBF and both sizes are from 1 to the source's.
FreeImagePtr BoxAverageRGBF(FIBITMAP* source, int width, int height);
