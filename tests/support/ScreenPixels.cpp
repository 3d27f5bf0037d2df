/*
 * Copies a rectangle of the screen from the X server into packed RGB bytes, three per pixel, row
 * by row from (x, y). The buffer is sized and zeroed first, the rectangle is clipped to the
 * screen, and only the visible part is fetched with one XGetImage. Each pixel is then split into
 * channels by that image's own masks.
 */
#include "support/ScreenPixels.h"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace guitest {

namespace {
// Counts the zero bits below the mask's lowest set bit; a zero mask gives 0 instead of looping
// forever.
int LowestBit(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

unsigned char Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  const unsigned long value = (pixel & mask) >> LowestBit(mask);
  const unsigned long top = mask >> LowestBit(mask);
  // Scales a channel of any width to 0..255: a 5-bit mask has top 31, so 31 gives 255 and 16 gives
  // 16*255/31 = 131.
  return static_cast<unsigned char>(value * 255 / top);
}
}  // namespace

bool ReadScreenPixels(int x, int y, int width, int height, std::vector<unsigned char>& rgb) {
  // The zero fill is what leaves off-screen parts black; a negative width or height gives an empty
  // buffer.
  rgb.assign(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 3, 0);
  GdkDisplay* gdkDisplay = gdk_display_get_default();
  if (gdkDisplay == nullptr || !GDK_IS_X11_DISPLAY(gdkDisplay)) return false;
  // The program's own connection: its drawing requests are ahead of this one in the queue.
  Display* display = GDK_DISPLAY_XDISPLAY(gdkDisplay);
  XSync(display, False);
  const Window root = DefaultRootWindow(display);
  const int screenW = DisplayWidth(display, DefaultScreen(display));
  const int screenH = DisplayHeight(display, DefaultScreen(display));
  const int left = std::max(x, 0), top = std::max(y, 0);
  const int right = std::min(x + width, screenW), bottom = std::min(y + height, screenH);
  // Wholly off screen: nothing to fetch, the buffer stays black and this still counts as success.
  if (right <= left || bottom <= top) return true;
  XImage* image = XGetImage(display, root, left, top, static_cast<unsigned>(right - left),
                            static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  for (int row = top; row < bottom; ++row) {
    for (int col = left; col < right; ++col) {
      const unsigned long pixel = XGetPixel(image, col - left, row - top);
      // Indexed from the requested origin, not the clipped one, so with x = -2 screen column 0
      // lands at output column 2.
      unsigned char* out = &rgb[(static_cast<size_t>(row - y) * width + (col - x)) * 3];
      out[0] = Channel(pixel, image->red_mask);
      out[1] = Channel(pixel, image->green_mask);
      out[2] = Channel(pixel, image->blue_mask);
    }
  }
  XDestroyImage(image);
  return true;
}

}  // namespace guitest
