#include "whitepoint/ConvertMatBitmapTowxBitmap.h"

#include <wx/bitmap.h>
#include <wx/rawbmp.h>

bool ConvertMatBitmapTowxBitmap(const cv::Mat& frame, wxBitmap& bitmap) {
  if (frame.empty() || frame.type() != CV_8UC3 || frame.dims != 2) return false;
  if (!bitmap.IsOk() || bitmap.GetWidth() != frame.cols || bitmap.GetHeight() != frame.rows ||
      bitmap.GetDepth() != 24)
    return false;
  {
    wxNativePixelData data(bitmap);
    if (!data) return false;
    // The native pixel may not keep OpenCV's blue-green-red order (on GTK it is red
    // first), so each channel goes to its own place.
    wxNativePixelData::Iterator row(data);
    for (int y = 0; y < frame.rows; ++y) {
      wxNativePixelData::Iterator pixel = row;
      const unsigned char* source = frame.ptr<unsigned char>(y);
      for (int x = 0; x < frame.cols; ++x, source += 3) {
        pixel.Blue() = source[0];
        pixel.Green() = source[1];
        pixel.Red() = source[2];
        ++pixel;
      }
      row.OffsetY(data, 1);
    }
  }
  return bitmap.IsOk();
}
