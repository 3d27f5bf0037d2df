#pragma once
// Messages over the program's and the decoder's socket, each with at most one descriptor
// riding along (SCM_RIGHTS): what both ends send and receive.
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <vector>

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

/// Sends count messages of bytes each, message i with fds[i] when that is not -1, in as
/// few calls as the socket takes them (sendmmsg); true when all of them went whole.
inline bool SendMessages(int socket, const void* const* messages, size_t bytes, const int* fds,
                         size_t count) {
  struct One {
    iovec part;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
  };
  std::vector<One> ones(count);
  std::vector<mmsghdr> headers(count);
  for (size_t i = 0; i < count; ++i) {
    ones[i].part = iovec{const_cast<void*>(messages[i]), bytes};
    msghdr& header = headers[i].msg_hdr;
    header = msghdr{};
    header.msg_iov = &ones[i].part;
    header.msg_iovlen = 1;
    if (fds[i] < 0) continue;
    std::memset(ones[i].control, 0, sizeof ones[i].control);
    header.msg_control = ones[i].control;
    header.msg_controllen = sizeof ones[i].control;
    cmsghdr* c = CMSG_FIRSTHDR(&header);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(c), &fds[i], sizeof(int));
  }
  for (size_t done = 0; done < count;) {
    const int sent = ::sendmmsg(socket, headers.data() + done, static_cast<unsigned>(count - done),
                                MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    for (int i = 0; i < sent; ++i)
      if (headers[done + i].msg_len != bytes) return false;
    done += static_cast<size_t>(sent);
  }
  return true;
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
