#pragma once
#include <array>
#include <cstdint>

#include "model/sIBLLamp.h"

constexpr int kDmxSlotCount = 512;
/// One DMX universe: slot s (1..512) at index s - 1.
using DmxSlots = std::array<uint8_t, kDmxSlotCount>;

/// DMX slot value of a whitepoint level: level x 255 truncated, limited to 0..255.
uint8_t DmxLevelValue(double level);

/// The slots whitepoint drives on light: channel k's level goes to slot
/// dmxChannel + dmxBase when that lies in 1..512 (a later channel wins a shared slot). A
/// channel the whitepoint holds no level for sends 0, and so does every other slot.
DmxSlots ComposeDmxFrame(const sIBLLamp& light, const WPArray& whitepoint);
