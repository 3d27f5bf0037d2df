/*
 * Tests CopyLightToWorkingLight, which copies one fixture from a list of lights into the global
 * g_workingLight, and CurrentLight, which returns the fixture of g_currentSet. AddFixture fills a
 * new light with channels and whitepoints whose values differ per index, so a copy that reorders,
 * drops or shares them fails a check. The WorkingLight fixture clears both globals after each
 * test, because every test writes to them.
 */
#include <gtest/gtest.h>

#include "model/CurrentSet.h"

namespace {

// Calls AddLight and fills the light it appended. The set holds each light through a pointer, so
// the returned reference stays valid when later AddLight calls grow the list.
sIBLLamp& AddFixture(sIBLClass& set, int channels, int whitepoints) {
  set.AddLight();
  sIBLLamp& f = *set.lights.back();
  for (int c = 0; c < channels; ++c) {
    auto ch = std::make_unique<ChannellArray>();
    ch->name = wxString::Format("ch%d", c);
    // Values derived from c make each channel distinguishable: type cycles 0 to 5, colorValue is
    // 1000 + c and dmxChannel is c + 1. Channel 2 gets wavelengths 402, 412 up to 442.
    ch->type = c % 6;
    ch->colorValue = 1000 + c;
    ch->hue = 0.1 * c;
    ch->saturationValue = 0.2;
    ch->saturation = 0.3;
    ch->intensity = 0.4;
    ch->radiance = 0.5;
    ch->lux = 600;
    ch->distance = 1.5;
    ch->dmxChannel = c + 1;
    ch->dmxCorrection = 0.9;
    for (int s = 0; s < 5; ++s) {
      ch->spectrumWavelengths.push_back(400 + 10 * s + c);
      ch->spectrumValues.push_back(0.1 * s);
    }
    f.channels.push_back(std::move(ch));
  }
  for (int w = 0; w < whitepoints; ++w) {
    auto wp = std::make_unique<WPArray>();
    wp->name = wxString::Format("wp%d", w);
    wp->kelvin = 3200 + w;
    wp->camera = "cam";
    wp->lut = "lut";
    // Each whitepoint holds one channel index and one level per channel, with level 0.25·c for
    // channel c.
    for (int c = 0; c < channels; ++c) {
      wp->channelIndices.push_back(c);
      wp->levels.push_back(0.25 * c);
    }
    f.whitepoints.push_back(std::move(wp));
  }
  return f;
}

class WorkingLight : public ::testing::Test {
 protected:
  // Both globals outlive a test; without this, a copy left by one test would be seen by the next.
  void TearDown() override {
    g_workingLight.ClearLists();
    g_currentSet.Clear();
  }
};

TEST_F(WorkingLight, CopiesEveryFieldAndListInOrder) {
  sIBLClass set;
  sIBLLamp& f = AddFixture(set, 3, 2);
  f.name = "fixture";
  f.comment = "note";
  f.color[0] = 0.1; f.color[1] = 0.2; f.color[2] = 0.3;
  f.frameColor[0] = 0.4; f.frameColor[1] = 0.5; f.frameColor[2] = 0.6;
  f.multi = 2; f.dmxMultiply = 3; f.gamma = 4; f.saturation = 5; f.distance = 6;
  f.kelvin = 3200; f.u = 7; f.v = 8; f.w = 9; f.camKelvin = 5600;
  f.imageFile = "img.exr"; f.maskFile = "mask.jpg"; f.objectFile = "o.obj"; f.frameFile = "f.obj";
  f.imageSourceFolder = "/a"; f.maskSourceFolder = "/b"; f.objectSourceFolder = "/c";
  f.frameSourceFolder = "/d";
  f.width = 10; f.height = 11; f.areaWidth = 12; f.areaHeight = 13; f.scale = 14;
  f.shape = 1; f.type = 3; f.dmxBase = 100; f.dmxOffset = 5; f.wpSelect = -1;
  f.burnTime = 15; f.measureDistance = 16;

  // Copies lights[0] of the local set into g_workingLight.
  CopyLightToWorkingLight(set.lights, 0);
  const sIBLLamp& c = g_workingLight;
  EXPECT_EQ(c.name, "fixture");
  EXPECT_EQ(c.comment, "note");
  EXPECT_EQ(c.color[2], 0.3);
  EXPECT_EQ(c.frameColor[0], 0.4);
  EXPECT_EQ(c.multi, 2);
  EXPECT_EQ(c.dmxMultiply, 3);
  EXPECT_EQ(c.gamma, 4);
  EXPECT_EQ(c.saturation, 5);
  EXPECT_EQ(c.distance, 6);
  EXPECT_EQ(c.kelvin, 3200);
  EXPECT_EQ(c.u, 7);
  EXPECT_EQ(c.v, 8);
  EXPECT_EQ(c.w, 9);
  EXPECT_EQ(c.camKelvin, 5600);
  EXPECT_EQ(c.imageFile, "img.exr");
  EXPECT_EQ(c.maskFile, "mask.jpg");
  EXPECT_EQ(c.objectFile, "o.obj");
  EXPECT_EQ(c.frameFile, "f.obj");
  EXPECT_EQ(c.imageSourceFolder, "/a");
  EXPECT_EQ(c.maskSourceFolder, "/b");
  EXPECT_EQ(c.objectSourceFolder, "/c");
  EXPECT_EQ(c.frameSourceFolder, "/d");
  EXPECT_EQ(c.width, 10);
  EXPECT_EQ(c.height, 11);
  EXPECT_EQ(c.areaWidth, 12);
  EXPECT_EQ(c.areaHeight, 13);
  EXPECT_EQ(c.scale, 14);
  EXPECT_EQ(c.shape, 1);
  EXPECT_EQ(c.type, 3);
  EXPECT_EQ(c.dmxBase, 100);
  EXPECT_EQ(c.dmxOffset, 5);
  EXPECT_EQ(c.wpSelect, -1);
  EXPECT_EQ(c.burnTime, 15);
  EXPECT_EQ(c.measureDistance, 16);

  ASSERT_EQ(c.channels.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const ChannellArray& a = *f.channels[i];
    const ChannellArray& b = *c.channels[i];
    // Distinct addresses show each channel was newly allocated rather than having its pointer
    // shared.
    EXPECT_NE(&a, &b);
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.type, a.type);
    EXPECT_EQ(b.colorValue, a.colorValue);
    EXPECT_EQ(b.hue, a.hue);
    EXPECT_EQ(b.saturationValue, a.saturationValue);
    EXPECT_EQ(b.saturation, a.saturation);
    EXPECT_EQ(b.intensity, a.intensity);
    EXPECT_EQ(b.radiance, a.radiance);
    EXPECT_EQ(b.lux, a.lux);
    EXPECT_EQ(b.distance, a.distance);
    EXPECT_EQ(b.dmxChannel, a.dmxChannel);
    EXPECT_EQ(b.dmxCorrection, a.dmxCorrection);
    EXPECT_EQ(b.spectrumWavelengths, a.spectrumWavelengths);
    EXPECT_EQ(b.spectrumValues, a.spectrumValues);
  }
  ASSERT_EQ(c.whitepoints.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(c.whitepoints[i]->name, f.whitepoints[i]->name);
    EXPECT_EQ(c.whitepoints[i]->kelvin, f.whitepoints[i]->kelvin);
    EXPECT_EQ(c.whitepoints[i]->camera, "cam");
    EXPECT_EQ(c.whitepoints[i]->lut, "lut");
    EXPECT_EQ(c.whitepoints[i]->channelIndices, f.whitepoints[i]->channelIndices);
    EXPECT_EQ(c.whitepoints[i]->levels, f.whitepoints[i]->levels);
  }
}

TEST_F(WorkingLight, CopySharesNothingWithItsSource) {
  sIBLClass set;
  AddFixture(set, 3, 1);
  CopyLightToWorkingLight(set.lights, 0);

  g_workingLight.channels[1]->spectrumValues[2] = 99;
  g_workingLight.channels[0]->name = "changed";
  g_workingLight.whitepoints[0]->levels[0] = 1;
  g_workingLight.name = "copy";
  // 0.2 is the value AddFixture gave at s = 2, and the source's name was never set, so it stays
  // empty.
  EXPECT_EQ(set.lights[0]->channels[1]->spectrumValues[2], 0.2);
  EXPECT_EQ(set.lights[0]->channels[0]->name, "ch0");
  EXPECT_EQ(set.lights[0]->whitepoints[0]->levels[0], 0);
  EXPECT_TRUE(set.lights[0]->name.empty());

  // In the other direction, growing or renaming the source after the copy must not reach the copy,
  // which keeps its 5 wavelengths.
  set.lights[0]->channels[2]->spectrumWavelengths.push_back(700);
  set.lights[0]->whitepoints[0]->name = "source";
  EXPECT_EQ(g_workingLight.channels[2]->spectrumWavelengths.size(), 5u);
  EXPECT_EQ(g_workingLight.whitepoints[0]->name, "wp0");
}

// The second copy must replace the lists, not merge into them: after three channels, an empty
// fixture leaves none.
TEST_F(WorkingLight, EmptyFixtureAfterFullOneLeavesEmptyLists) {
  sIBLClass set;
  AddFixture(set, 3, 2);
  AddFixture(set, 0, 0);
  CopyLightToWorkingLight(set.lights, 0);
  ASSERT_EQ(g_workingLight.channels.size(), 3u);
  CopyLightToWorkingLight(set.lights, 1);
  EXPECT_TRUE(g_workingLight.channels.empty());
  EXPECT_TRUE(g_workingLight.whitepoints.empty());
}

// Copying the same fixture again replaces rather than appends, so both counts stay at 2.
TEST_F(WorkingLight, CopyingTwiceKeepsOneCopy) {
  sIBLClass set;
  AddFixture(set, 2, 2);
  CopyLightToWorkingLight(set.lights, 0);
  CopyLightToWorkingLight(set.lights, 0);
  EXPECT_EQ(g_workingLight.channels.size(), 2u);
  EXPECT_EQ(g_workingLight.whitepoints.size(), 2u);
}

// After Clear and AddLight the current index is 0, so this copies the one fixture of the global
// set; its wpSelect of -1 comes from AddLight.
TEST_F(WorkingLight, WorksFromTheCurrentSet) {
  g_currentSet.Clear();
  g_currentSet.AddLight();
  g_currentSet.lights[g_currentLightIndex]->dmxBase = 100;
  CopyLightToWorkingLight(g_currentSet.lights, g_currentLightIndex);
  EXPECT_EQ(g_workingLight.dmxBase, 100);
  EXPECT_EQ(g_workingLight.wpSelect, -1);
  EXPECT_EQ(g_currentLightIndex, 0);
}

// This test is not part of the WorkingLight fixture, so it clears g_currentSet itself at its start
// and end.
TEST(CurrentLightTest, IsTheSetsFixtureAndGivesASetWithoutOneTheDefault) {
  g_currentSet.Clear();
  // On an empty set CurrentLight adds a fixture with AddLight's defaults and returns it.
  sIBLLamp& made = CurrentLight();
  ASSERT_EQ(g_currentSet.lights.size(), 1u);
  EXPECT_EQ(&made, g_currentSet.lights[0].get());
  EXPECT_EQ(made.wpSelect, -1);  // as AddLight makes it
  EXPECT_EQ(made.kelvin, 5400);

  // An existing fixture is returned as it is, and no other is added.
  made.name = "kept";
  // A second fixture is added so that returning the last fixture, or adding yet another, would
  // show.
  g_currentSet.AddLight();
  EXPECT_EQ(&CurrentLight(), &made);
  EXPECT_EQ(CurrentLight().name, "kept");
  EXPECT_EQ(g_currentSet.lights.size(), 2u);
  g_currentSet.Clear();
}

}  // namespace
