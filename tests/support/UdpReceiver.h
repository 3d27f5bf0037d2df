#pragma once
// A UDP socket on 127.0.0.1 and a free port, where a node's test destination sends.
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class UdpReceiver {
 public:
  UdpReceiver() {
    m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bound = bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    socklen_t len = sizeof a;
    getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~UdpReceiver() { close(m_fd); }
  UdpReceiver(const UdpReceiver&) = delete;
  UdpReceiver& operator=(const UdpReceiver&) = delete;

  /// One datagram, or empty after waitMs; from, when given, says where it came from.
  std::vector<uint8_t> Receive(int waitMs = 1000, sockaddr_in* from = nullptr) {
    pollfd p{m_fd, POLLIN, 0};
    if (poll(&p, 1, waitMs) != 1) return {};
    std::vector<uint8_t> buf(2000);
    sockaddr_in src{};
    socklen_t len = sizeof src;
    ssize_t n = recvfrom(m_fd, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&src), &len);
    if (from) *from = src;
    buf.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return buf;
  }
  /// Whether a datagram waits, without taking it.
  bool Pending() const {
    pollfd p{m_fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1;
  }

  uint16_t port = 0;
  bool bound = false;
  int fd() const { return m_fd; }

 private:
  int m_fd = -1;
};

/// UDP sockets of this machine's network namespace bound to local port, from /proc.
inline int UdpSocketsOnPort(int port) {
  std::ifstream table("/proc/net/udp");
  std::string line;
  std::getline(table, line);  // header
  char wanted[8];
  snprintf(wanted, sizeof wanted, ":%04X", port);
  int count = 0;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local;
    fields >> slot >> local;
    if (local.size() > 5 && local.compare(local.size() - 5, 5, wanted) == 0) ++count;
  }
  return count;
}
