#pragma once
// A small Art-Net node: it sends ArtDmx packets from one local IPv4 interface to that
// interface's broadcast address. C-style calls, as the DMX output uses them; results are
// ARTNET_EOK (0) or a negative error whose text artnet_strerror gives.
#include <cstddef>
#include <cstdint>

typedef struct artnet_node_s* artnet_node;

enum {
  ARTNET_EOK = 0,
  ARTNET_EARG = -1,     // a null, destroyed or wrong argument
  ARTNET_ENET = -2,     // the network refused (socket, bind, send)
  ARTNET_EACTION = -3,  // not possible in the node's state (not started, started twice)
};

typedef enum { ARTNET_INPUT_PORT = 1, ARTNET_OUTPUT_PORT = 2 } artnet_port_dir_t;

constexpr int ARTNET_PORT = 6454;
constexpr int ARTNET_MAX_PORTS = 4;
constexpr int ARTNET_DMX_LENGTH = 512;
constexpr int ARTNET_DMX_HEADER = 18;

/// A node on the local interface that has this IPv4 address; null on failure.
artnet_node artnet_new(const char* ip, int verbose);
/// Opens the node's UDP socket on its address, port 6454 (shared with other nodes).
int artnet_start(artnet_node node);
/// Closes the socket; the node can be started again.
int artnet_stop(artnet_node node);
/// Stops and frees the node.
int artnet_destroy(artnet_node node);
/// The last error of the calling thread, in words.
const char* artnet_strerror();

/// Kept for nodes learnt from replies; this node never reads replies, so it always broadcasts.
int artnet_set_bcast_limit(artnet_node node, int limit);
/// A port's universe (the low four bits of addr) and its direction.
int artnet_set_port_addr(artnet_node node, int port, artnet_port_dir_t direction, uint8_t addr);
/// The node's subnet (the low four bits).
int artnet_set_subnet_addr(artnet_node node, uint8_t subnet);
/// One ArtDmx datagram with 1..512 slots from the port's universe.
int artnet_send_dmx(artnet_node node, int port, int16_t length, const uint8_t* data);

/// Builds one ArtDmx packet into out (at least ARTNET_DMX_HEADER + 512 bytes); returns its
/// size, or a negative error for a length outside 1..512 or null buffers. An odd length is
/// padded with a zero slot.
int artnet_build_dmx(uint8_t sequence, uint8_t physical, uint8_t subUni, uint8_t net,
                     const uint8_t* data, int length, uint8_t* out, size_t outSize);

/// Tests only: sends this node's packets to a loopback address and port instead of the
/// broadcast address. Anything outside 127.0.0.0/8 is refused.
int artnet_set_test_destination(artnet_node node, const char* ip, uint16_t port);
