/*
 * Keeps a lamp's channels and its whitepoints in step: each whitepoint holds one index and one
 * level per channel, so appending a channel adds an entry to every whitepoint, and removing one
 * erases the entry at that position from each.
 */
#include "model/sIBLLamp.h"

void sIBLLamp::ClearLists() {
  channels.clear();
  whitepoints.clear();
}

ChannellArray& sIBLLamp::AppendChannel(std::unique_ptr<ChannellArray> channel) {
  channels.push_back(std::move(channel));
  // The new channel's position; with three channels after the push, it is 2.
  const int index = static_cast<int>(channels.size()) - 1;
  for (auto& whitepoint : whitepoints) {
    whitepoint->channelIndices.push_back(index);
    // New channels start at level 0 in every whitepoint.
    whitepoint->levels.push_back(0.0);
  }
  return *channels.back();
}

ChannellArray& sIBLLamp::AppendNewChannel() {
  auto channel = std::make_unique<ChannellArray>();
  channel->type = kChannelColor;
  channel->intensity = 1.0;
  channel->radiance = 1.0;
  channel->dmxChannel = -1;
  channel->distance = 1.0;
  return AppendChannel(std::move(channel));
}

bool sIBLLamp::RemoveChannel(int index) {
  // An out-of-range index changes nothing.
  if (index < 0 || index >= static_cast<int>(channels.size())) return false;
  channels.erase(channels.begin() + index);
  for (auto& whitepoint : whitepoints) {
    auto& indices = whitepoint->channelIndices;
    auto& levels = whitepoint->levels;
    // Checked separately because a whitepoint's lists may be shorter than the channel list.
    if (index < static_cast<int>(indices.size())) indices.erase(indices.begin() + index);
    if (index < static_cast<int>(levels.size())) levels.erase(levels.begin() + index);
  }
  return true;
}
