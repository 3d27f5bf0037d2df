/*
 * Tests TypedDmxChannel, which turns typed text and a fixture's DMX base into the channel number
 * to store, or nullopt when the text is refused. A number is kept when base + number falls in
 * slots 1 to 512, or when it is negative. It is refused when fractional, unreadable or outside int
 * range. The second test checks that ComposeDmxFrame drives a slot for exactly the stored numbers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "model/DmxChannelNumber.h"
#include "model/DmxFrame.h"

namespace {

TEST(TypedDmxChannel, StoresWhatTheFrameTakes) {
  constexpr std::nullopt_t kRefused = std::nullopt;
  struct Case {
    const char* text;
    int base;
    std::optional<int> stored;
  } cases[] = {
      {"1", 0, 1},
      {"512", 0, 512},
      {"513", 0, kRefused},
      {"0", 0, kRefused},  // slot 0 is the start code, no channel
      {"0", 1, 0},
      {"511", 1, 511},
      {"512", 1, kRefused},
      {"12ab", 0, 12},
      {"7.9", 0, kRefused},  // a fraction is a slip, not slot 7
      {"12.9", 0, kRefused},
      {"7.0", 0, 7},
      {"1e-1", 0, kRefused},
      {" 40", 0, 40},
      {"1e2", 0, 100},
      {"12", 500, 12},
      {"13", 500, kRefused},
      {"1", 600, kRefused},
      {"20", -10, 20},
      {"5", -10, kRefused},
      {"-1", 0, -1},  // no slot
      {"-3", 0, -3},
      {"-3.7", 0, kRefused},
      {"-2147483648", 0, -2147483648},
      {"-2147483649", 0, kRefused},
      {"2147483647", 0, kRefused},
      {"99999999999", 0, kRefused},
      {"-99999999999", 0, kRefused},
      {"1e999", 0, kRefused},
      {"2147483647", -2147483647, kRefused},
      {"100", 2147483647, kRefused},
      {"", 0, kRefused},
      {"abc", 0, kRefused},
      {"x12", 0, kRefused},
      {"-", 0, kRefused},
  };
  // For example, with base 500, "12" reaches slot 512 and is kept, while "13" reaches 513 and is
  // refused.
  for (const Case& c : cases)
    EXPECT_EQ(TypedDmxChannel(c.text, c.base), c.stored) << '"' << c.text << "\" base " << c.base;
}

// A stored number other than "no slot" is one the frame drives; a refused one never is.
TEST(TypedDmxChannel, EveryStoredSlotIsDrivenByTheFrame) {
  // Each typed number is tried at full level 1.0; a slot at 255 must appear exactly when the text
  // was kept.
  for (int base : {-5, 0, 1, 100, 511}) {
    for (int typed = -2; typed <= 520; ++typed) {
      const std::optional<int> stored = TypedDmxChannel(wxString::Format("%d", typed), base);
      // A stored negative means no slot, so it is skipped.
      if (stored && *stored < 0) continue;
      sIBLLamp light;
      light.dmxBase = base;
      light.channels.push_back(std::make_unique<ChannellArray>());
      light.channels[0]->dmxChannel = typed;
      WPArray full;
      full.levels = {1.0};
      const DmxSlots slots = ComposeDmxFrame(light, full);
      bool driven = false;
      for (uint8_t value : slots) driven = driven || value == 255;
      EXPECT_EQ(driven, stored.has_value()) << typed << " base " << base;
    }
  }
}

}  // namespace
