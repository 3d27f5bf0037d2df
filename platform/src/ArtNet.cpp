/*
 * Implements the node as one heap struct per node, registered in a process-wide set so that every
 * entry point can refuse a null or destroyed node before touching it. artnet_new finds the
 * interface and its broadcast address once. artnet_start opens the socket that artnet_send_dmx
 * needs, and artnet_stop or artnet_destroy closes it. The setters only record values that
 * artnet_send_dmx folds into each packet built by artnet_build_dmx.
 */
#include "platform/ArtNet.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

struct artnet_node_s {
  in_addr address{};
  in_addr broadcast{};
  int verbose = 0;
  int socket = -1;
  int broadcastLimit = 0;
  uint8_t subnet = 0;
  struct Port {
    uint8_t universe = 0;
    artnet_port_dir_t direction = ARTNET_INPUT_PORT;
    uint8_t sequence = 0;  // of the last packet sent; 0 means none yet
  } ports[ARTNET_MAX_PORTS];
  // When set, artnet_send_dmx uses destination instead of the broadcast address; only
  // artnet_set_test_destination sets it.
  bool testDestination = false;
  sockaddr_in destination{};
};

namespace {

// Per thread, so one thread's failure does not overwrite another's text; the pointer
// artnet_strerror returns lasts until this thread's next failure.
thread_local std::string g_lastError = "no error";

// Nodes are checked against this set before use, so a destroyed node is refused
// instead of being read after it was freed.
std::mutex g_nodesMutex;
std::set<artnet_node> g_nodes;

// Records the text for artnet_strerror and passes the code through, so callers can return its
// result directly.
int Fail(int code, std::string text) {
  g_lastError = std::move(text);
  return code;
}

bool Alive(artnet_node node) {
  if (node == nullptr) {
    Fail(ARTNET_EARG, "no node given");
    return false;
  }
  std::lock_guard<std::mutex> lock(g_nodesMutex);
  if (g_nodes.count(node) == 0) {
    Fail(ARTNET_EARG, "not a node (destroyed?)");
    return false;
  }
  return true;
}

std::string Text(in_addr a) {
  char buf[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &a, buf, sizeof buf);
  return buf;
}

// The broadcast address of the interface that has this address; false when none has it.
bool FindInterface(in_addr address, in_addr& broadcast, std::string& error) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    error = std::string("cannot list the network interfaces: ") + std::strerror(errno);
    return false;
  }
  bool found = false;
  // Stops at the first interface whose IPv4 address matches; entries without an address or of
  // another family are skipped.
  for (ifaddrs* i = list; i != nullptr && !found; i = i->ifa_next) {
    if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) continue;
    auto* a = reinterpret_cast<sockaddr_in*>(i->ifa_addr);
    if (a->sin_addr.s_addr != address.s_addr) continue;
    found = true;
    if ((i->ifa_flags & IFF_BROADCAST) && i->ifa_broadaddr != nullptr) {
      broadcast = reinterpret_cast<sockaddr_in*>(i->ifa_broadaddr)->sin_addr;
    } else {
      // Loopback and point-to-point links have no broadcast address of their own.
      uint32_t mask = i->ifa_netmask ? reinterpret_cast<sockaddr_in*>(i->ifa_netmask)->sin_addr.s_addr
                                     : 0xffffffffu;
      broadcast.s_addr = address.s_addr | ~mask;
    }
  }
  freeifaddrs(list);
  if (!found) error = "no local interface has the address " + Text(address);
  return found;
}

bool ValidPort(int port) {
  if (port >= 0 && port < ARTNET_MAX_PORTS) return true;
  Fail(ARTNET_EARG, "port " + std::to_string(port) + " is not 0.." + std::to_string(ARTNET_MAX_PORTS - 1));
  return false;
}

}  // namespace

// Gives EARG for an empty or non-IPv4 string and ENET when no interface has the address; a new
// node has no socket, subnet 0 and every port an input on universe 0.
artnet_node artnet_new(const char* ip, int verbose) {
  if (ip == nullptr || *ip == '\0') {
    Fail(ARTNET_EARG, "no IP address given");
    return nullptr;
  }
  in_addr address{};
  if (inet_pton(AF_INET, ip, &address) != 1) {
    Fail(ARTNET_EARG, std::string("\"") + ip + "\" is not an IPv4 address");
    return nullptr;
  }
  in_addr broadcast{};
  std::string error;
  if (!FindInterface(address, broadcast, error)) {
    Fail(ARTNET_ENET, error);
    return nullptr;
  }
  auto* node = new artnet_node_s;
  node->address = address;
  node->broadcast = broadcast;
  node->verbose = verbose;
  std::lock_guard<std::mutex> lock(g_nodesMutex);
  g_nodes.insert(node);
  return node;
}

int artnet_start(artnet_node node) {
  if (!Alive(node)) return ARTNET_EARG;
  if (node->socket >= 0) return Fail(ARTNET_EACTION, "the node is already started");
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Fail(ARTNET_ENET, std::string("cannot open a UDP socket: ") + std::strerror(errno));
  int on = 1;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr = node->address;
  local.sin_port = htons(ARTNET_PORT);
  // SO_REUSEADDR lets other nodes share port 6454, and SO_BROADCAST is needed before sendto may
  // reach a broadcast address.
  if (setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ||
      bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    // Saved first, because close may change errno.
    int e = errno;
    close(fd);
    return Fail(ARTNET_ENET, "cannot bind " + Text(node->address) + ":" + std::to_string(ARTNET_PORT) +
                                 ": " + std::strerror(e));
  }
  node->socket = fd;
  return ARTNET_EOK;
}

int artnet_stop(artnet_node node) {
  if (!Alive(node)) return ARTNET_EARG;
  if (node->socket < 0) return Fail(ARTNET_EACTION, "the node is not started");
  close(node->socket);
  // Set to -1 so that artnet_start may open a new socket and artnet_destroy does not close this
  // one again.
  node->socket = -1;
  return ARTNET_EOK;
}

// The node leaves the set before it is freed, so a later call with this pointer fails in Alive
// with EARG. Its socket is closed here, so a started node needs no stop first.
int artnet_destroy(artnet_node node) {
  if (!Alive(node)) return ARTNET_EARG;
  {
    std::lock_guard<std::mutex> lock(g_nodesMutex);
    g_nodes.erase(node);
  }
  if (node->socket >= 0) close(node->socket);
  delete node;
  return ARTNET_EOK;
}

const char* artnet_strerror() { return g_lastError.c_str(); }

int artnet_set_bcast_limit(artnet_node node, int limit) {
  if (!Alive(node)) return ARTNET_EARG;
  if (limit < 0) return Fail(ARTNET_EARG, "the broadcast limit cannot be negative");
  node->broadcastLimit = limit;
  return ARTNET_EOK;
}

int artnet_set_port_addr(artnet_node node, int port, artnet_port_dir_t direction, uint8_t addr) {
  if (!Alive(node) || !ValidPort(port)) return ARTNET_EARG;
  if (direction != ARTNET_INPUT_PORT && direction != ARTNET_OUTPUT_PORT)
    return Fail(ARTNET_EARG, "a port is an input or an output port");
  // Only the low four bits are kept: addr 0x35 becomes universe 5.
  node->ports[port].universe = addr & 0x0f;
  node->ports[port].direction = direction;
  return ARTNET_EOK;
}

int artnet_set_subnet_addr(artnet_node node, uint8_t subnet) {
  if (!Alive(node)) return ARTNET_EARG;
  node->subnet = subnet & 0x0f;
  return ARTNET_EOK;
}

// Example: length 3 gives 4 slots, bytes 16 and 17 set to 0 and 4, byte 21 zeroed, and size 22;
// length 512 gives bytes 2 and 0 and size 530.
int artnet_build_dmx(uint8_t sequence, uint8_t physical, uint8_t subUni, uint8_t net,
                     const uint8_t* data, int length, uint8_t* out, size_t outSize) {
  if (length < 1 || length > ARTNET_DMX_LENGTH)
    return Fail(ARTNET_EARG, "a DMX length is 1..512, not " + std::to_string(length));
  if (data == nullptr || out == nullptr) return Fail(ARTNET_EARG, "no data given");
  const int slots = length + (length & 1);  // Art-Net wants an even count
  const size_t size = ARTNET_DMX_HEADER + static_cast<size_t>(slots);
  if (outSize < size) return Fail(ARTNET_EARG, "the packet buffer is too small");
  static const char kId[8] = {'A', 'r', 't', '-', 'N', 'e', 't', '\0'};
  std::memcpy(out, kId, sizeof kId);
  out[8] = 0x00;  // OpCode 0x5000 (OpDmx), low byte first
  out[9] = 0x50;
  out[10] = 0;  // protocol version 14, high byte first
  out[11] = 14;
  out[12] = sequence;
  out[13] = physical;
  out[14] = subUni;
  out[15] = net;
  out[16] = static_cast<uint8_t>(slots >> 8);
  out[17] = static_cast<uint8_t>(slots & 0xff);
  std::memcpy(out + ARTNET_DMX_HEADER, data, static_cast<size_t>(length));
  if (slots != length) out[ARTNET_DMX_HEADER + length] = 0;
  return static_cast<int>(size);
}

int artnet_send_dmx(artnet_node node, int port, int16_t length, const uint8_t* data) {
  if (!Alive(node) || !ValidPort(port)) return ARTNET_EARG;
  if (node->socket < 0) return Fail(ARTNET_EACTION, "the node is not started");
  auto& p = node->ports[port];
  // Example: the first packet after start gets 1, and 255 is followed by 1.
  const uint8_t sequence = p.sequence == 255 ? 1 : static_cast<uint8_t>(p.sequence + 1);  // 0 is "no sequence"
  uint8_t packet[ARTNET_DMX_HEADER + ARTNET_DMX_LENGTH];
  // The port index is sent as the physical port, and SubUni joins subnet and universe, so subnet 2
  // with universe 5 gives 0x25; Net is always 0. A length outside 1..512 is refused here with
  // EARG.
  int size = artnet_build_dmx(sequence, static_cast<uint8_t>(port),
                              static_cast<uint8_t>(node->subnet << 4 | p.universe), 0, data, length,
                              packet, sizeof packet);
  if (size < 0) return size;

  sockaddr_in to{};
  if (node->testDestination) {
    to = node->destination;
  } else {
    // Nothing reads replies, so no node is ever known: every packet is broadcast,
    // whatever the broadcast limit says.
    to.sin_family = AF_INET;
    to.sin_addr = node->broadcast;
    to.sin_port = htons(ARTNET_PORT);
  }
  ssize_t sent = sendto(node->socket, packet, static_cast<size_t>(size), 0,
                        reinterpret_cast<sockaddr*>(&to), sizeof to);
  // A failed or short send leaves the port's sequence unchanged, so the next packet reuses the
  // same number.
  if (sent != size)
    return Fail(ARTNET_ENET, "cannot send to " + Text(to.sin_addr) + ": " +
                                 (sent < 0 ? std::strerror(errno) : "short write"));
  p.sequence = sequence;
  return ARTNET_EOK;
}

int artnet_set_test_destination(artnet_node node, const char* ip, uint16_t port) {
  if (!Alive(node)) return ARTNET_EARG;
  in_addr a{};
  // ntohl puts the first octet in the top byte, so any 127.x.y.z address passes; on refusal the
  // earlier destination stays in place.
  if (ip == nullptr || inet_pton(AF_INET, ip, &a) != 1 || (ntohl(a.s_addr) >> 24) != 127)
    return Fail(ARTNET_EARG, "test packets go to loopback addresses only");
  node->destination = sockaddr_in{};
  node->destination.sin_family = AF_INET;
  node->destination.sin_addr = a;
  node->destination.sin_port = htons(port);
  node->testDestination = true;
  return ARTNET_EOK;
}
