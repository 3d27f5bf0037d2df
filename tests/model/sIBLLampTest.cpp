/*
 * Tests that sIBLLamp keeps its whitepoints in step with its channel list. Appending a channel,
 * through AppendChannel or AppendNewChannel, adds one index/level pair to each whitepoint, and
 * RemoveChannel drops the pair at the removed channel's position. The helpers build whitepoints
 * from plain index and level lists and read back channel names, so each test compares whole
 * vectors. Every test starts from a fresh sIBLLamp, so no state carries over between tests.
 */
#include <gtest/gtest.h>

#include "model/sIBLLamp.h"

namespace {

// The two parallel lists of one whitepoint; tests give them unequal lengths on purpose, as a
// whitepoint read from a file may have.
struct Pairs {
  std::vector<int> indices;
  std::vector<double> levels;
};

// The whitepoint's lists are copies of the given pairs, and an empty Pairs gives a whitepoint with
// no pairs at all.
void AddWhitepoint(sIBLLamp& light, const Pairs& pairs) {
  auto whitepoint = std::make_unique<WPArray>();
  whitepoint->channelIndices = pairs.indices;
  whitepoint->levels = pairs.levels;
  light.whitepoints.push_back(std::move(whitepoint));
}

// Only the name is set; every other field keeps the ChannellArray default.
std::unique_ptr<ChannellArray> Channel(const char* name) {
  auto channel = std::make_unique<ChannellArray>();
  channel->name = name;
  return channel;
}

// Channel names in stored order, so that order can be checked after an append or a removal.
std::vector<wxString> Names(const sIBLLamp& light) {
  std::vector<wxString> names;
  for (const auto& channel : light.channels) names.push_back(channel->name);
  return names;
}

// Both whitepoints start with no pairs. After the first append each holds index 0 and level 0, and
// after three appends they hold indices 0, 1 and 2, so a new pair's index is the channel's
// position.
TEST(AppendChannel, GivesEveryWhitepointThePairOfTheNewChannel) {
  sIBLLamp light;
  AddWhitepoint(light, {});
  AddWhitepoint(light, {});
  auto first = Channel("red");
  const ChannellArray* made = first.get();
  // AppendChannel returns the stored object itself, so its address equals the pointer taken before
  // the move.
  EXPECT_EQ(&light.AppendChannel(std::move(first)), made);
  for (const auto& whitepoint : light.whitepoints) {
    EXPECT_EQ(whitepoint->channelIndices, std::vector<int>{0});
    EXPECT_EQ(whitepoint->levels, std::vector<double>{0.0});
  }

  light.AppendChannel(Channel("green"));
  light.AppendChannel(Channel("blue"));
  EXPECT_EQ(Names(light), (std::vector<wxString>{"red", "green", "blue"}));
  for (const auto& whitepoint : light.whitepoints) {
    EXPECT_EQ(whitepoint->channelIndices, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(whitepoint->levels, (std::vector<double>{0, 0, 0}));
  }
}

TEST(AppendChannel, PairCarriesTheChannelsIndexAlsoOnAShorterWhitepoint) {
  // A whitepoint read from a file with fewer pairs than channels.
  sIBLLamp light;
  light.AppendChannel(Channel("a"));
  light.AppendChannel(Channel("b"));
  // Clearing drops the pairs made for "a" and "b", so the whitepoint added next has one pair
  // (index 5) while the lamp has two channels.
  light.whitepoints.clear();
  AddWhitepoint(light, {{5}, {0.9}});
  light.AppendChannel(Channel("c"));
  // The new pair carries 2, the position of "c", not the whitepoint's pair count of 1, and the
  // pair read from the file is left untouched.
  EXPECT_EQ(light.whitepoints[0]->channelIndices, (std::vector<int>{5, 2}));
  EXPECT_EQ(light.whitepoints[0]->levels, (std::vector<double>{0.9, 0}));
}

// The pair is removed by its position in the lists, not by matching the stored index, and each
// list is cut on its own. In "one pair, past it", removing channel 2 leaves a one-pair whitepoint
// unchanged. In "levels past the indices", level 0.2 at position 1 goes while the one-long index
// list stays.
TEST(RemoveChannel, RemovesThePairAtItsPositionFromEveryWhitepoint) {
  struct Case {
    const char* what;
    int index;
    Pairs before, after;
  } cases[] = {
      {"full, first", 0, {{0, 1, 2}, {0.1, 0.2, 0.3}}, {{1, 2}, {0.2, 0.3}}},  // kept as stored
      {"full, middle", 1, {{0, 1, 2}, {0.1, 0.2, 0.3}}, {{0, 2}, {0.1, 0.3}}},
      {"full, last", 2, {{0, 1, 2}, {0.1, 0.2, 0.3}}, {{0, 1}, {0.1, 0.2}}},
      {"one pair from a file", 0, {{5}, {0.9}}, {{}, {}}},
      {"one pair, past it", 2, {{5}, {0.9}}, {{5}, {0.9}}},
      {"lists of different length", 0, {{0, 1, 2}, {0.1, 0.2}}, {{1, 2}, {0.2}}},
      {"levels past the indices", 1, {{0}, {0.1, 0.2}}, {{0}, {0.1}}},
      {"empty", 1, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sIBLLamp light;
    for (const char* name : {"warm", "cyan", "dim"}) light.AppendChannel(Channel(name));
    // The whitepoints are added after the channels, so they hold exactly c.before and no appended
    // pairs.
    AddWhitepoint(light, c.before);
    AddWhitepoint(light, c.before);
    // Removal succeeds in every case because the index is within the three channels, whatever the
    // whitepoints hold.
    ASSERT_TRUE(light.RemoveChannel(c.index));
    ASSERT_EQ(light.channels.size(), 2u);
    ASSERT_EQ(light.whitepoints.size(), 2u);
    for (const auto& whitepoint : light.whitepoints) {
      EXPECT_EQ(whitepoint->channelIndices, c.after.indices);
      EXPECT_EQ(whitepoint->levels, c.after.levels);
    }
  }
}

TEST(RemoveChannel, KeepsTheOtherChannelsInOrder) {
  sIBLLamp light;
  for (const char* name : {"warm", "cyan", "dim"}) light.AppendChannel(Channel(name));
  // This pointer shows that the surviving channel object moves to its new position rather than
  // being rebuilt.
  const ChannellArray* dim = light.channels[2].get();
  ASSERT_TRUE(light.RemoveChannel(0));
  EXPECT_EQ(Names(light), (std::vector<wxString>{"cyan", "dim"}));
  EXPECT_EQ(light.channels[1].get(), dim);  // moved, not copied
}

TEST(RemoveChannel, NoSuchChannelChangesNothing) {
  sIBLLamp light;
  light.AppendChannel(Channel("a"));
  AddWhitepoint(light, {{0, 7}, {0.5, 0.6}});
  // -1, 1 and 2 all lie outside a one-channel lamp, so each call returns false and leaves both
  // lists as they were, including the unrelated index 7.
  for (int index : {-1, 1, 2}) {
    SCOPED_TRACE(index);
    EXPECT_FALSE(light.RemoveChannel(index));
    EXPECT_EQ(light.channels.size(), 1u);
    EXPECT_EQ(light.whitepoints[0]->channelIndices, (std::vector<int>{0, 7}));
    EXPECT_EQ(light.whitepoints[0]->levels, (std::vector<double>{0.5, 0.6}));
  }
  sIBLLamp empty;
  EXPECT_FALSE(empty.RemoveChannel(0));
}


// The new channel has an empty name, colour type, intensity, radiance and distance of 1,
// dmxChannel -1, all other numbers 0 and no spectrum. As with AppendChannel, the whitepoint gains
// the pair {1, 0.0}.
TEST(AppendNewChannel, AnUnnamedColourChannelWithoutSlotAndEveryWhitepointGetsItsPair) {
  sIBLLamp light;
  light.AppendChannel(Channel("old"));
  AddWhitepoint(light, {{0}, {0.5}});
  ChannellArray& made = light.AppendNewChannel();
  ASSERT_EQ(light.channels.size(), 2u);
  EXPECT_EQ(&made, light.channels[1].get());
  EXPECT_EQ(made.name, "");
  EXPECT_EQ(made.type, kChannelColor);
  EXPECT_EQ(made.intensity, 1.0);
  EXPECT_EQ(made.radiance, 1.0);
  EXPECT_EQ(made.distance, 1.0);
  EXPECT_EQ(made.dmxChannel, -1);
  for (double zero : {made.colorValue, made.hue, made.saturationValue, made.saturation,
                      made.lux, made.dmxCorrection})
    EXPECT_EQ(zero, 0.0);
  EXPECT_TRUE(made.spectrumWavelengths.empty());
  EXPECT_TRUE(made.spectrumValues.empty());
  EXPECT_EQ(light.whitepoints[0]->channelIndices, (std::vector<int>{0, 1}));
  EXPECT_EQ(light.whitepoints[0]->levels, (std::vector<double>{0.5, 0.0}));
}

}  // namespace
