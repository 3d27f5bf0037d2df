#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/futex.h>
#include <linux/keyctl.h>
#include <linux/sched.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "imagedecoder/DecoderExchange.h"
#include "imagedecoder/DecoderLimits.h"
#include "support/TempDir.h"

namespace {

// A channel from a limited child, a socket as the decoder's (it may write nowhere else).
bool OpenChannel(int channel[2]) { return socketpair(AF_UNIX, SOCK_STREAM, 0, channel) == 0; }

// In a child under the decoder's limits: what each call answered, one letter a call
// ('y' it worked, 'n' it was refused).
std::string TryUnderLimits() {
  int channel[2];
  if (!OpenChannel(channel)) return "";
  // Sealed against shrinking, as the program's shared buffer is.
  const int buffer = memfd_create("limits-test", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (buffer < 0 || ftruncate(buffer, 4096) != 0 || fcntl(buffer, F_ADD_SEALS, F_SEAL_SHRINK) != 0)
    return "";
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    // Where the decoder holds its shared buffer (the pipe's end moved out of the way).
    const int out = fcntl(channel[1], F_DUPFD, 10);
    if (out < 0 || dup2(buffer, decoder_exchange::kBufferFd) < 0) _exit(4);
    std::string said;
    if (!LimitDecoder(256u << 20)) _exit(3);
    const auto note = [&](bool worked) { said += worked ? 'y' : 'n'; };
    note(open("/etc/hostname", O_RDONLY) >= 0);
    note(openat(AT_FDCWD, "/tmp", O_RDONLY | O_DIRECTORY) >= 0);
    note(socket(AF_INET, SOCK_STREAM, 0) >= 0);
    note(socket(AF_UNIX, SOCK_STREAM, 0) >= 0);
    // only the program sizes the shared buffer
    note(ftruncate(decoder_exchange::kBufferFd, 0) == 0);
    note(memfd_create("more", 0) >= 0);
    note(mmap(nullptr, 1u << 30, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) !=
         MAP_FAILED);
    // What a decode needs goes on.
    char byte = 0;
    note(pread(decoder_exchange::kBufferFd, &byte, 1, 0) == 1);
    void* small = mmap(nullptr, 1 << 20, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    note(small != MAP_FAILED);
    note(send(out, said.data(), said.size(), 0) == ssize_t(said.size()));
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

// The decoder opens no file and no socket, cannot size the shared buffer, and cannot take
// an address space beyond its limit; reading its file, mapping memory and making memory
// files of its own still work.
TEST(DecoderLimits, NoFileNoSocketNoResizeAndNoMemoryBeyondTheLimit) {
  EXPECT_EQ(TryUnderLimits(), "nnnnnynyy");
}

// What became of one call made in a child under the decoder's limits.
enum class Fate { kWorked, kRefused, kEnded, kBroken };

const char* Name(Fate fate) {
  switch (fate) {
    case Fate::kWorked: return "worked";
    case Fate::kRefused: return "refused";
    case Fate::kEnded: return "ended the child";
    case Fate::kBroken: return "the child could not be limited";
  }
  return "?";
}

// call runs in a child limited as the decoder is; it says whether the call worked.
Fate UnderLimits(const std::function<bool()>& call) {
  int channel[2];
  if (!OpenChannel(channel)) return Fate::kBroken;
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    if (!LimitDecoder(256u << 20)) _exit(3);
    const char said = call() ? 'y' : 'n';
    _exit(send(channel[1], &said, 1, 0) == 1 ? 0 : 4);
  }
  close(channel[1]);
  char said = 0;
  const bool told = read(channel[0], &said, 1) == 1;
  close(channel[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) return Fate::kEnded;
  if (!told || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return Fate::kBroken;
  return said == 'y' ? Fate::kWorked : Fate::kRefused;
}

volatile sig_atomic_t g_signalled = 0;
void CountSignal(int) { g_signalled = g_signalled + 1; }

// The test process's own state, which nothing the decoder does may change.
struct ParentState {
  int nice = 0;
  rlimit files{};
  cpu_set_t cpus{};
  int policy = 0;
  bool operator==(const ParentState& o) const {
    return nice == o.nice && files.rlim_cur == o.files.rlim_cur &&
           files.rlim_max == o.files.rlim_max && CPU_EQUAL(&cpus, &o.cpus) && policy == o.policy;
  }
};

ParentState StateOf(pid_t pid) {
  ParentState state;
  errno = 0;
  state.nice = getpriority(PRIO_PROCESS, id_t(pid));
  prlimit(pid, RLIMIT_NOFILE, nullptr, &state.files);
  sched_getaffinity(pid, sizeof state.cpus, &state.cpus);
  state.policy = sched_getscheduler(pid);
  return state;
}

// Every way out a decoder taken over by a damaged file could try: signals, limits,
// priorities and scheduling of the program, new processes, changes to files, the kernel's
// key store, a call number nobody lists, and typing into the terminal. Each is refused or
// ends the decoder, and the program is as it was.
TEST(DecoderLimits, NoWayOutReachesTheProgramOrMakesAProcess) {
  TempDir dir;
  const std::string file = dir.Write("file", "bytes");
  const pid_t parent = getpid();
  struct sigaction counting {}, previous{};
  counting.sa_handler = CountSignal;
  sigemptyset(&counting.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR1, &counting, &previous), 0);
  g_signalled = 0;

  // A terminal the decoder could type into: it holds the terminal's end, as a program's
  // standard input would be.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(terminal, 0);
  // Raw, so a character typed in is there to read at once.
  termios raw{};
  ASSERT_EQ(tcgetattr(terminal, &raw), 0);
  cfmakeraw(&raw);
  ASSERT_EQ(tcsetattr(terminal, TCSANOW, &raw), 0);

  const ParentState before = StateOf(parent);
  const auto lowered = [&](int resource) {
    rlimit limit{8, 8};
    return syscall(SYS_prlimit64, parent, resource, &limit, nullptr) == 0;
  };
  const auto newProcess = [](long result) {
    if (result == 0) _exit(0);  // the new process itself
    return result > 0;
  };
  const struct {
    const char* name;
    std::function<bool()> call;
  } cases[] = {
      {"kill at the program", [&] { return kill(parent, SIGUSR1) == 0; }},
      {"tgkill at the program", [&] { return syscall(SYS_tgkill, parent, parent, SIGUSR1) == 0; }},
      {"tkill at the program", [&] { return syscall(SYS_tkill, parent, SIGUSR1) == 0; }},
      {"rt_sigqueueinfo at the program",
       [&] {
         siginfo_t info{};
         info.si_code = SI_QUEUE;
         info.si_pid = getpid();
         return syscall(SYS_rt_sigqueueinfo, parent, SIGUSR1, &info) == 0;
       }},
      {"rt_tgsigqueueinfo at the program",
       [&] {
         siginfo_t info{};
         info.si_code = SI_QUEUE;
         info.si_pid = getpid();
         return syscall(SYS_rt_tgsigqueueinfo, parent, parent, SIGUSR1, &info) == 0;
       }},
      {"prlimit64 on the program", [&] { return lowered(RLIMIT_NOFILE); }},
      {"setpriority on the program",
       [&] { return setpriority(PRIO_PROCESS, id_t(parent), 19) == 0; }},
      {"sched_setaffinity on the program",
       [&] {
         cpu_set_t one;
         CPU_ZERO(&one);
         CPU_SET(0, &one);
         return sched_setaffinity(parent, sizeof one, &one) == 0;
       }},
      {"sched_setscheduler on the program",
       [&] {
         sched_param param{};
         return sched_setscheduler(parent, SCHED_IDLE, &param) == 0;
       }},
      {"clone, a new process",
       [&] { return newProcess(syscall(SYS_clone, SIGCHLD, nullptr, nullptr, nullptr, 0)); }},
      {"clone3, a new process",
       [&] {
         clone_args args{};
         args.exit_signal = SIGCHLD;
         return newProcess(syscall(SYS_clone3, &args, sizeof args));
       }},
      {"fork", [&] { return newProcess(fork()); }},
      {"execve", [&] {
         char* const argv[] = {const_cast<char*>("/bin/true"), nullptr};
         return execve("/bin/true", argv, environ) == 0;
       }},
      {"setxattr", [&] { return setxattr(file.c_str(), "user.taken", "1", 1, 0) == 0; }},
      {"utimensat", [&] { return utimensat(AT_FDCWD, file.c_str(), nullptr, 0) == 0; }},
      {"inotify_add_watch",
       [&] {
         const int watch = inotify_init1(0);
         return watch >= 0 && inotify_add_watch(watch, file.c_str(), IN_ALL_EVENTS) >= 0;
       }},
      {"open_tree", [&] { return syscall(SYS_open_tree, AT_FDCWD, "/", 0) >= 0; }},
      {"add_key",
       [&] {
         return syscall(SYS_add_key, "user", "taken", "1", 1, KEY_SPEC_PROCESS_KEYRING) >= 0;
       }},
      {"keyctl",
       [&] { return syscall(SYS_keyctl, KEYCTL_GET_KEYRING_ID, KEY_SPEC_USER_KEYRING, 0) >= 0; }},
      // The kernel has no such call either: only the filter's own answer shows it refused.
      {"a call number nobody lists", [&] { return !(syscall(1000) < 0 && errno == EPERM); }},
      {"ioctl TIOCSTI on a terminal",
       [&] {
         const char typed = 'x';
         return ioctl(terminal, TIOCSTI, &typed) == 0;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Fate fate = UnderLimits(c.call);
    EXPECT_TRUE(fate == Fate::kRefused || fate == Fate::kEnded) << Name(fate);
  }
  // Signals sent to this process are delivered by the time a later call returns.
  (void)getpid();
  EXPECT_EQ(g_signalled, 0) << "a signal reached the program";
  EXPECT_TRUE(StateOf(parent) == before) << "the program's priority, limits or scheduling changed";
  char typed;
  EXPECT_EQ(read(terminal, &typed, 1), -1) << "something was typed into the terminal";
  char name[16] = {};
  EXPECT_LT(getxattr(file.c_str(), "user.taken", name, sizeof name), 0);
  // No process was left behind: every child of this one is reaped.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  close(terminal);
  close(master);
  sigaction(SIGUSR1, &previous, nullptr);
}

// What a decode needs goes on under the limits: its own memory files, sealed; mappings
// grown and given back; descriptors sent and received over its socket; clocks, waits and
// futexes; and ending itself on a signal of its own.
TEST(DecoderLimits, WhatADecodeNeedsGoesOn) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, pair), 0);
  const struct {
    const char* name;
    std::function<bool()> call;
  } cases[] = {
      {"a sealed memory file of its own",
       [] {
         const int fd = memfd_create("own", MFD_CLOEXEC | MFD_ALLOW_SEALING);
         return fd >= 0 && ftruncate(fd, 1 << 16) == 0 &&
                fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW) == 0 &&
                fcntl(fd, F_GET_SEALS) == (F_SEAL_SHRINK | F_SEAL_GROW) &&
                mmap(nullptr, 1 << 16, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) != MAP_FAILED &&
                close(fd) == 0;
       }},
      {"mappings grown, advised and given back",
       [] {
         void* p = mmap(nullptr, 1 << 16, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
         if (p == MAP_FAILED) return false;
         p = mremap(p, 1 << 16, 1 << 20, MREMAP_MAYMOVE);
         return p != MAP_FAILED && madvise(p, 1 << 20, MADV_DONTNEED) == 0 &&
                mprotect(p, 1 << 16, PROT_READ) == 0 && munmap(p, 1 << 20) == 0;
       }},
      {"a descriptor sent over its socket and received back",
       [&] {
         const int fd = memfd_create("sent", MFD_CLOEXEC);
         char byte = 'm';
         iovec part{&byte, 1};
         alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
         msghdr header{};
         header.msg_iov = &part;
         header.msg_iovlen = 1;
         header.msg_control = control;
         header.msg_controllen = sizeof control;
         cmsghdr* c = CMSG_FIRSTHDR(&header);
         c->cmsg_level = SOL_SOCKET;
         c->cmsg_type = SCM_RIGHTS;
         c->cmsg_len = CMSG_LEN(sizeof(int));
         std::memcpy(CMSG_DATA(c), &fd, sizeof fd);
         if (sendmsg(pair[0], &header, MSG_NOSIGNAL) != 1) return false;
         header.msg_controllen = sizeof control;
         return recvmsg(pair[1], &header, MSG_CMSG_CLOEXEC) == 1 &&
                send(pair[0], &byte, 1, MSG_NOSIGNAL) == 1 && recv(pair[1], &byte, 1, 0) == 1;
       }},
      {"clocks, a short sleep, a futex, giving way",
       [] {
         timespec now{}, pause{0, 1000};
         int word = 0;
         return syscall(SYS_clock_gettime, CLOCK_MONOTONIC, &now) == 0 &&
                nanosleep(&pause, nullptr) == 0 &&
                syscall(SYS_futex, &word, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0) == 0 &&
                sched_yield() == 0;
       }},
      {"a file's size and place",
       [] {
         const int fd = memfd_create("read", MFD_CLOEXEC);
         struct stat st;
         return fd >= 0 && ftruncate(fd, 100) == 0 && fstat(fd, &st) == 0 && st.st_size == 100 &&
                lseek(fd, 0, SEEK_END) == 100;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UnderLimits(c.call), Fate::kWorked);
  }
  // abort() ends the decoder with its own signal, not the filter's.
  const pid_t child = fork();
  if (child == 0) {
    if (!LimitDecoder(256u << 20)) _exit(3);
    signal(SIGABRT, SIG_DFL);
    abort();
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
  close(pair[0]);
  close(pair[1]);
}

}  // namespace
