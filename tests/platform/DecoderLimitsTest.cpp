#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "imagedecoder/DecoderLimits.h"

namespace {

// In a child under the decoder's limits: what each call answered, one letter a call
// ('y' it worked, 'n' it was refused).
std::string TryUnderLimits() {
  int channel[2];
  if (pipe(channel) != 0) return "";
  // Sealed against shrinking, as the program's shared buffer is.
  const int buffer = memfd_create("limits-test", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (buffer < 0 || ftruncate(buffer, 4096) != 0 || fcntl(buffer, F_ADD_SEALS, F_SEAL_SHRINK) != 0)
    return "";
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    std::string said;
    if (!LimitDecoder(256u << 20)) _exit(3);
    const auto note = [&](bool worked) { said += worked ? 'y' : 'n'; };
    note(open("/etc/hostname", O_RDONLY) >= 0);
    note(openat(AT_FDCWD, "/tmp", O_RDONLY | O_DIRECTORY) >= 0);
    note(socket(AF_INET, SOCK_STREAM, 0) >= 0);
    note(socket(AF_UNIX, SOCK_STREAM, 0) >= 0);
    note(ftruncate(buffer, 0) == 0);  // the shared buffer cannot be cut under the program
    // Memory of its own in memfds, for the pixels it hands over.
    note(memfd_create("more", 0) >= 0);
    note(mmap(nullptr, 1u << 30, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) !=
         MAP_FAILED);
    // What a decode needs goes on.
    char byte = 0;
    note(pread(buffer, &byte, 1, 0) == 1);
    void* small = mmap(nullptr, 1 << 20, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    note(small != MAP_FAILED);
    note(write(channel[1], said.data(), said.size()) == ssize_t(said.size()));
    _exit(0);
  }
  close(channel[1]);
  close(buffer);
  std::string said;
  char part[64];
  for (ssize_t n; (n = read(channel[0], part, sizeof part)) > 0;) said.append(part, size_t(n));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "exit " + std::to_string(status);
  return said;
}

// The decoder opens no file and no socket, cannot cut the shared buffer, and cannot take
// an address space beyond its limit; reading its file and mapping memory still work.
TEST(DecoderLimits, NoFileNoSocketNoResizeAndNoMemoryBeyondTheLimit) {
  EXPECT_EQ(TryUnderLimits(), "nnnnnynyy");
}

}  // namespace
