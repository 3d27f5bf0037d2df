#pragma once
// Reads a rectangle of the screen straight from the X server, without caches between.
#include <vector>

namespace guitest {

/// Fills rgb with width * height * 3 bytes of what the screen shows at (x, y) (screen
/// coordinates), after every drawing request made so far on the program's X connection.
/// Parts off the screen are black. False when there is no X display.
bool ReadScreenPixels(int x, int y, int width, int height, std::vector<unsigned char>& rgb);

}  // namespace guitest
