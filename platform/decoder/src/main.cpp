// The program's picture decoder: a process of its own, started by the program with its
// first picture and kept for the next ones. It reads each file from the descriptor it is
// handed, under limits a damaged file cannot pass (see DecoderLimits.h), and leaves the
// pixels for the program: a large picture's where they lie, in a memfd it hands over, a
// small one's in the buffer it shares with the program. Whatever goes wrong ends it; the
// program refuses that picture and starts another decoder for the next. What the two say,
// and in which order, is in DecoderExchange.h.
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "allocator/DecoderAllocator.h"
#include "imagedecoder/DecodePicture.h"
#include "imagedecoder/DecoderLimits.h"

namespace {

using namespace decoder_exchange;

// Leaves without exit handlers: nothing is kept, and a sanitizer's leak check at exit
// could not read what it needs under the filter.
[[noreturn]] void Leave(int code) { _exit(code); }

void Send(const void* message, size_t bytes) {
  for (;;) {
    const ssize_t sent = ::send(kSocketFd, message, bytes, MSG_NOSIGNAL);
    if (sent == static_cast<ssize_t>(bytes)) return;
    if (sent < 0 && errno == EINTR) continue;
    Leave(0);  // the program is gone
  }
}

// A message with a descriptor (SCM_RIGHTS).
void SendWithDescriptor(const void* message, size_t bytes, int fd) {
  iovec part{const_cast<void*>(message), bytes};
  msghdr header{};
  header.msg_iov = &part;
  header.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  header.msg_control = control;
  header.msg_controllen = sizeof control;
  cmsghdr* c = CMSG_FIRSTHDR(&header);
  c->cmsg_level = SOL_SOCKET;
  c->cmsg_type = SCM_RIGHTS;
  c->cmsg_len = CMSG_LEN(sizeof(int));
  std::memcpy(CMSG_DATA(c), &fd, sizeof fd);
  for (;;) {
    const ssize_t sent = ::sendmsg(kSocketFd, &header, MSG_NOSIGNAL);
    if (sent == static_cast<ssize_t>(bytes)) return;
    if (sent < 0 && errno == EINTR) continue;
    Leave(0);  // the program is gone
  }
}

// One message of exactly bytes, and the descriptor that came with it (-1 when none).
// poll: looked for without sleeping at first (kPollMicroseconds), giving way to any other
// process waiting for this processor.
bool Receive(void* message, size_t bytes, int* fd, bool poll = false) {
  char control[CMSG_SPACE(sizeof(int) * 4)];
  const auto pollEnd = std::chrono::steady_clock::now() + std::chrono::microseconds(kPollMicroseconds);
  for (;;) {
    iovec part{message, bytes};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    const ssize_t got =
        ::recvmsg(kSocketFd, &header, MSG_CMSG_CLOEXEC | (poll ? MSG_DONTWAIT : 0));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && poll && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      poll = std::chrono::steady_clock::now() < pollEnd;
      if (poll) ::sched_yield();
      continue;
    }
    if (got <= 0) Leave(0);  // the program closed its end
    int received = -1;
    for (cmsghdr* c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c)) {
      if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
      const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
      for (size_t i = 0; i < count; ++i) {
        int one;
        std::memcpy(&one, CMSG_DATA(c) + i * sizeof(int), sizeof one);
        if (received < 0 && fd)
          received = one;
        else
          ::close(one);
      }
    }
    if (fd) *fd = received;
    return got == static_cast<ssize_t>(bytes) && !(header.msg_flags & (MSG_TRUNC | MSG_CTRUNC));
  }
}

// The shared buffer as the program last sized it.
class SharedBuffer {
 public:
  bool Map(uint64_t bytes) {
    if (bytes == m_bytes) return true;
    if (m_data) ::munmap(m_data, m_bytes);
    m_data = nullptr;
    m_bytes = 0;
    if (bytes == 0) return true;
    void* data = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, kBufferFd, 0);
    if (data == MAP_FAILED) return false;
    m_data = data;
    m_bytes = bytes;
    return true;
  }
  void* Data() const { return m_data; }
  uint64_t Bytes() const { return m_bytes; }

 private:
  void* m_data = nullptr;
  uint64_t m_bytes = 0;
};

void Serve() {
  SharedBuffer buffer;
  DecodedPicture picture;
  for (bool answered = false;; answered = true) {
    Request request{};
    int fd = -1;
    if (!Receive(&request, sizeof request, &fd, answered) || request.magic != kRequestMagic ||
        request.serial == 0 || fd < 0 || !buffer.Map(request.bufferSize))
      Leave(2);
    DecodePicture(request, fd,
                  [&request](unsigned width, unsigned height) {
                    Answer sized{};
                    sized.magic = kAnswerMagic;
                    sized.outcome = kSized;
                    sized.serial = request.serial;
                    sized.width = width;
                    sized.height = height;
                    Send(&sized, sizeof sized);
                  },
                  picture);
    ::close(fd);
    picture.answer.serial = request.serial;
    int pixels = -1;  // the memfd of a large picture's pixels
    if (picture.answer.outcome == kLoaded)
      pixels = HandOver(picture, buffer.Data(), buffer.Bytes(), GiveAwaySharedBlock);
    if (pixels >= 0) {
      SendWithDescriptor(&picture.answer, sizeof picture.answer, pixels);
      ::close(pixels);
      continue;
    }
    Send(&picture.answer, sizeof picture.answer);
  }
}

}  // namespace

int main() {
  // Only the socket and the buffer, whatever the program left open.
  ::close_range(kBufferFd + 1, ~0u, 0);
  // Gone with the program.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() == 1) Leave(0);
  PrepareDecoding();
  if (!LimitDecoder(kDecoderAddressSpaceGrowth)) Leave(3);
  // Limited and ready: the program takes no decoder that has not said so.
  const Greeting hello{kGreetingMagic, kProtocolVersion, 0};
  Send(&hello, sizeof hello);
  Serve();
}
