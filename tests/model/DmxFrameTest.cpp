/*
 * Tests DmxLevelValue, which turns a level into a DMX byte, and ComposeDmxFrame, which writes each
 * channel's whitepoint level into slot dmxBase + dmxChannel of a frame. Fixture and Levels build
 * minimal inputs. ExpectSlots compares the whole frame, so a stray write anywhere fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "model/DmxFrame.h"

namespace {

TEST(DmxLevelValue, TruncatesAndLimits) {
  struct Case {
    double level;
    int value;
  } cases[] = {{1.0, 255}, {0.5, 127}, {1.7, 255}, {-0.3, 0}, {0.0, 0}, {0.999, 254},
               {1e300, 255}, {-1e300, 0}, {std::nan(""), 0}};
  for (const Case& c : cases) EXPECT_EQ(DmxLevelValue(c.level), c.value) << c.level;
}

sIBLLamp Fixture(int dmxBase, const std::vector<int>& dmxChannels) {
  sIBLLamp light;
  light.dmxBase = dmxBase;
  for (int dmx : dmxChannels) {
    auto channel = std::make_unique<ChannellArray>();
    channel->dmxChannel = dmx;
    light.channels.push_back(std::move(channel));
  }
  return light;
}

WPArray Levels(const std::vector<double>& levels) {
  WPArray wp;
  wp.levels = levels;
  return wp;
}

// Every slot but the listed ones must be 0.
void ExpectSlots(const DmxSlots& slots, const std::vector<std::pair<int, int>>& set) {
  // Slots are numbered from 1, so slot s lives at index s − 1; unlisted slots stay 0.
  DmxSlots expected{};
  for (const auto& [slot, value] : set) expected[slot - 1] = static_cast<uint8_t>(value);
  for (int s = 1; s <= kDmxSlotCount; ++s) EXPECT_EQ(slots[s - 1], expected[s - 1]) << "slot " << s;
}

TEST(ComposeDmxFrame, ChannelPlusBaseIsTheSlot) {
  const sIBLLamp light = Fixture(10, {1, 3, 0});
  // With base 10, channel 3 at level 0.5 lands in slot 13 as 127, and channel 0 at 0.2 lands in
  // slot 10 as 51.
  ExpectSlots(ComposeDmxFrame(light, Levels({1.0, 0.5, 0.2})), {{11, 255}, {13, 127}, {10, 51}});
}

TEST(ComposeDmxFrame, SlotsOutsideTheUniverseAreSkipped) {
  const int big = std::numeric_limits<int>::max();
  const struct {
    int base;
    int channel;
    int slot;  // 0: none
  } cases[] = {{0, 1, 1},      {0, 512, 512}, {0, 0, 0},       {0, -1, 0},   {0, 513, 0},
               {500, 12, 512}, {500, 13, 0},  {-5, 6, 1},      {-5, 5, 0},   {big, big, 0},
               {-big, -big, 0}};
  // Only sums from 1 to 512 are written: base −5 with channel 6 gives slot 1, and sums beyond int
  // range write nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.base << " + " << c.channel);
    const DmxSlots slots = ComposeDmxFrame(Fixture(c.base, {c.channel}), Levels({1.0}));
    if (c.slot > 0)
      ExpectSlots(slots, {{c.slot, 255}});
    else
      ExpectSlots(slots, {});
  }
}

TEST(ComposeDmxFrame, MissingLevelsSendZeroAndALaterChannelWinsASharedSlot) {
  // A whitepoint read from a file may hold fewer levels than there are channels.
  const sIBLLamp light = Fixture(0, {1, 2, 3});
  // Channels 2 and 3 have no level, so they send 0.
  ExpectSlots(ComposeDmxFrame(light, Levels({0.5})), {{1, 127}});

  const sIBLLamp shared = Fixture(0, {4, 4});
  // Both channels map to slot 4. The second channel's 0.2 (51) overwrites the first's 255, and
  // with only one level the second channel writes 0.
  ExpectSlots(ComposeDmxFrame(shared, Levels({1.0, 0.2})), {{4, 51}});
  ExpectSlots(ComposeDmxFrame(shared, Levels({1.0})), {});
}

TEST(ComposeDmxFrame, NoChannelsNoLevels) {
  ExpectSlots(ComposeDmxFrame(Fixture(1, {}), Levels({1.0, 1.0})), {});
}

}  // namespace
