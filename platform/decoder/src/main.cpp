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
#include "imagedecoder/DescriptorMessages.h"
#include "imagedecoder/DecoderLimits.h"

namespace {

using namespace decoder_exchange;

// Leaves without exit handlers: nothing is kept, and a sanitizer's leak check at exit
// could not read what it needs under the filter.
[[noreturn]] void Leave(int code) { _exit(code); }

// A message, with a large picture's memfd when fd is not -1.
void Send(const void* message, size_t bytes, int fd = -1) {
  if (!SendMessage(kSocketFd, message, bytes, fd)) Leave(0);  // the program is gone
}

// One message of exactly bytes, and the descriptor that came with it (-1 when none).
// poll: looked for without sleeping at first (kPollMicroseconds), giving way to any other
// process waiting for this processor.
bool Receive(void* message, size_t bytes, int* fd, bool poll = false) {
  const auto pollEnd = std::chrono::steady_clock::now() + std::chrono::microseconds(kPollMicroseconds);
  for (;;) {
    const Received got = ReceiveMessage(kSocketFd, message, bytes, poll ? MSG_DONTWAIT : 0, fd);
    if (got.bytes < 0 && errno == EINTR) continue;
    if (got.bytes < 0 && poll && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      poll = std::chrono::steady_clock::now() < pollEnd;
      if (poll) ::sched_yield();
      continue;
    }
    if (got.bytes <= 0) Leave(0);  // the program closed its end
    return got.bytes == static_cast<ssize_t>(bytes) && !got.cut;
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
                  picture, SetSharedBlockFloor);
    ::close(fd);
    picture.answer.serial = request.serial;
    int pixels = -1;  // the memfd of a large picture's pixels
    if (picture.answer.outcome == kLoaded)
      pixels = HandOver(picture, buffer.Data(), buffer.Bytes(), GiveAwaySharedBlock);
    if (pixels >= 0) {
      Send(&picture.answer, sizeof picture.answer, pixels);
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
