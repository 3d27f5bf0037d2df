#include "imagedecoder/DecoderLimits.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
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

namespace {

#if defined(__x86_64__)
constexpr uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
#error "the decoder's system call filter knows x86-64 and AArch64 only"
#endif

// Every call that reaches a file by name or makes one, a socket, another program or
// process, or changes the size of a descriptor. The rest (reads, mappings, memory,
// threads, clocks) stays, whatever FreeImage's libraries and the sanitizers need.
const long kRefused[] = {
#ifdef __NR_open
    __NR_open,
#endif
#ifdef __NR_creat
    __NR_creat,
#endif
    __NR_openat,
#ifdef __NR_openat2
    __NR_openat2,
#endif
    __NR_open_by_handle_at, __NR_name_to_handle_at,
    __NR_socket, __NR_socketpair, __NR_connect, __NR_bind, __NR_listen, __NR_accept,
    __NR_accept4,
    __NR_execve, __NR_execveat,
#ifdef __NR_fork
    __NR_fork,
#endif
#ifdef __NR_vfork
    __NR_vfork,
#endif
    __NR_ptrace, __NR_process_vm_readv, __NR_process_vm_writev, __NR_kill, __NR_tkill,
#ifdef __NR_pidfd_open
    __NR_pidfd_open,
#endif
#ifdef __NR_pidfd_getfd
    __NR_pidfd_getfd,
#endif
    // memfd_create and ftruncate stay: the decoder's allocator places large blocks in memfds.
    __NR_truncate, __NR_fallocate,
#ifdef __NR_link
    __NR_link, __NR_unlink, __NR_rename, __NR_mkdir, __NR_rmdir, __NR_symlink, __NR_mknod,
    __NR_chmod, __NR_chown, __NR_lchown,
#endif
    __NR_linkat, __NR_unlinkat, __NR_renameat, __NR_renameat2, __NR_mkdirat, __NR_symlinkat,
    __NR_mknodat, __NR_fchmod, __NR_fchmodat, __NR_fchown, __NR_fchownat,
#ifdef __NR_io_uring_setup
    __NR_io_uring_setup, __NR_io_uring_enter, __NR_io_uring_register,
#endif
    __NR_mount, __NR_umount2, __NR_chroot, __NR_pivot_root, __NR_setns, __NR_unshare,
    __NR_bpf, __NR_perf_event_open, __NR_userfaultfd, __NR_init_module, __NR_finit_module,
    __NR_delete_module, __NR_kexec_load, __NR_reboot, __NR_swapon, __NR_swapoff,
};

bool FilterSystemCalls() {
  std::vector<sock_filter> code;
  // Another architecture's numbers mean other calls: such a call ends the process.
  code.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)));
  code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0));
  code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
  code.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
#if defined(__x86_64__)
  // The x32 calls are the same calls under other numbers.
  code.push_back(BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 0x40000000u, 0, 1));
  code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
#endif
  const size_t refused = sizeof kRefused / sizeof kRefused[0];
  for (size_t i = 0; i < refused; ++i) {
    // To the refusal at the end when equal, else on to the next.
    const size_t toRefusal = refused - i;
    code.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(kRefused[i]),
                            static_cast<uint8_t>(toRefusal), 0));
  }
  code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EACCES & SECCOMP_RET_DATA)));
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
