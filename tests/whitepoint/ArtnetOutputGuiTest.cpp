// The dialog's Art-Net node: set up as the DMX output needs it, or a message saying why not.
#include "support/GuiTest.h"

#include "whitepoint/ArtnetOutput.h"
#include "support/UdpReceiver.h"

namespace {

using guitest::ScriptedDialogs;

// For each case, starts a node, points it at the loopback receiver, sends one DMX frame and checks
// the packet's sub-net/universe byte and its first slot.
TEST(CreateArtnetNode, AStartedNodeSendsOnItsUniverseAndSubnet) {
  ScriptedDialogs dialogs;
  UdpReceiver receiver;
  struct Case {
    uint16_t universe;
    unsigned subnet;
    uint8_t subUni;
  } cases[] = {{3, 1, 0x13}, {0, 0, 0x00}, {0x1f5, 0x27, 0x75}};  // only the low bits count
  for (const Case& c : cases) {
    SCOPED_TRACE(c.universe);
    // Cleared before each start, so the check that it becomes 1 reflects this call alone.
    g_artnetActive = 0;
    artnet_node second = nullptr;
    artnet_node node = CreateArtnetNode("127.0.0.1", c.universe, c.subnet, &second);
    ASSERT_NE(node, nullptr) << artnet_strerror();
    EXPECT_NE(second, nullptr);
    EXPECT_NE(second, node);
    EXPECT_EQ(g_artnetActive, 1);
    ASSERT_EQ(artnet_set_test_destination(node, "127.0.0.1", receiver.port), ARTNET_EOK);
    // Only slot 0 is 9 and the rest are zero; 18 header bytes plus 512 slots give 530, with slot 0
    // at offset 18.
    uint8_t slots[512] = {9};
    ASSERT_EQ(artnet_send_dmx(node, 0, 512, slots), ARTNET_EOK);
    std::vector<uint8_t> packet = receiver.Receive();
    ASSERT_EQ(packet.size(), 530u);
    EXPECT_EQ(packet[14], c.subUni);
    EXPECT_EQ(packet[18], 9);
    artnet_destroy(second);
    artnet_destroy(node);
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST(CreateArtnetNode, FailuresSayWhyAndLeaveNoSocketBound) {
  ScriptedDialogs dialogs;
  const int before = UdpSocketsOnPort(ARTNET_PORT);
  g_artnetActive = 1;
  // A non-null value, so the test can see that a failed start resets second to nullptr.
  artnet_node second = reinterpret_cast<artnet_node>(&dialogs);
  EXPECT_EQ(CreateArtnetNode("lamp.local", 0, 0, &second), nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(g_artnetActive, 0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text,
            wxString::FromUTF8("Failed to create Art\u2011Net node: \"lamp.local\" is not an IPv4 address\n"));
  EXPECT_EQ(dialogs.messages[0].caption, "Message");
  EXPECT_EQ(dialogs.messages[0].style, wxOK | wxCENTRE);

  // A socket holding the port without sharing it makes the start fail.
  int blocker = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(ARTNET_PORT);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // If something already holds the port, the blocking setup cannot be made, so the test skips.
  if (bind(blocker, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(blocker);
    GTEST_SKIP() << "port " << ARTNET_PORT << " is in use on loopback";
  }
  EXPECT_EQ(CreateArtnetNode("127.0.0.1", 0, 0, &second), nullptr);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_TRUE(dialogs.messages[1].text.StartsWith(wxString::FromUTF8("Failed to start Art\u2011Net node: ")))
      << dialogs.messages[1].text;
  EXPECT_TRUE(dialogs.messages[1].text.EndsWith("\n"));
  EXPECT_EQ(g_artnetActive, 0);
  close(blocker);
  // An unchanged count shows the failed start closed any socket it had opened.
  EXPECT_EQ(UdpSocketsOnPort(ARTNET_PORT), before);
}

}  // namespace
