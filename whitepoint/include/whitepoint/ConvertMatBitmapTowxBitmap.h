#pragma once
#include <opencv2/core/mat.hpp>

class wxBitmap;

/// Copies an 8-bit, three-channel, two-dimensional camera frame (blue, green, red, as
/// OpenCV delivers it) into a valid 24-bit bitmap of the same size. False, the bitmap
/// untouched, when either does not fit; otherwise whether the bitmap is still valid.
bool ConvertMatBitmapTowxBitmap(const cv::Mat& frame, wxBitmap& bitmap);
