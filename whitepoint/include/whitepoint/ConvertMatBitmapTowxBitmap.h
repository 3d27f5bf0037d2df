#pragma once
#include "whitepoint/CameraFrame.h"

class wxBitmap;

/// Copies an 8-bit, three-channel camera frame (blue, green, red, as cameras deliver it)
/// into a valid 24-bit bitmap of the same size. False, the bitmap untouched, when either
/// does not fit or the frame's bytes do not hold its rows; otherwise whether the bitmap is
/// still valid.
bool ConvertMatBitmapTowxBitmap(const CameraFrame& frame, wxBitmap& bitmap);
