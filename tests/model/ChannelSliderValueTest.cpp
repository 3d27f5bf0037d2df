/*
 * Checks that the slider helpers choose a field by channel type. Intensity shows and stores
 * radiance, and control uses dmxCorrection. Every other type, including an unknown 17, has no
 * slider, stores nothing and still shows radiance.
 */
#include "model/ChannelSliderValue.h"

#include <gtest/gtest.h>

#include "model/ChannellArray.h"

namespace {

TEST(ChannelSliderValue, EachTypeShowsAndStoresItsOwnField) {
  struct Case {
    int type;
    bool slider;
    double shown;                  // radiance 2, DMX correction 7 before
    double radiance, correction;   // after storing 9
  } cases[] = {
      {kChannelKelvin, false, 2, 2, 7},    {kChannelColor, false, 2, 2, 7},
      {kChannelHue, false, 2, 2, 7},       {kChannelSaturation, false, 2, 2, 7},
      {kChannelIntensity, true, 2, 9, 7},  {kChannelControl, true, 7, 2, 9},
      {17, false, 2, 2, 7},  // a type read from a file that has no item
  };
  for (const Case& c : cases) {
    ChannellArray channel;
    channel.type = c.type;
    channel.radiance = 2;
    channel.dmxCorrection = 7;
    EXPECT_EQ(HasSliderValue(c.type), c.slider) << c.type;
    EXPECT_EQ(SliderValue(channel), c.shown) << c.type;
    // SetSliderValue returns whether it stored; when it returns false, both fields must stay at 2
    // and 7.
    EXPECT_EQ(SetSliderValue(channel, 9), c.slider) << c.type;
    EXPECT_EQ(channel.radiance, c.radiance) << c.type;
    EXPECT_EQ(channel.dmxCorrection, c.correction) << c.type;
  }
}

}  // namespace
