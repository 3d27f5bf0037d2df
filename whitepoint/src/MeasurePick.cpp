/*
 * Averages the camera colour inside the pick square. The centre comes as fractions of the image
 * size, and the square spans halfSize on each side, cut to the image. The result gives the pixel
 * count, the mean of each channel, and whether any channel reached 255.
 */
#include "whitepoint/MeasurePick.h"

#include <algorithm>

#include <wx/image.h>

namespace {

// Truncates towards zero; a value beyond the int range (or not a number) cannot name a
// pixel, so it is held at the range's end instead of being undefined.
int Truncate(float value) {
  if (!(value > -2147483520.0f)) return value != value ? 0 : -2147483520;
  if (value > 2147483520.0f) return 2147483520;
  return static_cast<int>(value);
}

}  // namespace

PickMeasurement MeasurePick(const wxImage& frame, float pickX, float pickY, float halfSize) {
  PickMeasurement result;
  const int width = frame.IsOk() ? frame.GetWidth() : 0;
  const int height = frame.IsOk() ? frame.GetHeight() : 0;
  if (width <= 0 || height <= 0 || frame.GetData() == nullptr) return result;
  result.hasImage = true;

  // For example, width 640, pickX 0.5 and halfSize 10 give cx 320, x0 310 and an exclusive x1 of
  // 330, so 20 columns.
  const float cx = static_cast<float>(width) * pickX;
  const float cy = static_cast<float>(height) * pickY;
  const int x0 = std::max(0, Truncate(cx - halfSize));
  const int x1 = std::min(width, Truncate(cx + halfSize));
  const int y0 = std::max(0, Truncate(cy - halfSize));
  const int y1 = std::min(height, Truncate(cy + halfSize));

  const unsigned char* data = frame.GetData();
  double red = 0, green = 0, blue = 0;
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    // The image data is packed RGB rows with no padding, so a pixel sits at (y * width + x) * 3.
    const unsigned char* pixel = data + (static_cast<size_t>(y) * width + x0) * 3;
    for (int x = x0; x < x1; ++x, pixel += 3) {
      red += pixel[0];
      green += pixel[1];
      blue += pixel[2];
      ++count;
      if (pixel[0] > 254 || pixel[1] > 254 || pixel[2] > 254) result.clipped = true;
    }
  }
  result.pixels = count;
  // An empty square (outside the image, or halfSize of 0 or less) leaves the means untouched with
  // pixels 0, while hasImage stays true.
  if (count > 0) {
    result.red = red / count;
    result.green = green / count;
    result.blue = blue / count;
  }
  return result;
}
