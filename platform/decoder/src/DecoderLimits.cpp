#include "imagedecoder/DecoderLimits.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "imagedecoder/DecoderExchange.h"

namespace {

#if defined(__x86_64__)
constexpr uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
#error "the decoder's system call filter knows x86-64 and AArch64 only"
#endif

#if __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the filter reads an argument's low half as its first word"
#endif

constexpr uint32_t kAllow = SECCOMP_RET_ALLOW;
// What only a decoder taken over would do (run a program, reach or make another
// process) ends it.
constexpr uint32_t kEnd = SECCOMP_RET_KILL_PROCESS;
// The rest of what is not allowed fails as the kernel would fail it, so a library that
// merely looks (an open of a configuration file, a terminal check) goes on.
constexpr uint32_t Fail(int error) { return SECCOMP_RET_ERRNO | (uint32_t(error) & SECCOMP_RET_DATA); }

// A seccomp program of our own BPF: a test of the call's number for each call named, each
// followed by a block that ends in the verdict. A number that is not the one tested jumps
// past the block with the number still loaded.
class FilterCode {
 public:
  std::vector<sock_filter>& Code() { return m_code; }

  void Return(uint32_t verdict) { Push(BPF_STMT(BPF_RET | BPF_K, verdict)); }
  void LoadNumber() { Push(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))); }
  // The low word of argument i: the arguments checked here are ints (pids, descriptors,
  // commands) or flags held in that word, which is all the kernel reads of them.
  void LoadArgument(int i) {
    Push(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, uint32_t(offsetof(seccomp_data, args) + 8 * i)));
  }
  void JumpIfEqual(uint32_t value, uint8_t whenEqual, uint8_t otherwise) {
    Push(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, value, whenEqual, otherwise));
  }
  void JumpIfAnyBit(uint32_t bits, uint8_t whenSet, uint8_t otherwise) {
    Push(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, bits, whenSet, otherwise));
  }

  template <typename Block>
  void When(long call, Block block) {
    const size_t test = m_code.size();
    JumpIfEqual(uint32_t(call), 0, 0);
    block();
    m_code[test].jf = static_cast<uint8_t>(m_code.size() - test - 1);
  }
  void Allow(long call) { When(call, [&] { Return(kAllow); }); }
  void Refuse(long call, uint32_t verdict) { When(call, [&] { Return(verdict); }); }
  // Allowed while argument i is one of values, else verdict.
  void AllowIfArgumentIn(long call, int i, const std::vector<uint32_t>& values, uint32_t verdict) {
    When(call, [&] {
      LoadArgument(i);
      for (size_t k = 0; k < values.size(); ++k)
        JumpIfEqual(values[k], static_cast<uint8_t>(values.size() - k), 0);
      Return(verdict);
      Return(kAllow);
    });
  }
  // Allowed unless argument i is value.
  void AllowUnlessArgument(long call, int i, uint32_t value, uint32_t verdict) {
    When(call, [&] {
      LoadArgument(i);
      JumpIfEqual(value, 0, 1);
      Return(verdict);
      Return(kAllow);
    });
  }
  // Allowed while argument i has none of bits, else verdict.
  void AllowWithoutBits(long call, int i, uint32_t bits, uint32_t verdict) {
    When(call, [&] {
      LoadArgument(i);
      JumpIfAnyBit(bits, 0, 1);
      Return(verdict);
      Return(kAllow);
    });
  }

  void Push(const sock_filter& op) { m_code.push_back(op); }

 private:
  std::vector<sock_filter> m_code;
};

// The calls a decode makes, and nothing else: every call not named here fails with
// EPERM, and so does every number nobody has given a call yet.
void NameTheCalls(FilterCode& f) {
  const uint32_t self = static_cast<uint32_t>(::getpid());
  // The picture's file: read where it is handed (pread), its size and place.
  f.Allow(__NR_read);
  f.Allow(__NR_pread64);
  f.Allow(__NR_lseek);
  f.Allow(__NR_fstat);
  // glibc's fstat is fstatat on the descriptor alone; a name is not to be looked up.
  f.AllowIfArgumentIn(__NR_newfstatat, 3, {AT_EMPTY_PATH}, Fail(EACCES));
  f.Allow(__NR_close);
  // The libraries' warnings go to the standard error (nowhere: it is /dev/null).
  f.AllowIfArgumentIn(__NR_write, 0, {STDERR_FILENO}, Fail(EPERM));
  f.AllowIfArgumentIn(__NR_writev, 0, {STDERR_FILENO}, Fail(EPERM));
  // The socket to the program: requests with the file's descriptor in, answers (and
  // descriptors of its own memory) out.
  f.Allow(__NR_recvmsg);
  f.Allow(__NR_recvmmsg);
  f.Allow(__NR_recvfrom);
  f.Allow(__NR_sendmsg);
  f.Allow(__NR_sendmmsg);
  f.Allow(__NR_sendto);
  // Memory: mappings of its own and of the shared buffer, never executable (no code is
  // loaded once the decoder is limited).
  f.AllowWithoutBits(__NR_mmap, 2, PROT_EXEC, Fail(EPERM));
  f.AllowWithoutBits(__NR_mprotect, 2, PROT_EXEC, Fail(EPERM));
  f.Allow(__NR_munmap);
  f.Allow(__NR_mremap);
  f.Allow(__NR_madvise);
  f.Allow(__NR_brk);
  // Memory files of its own for large pictures, sized and sealed by it; the shared
  // buffer is the program's to size.
  f.Allow(__NR_memfd_create);
  f.AllowUnlessArgument(__NR_ftruncate, 0, decoder_exchange::kBufferFd, Fail(EPERM));
  f.When(__NR_fcntl, [&] {
    f.LoadArgument(1);
    const uint32_t allowed[] = {F_GETFD, F_SETFD, F_GETFL, F_ADD_SEALS, F_GET_SEALS};
    const uint8_t count = sizeof allowed / sizeof allowed[0];
    for (uint8_t k = 0; k < count; ++k) f.JumpIfEqual(allowed[k], uint8_t(count - k), 0);
    // Not F_SETOWN with F_SETFL's O_ASYNC, which would signal another process.
    f.Return(Fail(EPERM));
    f.Return(kAllow);
  });
  // Clocks, waits, locks, giving way to the program while polling.
#ifdef __NR_time
  f.Allow(__NR_time);
#endif
  f.Allow(__NR_gettimeofday);
  f.Allow(__NR_clock_gettime);
  f.Allow(__NR_clock_getres);
  f.Allow(__NR_clock_nanosleep);
  f.Allow(__NR_nanosleep);
  f.Allow(__NR_futex);
  f.Allow(__NR_sched_yield);
  f.Allow(__NR_getpid);
  f.Allow(__NR_gettid);
  // Signals on itself only: abort() raises SIGABRT at its own thread.
  f.Allow(__NR_rt_sigreturn);
  f.Allow(__NR_rt_sigprocmask);
  f.Allow(__NR_rt_sigaction);
  f.Allow(__NR_restart_syscall);
  f.AllowIfArgumentIn(__NR_kill, 0, {self}, kEnd);
  f.AllowIfArgumentIn(__NR_tkill, 0, {self}, kEnd);
  f.AllowIfArgumentIn(__NR_tgkill, 0, {self}, kEnd);
  f.AllowIfArgumentIn(__NR_rt_sigqueueinfo, 0, {self}, kEnd);
  f.AllowIfArgumentIn(__NR_rt_tgsigqueueinfo, 0, {self}, kEnd);
  // Its own limits and processors (getrlimit, the count of processors) are read; another
  // process's are not its business.
  f.AllowIfArgumentIn(__NR_prlimit64, 0, {0, self}, kEnd);
  f.AllowIfArgumentIn(__NR_sched_getaffinity, 0, {0, self}, kEnd);
  f.Allow(__NR_exit);
  f.Allow(__NR_exit_group);

  // No codec starts a thread (OpenEXR's pool has none unless asked for): a thread fails as
  // it would without resources, and a new process ends the decoder.
  f.When(__NR_clone, [&] {
    f.LoadArgument(0);
    f.JumpIfAnyBit(CLONE_THREAD, 0, 1);
    f.Return(Fail(EAGAIN));
    f.Return(kEnd);
  });
  // Its flags lie behind a pointer the filter cannot follow: glibc then falls back to clone.
  f.Refuse(__NR_clone3, Fail(ENOSYS));
#ifdef __NR_fork
  f.Refuse(__NR_fork, kEnd);
#endif
#ifdef __NR_vfork
  f.Refuse(__NR_vfork, kEnd);
#endif
  f.Refuse(__NR_execve, kEnd);
  f.Refuse(__NR_execveat, kEnd);
  f.Refuse(__NR_ptrace, kEnd);
  f.Refuse(__NR_process_vm_readv, kEnd);
  f.Refuse(__NR_process_vm_writev, kEnd);
#ifdef __NR_pidfd_open
  f.Refuse(__NR_pidfd_open, kEnd);
  f.Refuse(__NR_pidfd_send_signal, kEnd);
  f.Refuse(__NR_pidfd_getfd, kEnd);
#endif
  // A terminal check (isatty) is told there is none; nothing is typed into one (TIOCSTI).
  f.Refuse(__NR_ioctl, Fail(ENOTTY));
  // Files by name: a library looking for its configuration finds none.
#ifdef __NR_open
  f.Refuse(__NR_open, Fail(EACCES));
#endif
  f.Refuse(__NR_openat, Fail(EACCES));

#ifdef LUMAVAR_DECODER_SANITIZED
  // The sanitizer build only: its runtime's report of a fault (its own signal stack, the
  // machine's memory).
  f.Allow(__NR_sigaltstack);
  f.Allow(__NR_sysinfo);
#endif
}

bool FilterSystemCalls() {
  FilterCode f;
  // Another architecture's numbers mean other calls: such a call ends the process.
  f.Push(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)));
  f.JumpIfEqual(kArch, 1, 0);
  f.Return(kEnd);
  f.LoadNumber();
#if defined(__x86_64__)
  // The x32 calls are the same calls under other numbers.
  f.Push(BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 0x40000000u, 0, 1));
  f.Return(kEnd);
#endif
  NameTheCalls(f);
  f.Return(Fail(EPERM));
  std::vector<sock_filter>& code = f.Code();
  sock_fprog program{static_cast<unsigned short>(code.size()), code.data()};
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  // Every thread at once (a sanitizer's among them).
  if (syscall(__NR_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &program) == 0)
    return true;
  return prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
}

// The process's address space now, in bytes (the sanitizers reserve vast ranges up front,
// so a limit counts from what is held).
unsigned long long AddressSpaceHeld() {
  FILE* status = std::fopen("/proc/self/status", "re");
  if (!status) return 0;
  char line[256];
  unsigned long long bytes = 0;
  while (std::fgets(line, sizeof line, status))
    if (std::strncmp(line, "VmSize:", 7) == 0) bytes = std::strtoull(line + 7, nullptr, 10) * 1024;
  std::fclose(status);
  return bytes;
}

}  // namespace

bool LimitDecoder(uint64_t growth) {
  const rlimit noCore{0, 0};
  if (setrlimit(RLIMIT_CORE, &noCore) != 0) return false;
  const unsigned long long held = AddressSpaceHeld();
  if (held == 0) return false;
  rlimit space{};
  if (getrlimit(RLIMIT_AS, &space) != 0) return false;
  // A lower limit the program itself runs under stays.
  const rlim_t wanted = static_cast<rlim_t>(held + growth);
  if (space.rlim_max == RLIM_INFINITY || space.rlim_max > wanted) space.rlim_max = wanted;
  space.rlim_cur = space.rlim_max;
  if (setrlimit(RLIMIT_AS, &space) != 0) return false;
  return FilterSystemCalls();
}
