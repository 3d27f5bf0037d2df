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

/// Sends count messages of bytes each, message i with fds[i] when that is not -1, in as
/// few calls as the socket takes them (sendmmsg); true when all of them went whole.
/// MSG_NOSIGNAL: a peer that is gone is an error here, not SIGPIPE.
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

/// Sends bytes of message, with fd when it is not -1; true when all of it went.
inline bool SendMessage(int socket, const void* message, size_t bytes, int fd) {
  return SendMessages(socket, &message, bytes, &fd, 1);
}

/// What one recvmsg gave: its length (or -1 with errno), whether it was cut short, and how
/// many descriptors came with it.
struct Received {
  ssize_t bytes = -1;
  bool cut = false;
  size_t descriptors = 0;
};

/// The descriptors that came with a received message: the first goes to *fd when fd is
/// given (else -1 stays there), every other is closed, so a peer cannot fill the table.
/// Returns how many came.
inline size_t TakeDescriptors(msghdr& header, int* fd) {
  size_t descriptors = 0;
  for (cmsghdr* c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c)) {
    if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
    const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
    for (size_t i = 0; i < count; ++i, ++descriptors) {
      int one;
      std::memcpy(&one, CMSG_DATA(c) + i * sizeof(int), sizeof one);
      if (fd && *fd < 0)
        *fd = one;
      else
        ::close(one);
    }
  }
  return descriptors;
}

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
  got.descriptors = TakeDescriptors(header, fd);
  got.cut = (header.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0;
  return got;
}

/// Receives up to count messages of bytes each, into messages (count * bytes of it), with
/// recvmmsg's flags in one call; got[i] says what message i was, and its first descriptor
/// goes to fds[i] (-1 when none; every other is closed). Returns how many came, or -1 with
/// errno when none did.
inline int ReceiveMessages(int socket, void* messages, size_t bytes, size_t count, int flags,
                           Received* got, int* fds) {
  struct One {
    iovec part;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)];
  };
  std::vector<One> ones(count);
  std::vector<mmsghdr> headers(count);
  for (size_t i = 0; i < count; ++i) {
    ones[i].part = iovec{static_cast<char*>(messages) + i * bytes, bytes};
    msghdr& header = headers[i].msg_hdr;
    header = msghdr{};
    header.msg_iov = &ones[i].part;
    header.msg_iovlen = 1;
    header.msg_control = ones[i].control;
    header.msg_controllen = sizeof ones[i].control;
  }
  const int received = ::recvmmsg(socket, headers.data(), static_cast<unsigned>(count),
                                  flags | MSG_CMSG_CLOEXEC, nullptr);
  for (int i = 0; i < received; ++i) {
    msghdr& header = headers[size_t(i)].msg_hdr;
    got[i] = Received{};
    got[i].bytes = static_cast<ssize_t>(headers[size_t(i)].msg_len);
    fds[i] = -1;
    got[i].descriptors = TakeDescriptors(header, &fds[i]);
    got[i].cut = (header.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0;
  }
  return received;
}

}  // namespace decoder_exchange
