/*
 * Checks the texts ChannelBlockTexts lays out for one channel block. TextsOf fills a channel with
 * distinct values and maps each text by its place relative to the block's top. The first test
 * compares that map with the fixed labels plus the lines that depend on the channel type, and the
 * second checks that every text moves with the top.
 */
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "channels/ChannelBlockTexts.h"
#include "model/ChannellArray.h"

namespace {

using Place = std::pair<int, int>;  // x, y relative to the block's top

std::map<Place, wxString> TextsOf(int type, int top) {
  ChannellArray channel;
  channel.type = type;
  channel.colorValue = 3200;
  channel.saturationValue = 0.25;
  channel.intensity = 1;
  channel.lux = 850.5;
  channel.radiance = 2;
  std::map<Place, wxString> texts;
  for (const PageText& t : ChannelBlockTexts(channel, top)) {
    // A map keyed by place would silently overwrite a second text there, so the collision is
    // reported before the insert.
    EXPECT_EQ(texts.count({t.x, t.y - top}), 0u) << "two texts at one place";
    texts[{t.x, t.y - top}] = t.text;
  }
  return texts;
}

TEST(ChannelBlockTexts, LabelsAndValuesByChannelType) {
  // The value line (top + 72) and the saturation line (top + 89) change with the type.
  struct Case {
    int type;
    const char* valueLabel;  // nullptr: no label
    bool value;
    bool saturation;
  } cases[] = {
      {0, "Kelvin", true, false},         {1, "Color", true, true},
      {2, "Hue", true, true},             {3, nullptr, false, false},
      {4, "Max Intensity", false, false}, {5, "Default Value", false, false},
      {9, nullptr, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::map<Place, wxString> texts = TextsOf(c.type, 95);
    std::map<Place, wxString> want = {
        {{20, 2}, "Channel"},       {{120, 21}, "Name"},        {{120, 38}, "Type"},
        {{120, 55}, "DMX Channel"}, {{120, 106}, "Intensity"},  {{200, 106}, "1.000000"},
        {{120, 123}, "Lux"},        {{200, 123}, "850.500000"}, {{300, 123}, "Radiance"},
        {{360, 123}, "2.000000"},   {{20, 142}, "Spectrum"},
    };
    // Types 4 and 5 get a label but no value text, while types 3 and 9 get neither; only types 1
    // and 2 add the saturation line.
    if (c.valueLabel) want[{120, 72}] = c.valueLabel;
    // Values are expected with six decimals, so 3200 appears as "3200.000000" and 0.25 as
    // "0.250000".
    if (c.value) want[{200, 72}] = "3200.000000";
    if (c.saturation) {
      want[{120, 89}] = "Saturation";
      want[{200, 89}] = "0.250000";
    }
    EXPECT_EQ(texts, want);
  }
}

TEST(ChannelBlockTexts, FollowTheBlocksTop) {
  ChannellArray channel;
  const std::vector<PageText> first = ChannelBlockTexts(channel, 95);
  const std::vector<PageText> third = ChannelBlockTexts(channel, 95 + 2 * 189);
  ASSERT_EQ(first.size(), third.size());
  // Texts are paired by index, so this also needs both calls to return their texts in the same
  // order. Here 378 is two steps of 189.
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(third[i].y - first[i].y, 378);
}

}  // namespace
