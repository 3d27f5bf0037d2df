// "Edit Whitepoint" from the Measurement page: the dialog runs modally on a working copy.
#include "whitepoint/WhitepointFixture.h"

#include <fcntl.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <tuple>

#include "channels/MyMeasureCanvas.h"
#include "support/NetNamespace.h"
#include "support/TypedDmxChannels.h"
#include "whitepoint/FakeDriver.h"
#include "support/UdpReceiver.h"
#include "whitepoint/WhitepointLauncher.h"
#include "widgets/ApplyButton.h"

namespace {

using namespace guitest;

using WpFields = std::tuple<std::string, double, std::string, std::string, std::vector<int>,
                            std::vector<double>>;

std::vector<WpFields> Fields(const sIBLLamp& light) {
  std::vector<WpFields> all;
  for (const auto& wp : light.whitepoints)
    all.emplace_back(wp->name.ToStdString(), wp->kelvin, wp->camera.ToStdString(),
                     wp->lut.ToStdString(), wp->channelIndices, wp->levels);
  return all;
}

class LauncherTest : public WhitepointTest {
 protected:
  void SetUp() override {
    WhitepointTest::SetUp();
    g_currentSet.Clear();
    g_currentSet.lights.push_back(std::make_unique<sIBLLamp>());
    sIBLLamp& light = CurrentLight();
    for (const char* name : {"Red", "Green", "Blue", "White"})
      AddChannel(light, name, static_cast<int>(light.channels.size()) + 1);
    AddWhitepoint(light, "Daylight", 5400.123456789, {1.0, 0.5, 0.25, 0.0}, "Cam A", "lut1");
    AddWhitepoint(light, "Tungsten", 3200, {0.1, 0.2, 0.3, 0.4}, "Cam B", "lut2");
    AddWhitepoint(light, "Short", 4000, {0.9}, "", "");
    // A working copy left by an earlier opening.
    AddChannel(g_workingLight, "stale", 99);
    g_artnetIp.clear();
    g_artnetUniverse = 0;
    g_artnetSubnet = 0;
    m_page = new MyMeasureCanvas(Owner(), wxID_ANY, wxPoint(0, 0), wxSize(380, 280));
    m_savedDevice = g_dmxDevice;
  }
  void TearDown() override {
    g_dmxDevice = m_savedDevice;
    g_artnetIp.clear();
    m_page->Destroy();
    WhitepointTest::TearDown();
    g_currentSet.Clear();
  }

  /// Opens the dialog from the page; inside its modal run, act does what the user does and
  /// then presses the given button (or the close box when null).
  void Launch(const std::function<void(Mywpdlg&)>& act, bool ok) {
    m_dialogs.onModal = [&, ok](wxDialog& dialog) {
      auto& d = static_cast<Mywpdlg&>(dialog);
      m_seen = &d;
      wxTheApp->CallAfter([&d, &act, ok, this] {
        WaitUntil([&d] { return d.IsShownOnScreen(); });
        if (act) act(d);
        Click(ok ? static_cast<wxWindow*>(d.m_okButton) : d.m_cancelButton, wxPoint(3, 3));
      });
      return d.ShowModal();
    };
    LaunchWhitepointDialog(*m_page);
    m_dialogs.onModal = nullptr;
  }

  MyMeasureCanvas* m_page = nullptr;
  Mywpdlg* m_seen = nullptr;
  DmxDevice m_savedDevice;
};

TEST_F(LauncherTest, CancelLeavesTheFixtureUntouched) {
  const std::vector<WpFields> before = Fields(CurrentLight());
  const WPArray* first = CurrentLight().whitepoints[0].get();
  Launch(
      [this](Mywpdlg& d) {
        EXPECT_EQ(d.GetTitle(), "Calibrate Whitepoint");
        EXPECT_EQ(d.GetName(), "Calin");
        EXPECT_EQ(d.GetSize(), wxSize(1000, 880));
        EXPECT_EQ(d.GetParent(), m_page);
        EXPECT_EQ(g_workingLight.channels.size(), 4u) << "the working copy is the fixture now";
        PressList(d.m_wpList, wxPoint(100, 30));
        d.m_wpNameText->SetValue("edited");
        d.m_wpKelvinText->SetValue("9000");
        g_workingLight.whitepoints[0]->levels[0] = 0.01;
        PressList(d.m_wpList, wxPoint(100, 72 * 3 + 5));  // adds one
      },
      false);
  EXPECT_EQ(Fields(CurrentLight()), before);
  EXPECT_EQ(CurrentLight().whitepoints[0].get(), first);
  EXPECT_EQ(Fields(g_workingLight).size(), 4u) << "the edits stay in the working copy";
}

TEST_F(LauncherTest, OkReplacesTheWhitepointsInTheWorkingOrder) {
  Launch(
      [](Mywpdlg& d) {
        PressList(d.m_wpList, wxPoint(267, 5));           // deletes Daylight
        PressList(d.m_wpList, wxPoint(100, 72 * 2 + 5));  // adds one at the end
        PressList(d.m_wpList, wxPoint(100, 72 + 30));     // selects Short
        d.m_wpNameText->SetValue("Short, renamed");
        d.m_wpLutText->SetValue("lut3");
      },
      true);
  const std::vector<WpFields> expected = {
      {"Tungsten", 3200, "Cam B", "lut2", {0, 1, 2, 3}, {0.1, 0.2, 0.3, 0.4}},
      {"Short, renamed", 4000, "", "lut3", {0}, {0.9}},
      {"", 5400, "", "", {0, 1, 2, 3}, {0, 0, 0, 0}},
  };
  EXPECT_EQ(Fields(CurrentLight()), expected);
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_NE(CurrentLight().whitepoints[i].get(), g_workingLight.whitepoints[i].get())
        << "the fixture owns copies";
}

TEST_F(LauncherTest, OkAfterDeletingEveryWhitepointLeavesNone) {
  Launch(
      [](Mywpdlg& d) {
        for (int i = 0; i < 3; ++i) PressList(d.m_wpList, wxPoint(267, 5));
      },
      true);
  EXPECT_TRUE(CurrentLight().whitepoints.empty());
}

TEST_F(LauncherTest, AChannelNumberEditedInTheDialogDrivesTheOutputButStaysBehind) {
  FakeDriver driver("full");
  ASSERT_TRUE(driver.loaded);
  g_dmxDevice = driver.StartUp();
  driver.Reset();
  Launch(
      [&](Mywpdlg& d) {
        EXPECT_EQ(driver.Calls(), std::vector<std::string>{"FT_Open(0)"});
        EXPECT_EQ(d.m_dmxDevice.m_handle, g_dmxDevice.m_handle) << "one device for both";
        PressList(d.m_wpList, wxPoint(100, 30));
        SendMouse(d.m_channelList, wxEVT_MOTION, wxPoint(20, 20));
        ASSERT_EQ(d.m_channelList->m_currentRow, 0);
        d.m_channelList->m_dmxText->SetValue("42");
        CommitField(d.m_channelList->m_dmxText, FieldCommit::Return);
        wxTimerEvent tick(*d.m_dmxTimer);
        d.GetEventHandler()->ProcessEvent(tick);
        const std::vector<unsigned char> frame = driver.LastWrite();
        ASSERT_EQ(frame.size(), 513u);
        EXPECT_EQ(frame[42], 255);
        EXPECT_EQ(frame[1], 0);
      },
      true);
  EXPECT_EQ(CurrentLight().channels[0]->dmxChannel, 1);
  EXPECT_EQ(g_workingLight.channels[0]->dmxChannel, 42);
}

// Start-up leaves the driver for the first use of DMX: the first dialog loads it, opens
// and sets up the device as start-up did, and hands its copy the device; later dialogs
// only open it again.
TEST_F(LauncherTest, TheFirstDialogLoadsTheDriverStartUpAwaited) {
  FakeDriver driver("full");
  ASSERT_TRUE(driver.loaded);
  driver.Reset();
  ScopedExecutableFolder folder(wxString::FromUTF8(FakeDriverRoot() + "/full"));
  g_dmxDevice = DmxDevice();
  AwaitFtdiDriver(g_dmxDevice);
  EXPECT_EQ(g_dmxDevice.m_module, nullptr);
  EXPECT_TRUE(driver.Calls().empty());

  std::vector<std::string> expected = {"FT_Open(0)"};
  expected.insert(expected.end(), kSetupCalls.begin(), kSetupCalls.end());
  expected.push_back("FT_Open(0)");
  Launch(
      [&](Mywpdlg& d) {
        EXPECT_EQ(driver.Calls(), expected);
        EXPECT_EQ(d.m_dmxDevice.m_module, driver.module);
        EXPECT_EQ(d.m_dmxDevice.m_handle, g_dmxDevice.m_handle);
      },
      false);
  EXPECT_EQ(g_dmxDevice.m_module, driver.module);
  driver.Reset();
  Launch([&](Mywpdlg&) { EXPECT_EQ(driver.Calls(), std::vector<std::string>{"FT_Open(0)"}); },
         false);
  EXPECT_TRUE(m_dialogs.messages.empty());
}

TEST_F(LauncherTest, ArtNetNodesOnlyWithAnIpAndNoneLeftAfterwards) {
  // Empty IP: the node maker is never called, so it does not clear the flag either.
  g_artnetActive = 1;
  Launch([](Mywpdlg& d) { EXPECT_EQ(d.m_artnetNode, nullptr); }, true);
  EXPECT_EQ(g_artnetActive, 1);
  EXPECT_TRUE(m_dialogs.messages.empty());

  g_artnetIp = "127.0.0.1";
  const int before = UdpSocketsOnPort(ARTNET_PORT);
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    int during = -1;
    Launch(
        [&](Mywpdlg& d) {
          EXPECT_NE(d.m_artnetNode, nullptr);
          during = UdpSocketsOnPort(ARTNET_PORT);
        },
        ok);
    EXPECT_GT(during, before);
    EXPECT_EQ(UdpSocketsOnPort(ARTNET_PORT), before);
  }
  EXPECT_EQ(g_artnetActive, 1);
  EXPECT_TRUE(m_dialogs.messages.empty());
}

// ---- End to end: the dialog's ArtDmx packets as tshark reads them in a namespace of ours.

TEST_F(LauncherTest, TsharkReadsTheDialogsArtDmxOnTheNamespaceBroadcast) {
  if (nettest::Shell("command -v tshark") != 0) GTEST_SKIP() << "tshark is not installed";
  if (geteuid() != 0) GTEST_SKIP() << "network namespaces need root";
  nettest::Namespace ns("lumavar-wpdlg-", "10.214.9.1/24");
  if (!ns.ok) GTEST_SKIP() << "cannot create a network namespace with a veth pair";

  nettest::ArtNetCapture capture(ns,
                                 "-e ip.dst -e udp.srcport -e artnet.header.opcode"
                                 " -e artnet.output.universe -e artnet.output.length"
                                 " -e dmx_chan.data_filter",
                                 20);
  ASSERT_TRUE(capture.ready) << "tshark did not start capturing";

  std::atomic<bool> captured{false};
  std::string out;
  std::thread reader([&] {
    out = capture.ReadLine();
    captured = true;
  });

  // Without a driver the line set-up fails and a tick sends nothing at all.
  FakeDriver driver("full");
  ASSERT_TRUE(driver.loaded);
  g_dmxDevice = driver.StartUp();
  CurrentLight().dmxBase = 2;  // slots 3..6
  g_artnetIp = "10.214.9.1";
  g_artnetUniverse = 3;
  g_artnetSubnet = 1;
  {
    nettest::InNamespace inside(ns.name);
    ASSERT_TRUE(inside.entered);
    Launch(
        [&](Mywpdlg& d) {
          EXPECT_NE(d.m_artnetNode, nullptr) << artnet_strerror();
          PressList(d.m_wpList, wxPoint(100, 30));  // Daylight
          Click(d.m_dmxOnButton, wxPoint(5, 5));
          // A fresh veth pair may drop what is sent before its carrier is up, so the
          // output runs until tshark has printed a packet.
          WaitUntil([&] { return captured.load(); }, 20000);
        },
        false);
  }
  reader.join();
  EXPECT_TRUE(m_dialogs.messages.empty());
  // Directed broadcast of 10.214.9.0/24 from port 6454, OpDmx, SubUni 0x13, 512 slots:
  // slots 3..6 hold 255, 127, 63, 0.
  const std::string slots = "0000ff7f3f" + std::string(2 * 507, '0');
  EXPECT_EQ(out, "10.214.9.255,6454,0x5000,19,512," + slots);
}

}  // namespace
