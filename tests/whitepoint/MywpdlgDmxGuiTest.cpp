// The DMX output tick, seen by the fake FTDI driver and by a UDP receiver on loopback.
#include "whitepoint/WhitepointFixture.h"

#include <map>

#include "whitepoint/FakeDriver.h"
#include "widgets/ApplyButton.h"
#include "support/KeyboardDriving.h"
#include "support/TypedDmxChannels.h"
#include "support/UdpReceiver.h"

namespace {

using namespace guitest;
using Bytes = std::vector<uint8_t>;
using Slots = std::map<int, int>;  // slot number 1..512 -> value

// Each test opens the dialog through OpenDriving, then runs ticks by hand or by timer. It checks
// the fake driver's call log and last write, and the Art-Net datagrams caught by the receiver.
class MywpdlgDmxTest : public WhitepointTest {
 protected:
  /// A dialog driving the fake device, with an Art-Net node whose packets come here.
  Mywpdlg& OpenDriving(const char* variant = "full") {
    // The variant picks the fake driver's behaviour. "no-FT_SetBreakOff" is used where line setup
    // has to fail.
    m_driver = std::make_unique<FakeDriver>(variant);
    EXPECT_TRUE(m_driver->loaded);
    Mywpdlg& d = OpenDialog();
    d.m_dmxDevice = m_driver->StartUp();
    // Reset comes after StartUp, so Calls() holds only what the ticks do.
    m_driver->Reset();
    d.m_artnetNode = CreateArtnetNode("127.0.0.1", 3, 1, &d.m_artnetSecondNode);
    EXPECT_NE(d.m_artnetNode, nullptr) << artnet_strerror();
    // Art-Net datagrams go to the receiver's loopback port.
    EXPECT_EQ(artnet_set_test_destination(d.m_artnetNode, "127.0.0.1", m_receiver.port),
              ARTNET_EOK);
    return d;
  }
  // A timer event built from the dialog's own timer and processed directly runs one tick
  // synchronously.
  static void Tick(Mywpdlg& d) {
    wxTimerEvent tick(*d.m_dmxTimer);
    d.GetEventHandler()->ProcessEvent(tick);
  }
  // The frame is 513 bytes. Byte 0 stays 0 and slot n sits at index n, so any slot not named is 0.
  static Bytes UsbFrame(const Slots& slots) {
    Bytes frame(513, 0);
    for (auto [slot, value] : slots) frame[slot] = static_cast<uint8_t>(value);
    return frame;
  }

  std::unique_ptr<FakeDriver> m_driver;
  UdpReceiver m_receiver;
};

TEST_F(MywpdlgDmxTest, ATickSendsTheSelectedLevelsToBothOutputs) {
  // Levels are scaled by 255, truncated and clamped: 0.5 gives 127, 0.2 gives 51, 0.9 gives 229,
  // 1.7 gives 255, and -0.3 leaves 0. The slot is base plus channel and must lie in 1 to 512, so
  // 500 + 12 is sent and 500 + 13 is not. In the last case, channel 4 first gets 255, then the
  // second channel 4, which has no level, overwrites it with 0.
  struct Case {
    const char* what;
    int base;
    std::vector<int> dmx;
    std::initializer_list<double> levels;
    Slots slots;
  } cases[] = {
      {"levels to values", 0, {1, 2, 3, 4}, {1.0, 0.5, 1.7, -0.3}, {{1, 255}, {2, 127}, {3, 255}}},
      {"the base is added", 10, {1, 5}, {1.0, 0.5}, {{11, 255}, {15, 127}}},
      {"a negative channel lifted by the base", 5, {-2}, {1.0}, {{3, 255}}},
      {"sums of 0 or less go nowhere", 0, {0, -1}, {1.0, 1.0}, {}},
      {"slot 512 is the last, 513 is none", 500, {12, 13}, {0.2, 1.0}, {{512, 51}}},
      {"the later of two channels wins", 0, {7, 7, 8}, {1.0, 0.5, 0.9}, {{7, 127}, {8, 229}}},
      {"a channel without a level sends 0", 0, {4, 4, 6}, {1.0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Calling SetUp again gives each case a fresh working light.
    SetUp();
    g_workingLight.dmxBase = c.base;
    for (int dmx : c.dmx) AddChannel(g_workingLight, "ch", dmx);
    AddWhitepoint(g_workingLight, "other", 5400, {0.1, 0.1, 0.1, 0.1});
    AddWhitepoint(g_workingLight, "shown", 5400, c.levels);
    Mywpdlg& d = OpenDriving();
    // Index 1 is "shown". "other" sits at index 0 so that using the wrong whitepoint's levels
    // would show.
    d.m_wpList->m_selection = 1;
    Tick(d);

    std::vector<std::string> calls = kSetupCalls;
    calls.push_back("FT_Write(dev, 513)");
    EXPECT_EQ(m_driver->Calls(), calls);
    const Bytes frame = UsbFrame(c.slots);
    EXPECT_EQ(m_driver->LastWrite(), frame);

    Bytes packet = m_receiver.Receive();
    // The datagram is 18 header bytes followed by 512 slot bytes. The slot bytes must equal the
    // USB frame minus its leading byte.
    ASSERT_EQ(packet.size(), 18u + 512u);
    EXPECT_EQ(packet[14], 0x13) << "subnet 1, universe 3";
    EXPECT_EQ(Bytes(packet.begin() + 18, packet.end()), Bytes(frame.begin() + 1, frame.end()));
    EXPECT_TRUE(m_receiver.Receive(50).empty()) << "one datagram per tick";
    // The busy flag is back to 0 once the tick has finished.
    EXPECT_EQ(d.m_dmxBusy, 0);
    m_dialog->Destroy();
    m_dialog = nullptr;
    PumpEvents();
  }
}

// Typed through the X server key by key into the channel list's DMX box while the output
// ticks: no frame drives the slot of a number still being typed, or of one refused.
TEST_F(MywpdlgDmxTest, ATypedDmxNumberReachesTheFrameOnlyOnceCommitted) {
  // Channel 0 sits at DMX 1 and channel 1 at kDmxBefore. The whitepoint gives them levels 0.2 and
  // 1.0.
  AddChannel(g_workingLight, "ch", 1);
  AddChannel(g_workingLight, "ch", kDmxBefore);
  AddWhitepoint(g_workingLight, "wp", 5400, {0.2, 1.0});
  ScopedSingleClicks clicks;
  // Every typed case is repeated for each of the three ways of committing the box.
  for (const KeyCommit how : {KeyCommit::Tab, KeyCommit::Leave, KeyCommit::Return})
    for (const TypedDmxCase& c : kTypedKeysCases) {
      SCOPED_TRACE(testing::Message() << c.text << " base " << c.dmxBase << ", "
                                      << CommitName(how));
      g_workingLight.dmxBase = c.dmxBase;
      g_workingLight.channels[1]->dmxChannel = kDmxBefore;
      // Return also presses the dialog's default button, which ends it: a new one then.
      if (m_dialog == nullptr || !m_dialog->IsShown()) {
        if (m_dialog) m_dialog->Destroy();
        m_dialog = nullptr;
        PumpEvents();
        OpenDriving();
      }
      Mywpdlg& d = *m_dialog;
      PressList(d.m_wpList, wxPoint(100, 30));  // the whitepoint chosen shows its levels
      ASSERT_EQ(d.m_wpList->m_selection, 0);
      MyWChanCanvas* list = d.m_channelList;
      ASSERT_TRUE(WaitUntil([&] { return list->IsShownOnScreen(); }));
      // The real pointer over the second row: the editors follow it.
      ASSERT_TRUE(MovePointer(list->ClientToScreen(wxPoint(20, list->m_rowHeight + 20))));
      ASSERT_TRUE(WaitUntil([&] { return list->m_currentRow == 1; }));
      wxTextCtrl* box = list->m_dmxText;
      ASSERT_TRUE(WaitUntil([&] { return box->IsShownOnScreen(); }));
      // ChangeValue sets the text without a text event, so the stored channel stays untouched
      // before typing.
      box->ChangeValue("7");
      ASSERT_TRUE(RealClick(box, wxPoint(10, 7), [&] { return box->HasFocus(); }));
      ASSERT_EQ(list->m_currentRow, 1);
      // Selecting the text lets the first typed key replace it.
      box->SelectAll();
      // The first channel at level 0.2, the edited one at full level where it has a slot.
      const auto sentFor = [&](int dmx) {
        // For example, with base 0 and dmx 7, slot 1 gets 0.2 * 255 = 51 and slot 7 gets 255. A
        // slot outside 1 to 512 is left out.
        Slots slots{{c.dmxBase + 1, 51}};
        const int slot = c.dmxBase + dmx;
        if (slot >= 1 && slot <= 512) slots[slot] = 255;
        return UsbFrame(slots);
      };
      std::string typed;
      for (const char* key = c.text; *key; ++key) {
        PressKey(*key);
        typed += *key;
        ASSERT_EQ(box->GetValue().ToStdString(), typed);
        Tick(d);
        // While a number is only partly typed, every tick still drives the slot of kDmxBefore.
        EXPECT_EQ(m_driver->LastWrite(), sentFor(kDmxBefore)) << "after " << typed;
      }
      if (how == KeyCommit::Leave)
        list->m_levelText->SetFocus();
      else
        PressKey(how == KeyCommit::Tab ? WXK_TAB : WXK_RETURN);
      const std::string shown = std::to_string(c.stored);
      // The wait comes before the check because the box reaches its committed text some time after
      // the focus moves.
      WaitUntil([&] { return box->GetValue() == shown; }, 1000);  // a focus change is late
      EXPECT_EQ(box->GetValue().ToStdString(), shown);
      EXPECT_EQ(g_workingLight.channels[1]->dmxChannel, c.stored);
      Tick(d);
      EXPECT_EQ(m_driver->LastWrite(), sentFor(c.stored));
    }
}

TEST_F(MywpdlgDmxTest, WithinATickTheLineIsSetUpThenArtNetThenUsb) {
  AddChannel(g_workingLight, "ch", 1);
  AddWhitepoint(g_workingLight, "wp", 5400, {1.0});
  Mywpdlg& d = OpenDriving();
  d.m_wpList->m_selection = 0;
  // The hook captures nothing, so it reaches the list and the receiver through statics.
  static std::vector<std::string> seen;
  static UdpReceiver* receiver;
  seen.clear();
  receiver = &m_receiver;
  m_driver->SetCallHook([](const char* call) {
    // Each driver call is tagged if a datagram is already waiting at the receiver. This shows
    // whether the Art-Net send came before that call.
    seen.push_back(std::string(call) + (receiver->Pending() ? " after ArtDmx" : ""));
  });
  Tick(d);
  m_driver->SetCallHook(nullptr);
  std::vector<std::string> expected = kSetupCalls;
  expected.push_back("FT_Write(dev, 513) after ArtDmx");
  EXPECT_EQ(seen, expected);
}

TEST_F(MywpdlgDmxTest, TicksThatSendNothing) {
  AddChannel(g_workingLight, "ch", 1);
  AddWhitepoint(g_workingLight, "wp", 5400, {1.0});
  struct Case {
    const char* what;
    const char* driver;
    std::function<void(Mywpdlg&)> arrange;
    // setupCalled says whether any driver call is expected at all. In every case, no FT_Write may
    // appear and no datagram may arrive.
    bool setupCalled;
  } cases[] = {
      {"no whitepoint selected", "full", [](Mywpdlg& d) { d.m_wpList->m_selection = -1; }, false},
      {"selection past the list", "full", [](Mywpdlg& d) { d.m_wpList->m_selection = 1; }, false},
      {"output switched off", "full",
       [](Mywpdlg& d) {
         wxCommandEvent off(wxEVT_BUTTON, Mywpdlg::kDmxOffId);
         d.GetEventHandler()->ProcessEvent(off);
       },
       false},
      {"the line cannot be set up", "no-FT_SetBreakOff", [](Mywpdlg&) {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mywpdlg& d = OpenDriving(c.driver);
    d.m_wpList->m_selection = 0;
    // arrange runs after the selection is set to 0, so it can override that selection. With one
    // whitepoint, index 1 is past the list.
    c.arrange(d);
    Tick(d);
    const std::vector<std::string> calls = m_driver->Calls();
    EXPECT_EQ(!calls.empty(), c.setupCalled);
    for (const std::string& call : calls) EXPECT_EQ(call.find("FT_Write"), std::string::npos);
    EXPECT_TRUE(m_receiver.Receive(100).empty());
    m_dialog->Destroy();
    m_dialog = nullptr;
    PumpEvents();
  }
}

TEST_F(MywpdlgDmxTest, WithoutAnActiveNodeOnlyUsbIsSent) {
  AddChannel(g_workingLight, "ch", 1);
  AddWhitepoint(g_workingLight, "wp", 5400, {1.0});
  Mywpdlg& d = OpenDriving();
  d.m_wpList->m_selection = 0;
  g_artnetActive = 0;  // as when a later node failed
  // With the node marked inactive, the tick still writes the USB frame but sends no datagram.
  Tick(d);
  EXPECT_EQ(m_driver->LastWrite(), UsbFrame({{1, 255}}));
  EXPECT_TRUE(m_receiver.Receive(100).empty());
}

TEST_F(MywpdlgDmxTest, TheRunningTimerKeepsSendingUntilSwitchedOff) {
  AddChannel(g_workingLight, "ch", 2);
  AddWhitepoint(g_workingLight, "wp", 5400, {0.5});
  Mywpdlg& d = OpenDriving();
  ASSERT_TRUE(RealClick(d.m_wpList, wxPoint(100, 30), [&] { return d.m_wpList->m_selection == 0; }));
  auto writes = [&] {
    int n = 0;
    // rfind at position 0 counts only calls that begin with FT_Write.
    for (const std::string& call : m_driver->Calls()) n += call.rfind("FT_Write", 0) == 0;
    return n;
  };
  ASSERT_TRUE(RealClick(d.m_dmxOnButton, wxPoint(28, 11), [&] { return d.m_dmxOutputOn == 1; }));
  EXPECT_TRUE(WaitUntil([&] { return writes() >= 3; }, 5000));
  // Level 0.5 at slot 2 gives 127.
  EXPECT_EQ(m_driver->LastWrite(), UsbFrame({{2, 127}}));
  // A level edited while the output runs goes out with the next tick.
  g_workingLight.whitepoints[0]->levels[0] = 1.0;
  EXPECT_TRUE(WaitUntil([&] { return m_driver->LastWrite() == UsbFrame({{2, 255}}); }, 5000));

  ASSERT_TRUE(RealClick(d.m_dmxOffButton, wxPoint(28, 11), [&] { return d.m_dmxOutputOn == 0; }));
  // After switching off, 300 ms of pumping must add no write.
  const int stopped = writes();
  for (int i = 0; i < 30; ++i) {
    wxMilliSleep(10);
    PumpEvents();
  }
  EXPECT_EQ(writes(), stopped);
}

}  // namespace
