/*
 * Checks the helpers that add, remove and copy the whitepoints of a light. WithChannels builds a
 * light with a given number of default channels, because a new whitepoint takes one channel index
 * and one zero level for each channel present. Names reads back the whitepoint names in list
 * order, so a test can see both which entries remain and their order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/WhitepointRules.h"

namespace {

sIBLLamp WithChannels(int count) {
  sIBLLamp light;
  for (int i = 0; i < count; ++i) light.AppendChannel(std::make_unique<ChannellArray>());
  return light;
}

std::vector<wxString> Names(const sIBLLamp& light) {
  std::vector<wxString> names;
  for (const auto& wp : light.whitepoints) names.push_back(wp->name);
  return names;
}

// Zero, one and three channels: a new entry has the default Kelvin, empty name, camera and LUT,
// indices 0 to n-1 and n zero levels. The reference returned is the list's own last element, and
// the earlier entry is left as it was.
TEST(AppendNewWhitepoint, OnePairPerChannelAtTheDefaultKelvin) {
  for (int channels : {0, 1, 3}) {
    SCOPED_TRACE(channels);
    sIBLLamp light = WithChannels(channels);
    AppendNewWhitepoint(light).name = "first";
    WPArray& wp = AppendNewWhitepoint(light);
    ASSERT_EQ(light.whitepoints.size(), 2u);
    EXPECT_EQ(&wp, light.whitepoints[1].get());
    EXPECT_EQ(wp.kelvin, kDefaultWhitepointKelvin);
    EXPECT_EQ(wp.name, "");
    EXPECT_EQ(wp.camera, "");
    EXPECT_EQ(wp.lut, "");
    std::vector<int> indices;
    for (int i = 0; i < channels; ++i) indices.push_back(i);
    EXPECT_EQ(wp.channelIndices, indices);
    EXPECT_EQ(wp.levels, std::vector<double>(channels, 0.0));
    EXPECT_EQ(light.whitepoints[0]->name, "first");
  }
}

TEST(DeleteWhitepoint, RemovesOnlyThatOneAndKeepsTheSelection) {
  sIBLLamp light = WithChannels(2);
  for (const char* name : {"a", "b", "c"}) AppendNewWhitepoint(light).name = name;
  // Deleting entry 1 leaves wpSelect at 2 even though only two entries remain, and the channels
  // are untouched.
  light.wpSelect = 2;
  EXPECT_TRUE(DeleteWhitepoint(light, 1));
  EXPECT_EQ(Names(light), (std::vector<wxString>{"a", "c"}));
  EXPECT_EQ(light.wpSelect, 2);
  EXPECT_EQ(light.channels.size(), 2u);

  // With two entries left, 2 is one past the end; -1, 2 and 99 are all refused and change nothing.
  for (int index : {-1, 2, 99}) {
    SCOPED_TRACE(index);
    EXPECT_FALSE(DeleteWhitepoint(light, index));
    EXPECT_EQ(Names(light), (std::vector<wxString>{"a", "c"}));
  }
}

TEST(CopyWhitepoints, ReplacesTheTargetsWhitepointsWithIndependentCopies) {
  sIBLLamp working = WithChannels(2);
  WPArray& warm = AppendNewWhitepoint(working);
  warm.name = "warm";
  warm.kelvin = 3200;
  warm.camera = "cam";
  warm.lut = "lut";
  warm.levels = {0.25, 0.75};
  AppendNewWhitepoint(working).name = "cold";

  sIBLLamp document = WithChannels(2);
  AppendNewWhitepoint(document).name = "stale";
  document.name = "doc";
  document.dmxBase = 7;
  document.wpSelect = 0;

  // The target's "stale" entry is replaced, while its name, DMX base and selection keep their own
  // values.
  CopyWhitepoints(working, document);
  ASSERT_EQ(Names(document), (std::vector<wxString>{"warm", "cold"}));
  const WPArray& copy = *document.whitepoints[0];
  EXPECT_EQ(copy.kelvin, 3200);
  EXPECT_EQ(copy.camera, "cam");
  EXPECT_EQ(copy.lut, "lut");
  EXPECT_EQ(copy.channelIndices, (std::vector<int>{0, 1}));
  EXPECT_EQ(copy.levels, (std::vector<double>{0.25, 0.75}));
  EXPECT_EQ(document.name, "doc");
  EXPECT_EQ(document.dmxBase, 7);
  EXPECT_EQ(document.wpSelect, 0);

  // Changing and then clearing the source after the copy must not reach the target, which proves
  // the target holds its own objects.
  working.whitepoints[0]->levels[0] = 1.0;
  working.whitepoints.clear();
  EXPECT_EQ(document.whitepoints[0]->levels[0], 0.25);

  // An empty source leaves the target with no whitepoints rather than keeping its old ones.
  CopyWhitepoints(working, document);  // nothing to copy empties the target's list
  EXPECT_TRUE(document.whitepoints.empty());
}

TEST(CopyWhitepoints, OntoItselfKeepsThem) {
  sIBLLamp light = WithChannels(1);
  AppendNewWhitepoint(light).name = "only";
  // Copying a light onto itself must not clear the list before reading from it.
  CopyWhitepoints(light, light);
  EXPECT_EQ(Names(light), std::vector<wxString>{"only"});
}

}  // namespace
