// A stand-in for the picture decoder, started by the loader's tests in its place. It
// speaks the exchange without decoding anything: every picture "claims 100000 x 100000
// pixels". LUMAVAR_DECODER_TEST_FAULT makes it misbehave:
//   silent   never greets
//   version  greets with another version of the exchange
//   twice    answers every request twice (the second claims 200000 x 200000)
//   other    answers with the number of another request
//   child    starts a process of its own first, which sleeps
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "imagedecoder/DecoderExchange.h"

using namespace decoder_exchange;

namespace {

void Say(const void* message, size_t bytes) {
  if (::send(kSocketFd, message, bytes, MSG_NOSIGNAL) != static_cast<ssize_t>(bytes)) _exit(0);
}

void Claim(uint64_t serial, uint32_t side) {
  Answer answer{};
  answer.magic = kAnswerMagic;
  answer.outcome = kOverBudget;
  answer.serial = serial;
  answer.width = side;
  answer.height = side;
  Say(&answer, sizeof answer);
}

}  // namespace

int main() {
  const char* fault = std::getenv("LUMAVAR_DECODER_TEST_FAULT");
  const std::string mode = fault ? fault : "";
  if (mode == "silent")
    for (;;) pause();
  if (mode == "child" && fork() == 0)
    for (;;) pause();
  const Greeting hello{kGreetingMagic, kProtocolVersion + (mode == "version" ? 1u : 0u), 0};
  Say(&hello, sizeof hello);
  for (;;) {
    Request request{};
    char control[CMSG_SPACE(sizeof(int) * 4)];
    iovec part{&request, sizeof request};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    if (::recvmsg(kSocketFd, &header, 0) <= 0) return 0;
    for (cmsghdr* c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c)) {
      int fd;
      std::memcpy(&fd, CMSG_DATA(c), sizeof fd);
      ::close(fd);
    }
    Claim(mode == "other" ? request.serial + 1 : request.serial, 100000);
    if (mode == "twice") Claim(request.serial, 200000);
  }
}
