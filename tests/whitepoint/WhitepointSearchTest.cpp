// The automatic whitepoint search against the fake FTDI driver, with a camera that is a
// function of the last frame the driver received.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FakeDriver.h"
#include "whitepoint/DmxDevice.h"
#include "whitepoint/SettleSleep.h"
#include "whitepoint/WhitepointSearch.h"

namespace {

int CallCount(const FakeDriver& driver, const std::string& call) {
  const std::vector<std::string> calls = driver.Calls();
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

class WhitepointSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSettleSleep([this](int ms) {
      sleeps.push_back(ms);
      settled = true;
    });
    device.m_module = driver.module;
    ASSERT_FALSE(device.Open());
    driver.Reset();
  }
  void TearDown() override { SetSettleSleep(nullptr); }

  int Writes() const { return CallCount(driver, "FT_Write(dev, 513)"); }

  FakeDriver driver{"full"};
  DmxDevice device;
  std::vector<int> sleeps;
  bool settled = false;
};

TEST_F(WhitepointSearch, ClosedLoopFindsTheLevelsWhereTheLightTurnsGrey) {
  // Red is the mean of slots 1 and 2, green and blue half of slot 2: the light is grey
  // exactly when slot 1 is dark.
  std::vector<int> slot1PerFrame;
  PickMeasurer camera = [&](double& red, double& green, double& blue) {
    EXPECT_TRUE(settled) << "measured before the light settled";
    settled = false;
    const std::vector<unsigned char> frame = driver.LastWrite();
    EXPECT_EQ(frame.size(), 513u);
    EXPECT_EQ(frame[0], 0);
    slot1PerFrame.push_back(frame[1]);
    red = (frame[1] + frame[2]) / 2;
    green = blue = frame[2] / 2;
    return true;
  };
  std::vector<double> levels;
  ASSERT_EQ(SearchWhitepointLevels(device, 0, {1, 2}, camera, levels),
            WhitepointSearchOutcome::kDone);
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0], 0.0);
  EXPECT_DOUBLE_EQ(levels[1], 0.96);

  EXPECT_EQ(Writes(), 560);
  EXPECT_EQ(sleeps, std::vector<int>(560, 70));
  ASSERT_EQ(slot1PerFrame.size(), 560u);
  // 20 frames per step; the level comes from repeated subtraction of 0.04, so 0.8 is a
  // little below and sends 203.
  const int expectedSlot1[] = {244, 234, 224, 214, 203};
  for (int step = 0; step < 5; ++step)
    for (int n = 0; n < 20; ++n) EXPECT_EQ(slot1PerFrame[step * 20 + n], expectedSlot1[step]);
  EXPECT_EQ(slot1PerFrame[19 * 20], 50);
  // Slot 1 reaches 0 at step 25; step 26 cannot improve on grey, and slot 2 is accepted
  // once, 0.04 down, before its second step makes no difference.
  EXPECT_EQ(slot1PerFrame[24 * 20], 0);
  // The device keeps the last frame tried, 0.04 below what was kept.
  EXPECT_EQ(driver.LastWrite()[2], 234);
  // Every frame is preceded by the line set-up that makes the break.
  EXPECT_EQ(CallCount(driver, "FT_SetBreakOff(dev)"), 561);
}

TEST_F(WhitepointSearch, ChannelsWithoutAnAddressAreNeverLoweredNorSent) {
  // A camera of constant colour: each channel's first step is accepted, its second is no
  // better, so an addressed channel ends 0.04 down after 40 frames.
  PickMeasurer constant = [](double& red, double& green, double& blue) {
    red = 200, green = 150, blue = 100;
    return true;
  };
  struct Case {
    const char* what;
    int base;
    std::vector<int> channels;
    std::vector<double> levels;
    std::vector<int> lastFrameSlots;  // slots 1..3 of the last frame: the last, rejected try
  };
  const Case cases[] = {
      {"addressed", 0, {1}, {0.96}, {234, 0, 0}},
      {"DMX channel 0 at base 0", 0, {0}, {1.0}, {0, 0, 0}},
      {"negative DMX channel", 0, {-1}, {0.0}, {0, 0, 0}},
      {"negative channel lifted by the base is sent as 0", 3, {-1, 0}, {0.0, 0.96}, {0, 0, 234}},
      {"later channels start where the earlier ended", 0, {2, 1}, {0.96, 0.96}, {234, 244, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    driver.Reset();
    std::vector<double> levels = {7.0};
    ASSERT_EQ(SearchWhitepointLevels(device, c.base, c.channels, constant, levels),
              WhitepointSearchOutcome::kDone);
    ASSERT_EQ(levels.size(), c.levels.size());
    for (size_t i = 0; i < levels.size(); ++i) EXPECT_DOUBLE_EQ(levels[i], c.levels[i]) << i;
    EXPECT_EQ(Writes(), 40 * static_cast<int>(c.channels.size()));
    const std::vector<unsigned char> last = driver.LastWrite();
    ASSERT_EQ(last.size(), 513u);
    EXPECT_EQ(std::vector<int>(last.begin() + 1, last.begin() + 4), c.lastFrameSlots);
  }
}

TEST_F(WhitepointSearch, NoChannelsMeansNothingToSearch) {
  std::vector<double> levels = {7.0};
  int measured = 0;
  PickMeasurer camera = [&](double&, double&, double&) { return ++measured, true; };
  EXPECT_EQ(SearchWhitepointLevels(device, 0, {}, camera, levels), WhitepointSearchOutcome::kDone);
  EXPECT_TRUE(levels.empty());
  EXPECT_EQ(measured, 0);
  EXPECT_EQ(Writes(), 0);
}

TEST_F(WhitepointSearch, AMeanThatKeepsFallingStopsAtTheStepLimit) {
  int n = 0;
  PickMeasurer falling = [&](double& red, double& green, double& blue) {
    red = 255;
    green = blue = 0.001 * ++n;  // ever less saturated
    return true;
  };
  std::vector<double> levels;
  ASSERT_EQ(SearchWhitepointLevels(device, 0, {0}, falling, levels), WhitepointSearchOutcome::kDone);
  EXPECT_EQ(n, 255 * 20);
  EXPECT_EQ(levels, std::vector<double>{1.0});
}

TEST_F(WhitepointSearch, StepsWithoutAMeasurementKeepTheBestLevelAndCountTowardsTheLimit) {
  // After the first step the device can no longer be set up: every later frame is
  // skipped. The search must neither lower the level further nor run for ever.
  int measured = 0;
  PickMeasurer camera = [&](double& red, double& green, double& blue) {
    red = 200, green = 150, blue = 100;
    if (++measured == 20) device.m_module = nullptr;
    return true;
  };
  std::vector<double> levels;
  ASSERT_EQ(SearchWhitepointLevels(device, 0, {1}, camera, levels), WhitepointSearchOutcome::kDone);
  EXPECT_EQ(levels, std::vector<double>{0.96});
  EXPECT_EQ(measured, 20);
  EXPECT_EQ(Writes(), 20);
}

TEST_F(WhitepointSearch, CameraThatStopsEndsTheSearchWithoutLevels) {
  int n = 0;
  PickMeasurer stopping = [&](double& red, double& green, double& blue) {
    red = green = blue = 100;
    return ++n < 7;
  };
  std::vector<double> levels = {0.5, 0.5};
  EXPECT_EQ(SearchWhitepointLevels(device, 0, {1, 2}, stopping, levels),
            WhitepointSearchOutcome::kNoCapture);
  EXPECT_EQ(levels, (std::vector<double>{0.5, 0.5}));
  EXPECT_EQ(n, 7);
  EXPECT_EQ(Writes(), 7);
}

TEST(WhitepointSearchDevice, DeviceThatCannotBeSetUpSendsNothing) {
  std::vector<int> sleeps;
  SetSettleSleep([&](int ms) { sleeps.push_back(ms); });
  int measured = 0;
  PickMeasurer camera = [&](double&, double&, double&) { return ++measured, true; };
  std::vector<double> levels = {0.5};

  FakeDriver driver("no-FT_SetBreakOff");
  DmxDevice broken;
  broken.m_module = driver.module;
  broken.Open();
  EXPECT_EQ(SearchWhitepointLevels(broken, 0, {1}, camera, levels),
            WhitepointSearchOutcome::kDmxError);
  EXPECT_EQ(CallCount(driver, "FT_Write(dev, 513)"), 0);

  DmxDevice noDriver;
  EXPECT_EQ(SearchWhitepointLevels(noDriver, 0, {1}, camera, levels),
            WhitepointSearchOutcome::kDmxError);
  EXPECT_EQ(levels, std::vector<double>{0.5});
  EXPECT_EQ(measured, 0);
  EXPECT_TRUE(sleeps.empty());
  SetSettleSleep(nullptr);
}

}  // namespace
