#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "imagedecoder/DescriptorMessages.h"

namespace {

using decoder_exchange::ReceiveMessage;
using decoder_exchange::Received;
using decoder_exchange::SendMessages;

struct Pair {
  Pair() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends), 0); }
  ~Pair() {
    for (int end : ends)
      if (end >= 0) close(end);
  }
  int ends[2] = {-1, -1};
};

// Whether two descriptors name one open file.
bool SameFile(int a, int b) {
  struct stat sa, sb;
  return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Messages sent together arrive one by one, in order, whole, each with its own
// descriptor or none; the sender's descriptors stay its own.
TEST(SendMessages, EachArrivesWholeInOrderWithItsDescriptor) {
  Pair pair;
  const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int self = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(devNull, 0);
  ASSERT_GE(self, 0);
  constexpr size_t kCount = 32;
  struct Message {
    unsigned serial;
    char text[60];
  };
  std::vector<Message> sent(kCount);
  std::vector<const void*> messages;
  std::vector<int> fds;
  for (unsigned i = 0; i < kCount; ++i) {
    sent[i].serial = i;
    std::snprintf(sent[i].text, sizeof sent[i].text, "message %u", i);
    messages.push_back(&sent[i]);
    fds.push_back(i % 3 == 0 ? -1 : i % 3 == 1 ? devNull : self);
  }
  ASSERT_TRUE(SendMessages(pair.ends[0], messages.data(), sizeof(Message), fds.data(), kCount));
  for (unsigned i = 0; i < kCount; ++i) {
    Message got{};
    int fd = -1;
    const Received r = ReceiveMessage(pair.ends[1], &got, sizeof got, MSG_DONTWAIT, &fd);
    ASSERT_EQ(r.bytes, static_cast<ssize_t>(sizeof got)) << i;
    EXPECT_FALSE(r.cut);
    EXPECT_EQ(got.serial, i);
    EXPECT_STREQ(got.text, sent[i].text);
    if (fds[i] < 0) {
      EXPECT_EQ(fd, -1) << i;
      continue;
    }
    ASSERT_GE(fd, 0) << i;
    EXPECT_NE(fd, fds[i]);
    EXPECT_TRUE(SameFile(fd, fds[i])) << i;
    close(fd);
  }
  char byte;
  EXPECT_LT(recv(pair.ends[1], &byte, 1, MSG_DONTWAIT), 0) << "nothing more was sent";
  EXPECT_GE(fcntl(devNull, F_GETFD), 0);
  EXPECT_GE(fcntl(self, F_GETFD), 0);
  close(devNull);
  close(self);
}

// A peer that is gone is a failure, not a signal.
TEST(SendMessages, APeerGoneIsAFailure) {
  Pair pair;
  close(pair.ends[1]);
  pair.ends[1] = -1;
  const int message = 7;
  const void* messages[] = {&message, &message};
  const int fds[] = {-1, -1};
  EXPECT_FALSE(SendMessages(pair.ends[0], messages, sizeof message, fds, 2));
}

}  // namespace
