#include "model/DmxFrame.h"

#include <cmath>

uint8_t DmxLevelValue(double level) {
  const double value = std::trunc(level * 255.0);
  if (!(value > 0.0)) return 0;  // NaN too
  if (value >= 255.0) return 255;
  return static_cast<uint8_t>(value);
}

DmxSlots ComposeDmxFrame(const sIBLLamp& light, const WPArray& whitepoint) {
  DmxSlots slots{};
  for (size_t i = 0; i < light.channels.size(); ++i) {
    // In 64 bits: numbers read from a file may add up past the int range.
    const long long slot = static_cast<long long>(light.channels[i]->dmxChannel) + light.dmxBase;
    if (slot < 1 || slot > kDmxSlotCount) continue;
    // A whitepoint read from a file may hold fewer levels than there are channels.
    slots[slot - 1] = i < whitepoint.levels.size() ? DmxLevelValue(whitepoint.levels[i]) : 0;
  }
  return slots;
}
