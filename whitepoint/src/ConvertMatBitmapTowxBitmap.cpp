#include "whitepoint/ConvertMatBitmapTowxBitmap.h"

#include <wx/bitmap.h>
#include <wx/rawbmp.h>

bool ConvertMatBitmapTowxBitmap(const CameraFrame& frame, wxBitmap& bitmap) {
  if (frame.empty() || frame.type != kCameraFrameBgr8) return false;
  // Plain bytes from outside: every row must lie inside them.
  const size_t rowBytes = static_cast<size_t>(frame.cols) * 3;
  if (frame.step < rowBytes ||
      frame.bytes.size() < frame.step * static_cast<size_t>(frame.rows - 1) + rowBytes)
    return false;
  if (!bitmap.IsOk() || bitmap.GetWidth() != frame.cols || bitmap.GetHeight() != frame.rows ||
      bitmap.GetDepth() != 24)
    return false;
  {
    wxNativePixelData data(bitmap);
    if (!data) return false;
    // The native pixel may not keep the camera's blue-green-red order (on GTK it is red
    // first), so each channel goes to its own place.
    wxNativePixelData::Iterator row(data);
    for (int y = 0; y < frame.rows; ++y) {
      wxNativePixelData::Iterator pixel = row;
      const unsigned char* source = frame.bytes.data() + frame.step * static_cast<size_t>(y);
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
