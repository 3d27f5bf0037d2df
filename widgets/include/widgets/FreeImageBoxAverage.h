#pragma once
#include <cstddef>

#include "imageloader/FreeImagePtr.h"

/// A 96-bit float RGB image shrunk to width x height in one pass: every output pixel is
/// the mean of the source area it covers, partly covered pixels by their share. Reads each
/// source pixel about once, where FreeImage's filters weigh many per output pixel. Null
/// unless the source is FIT_RGBF and both sizes are from 1 to the source's.
FreeImagePtr BoxAverageRGBF(FIBITMAP* source, int width, int height);

/// BoxAverageRGBF with every source value that is not above 0 or is above largest (NaN
/// too) counted as 0, as if the picture had been cleaned first. Null as BoxAverageRGBF,
/// and when largest is not above 0.
FreeImagePtr BoxAverageRGBFInRange(FIBITMAP* source, int width, int height, float largest);

/// A 24- or 32-bit standard image (alpha ignored) averaged as BoxAverageRGBF would average
/// its float conversion (each byte / 255), without the full-size float copy. Null unless the
/// source is such an image and both sizes are from 1 to the source's.
FreeImagePtr BoxAverageBytesToRGBF(FIBITMAP* source, int width, int height);

/// A 96-bit float RGB or 128-bit float RGBA image (alpha dropped) shrunk with the weights
/// of FreeImage's bilinear filter into a new width x height 96-bit float RGB image, in one
/// pass over the source. Null unless the source is such an image and both sizes are from 1
/// to the source's.
FreeImagePtr BilinearShrinkFloatRGB(FIBITMAP* source, int width, int height);

/// A 24- or 32-bit standard image (alpha ignored) shrunk with the weights of FreeImage's
/// bilinear filter, so it looks as FreeImage_Rescale's would, but in one pass over each
/// source row and in floats: written as width x height RGB bytes, rounded, top row first,
/// each row stride bytes after the one above. False, nothing written, unless the source is
/// such an image and both sizes are from 1 to the source's.
bool BilinearShrinkToRgbBytes(FIBITMAP* source, int width, int height, unsigned char* out,
                              size_t stride);
