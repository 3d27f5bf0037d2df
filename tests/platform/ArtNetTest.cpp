// The Art-Net node. Packets only ever go to loopback, or to a network namespace the
// test creates itself.
#include "platform/ArtNet.h"
#include "support/NetNamespace.h"
#include "support/UdpReceiver.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The output is prefilled with 0xee and then written by artnet_build_dmx. The vector is cut to the
// returned packet size, or emptied when the result is negative. The header plus 512 bytes is room
// for any accepted length.
Bytes Build(uint8_t sequence, uint8_t physical, uint8_t subUni, const Bytes& data, int length) {
  Bytes out(ARTNET_DMX_HEADER + ARTNET_DMX_LENGTH, 0xee);  // 0xee shows bytes left unwritten
  int size = artnet_build_dmx(sequence, physical, subUni, 0, data.data(), length, out.data(), out.size());
  out.resize(size < 0 ? 0 : static_cast<size_t>(size));
  return out;
}

TEST(ArtNetPacket, FieldsInOrder) {
  Bytes p = Build(7, 2, 0x13, {10, 20, 30, 40}, 4);
  // Four slots give the 18-byte header plus the data, 22 bytes in all.
  const Bytes expected = {
      'A', 'r', 't', '-', 'N', 'e', 't', 0,  // ID
      0x00, 0x50,                            // OpCode OpDmx, little-endian
      0, 14,                                 // protocol version, big-endian
      7,                                     // sequence
      2,                                     // physical port
      0x13,                                  // SubUni: subnet 1, universe 3
      0,                                     // Net
      0, 4,                                  // length, big-endian
      10, 20, 30, 40};
  EXPECT_EQ(p, expected);
}

TEST(ArtNetPacket, LengthsAndPadding) {
  Bytes slots(512);
  for (size_t i = 0; i < slots.size(); ++i) slots[i] = static_cast<uint8_t>(i * 7);

  // 512 slots give 18 + 512 = 530 bytes. The length 0x0200 sits big-endian at offsets 16 and 17,
  // and the slots start at offset 18.
  Bytes full = Build(1, 0, 0, slots, 512);
  ASSERT_EQ(full.size(), 530u);
  EXPECT_EQ(full[16], 0x02);
  EXPECT_EQ(full[17], 0x00);
  EXPECT_EQ(Bytes(full.begin() + 18, full.end()), slots);

  struct Case {
    int length;
    size_t size;
    uint8_t lengthLo;
  };
  // An odd length is padded to even with one zero slot. Length 1 becomes 2 (size 20, low length
  // byte 2) and 3 becomes 4 (size 22). 511 becomes 512 (size 530, low byte 0, since 512 is
  // 0x0200), and the last real slot ends up second to last.
  for (Case c : {Case{1, 20, 2}, Case{3, 22, 4}, Case{511, 530, 0}}) {
    SCOPED_TRACE(c.length);
    Bytes p = Build(1, 0, 0, slots, c.length);
    ASSERT_EQ(p.size(), c.size);
    EXPECT_EQ(p[17], c.lengthLo);
    EXPECT_EQ(p.back(), 0) << "the padding slot is zero, not the next data byte";
    EXPECT_EQ(p[p.size() - 2], slots[c.length - 1]);
  }
}

TEST(ArtNetPacket, RefusesLengthsOutsideOneTo512) {
  uint8_t data[600] = {};
  uint8_t out[600];
  // Each length outside 1..512 is refused with a message naming that range. A null data pointer,
  // or a 100-byte output below the 530 needed, is refused as well.
  for (int length : {0, -1, 513, 30000}) {
    SCOPED_TRACE(length);
    EXPECT_LT(artnet_build_dmx(1, 0, 0, 0, data, length, out, sizeof out), 0);
    EXPECT_NE(std::string(artnet_strerror()).find("1..512"), std::string::npos) << artnet_strerror();
  }
  EXPECT_LT(artnet_build_dmx(1, 0, 0, 0, nullptr, 4, out, sizeof out), 0);
  EXPECT_LT(artnet_build_dmx(1, 0, 0, 0, data, 512, out, 100), 0);  // buffer too small
}

using Receiver = UdpReceiver;

// A started node on 127.0.0.1 whose packets go to the receiver.
struct LoopbackNode {
  explicit LoopbackNode(const Receiver& r) : node(artnet_new("127.0.0.1", 0)) {
    EXPECT_TRUE(r.bound);
    EXPECT_NE(node, nullptr) << artnet_strerror();
    EXPECT_EQ(artnet_start(node), ARTNET_EOK) << artnet_strerror();
    EXPECT_EQ(artnet_set_test_destination(node, "127.0.0.1", r.port), ARTNET_EOK);
  }
  ~LoopbackNode() { artnet_destroy(node); }
  artnet_node node;
};

TEST(ArtNetNode, SendsOneDatagramFromPort6454WithUniverseSubnetAndSequence) {
  Receiver receiver;
  LoopbackNode n(receiver);
  // As the DMX output sets a node up; bits above the low four are dropped.
  EXPECT_EQ(artnet_set_bcast_limit(n.node, 100), ARTNET_EOK);
  // Only the low four bits are kept: port address 0x23 gives universe 3 and subnet 0x31 gives 1.
  // The packet's SubUni is therefore 0x13, and its sequence is 1 because it is the node's first
  // send.
  EXPECT_EQ(artnet_set_port_addr(n.node, 0, ARTNET_INPUT_PORT, 0x23), ARTNET_EOK);
  EXPECT_EQ(artnet_set_subnet_addr(n.node, 0x31), ARTNET_EOK);

  Bytes slots(512, 0);
  slots[0] = 255;
  slots[511] = 9;
  ASSERT_EQ(artnet_send_dmx(n.node, 0, 512, slots.data()), ARTNET_EOK) << artnet_strerror();
  sockaddr_in from{};
  Bytes got = receiver.Receive(1000, &from);
  EXPECT_EQ(got, Build(1, 0, 0x13, slots, 512));
  // The datagram comes from the Art-Net port 6454 on the loopback address.
  EXPECT_EQ(ntohs(from.sin_port), 6454);
  EXPECT_EQ(ntohl(from.sin_addr.s_addr), INADDR_LOOPBACK);
  // With default arguments, Receive returns empty when no second datagram has arrived.
  EXPECT_TRUE(receiver.Receive().empty()) << "one datagram per call";
}

// Over 257 sends, the sequence starts at 1 and reaches 255 on the 255th send (index 254). It then
// skips 0 and goes on with 1 and 2. Two slots make a 20-byte packet whose byte 12 is the sequence.
TEST(ArtNetNode, SequenceRuns1To255AndWrapsTo1) {
  Receiver receiver;
  LoopbackNode n(receiver);
  uint8_t data[2] = {1, 2};
  std::vector<int> sequences;
  for (int i = 0; i < 257; ++i) {
    ASSERT_EQ(artnet_send_dmx(n.node, 0, 2, data), ARTNET_EOK) << artnet_strerror();
    Bytes got = receiver.Receive();
    ASSERT_EQ(got.size(), 20u);
    sequences.push_back(got[12]);
  }
  EXPECT_EQ(sequences[0], 1);
  EXPECT_EQ(sequences[254], 255);
  EXPECT_EQ(sequences[255], 1);
  EXPECT_EQ(sequences[256], 2);
}

TEST(ArtNetNode, TwoNodesShareOneAddressAndANodeRestarts) {
  artnet_node a = artnet_new("127.0.0.1", 0);
  artnet_node b = artnet_new("127.0.0.1", 3);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(artnet_start(a), ARTNET_EOK) << artnet_strerror();
  EXPECT_EQ(artnet_start(b), ARTNET_EOK) << artnet_strerror();
  // Node b starts while a runs on the same address. Starting a started node and stopping a stopped
  // one both give ARTNET_EACTION, and a stopped node can start again.
  EXPECT_EQ(artnet_start(a), ARTNET_EACTION);
  EXPECT_EQ(artnet_stop(a), ARTNET_EOK);
  EXPECT_EQ(artnet_stop(a), ARTNET_EACTION);
  EXPECT_EQ(artnet_start(a), ARTNET_EOK) << artnet_strerror();
  EXPECT_EQ(artnet_destroy(a), ARTNET_EOK);
  EXPECT_EQ(artnet_destroy(b), ARTNET_EOK);  // a started node is closed on the way
}

// An IPv4 address no interface of this machine has.
std::string ForeignAddress() {
  // Each candidate is checked against a freshly fetched list of this machine's IPv4 interface
  // addresses, and the list is freed each time. The first candidate found on no interface is
  // returned, or an empty string if all are local, which fails the assertion in the caller.
  for (const char* candidate : {"10.0.0.9", "192.0.2.77", "198.51.100.3"}) {
    in_addr want{};
    inet_pton(AF_INET, candidate, &want);
    bool local = false;
    ifaddrs* list = nullptr;
    getifaddrs(&list);
    for (ifaddrs* i = list; i; i = i->ifa_next)
      if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET &&
          reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr == want.s_addr)
        local = true;
    freeifaddrs(list);
    if (!local) return candidate;
  }
  return "";
}

TEST(ArtNetNode, NewRefusesAddressesOfNoLocalInterface) {
  const std::string foreign = ForeignAddress();
  ASSERT_FALSE(foreign.empty());
  struct Case {
    const char* ip;
    std::string text;
  };
  // Null or empty input, text that is not IPv4 (a hostname, an octet over 255, IPv6) and a
  // well-formed foreign address each make artnet_new return null. Each leaves its own message in
  // artnet_strerror.
  for (const Case& c : {Case{nullptr, "no IP address given"}, Case{"", "no IP address given"},
                        Case{"lamp.local", "\"lamp.local\" is not an IPv4 address"},
                        Case{"300.1.1.1", "\"300.1.1.1\" is not an IPv4 address"},
                        Case{"::1", "\"::1\" is not an IPv4 address"},
                        Case{foreign.c_str(), "no local interface has the address " + foreign}}) {
    SCOPED_TRACE(c.ip ? c.ip : "null");
    EXPECT_EQ(artnet_new(c.ip, 0), nullptr);
    EXPECT_EQ(std::string(artnet_strerror()), c.text);
  }
}

TEST(ArtNetNode, NullStoppedAndDestroyedNodesFailCleanly) {
  uint8_t data[512] = {};
  // Every call given a null node returns ARTNET_EARG.
  EXPECT_EQ(artnet_start(nullptr), ARTNET_EARG);
  EXPECT_EQ(std::string(artnet_strerror()), "no node given");
  EXPECT_EQ(artnet_stop(nullptr), ARTNET_EARG);
  EXPECT_EQ(artnet_destroy(nullptr), ARTNET_EARG);
  EXPECT_EQ(artnet_set_bcast_limit(nullptr, 100), ARTNET_EARG);
  EXPECT_EQ(artnet_set_port_addr(nullptr, 0, ARTNET_INPUT_PORT, 3), ARTNET_EARG);
  EXPECT_EQ(artnet_set_subnet_addr(nullptr, 1), ARTNET_EARG);
  EXPECT_EQ(artnet_send_dmx(nullptr, 0, 512, data), ARTNET_EARG);

  Receiver receiver;
  artnet_node node = artnet_new("127.0.0.1", 0);
  ASSERT_NE(node, nullptr);
  // A node that was created but not started refuses to send with ARTNET_EACTION.
  EXPECT_EQ(artnet_send_dmx(node, 0, 512, data), ARTNET_EACTION);  // never started
  EXPECT_EQ(std::string(artnet_strerror()), "the node is not started");
  ASSERT_EQ(artnet_start(node), ARTNET_EOK);
  ASSERT_EQ(artnet_set_test_destination(node, "127.0.0.1", receiver.port), ARTNET_EOK);
  for (int length : {0, -5, 513}) {
    SCOPED_TRACE(length);
    // The length parameter is int16_t, and all three values fit in it.
    EXPECT_EQ(artnet_send_dmx(node, 0, static_cast<int16_t>(length), data), ARTNET_EARG);
    EXPECT_NE(std::string(artnet_strerror()).find("1..512"), std::string::npos);
  }
  EXPECT_EQ(artnet_send_dmx(node, 4, 512, data), ARTNET_EARG);
  EXPECT_EQ(artnet_set_port_addr(node, -1, ARTNET_INPUT_PORT, 3), ARTNET_EARG);
  EXPECT_EQ(artnet_set_port_addr(node, 0, static_cast<artnet_port_dir_t>(7), 3), ARTNET_EARG);
  EXPECT_EQ(artnet_set_test_destination(node, "10.1.2.3", receiver.port), ARTNET_EARG);
  EXPECT_TRUE(receiver.Receive().empty()) << "nothing was sent by the refused calls";

  ASSERT_EQ(artnet_stop(node), ARTNET_EOK);
  // After stop, sending gives ARTNET_EACTION again. After destroy, the handle is treated as no
  // node and gives ARTNET_EARG.
  EXPECT_EQ(artnet_send_dmx(node, 0, 512, data), ARTNET_EACTION);
  ASSERT_EQ(artnet_destroy(node), ARTNET_EOK);
  EXPECT_EQ(artnet_send_dmx(node, 0, 512, data), ARTNET_EARG);
  EXPECT_EQ(artnet_destroy(node), ARTNET_EARG);
}

// ---- An independent reader: tshark's Art-Net dissector, inside a namespace of our own.

TEST(ArtNetNode, TsharkReadsOpDmxBroadcastOnTheInterface) {
  if (nettest::Shell("command -v tshark") != 0) GTEST_SKIP() << "tshark is not installed";
  if (geteuid() != 0) GTEST_SKIP() << "network namespaces need root";
  nettest::Namespace ns("lumavar-artnet-", "10.213.7.1/24");
  if (!ns.ok) GTEST_SKIP() << "cannot create a network namespace with a veth pair";

  // tshark reports the destination, source port, opcode, universe, sequence and length of each
  // Art-Net packet. These come back as the comma-separated line compared at the end.
  nettest::ArtNetCapture capture(ns,
                                 "-e ip.dst -e udp.srcport -e artnet.header.opcode"
                                 " -e artnet.output.universe -e artnet.output.sequence"
                                 " -e artnet.output.length",
                                 15);
  const bool ready = capture.ready;
  // "Capturing on" comes before the capture really sees packets, and a fresh veth pair
  // drops what is sent before its carrier is up, which a loaded kernel reports late. So a
  // packet goes out every 200 ms until tshark has printed one, each from a new node so each
  // is the node's first (sequence 1).
  std::string sendError;
  // captured stops the sender once the main thread has a line, and the first sendError stops it
  // too.
  std::atomic<bool> captured{false};
  std::thread sender([&] {
    nettest::InNamespace inside(ns.name);
    if (!inside.entered) {
      sendError = "cannot enter the namespace";
      return;
    }
    // The sender gives up after 14 seconds even if nothing was captured.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(14);
    while (!captured && sendError.empty() && std::chrono::steady_clock::now() < deadline) {
      artnet_node node = artnet_new("10.213.7.1", 0);
      if (node == nullptr || artnet_start(node) != ARTNET_EOK) {
        sendError = artnet_strerror();
      } else {
        // Port 3 and subnet 1 give universe 0x13, which tshark prints as 19.
        artnet_set_port_addr(node, 0, ARTNET_INPUT_PORT, 3);
        artnet_set_subnet_addr(node, 1);
        uint8_t data[512] = {255};
        if (artnet_send_dmx(node, 0, 512, data) != ARTNET_EOK) sendError = artnet_strerror();
      }
      // The node is destroyed on every pass, even when artnet_new failed and node is null.
      artnet_destroy(node);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  });

  const std::string out = capture.ReadLine();
  // captured is set only after the line is read, and the join comes before the checks. So
  // sendError is read only once the sender has stopped writing it.
  captured = true;
  sender.join();
  ASSERT_TRUE(ready) << "tshark did not start capturing";
  ASSERT_EQ(sendError, "");
  // Directed broadcast of 10.213.7.0/24, from port 6454, OpDmx, universe 0x13, first
  // sequence, 512 slots.
  EXPECT_EQ(out, "10.213.7.255,6454,0x5000,19,1,512");
}

}  // namespace
