/*
 * Tests the descriptor-passing message calls over a Unix seq-packet socket pair. SendMessages
 * sends a batch of fixed-size records, each with one descriptor or none; ReceiveMessage takes one
 * record, and ReceiveMessages takes several in one call. Pair owns both socket ends for the length
 * of a test. OpenDescriptors counts /proc/self/fd to catch descriptors left open, and SameFile
 * matches a received descriptor to the sender's by device and inode. The tests check order, whole
 * records, which descriptor goes with which message, the closing of extra descriptors, and a
 * failed return when the peer has closed.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "imagedecoder/DescriptorMessages.h"

namespace {

using decoder_exchange::ReceiveMessage;
using decoder_exchange::ReceiveMessages;
using decoder_exchange::Received;
using decoder_exchange::SendMessages;

// SOCK_SEQPACKET keeps each send as one record, so the tests can check that messages arrive whole
// and separately.
struct Pair {
  Pair() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends), 0); }
  ~Pair() {
    for (int end : ends)
      if (end >= 0) close(end);
  }
  // -1 marks an end a test has already closed, so the destructor skips it instead of closing a
  // number that may be reused.
  int ends[2] = {-1, -1};
};

// Any descriptor the directory walk holds appears in every count alike, so only a difference
// between two counts means anything.
size_t OpenDescriptors() {
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) count += entry.exists() ? 1 : 0;
  return count;
}

// Whether two descriptors name one open file.
bool SameFile(int a, int b) {
  // The received descriptor has a new number, so identity is checked through the file it refers
  // to, not the number.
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
    // Cycles through none, /dev/null and the executable; for example, message 4 carries /dev/null
    // and message 5 the executable.
    fds.push_back(i % 3 == 0 ? -1 : i % 3 == 1 ? devNull : self);
  }
  ASSERT_TRUE(SendMessages(pair.ends[0], messages.data(), sizeof(Message), fds.data(), kCount));
  for (unsigned i = 0; i < kCount; ++i) {
    Message got{};
    int fd = -1;
    // Every message is queued before this loop starts, so MSG_DONTWAIT turns a missing message
    // into a failure instead of a hang.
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
  // Sending must not close the sender's descriptors; fcntl fails on a closed one.
  EXPECT_GE(fcntl(devNull, F_GETFD), 0);
  EXPECT_GE(fcntl(self, F_GETFD), 0);
  close(devNull);
  close(self);
}

// Messages waiting are taken together, as many as there are up to the count asked; each
// keeps its first descriptor, any other is closed here at once.
TEST(ReceiveMessages, TakesWhatIsWaitingEachWithItsFirstDescriptor) {
  Pair pair;
  const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(devNull, 0);
  // The count is taken after devNull is open, so it matches at the end only when every received
  // descriptor has been closed.
  const size_t before = OpenDescriptors();
  const int values[] = {10, 11, 12};
  const void* messages[] = {&values[0], &values[1], &values[2]};
  const int fds[] = {devNull, -1, devNull};
  ASSERT_TRUE(SendMessages(pair.ends[0], messages, sizeof(int), fds, 3));
  // A fourth message carries two descriptors.
  const int two[] = {devNull, devNull};
  {
    int value = 13;
    iovec part{&value, sizeof value};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    // Room for one SCM_RIGHTS header carrying two ints, so both descriptors travel in one control
    // message.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof two)] = {};
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&header);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof two);
    std::memcpy(CMSG_DATA(c), two, sizeof two);
    ASSERT_EQ(sendmsg(pair.ends[0], &header, 0), static_cast<ssize_t>(sizeof value));
  }
  int got[8] = {};
  Received received[8];
  int descriptors[8];
  // MSG_WAITFORONE waits only for the first message, then takes what is queued: 8 are asked for, 4
  // are waiting, so 4 come back.
  ASSERT_EQ(ReceiveMessages(pair.ends[1], got, sizeof(int), 8, MSG_WAITFORONE, received, descriptors), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i], 10 + i);
    EXPECT_EQ(received[i].bytes, static_cast<ssize_t>(sizeof(int)));
    EXPECT_FALSE(received[i].cut);
    // descriptors counts what arrived with each message: 0 for message 1, 2 for message 3 and 1
    // otherwise, while only the first is handed back.
    EXPECT_EQ(received[i].descriptors, i == 1 ? 0u : i == 3 ? 2u : 1u);
    if (i == 1) {
      EXPECT_EQ(descriptors[i], -1);
      continue;
    }
    ASSERT_GE(descriptors[i], 0);
    EXPECT_TRUE(SameFile(descriptors[i], devNull));
    close(descriptors[i]);
  }
  // Nothing more is waiting, and no descriptor was left open beyond those given.
  EXPECT_EQ(ReceiveMessages(pair.ends[1], got, sizeof(int), 8, MSG_DONTWAIT, received, descriptors), -1);
  EXPECT_EQ(errno, EAGAIN);
  EXPECT_EQ(OpenDescriptors(), before) << "the fourth message's second descriptor is closed";
  close(devNull);
}

// A peer that is gone is a failure, not a signal.
TEST(SendMessages, APeerGoneIsAFailure) {
  Pair pair;
  // The process lives on to check the result only if this send raises no SIGPIPE.
  close(pair.ends[1]);
  pair.ends[1] = -1;
  const int message = 7;
  const void* messages[] = {&message, &message};
  const int fds[] = {-1, -1};
  EXPECT_FALSE(SendMessages(pair.ends[0], messages, sizeof message, fds, 2));
}

}  // namespace
