#include "support/GuiTest.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "executable_folder/ExecutableFolder.h"
#include "support/TempDir.h"
#include "whitepoint/FakeDriver.h"
#include "whitepoint/DmxDevice.h"

namespace {

using guitest::ScriptedDialogs;

TEST(DmxDevice, StartUpOpensDeviceZeroAndSetsUpTheLine) {
  ScriptedDialogs dialogs;
  FakeDriver driver("full");
  ASSERT_TRUE(driver.loaded);
  bool openFailed = true, setupFailed = true;
  DmxDevice device = driver.StartUp(&openFailed, &setupFailed);
  EXPECT_FALSE(openFailed);
  EXPECT_FALSE(setupFailed);
  EXPECT_TRUE(dialogs.messages.empty());

  std::vector<std::string> expected = {"FT_Open(0)"};
  expected.insert(expected.end(), kSetupCalls.begin(), kSetupCalls.end());
  EXPECT_EQ(driver.Calls(), expected);
  EXPECT_EQ(device.m_status, FT_OK);
}

TEST(DmxDevice, FailedOpenKeepsItsStatusAndSetupStillRuns) {
  ScriptedDialogs dialogs;
  FakeDriver driver("full");
  driver.FailOpen(FT_DEVICE_NOT_FOUND);
  DmxDevice device;
  device.m_module = driver.module;
  EXPECT_FALSE(device.Open());  // callers only learn whether FT_Open exists
  EXPECT_EQ(device.m_status, FT_DEVICE_NOT_FOUND);
  EXPECT_EQ(device.m_handle, nullptr);

  EXPECT_FALSE(device.Setup());
  std::vector<std::string> calls = driver.Calls();
  ASSERT_EQ(calls.size(), 1 + kSetupCalls.size());
  EXPECT_EQ(calls[1], "FT_ResetDevice(null)");
  EXPECT_EQ(calls[9], "FT_SetBreakOff(null)");
  // The failing receive purge is what m_status now holds.
  EXPECT_EQ(device.m_status, FT_INVALID_HANDLE);
}

TEST(DmxDevice, FrameIs513BytesWithStartCodeAndSlotsInPlace) {
  ScriptedDialogs dialogs;
  FakeDriver driver("full");
  DmxDevice started = driver.StartUp();
  DmxDevice device = started;  // a copy drives the same device
  device.m_frame[0] = 0x55;
  device.SetChannel(7, 99);
  device.Clear();
  for (int pos : {0, 513, -1, 100000}) device.SetChannel(pos, 200);
  device.SetChannel(1, 10);
  device.SetChannel(300, 7);
  device.SetChannel(512, 20);
  device.Write();

  EXPECT_EQ(driver.Calls().back(), "FT_Write(dev, 513)");
  std::vector<unsigned char> expected(513, 0);
  expected[1] = 10;
  expected[300] = 7;
  expected[512] = 20;
  EXPECT_EQ(driver.LastWrite(), expected);
  EXPECT_EQ(device.m_bytesWritten, 513u);

  device.Clear();
  device.Write();
  EXPECT_EQ(driver.LastWrite(), std::vector<unsigned char>(513, 0));
}

TEST(DmxDevice, DriverLackingAFunction) {
  struct Case {
    const char* variant;
    bool openFails;
    bool setupFails;
    size_t setupCalls;  // how many of the Setup calls reach the driver
  };
  for (const Case& c : {Case{"no-FT_Open", true, true, 0}, Case{"no-FT_SetBreakOff", false, true, 8},
                        Case{"no-FT_Write", false, false, 9}}) {
    SCOPED_TRACE(c.variant);
    ScriptedDialogs dialogs;
    FakeDriver driver(c.variant);
    ASSERT_TRUE(driver.loaded);
    bool openFailed = false, setupFailed = false;
    DmxDevice device = driver.StartUp(&openFailed, &setupFailed);
    EXPECT_EQ(openFailed, c.openFails);
    EXPECT_EQ(setupFailed, c.setupFails);

    std::vector<std::string> expected;
    if (!c.openFails) expected.push_back("FT_Open(0)");
    expected.insert(expected.end(), kSetupCalls.begin(), kSetupCalls.begin() + c.setupCalls);
    EXPECT_EQ(driver.Calls(), expected);

    if (!c.openFails) {
      device.Write();
      EXPECT_EQ(driver.Calls().size(), expected.size() + (c.variant == std::string("no-FT_Write") ? 0 : 1));
    }
  }
}

// Each frame as the output tick sends it; the driver's arrival times show how long the
// break and the mark after it were held, frame after frame.
TEST(DmxDevice, BreakAndMarkAfterBreakLastTheirMinimumEveryFrame) {
  ScriptedDialogs dialogs;
  FakeDriver driver("full");
  DmxDevice device = driver.StartUp();
  constexpr int kFrames = 300;
  for (int frame = 0; frame < kFrames; ++frame) {
    ASSERT_FALSE(device.Setup());
    device.Clear();
    device.SetChannel(1, static_cast<uint8_t>(frame));
    device.Write();
  }
  const std::vector<std::string> calls = driver.Calls();
  const std::vector<int64_t> times = driver.CallTimes();
  ASSERT_EQ(times.size(), calls.size());
  std::vector<int64_t> breaks, marks;
  for (size_t i = 0; i + 2 < calls.size(); ++i) {
    if (calls[i] != "FT_SetBreakOn(dev)") continue;
    ASSERT_EQ(calls[i + 1], "FT_SetBreakOff(dev)");
    breaks.push_back(times[i + 1] - times[i]);
    // Start-up's own Setup has a break but no frame after it.
    if (calls[i + 2] == "FT_Write(dev, 513)") marks.push_back(times[i + 2] - times[i + 1]);
  }
  ASSERT_EQ(marks.size(), static_cast<size_t>(kFrames));
  ASSERT_EQ(breaks.size(), static_cast<size_t>(kFrames) + 1);
  std::sort(breaks.begin(), breaks.end());
  std::sort(marks.begin(), marks.end());
  EXPECT_GE(breaks.front(), 110000) << "break in ns";
  EXPECT_GE(marks.front(), 16000) << "mark after break in ns";
  std::printf("over %d frames: break %.1f / %.1f / %.1f us, mark after break %.1f / %.1f / %.1f us (min / median / max)\n",
              kFrames, breaks.front() / 1e3, breaks[breaks.size() / 2] / 1e3, breaks.back() / 1e3,
              marks.front() / 1e3, marks[marks.size() / 2] / 1e3, marks.back() / 1e3);
}

TEST(DmxDevice, WithoutTheDriverLibraryNothingReachesADevice) {
  ScriptedDialogs dialogs;
  TempDir empty;
  ScopedExecutableFolder folder(wxString::FromUTF8(empty.str()));
  void* module = reinterpret_cast<void*>(1);
  EXPECT_FALSE(LoadFtdiDriver(module));
  EXPECT_EQ(module, nullptr);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "Could not load the dynamic library");
  EXPECT_EQ(dialogs.messages[0].caption, "Message");
  EXPECT_TRUE(dialogs.messages[0].style & wxOK);

  // Even with a fake driver loaded elsewhere in the process, a device without a module
  // finds none of its functions.
  FakeDriver driver("full");
  DmxDevice device;
  EXPECT_TRUE(device.Open());
  EXPECT_TRUE(device.Setup());
  device.SetChannel(1, 255);
  device.Write();
  EXPECT_EQ(device.m_bytesWritten, 0u);
  EXPECT_TRUE(driver.Calls().empty());
}

// A driver cut short is refused before it is loaded, at its first use as at any later
// load, as one that is no library is: the loader would map pieces past its end and die of
// SIGBUS. Run in a fresh process, so no copy of the driver is loaded already.
TEST(DmxDeviceDeathTest, ACutShortDriverIsRefusedAsAMissingOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto refused = [] {
    ScriptedDialogs dialogs;
    TempDir dir;
    std::string bytes = TempDir::Read(FakeDriverRoot() + "/full/" + g_ftdiDriverFileName);
    bytes.resize(bytes.size() / 2);
    dir.Write(g_ftdiDriverFileName, bytes);
    ScopedExecutableFolder folder(wxString::FromUTF8(dir.str()));
    DmxDevice device;
    AwaitFtdiDriver(device);
    StartAwaitedFtdiDriver(device);
    void* module = reinterpret_cast<void*>(1);
    const bool loaded = LoadFtdiDriver(module);
    bool said = dialogs.messages.size() == 2;
    for (const auto& message : dialogs.messages)
      said = said && message.text == "Could not load the dynamic library";
    return !device.m_driverAwaited && device.m_module == nullptr && !loaded &&
           module == nullptr && said;
  };
  EXPECT_EXIT(std::_Exit(refused() ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST(DmxDevice, TheGlobalDeviceStartsWithoutDriver) {
  EXPECT_EQ(g_dmxDevice.m_module, nullptr);
  EXPECT_EQ(g_dmxDevice.m_handle, nullptr);
  EXPECT_EQ(g_dmxDevice.m_frameLength, 513);
  EXPECT_EQ(g_dmxDevice.m_purgeReceiveMask, 1u);
  EXPECT_EQ(g_dmxDevice.m_purgeTransmitMask, 2u);
}

}  // namespace
