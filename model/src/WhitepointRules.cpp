/*
 * Adds, removes and copies the whitepoint entries that a fixture owns through unique pointers;
 * each new entry gets the default kelvin and one zero level per existing channel, indexed 0 to
 * n-1.
 */
#include "model/WhitepointRules.h"

#include <memory>

WPArray& AppendNewWhitepoint(sIBLLamp& light) {
  auto wp = std::make_unique<WPArray>();
  wp->kelvin = kDefaultWhitepointKelvin;
  for (size_t i = 0; i < light.channels.size(); ++i) {
    wp->channelIndices.push_back(static_cast<int>(i));
    wp->levels.push_back(0.0);
  }
  light.whitepoints.push_back(std::move(wp));
  return *light.whitepoints.back();
}

bool DeleteWhitepoint(sIBLLamp& light, int index) {
  if (index < 0 || index >= static_cast<int>(light.whitepoints.size())) return false;
  light.whitepoints.erase(light.whitepoints.begin() + index);
  return true;
}

void CopyWhitepoints(const sIBLLamp& source, sIBLLamp& target) {
  // Copying onto itself would clear the source before reading it, so it returns at once.
  if (&source == &target) return;
  target.whitepoints.clear();
  for (const auto& wp : source.whitepoints)
    target.whitepoints.push_back(std::make_unique<WPArray>(*wp));
}
