// "Auto Whitepoint" end to end: the fake FTDI driver takes the frames, and the fake
// camera sees a light whose colour follows the last frame the driver received.
#include "support/GuiTest.h"

#include <memory>
#include <algorithm>
#include <string>
#include <vector>

#include <wx/uiaction.h>

#include "FakeCamera.h"
#include "FakeDriver.h"
#include "support/UdpReceiver.h"
#include "model/CurrentSet.h"
#include "whitepoint/ArtnetOutput.h"
#include "whitepoint/MyCamview.h"
#include "whitepoint/MyWBCanvas.h"
#include "whitepoint/Mywpdlg.h"
#include "whitepoint/SettleSleep.h"
#include "widgets/MyXIcns.h"

namespace {

int CallCount(const FakeDriver& driver, const std::string& call) {
  const std::vector<std::string> calls = driver.Calls();
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

using guitest::PumpEvents;
using guitest::ScriptedDialogs;
using guitest::WaitUntil;

// Datagrams that reached the receiver since the last call.
int Take(UdpReceiver& receiver) {
  int n = 0;
  while (receiver.Pending() && !receiver.Receive(0).empty()) ++n;
  return n;
}

class AutoWhitepoint : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSettleSleep([this](int ms) { sleeps.push_back(ms); });
    g_workingLight.ClearLists();
    g_workingLight.dmxBase = 0;
    for (int slot : {1, 2}) {
      auto channel = std::make_unique<ChannellArray>();
      channel->dmxChannel = slot;
      g_workingLight.channels.push_back(std::move(channel));
    }
    auto wp = std::make_unique<WPArray>();
    wp->levels = {0.5, 0.5};
    g_workingLight.whitepoints.push_back(std::move(wp));

    // Red is the mean of slots 1 and 2, green and blue half of slot 2: grey exactly when
    // slot 1 is dark.
    cameras.present = {0};
    cameras.frames = [this](int) {
      ++frameReads;
      if (stopAfter >= 0 && frameReads > stopAfter) return CameraFrame();
      artnetDuringSearch += Take(receiver);
      const std::vector<unsigned char> frame = driver.LastWrite();
      const int s1 = frame.size() > 2 ? frame[1] : 0, s2 = frame.size() > 2 ? frame[2] : 0;
      return FakeCameras::Uniform((s1 + s2) / 2, s2 / 2, s2 / 2);
    };

    dialog = new Mywpdlg(nullptr, wxID_ANY, "Calibrate Whitepoint");
    dialog->m_dmxDevice.m_module = driver.module;
    dialog->m_dmxDevice.Open();
    artnet_node node = artnet_new("127.0.0.1", 0);
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(artnet_start(node), ARTNET_EOK);
    ASSERT_EQ(artnet_set_test_destination(node, "127.0.0.1", receiver.port), ARTNET_EOK);
    dialog->m_artnetNode = node;  // the dialog frees it
    g_artnetActive = 1;
    dialog->Show();
    ASSERT_TRUE(WaitUntil([&] { return dialog->m_autoWhitepointButton->IsShownOnScreen(); }));
    dialog->Raise();
    PumpEvents();
  }
  void TearDown() override {
    dialog->Destroy();
    PumpEvents();
    g_workingLight.ClearLists();
    g_artnetActive = 0;
    SetSettleSleep(nullptr);
  }

  void Select(int whitepoint) {
    dialog->m_wpList->m_selection = whitepoint;
    dialog->ShowWhitepointFields();
  }
  void OutputOn() {
    wxCommandEvent on(wxEVT_BUTTON, Mywpdlg::kDmxOnId);
    dialog->GetEventHandler()->ProcessEvent(on);
    ASSERT_EQ(dialog->m_dmxOutputOn, 1);
    // With a whitepoint selected the regular output does reach the receiver, so its
    // silence during the search means something.
    if (dialog->m_wpList->m_selection >= 0) {
      ASSERT_TRUE(WaitUntil([&] { return Take(receiver) > 0; }, 5000));
    }
  }
  /// A real click on "Auto Whitepoint"; the search runs inside the press, and what it
  /// sends is counted from there (with output on, a regular tick may still come while
  /// the pointer moves; ticks on fixed deadlines come sooner after a late one).
  void ClickAuto() {
    wxUIActionSimulator sim;
    sim.MouseMove(dialog->m_autoWhitepointButton->ClientToScreen(wxPoint(20, 7)));
    PumpEvents();
    searchWrites = -1;
    bool marked = false;
    const auto mark = [&](wxCommandEvent& event) {
      event.Skip();
      marked = true;
      driver.Reset();
      frameReads = 0;
      artnetDuringSearch = 0;
      Take(receiver);
      // Counted as the search ends: with output on, the regular ticks go on after it.
      dialog->CallAfter([this] { TakeSearchWrites(); });
    };
    // ... and the first of them may come before that call.
    const auto tick = [&](wxTimerEvent& event) {
      event.Skip();
      if (marked) TakeSearchWrites();
    };
    // Bound handlers run before the dialog's own table: this one just before the search.
    dialog->Bind(wxEVT_BUTTON, mark, Mywpdlg::kAutoWhitepointId);
    dialog->Bind(wxEVT_TIMER, tick, Mywpdlg::kDmxTimerId);
    sim.MouseClick();
    EXPECT_TRUE(WaitUntil([&] { return searchWrites >= 0; }, 20000));
    dialog->Unbind(wxEVT_TIMER, tick, Mywpdlg::kDmxTimerId);
    dialog->Unbind(wxEVT_BUTTON, mark, Mywpdlg::kAutoWhitepointId);
    PumpEvents();
  }
  void TakeSearchWrites() {
    if (searchWrites < 0) searchWrites = CallCount(driver, "FT_Write(dev, 513)");
  }
  /// The frames the search wrote.
  int Writes() const { return searchWrites; }
  const std::vector<double>& Levels() const { return g_workingLight.whitepoints[0]->levels; }

  ScriptedDialogs dialogs;
  FakeDriver driver{"full"};
  FakeCameras cameras;
  UdpReceiver receiver;
  Mywpdlg* dialog = nullptr;
  std::vector<int> sleeps;
  int frameReads = 0;
  int stopAfter = -1;
  int searchWrites = -1;
  int artnetDuringSearch = 0;
};

TEST_F(AutoWhitepoint, ClosedLoopStoresTheLevelsWhereTheLightIsGrey) {
  Select(0);
  ClickAuto();
  EXPECT_TRUE(dialogs.messages.empty());
  ASSERT_EQ(Levels().size(), 2u);
  EXPECT_EQ(Levels()[0], 0.0);
  EXPECT_DOUBLE_EQ(Levels()[1], 0.96);
  EXPECT_EQ(Writes(), 560);
  // One camera frame per USB frame, each after the settling pause; then the final pause.
  EXPECT_EQ(frameReads, 560);
  ASSERT_EQ(sleeps.size(), 561u);
  EXPECT_EQ(sleeps.back(), 20);
  EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), 70), 560);
  // Only the USB interface is driven.
  EXPECT_EQ(artnetDuringSearch + Take(receiver), 0);
  EXPECT_FALSE(dialog->m_dmxTimer->IsRunning());
  // The readout shows the last frame measured: slot 1 dark, slot 2 at 0.92.
  EXPECT_EQ(dialog->m_saturationValue->GetLabel(), "0.000000");
}

TEST_F(AutoWhitepoint, CameraThatStopsIsReportedOnceAndTheLevelsStay) {
  Select(0);
  OutputOn();
  stopAfter = 30;
  ClickAuto();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "No Capture");
  EXPECT_EQ(dialogs.messages[0].caption, "Auto Whitepoint");
  EXPECT_EQ(Levels(), (std::vector<double>{0.5, 0.5}));
  // Five reads for the measurement that found no frame.
  EXPECT_EQ(frameReads, 30 + 5);
  EXPECT_EQ(Writes(), 31);
  EXPECT_EQ(artnetDuringSearch, 0);
  // Output was on: the regular frames start again.
  EXPECT_TRUE(dialog->m_dmxTimer->IsRunning());
  // On fixed deadlines: the next tick within a period.
  EXPECT_GT(dialog->m_dmxTimer->GetInterval(), 0);
  EXPECT_LE(dialog->m_dmxTimer->GetInterval(), 100);
}

TEST_F(AutoWhitepoint, NothingHappensWithoutASelectedWhitepoint) {
  OutputOn();
  ClickAuto();
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(frameReads, 0);
  EXPECT_EQ(Levels(), (std::vector<double>{0.5, 0.5}));
  EXPECT_TRUE(dialog->m_dmxTimer->IsRunning());
}

TEST_F(AutoWhitepoint, DeviceWithoutDriverIsADmxError) {
  Select(0);
  dialog->m_dmxDevice = DmxDevice();
  ClickAuto();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "DMX Error");
  EXPECT_EQ(dialogs.messages[0].caption, "Message");
  EXPECT_EQ(frameReads, 0);
  EXPECT_EQ(Levels(), (std::vector<double>{0.5, 0.5}));
}

TEST_F(AutoWhitepoint, SquareOutsideTheFrameIsNoMeasurement) {
  Select(0);
  dialog->m_camView->m_pickX = 2.0f;
  ClickAuto();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "No Capture");
  EXPECT_EQ(Writes(), 1);
  EXPECT_EQ(Levels(), (std::vector<double>{0.5, 0.5}));
}

TEST_F(AutoWhitepoint, FixtureWithoutChannelsStoresNothing) {
  g_workingLight.channels.clear();
  Select(0);
  ClickAuto();
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(Writes(), 0);
  EXPECT_EQ(sleeps, std::vector<int>{20});
  EXPECT_EQ(Levels(), (std::vector<double>{0.5, 0.5}));
}

}  // namespace
