#pragma once
// One message over the program's and the decoder's socket, with at most one descriptor
// riding along (SCM_RIGHTS): what both ends send and receive.
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace decoder_exchange {

/// Sends bytes of message, with fd when it is not -1; true when all of it went.
/// MSG_NOSIGNAL: a peer that is gone is an error here, not SIGPIPE.
inline bool SendMessage(int socket, const void* message, size_t bytes, int fd) {
  iovec part{const_cast<void*>(message), bytes};
  msghdr header{};
  header.msg_iov = &part;
  header.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  if (fd >= 0) {
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&header);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(c), &fd, sizeof fd);
  }
  for (;;) {
    const ssize_t sent = ::sendmsg(socket, &header, MSG_NOSIGNAL);
    if (sent == static_cast<ssize_t>(bytes)) return true;
    if (sent < 0 && errno == EINTR) continue;
    return false;
  }
}

/// What one recvmsg gave: its length (or -1 with errno), whether it was cut short, and how
/// many descriptors came with it.
struct Received {
  ssize_t bytes = -1;
  bool cut = false;
  size_t descriptors = 0;
};

/// Receives one message into bytes of message with recvmsg's flags. The first descriptor
/// that came with it goes to *fd when fd is given (else -1 stays there); every other is
/// closed, so a peer cannot fill the program's table.
inline Received ReceiveMessage(int socket, void* message, size_t bytes, int flags, int* fd) {
  if (fd) *fd = -1;
  iovec part{message, bytes};
  msghdr header{};
  header.msg_iov = &part;
  header.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)];
  header.msg_control = control;
  header.msg_controllen = sizeof control;
  Received got;
  got.bytes = ::recvmsg(socket, &header, flags | MSG_CMSG_CLOEXEC);
  if (got.bytes < 0) return got;
  for (cmsghdr* c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c)) {
    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
    const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (size_t i = 0; i < count; ++i, ++got.descriptors) {
      int one;
      std::memcpy(&one, CMSG_DATA(c) + i * sizeof(int), sizeof one);
      if (fd && *fd < 0)
        *fd = one;
      else
        ::close(one);
    }
  }
  got.cut = (header.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0;
  return got;
}

}  // namespace decoder_exchange
