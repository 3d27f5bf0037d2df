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

#include <algorithm>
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

// The requests, a group's taken together: sent in one call, they are all there with its
// first, and a call costs more than their bytes.
class Requests {
 public:
  // The next one, as Receive gives it.
  bool Next(Request& request, int* fd, bool poll) {
    if (m_next < m_held.size()) {
      const Held& held = m_held[m_next++];
      request = held.request;
      *fd = held.fd;
      return held.whole;
    }
    m_held.clear();
    m_next = 0;
    if (!Receive(&request, sizeof request, fd, poll)) return false;
    if (request.magic == kRequestMagic && request.following > 0 && request.following < kMaxGroup)
      TakeWaiting(request.following);
    return true;
  }

 private:
  // Up to count requests already there (none when they are still to come).
  void TakeWaiting(uint32_t count) {
    std::vector<Request> requests(count);
    std::vector<Received> got(count);
    std::vector<int> fds(count);
    const int taken = ReceiveMessages(kSocketFd, requests.data(), sizeof(Request), count, MSG_DONTWAIT,
                                      got.data(), fds.data());
    for (int i = 0; i < taken; ++i) {
      // An end (the program gone) is met by the next Receive.
      if (got[i].bytes <= 0) break;
      m_held.push_back({requests[i], fds[i], got[i].bytes == sizeof(Request) && !got[i].cut});
    }
  }

  struct Held {
    Request request;
    int fd;
    bool whole;
  };
  std::vector<Held> m_held;
  size_t m_next = 0;
};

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

// A group's answers, each with a large picture's memfd (or -1), held to go together.
class HeldAnswers {
 public:
  void Hold(const Answer& answer, int fd) {
    if (m_answers.empty()) m_since = std::chrono::steady_clock::now();
    m_answers.push_back({answer, fd});
  }
  bool Due() const {
    return !m_answers.empty() &&
           std::chrono::steady_clock::now() - m_since >= std::chrono::microseconds(kHoldMicroseconds);
  }
  // In one call as a rule: a call costs more than the answers' bytes.
  void SendAll() {
    std::vector<const void*> messages;
    std::vector<int> fds;
    for (const Held& held : m_answers) {
      messages.push_back(&held.answer);
      fds.push_back(held.fd);
    }
    if (!SendMessages(kSocketFd, messages.data(), sizeof(Answer), fds.data(), messages.size()))
      Leave(0);  // the program is gone
    for (const Held& held : m_answers)
      if (held.fd >= 0) ::close(held.fd);
    m_answers.clear();
  }

 private:
  struct Held {
    Answer answer;
    int fd;
  };
  std::vector<Held> m_answers;
  std::chrono::steady_clock::time_point m_since;
};

// Bytes of the buffer an answer's part takes, rounded up so that the next one starts
// aligned for any pixel type.
uint64_t PartBytes(const Answer& answer) {
  if (answer.outcome != kLoaded) return 0;
  const uint64_t used = (answer.pixelsInBuffer ? answer.pixelBytes : 0) + answer.tagBytes;
  return (used + 63) & ~uint64_t(63);
}

void Serve() {
  Requests requests;
  SharedBuffer buffer;
  DecodedPicture picture;
  HeldAnswers held;
  uint32_t following = 0;  // requests of the group still to come
  uint64_t cursor = 0;     // where in the buffer the group's next part goes
  bool poll = false;
  for (;;) {
    Request request{};
    int fd = -1;
    const bool inGroup = following > 0;
    // A group's requests are sent together: the next is there already.
    if (!requests.Next(request, &fd, poll) || request.magic != kRequestMagic ||
        request.serial == 0 || fd < 0 || !buffer.Map(request.bufferSize) ||
        request.following >= kMaxGroup || (inGroup && request.following != following - 1))
      Leave(2);
    const bool alone = !inGroup && request.following == 0;
    if (!inGroup) cursor = 0;
    following = request.following;
    if (held.Due()) held.SendAll();
    DecodePicture(request, fd,
                  [&request, &held](unsigned width, unsigned height) {
                    held.SendAll();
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
    if (picture.answer.outcome == kLoaded) {
      char* part = buffer.Data() ? static_cast<char*>(buffer.Data()) + cursor : nullptr;
      pixels = HandOver(picture, part, buffer.Bytes() - cursor, GiveAwaySharedBlock);
    }
    picture.answer.bufferOffset = cursor;
    cursor = std::min(buffer.Bytes(), cursor + PartBytes(picture.answer));
    held.Hold(picture.answer, pixels);
    if (following == 0) held.SendAll();
    // After a picture asked alone the next request tends to follow soon (a caller that
    // asks as it goes); after a group the program has the group's pictures to take first.
    poll = alone;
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
