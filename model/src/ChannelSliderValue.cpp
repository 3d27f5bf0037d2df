/*
 * Maps a channel's single slider onto one field: intensity channels use radiance, control channels
 * use dmxCorrection, and other types have no slider value.
 */
#include "model/ChannelSliderValue.h"

#include "model/ChannellArray.h"

bool HasSliderValue(int type) { return type == kChannelIntensity || type == kChannelControl; }

double SliderValue(const ChannellArray& channel) {
  // Any type other than control reads radiance, even one HasSliderValue rejects.
  return channel.type == kChannelControl ? channel.dmxCorrection : channel.radiance;
}

bool SetSliderValue(ChannellArray& channel, double value) {
  if (channel.type == kChannelIntensity) {
    channel.radiance = value;
    return true;
  }
  if (channel.type == kChannelControl) {
    channel.dmxCorrection = value;
    return true;
  }
  return false;
}
