#include "imageloader/DecoderProcess.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "imagedecoder/DecoderExchange.h"
#include "platform/FreeImageOnDemand.h"
#include "executable_folder/ExecutableFolder.h"
#include "imageloader/DecoderAnswer.h"

extern char** environ;

namespace {

using namespace decoder_exchange;
using Clock = std::chrono::steady_clock;

// The shared buffer keeps this size between pictures (a Browse scan's icons fit); a
// larger picture grows it for its hand-over, and it is emptied back to this after.
constexpr uint64_t kKeptBuffer = 4u << 20;

// Ten seconds: a header pass or a picture of up to kAnnouncedPixels takes well under one;
// a larger one is allowed a microsecond a pixel on top, five times what an 8192 x 4096
// float EXR takes here (6.5 s), so its limit is 43 s and the budget's largest 144 s, but
// only for as many pixels as its file could plausibly hold (kPixelsPerByte).
std::atomic<long long> g_baseLimitMs{10000};
constexpr uint64_t kPixelsPerByte = 100;

std::string DecoderPath() {
  for (const wxString& folder : {GetExecutableFolder(), GetRealExecutableFolder()}) {
    const std::string path = std::string(folder.utf8_str()) + "/" + kDecoderName;
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  return std::string(GetRealExecutableFolder().utf8_str()) + "/" + kDecoderName;
}

// The program's environment, with the decoder's malloc asking for huge pages: a decode
// touches every page of its picture first, and each small page's first touch is a fault
// (on this machine's virtual memory the larger part of a decode's time).
std::vector<std::string> DecoderEnvironment() {
  std::vector<std::string> environment;
  std::string tunables = "GLIBC_TUNABLES=glibc.malloc.hugetlb=1";
  for (char** e = environ; *e; ++e) {
    if (std::strncmp(*e, "GLIBC_TUNABLES=", 15) == 0)
      tunables += std::string(":") + (*e + 15);
    else
      environment.emplace_back(*e);
  }
  environment.push_back(tunables);
  return environment;
}

// A descriptor of at least 5, so that the child's 3 and 4 can be set without overwriting.
int AboveStandard(int fd) {
  if (fd > kBufferFd) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, kBufferFd + 1);
  ::close(fd);
  return moved;
}

}  // namespace

DecoderProcess& DecoderProcess::Instance() {
  static DecoderProcess* const process = new DecoderProcess;  // lives as long as the program
  return *process;
}

DecoderProcess::DecoderProcess() {
  // A forked child (a test's limited run) must not talk to its parent's decoder.
  ::pthread_atfork(nullptr, nullptr, [] { Instance().ForgetInherited(); });
}

void DecoderProcess::ForgetInherited() {
  if (m_mapped) ::munmap(m_mapped, m_bufferBytes);
  if (m_buffer >= 0) ::close(m_buffer);
  if (m_socket >= 0) ::close(m_socket);
  m_mapped = nullptr;
  m_bufferBytes = 0;
  m_buffer = m_socket = -1;
  m_pid = 0;
  m_timeoutSet = -1;
  m_inFlight = 0;
}

std::chrono::milliseconds DecoderProcess::BaseTimeLimit() {
  return std::chrono::milliseconds(g_baseLimitMs.load());
}

void DecoderProcess::SetBaseTimeLimit(std::chrono::milliseconds limit) {
  g_baseLimitMs = limit.count();
}

bool DecoderProcess::ResizeBuffer(uint64_t bytes, bool clear) {
  if (m_mapped) ::munmap(m_mapped, m_bufferBytes);
  m_mapped = nullptr;
  m_bufferBytes = 0;
  // Emptied first, so that no page of the last picture stays held.
  if (clear && ::ftruncate(m_buffer, 0) != 0) return false;
  if (::ftruncate(m_buffer, static_cast<off_t>(bytes)) != 0) return false;
  void* mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, m_buffer, 0);
  if (mapped == MAP_FAILED) return false;
  m_mapped = mapped;
  m_bufferBytes = bytes;
  return true;
}

bool DecoderProcess::SetUpBuffer() {
  if (m_buffer >= 0 && m_mapped) return true;
  if (m_buffer < 0) m_buffer = ::memfd_create("lumavar-pixels", MFD_CLOEXEC);
  return m_buffer >= 0 && ResizeBuffer(kKeptBuffer, false);
}

bool DecoderProcess::Start() {
  if (!SetUpBuffer()) return false;
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return false;
  const int ours = ends[0];
  const int theirs = AboveStandard(ends[1]);
  const int buffer = m_buffer = AboveStandard(m_buffer);
  const std::string path = DecoderPath();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, theirs, kSocketFd);
  posix_spawn_file_actions_adddup2(&actions, buffer, kBufferFd);
  char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
  const std::vector<std::string> environment = DecoderEnvironment();
  std::vector<char*> envp;
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int failed = theirs < 0 || buffer < 0
                         ? EBADF
                         : posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (theirs >= 0) ::close(theirs);
  if (failed) {
    ::close(ours);
    if (!m_saidUnavailable)
      std::fprintf(stderr, "The picture decoder %s could not be started (%s): no image can be read.\n",
                   path.c_str(), std::strerror(failed));
    m_saidUnavailable = true;
    return false;
  }
  m_pid = pid;
  m_socket = ours;
  m_timeoutSet = -1;
  return true;
}

void DecoderProcess::Stop() {
  if (m_pid > 0) {
    ::kill(m_pid, SIGKILL);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (m_socket >= 0) ::close(m_socket);
  m_socket = -1;
  m_pid = 0;
  m_inFlight = 0;
}

bool DecoderProcess::SendRequest(const void* request, size_t bytes, int fd) {
  iovec part{const_cast<void*>(request), bytes};
  msghdr header{};
  header.msg_iov = &part;
  header.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  if (fd >= 0) {
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&header);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(c), &fd, sizeof fd);
  }
  for (;;) {
    // MSG_NOSIGNAL: a decoder that died is an error here, not SIGPIPE.
    const ssize_t sent = ::sendmsg(m_socket, &header, MSG_NOSIGNAL);
    if (sent == static_cast<ssize_t>(bytes)) return true;
    if (sent < 0 && errno == EINTR) continue;
    return false;
  }
}

bool DecoderProcess::Receive(void* answer, size_t bytes, Clock::time_point deadline, bool first) {
  // A small picture's answer is looked for without sleeping at first (giving way to any
  // other process waiting for this processor); the limit stays the deadline.
  const Clock::time_point pollEnd =
      std::min(deadline, Clock::now() + std::chrono::microseconds(kPollMicroseconds));
  bool poll = true;
  for (;;) {
    // The first answer comes within the base limit, which the socket keeps between
    // pictures; later ones within what is left.
    long long ms = first ? g_baseLimitMs.load()
                         : std::chrono::duration_cast<std::chrono::milliseconds>(
                               deadline - Clock::now()).count() + 1;
    if (ms <= 0) return false;
    if (ms != m_timeoutSet && !poll) {
      timeval wait{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>((ms % 1000) * 1000)};
      if (::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait) != 0) return false;
      m_timeoutSet = ms;
    }
    iovec part{answer, bytes};
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)];
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    const ssize_t got = ::recvmsg(m_socket, &header, MSG_CMSG_CLOEXEC | (poll ? MSG_DONTWAIT : 0));
    if (got < 0 && poll && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      poll = Clock::now() < pollEnd;
      if (poll) {
        ::sched_yield();
      } else {
        // What is left of the deadline, not the base limit afresh.
        first = false;
      }
      continue;
    }
    if (got < 0 && errno == EINTR) {
      first = false;
      continue;
    }
    if (got < 0) return false;  // out of time (EAGAIN) or gone
    bool sentDescriptors = false;
    for (cmsghdr* c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c)) {
      if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS) continue;
      sentDescriptors = true;
      const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
      for (size_t i = 0; i < count; ++i) {
        int fd;
        std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
        ::close(fd);
      }
    }
    return got == static_cast<ssize_t>(bytes) && !sentDescriptors &&
           !(header.msg_flags & (MSG_TRUNC | MSG_CTRUNC));
  }
}

DecodeVerdict DecoderProcess::Decode(const DecodeTask& task) { return Collect(Send(task)); }

void DecoderProcess::Forget(uint64_t ticket) {
  if (InFlight(ticket)) Stop();
}

uint64_t DecoderProcess::Send(const DecodeTask& task) {
  // The buffer and the answer are the task's in flight until it is collected.
  Forget(m_inFlight);
  if (!SetUpBuffer()) return 0;
  Request request{};
  request.magic = kRequestMagic;
  request.flags = task.flags;
  request.fileSize = task.fileSize;
  request.maxPixels = task.maxPixels;
  request.readExposure = task.readExposure ? 1 : 0;
  if (task.nameEnding.size() <= kMaxNameEnding)
    std::memcpy(request.nameEnding, task.nameEnding.data(), task.nameEnding.size());
  request.bufferSize = m_bufferBytes;

  // A decoder kept from before may have died since: then a new one takes the picture.
  bool sent = false;
  for (int attempt = 0; attempt < 2 && !sent; ++attempt) {
    if (m_pid == 0 && !Start()) break;
    sent = SendRequest(&request, sizeof request, task.fd);
    if (!sent) Stop();
  }
  if (!sent) return 0;
  m_sentAt = Clock::now();
  m_sentMaxPixels = task.maxPixels;
  m_sentFileSize = task.fileSize;
  m_inFlight = ++m_lastTicket;
  return m_inFlight;
}

DecodeVerdict DecoderProcess::Collect(uint64_t ticket) {
  DecodeVerdict verdict;
  verdict.kind = DecodeVerdict::kUnavailable;
  if (!InFlight(ticket)) return verdict;
  m_inFlight = 0;
  // The time counts from the sending: the caller's own work since is part of it.
  const Clock::time_point start = m_sentAt;
  Clock::time_point deadline = start + BaseTimeLimit();
  bool first = true, sized = false;
  FreeImagePtr taken;  // a large picture's pixels, read from the decoder
  verdict.kind = DecodeVerdict::kDamaged;
  for (;;) {
    Answer answer;
    if (!Receive(&answer, sizeof answer, deadline, first) || answer.magic != kAnswerMagic) break;
    first = false;
    const uint64_t claimed = uint64_t(answer.width) * answer.height;
    if (answer.outcome == kSized) {
      if (sized || claimed <= kAnnouncedPixels || claimed > m_sentMaxPixels) break;
      sized = true;
      // No more than the file could hold at a hundred pixels a byte (a flat JPEG or PNG
      // holds a few hundred): a small file claiming a large picture gets little more.
      const uint64_t plausible = std::min<uint64_t>(claimed, m_sentFileSize * kPixelsPerByte);
      deadline = start + BaseTimeLimit() +
                 std::chrono::duration_cast<Clock::duration>(kTimePerPixel * plausible);
      continue;
    }
    if (answer.outcome == kNeedsBuffer) {
      Answer loaded = answer;
      loaded.outcome = kLoaded;
      const uint64_t needed = answer.pixelBytes + answer.tagBytes;
      if (taken || !PictureAnswerIsSound(loaded, m_sentMaxPixels, ~uint64_t(0)) ||
          needed <= m_bufferBytes)
        break;
      // A large picture is read from the decoder straight into a bitmap of its own pages:
      // one copy, no page of it touched before (each first touch of a small page is a
      // fault). Where the system allows no such read, the buffer grows for it instead.
      if (m_readsDirectly) {
        taken.reset(FreeImageAllocateOnOwnPages(answer.type, int(answer.width), int(answer.height),
                                                int(answer.bpp), answer.redMask, answer.greenMask,
                                                answer.blueMask));
        if (taken && FreeImage_GetPitch(taken.get()) == answer.pitch) {
          iovec local{FreeImage_GetBits(taken.get()), answer.pixelBytes};
          iovec remote{reinterpret_cast<void*>(answer.bitsAddress), answer.pixelBytes};
          const ssize_t got = ::process_vm_readv(m_pid, &local, 1, &remote, 1, 0);
          if (got < 0 && (errno == EPERM || errno == ENOSYS)) m_readsDirectly = false;
          // Anything else short is a decoder that said where nothing is.
          if (got != static_cast<ssize_t>(answer.pixelBytes) && m_readsDirectly) break;
          if (got != static_cast<ssize_t>(answer.pixelBytes)) taken.reset();
        } else {
          taken.reset();
        }
      }
      const uint64_t wanted = taken ? answer.tagBytes : needed;
      if (wanted > m_bufferBytes && !ResizeBuffer(wanted, false)) break;
      const Continue go{kContinueMagic, taken ? 1u : 0u, m_bufferBytes};
      if (!SendRequest(&go, sizeof go, -1)) break;
      continue;
    }
    switch (answer.outcome) {
      case kLoaded: {
        // The program alone sizes the buffer (the decoder may not), but a decoder that
        // lies is not to make the copy fault.
        struct stat st;
        if (::fstat(m_buffer, &st) != 0 || static_cast<uint64_t>(st.st_size) < m_bufferBytes) break;
        verdict.picture =
            BitmapFromAnswer(answer, m_mapped, m_bufferBytes, m_sentMaxPixels, std::move(taken));
        if (verdict.picture) verdict.kind = DecodeVerdict::kPicture;
        verdict.exposure = ExposureFromAnswer(answer);
        break;
      }
      case kNotLoaded:
        verdict.kind = DecodeVerdict::kNotLoaded;
        break;
      case kUnsizable:
        verdict.kind = DecodeVerdict::kUnsizable;
        break;
      case kUnknownType:
        verdict.kind = DecodeVerdict::kUnknownType;
        break;
      case kNoHeader:
      case kCut:
      case kEarlyEnd:
      case kDamaged:
        verdict.kind = DecodeVerdict::kDamaged;
        break;
      case kOverBudget:
        if (answer.width > 0 && answer.height > 0 && claimed <= m_sentMaxPixels) break;
        verdict.kind = DecodeVerdict::kOverBudget;
        verdict.width = answer.width;
        verdict.height = answer.height;
        break;
      default:
        break;
    }
    if (m_bufferBytes > kKeptBuffer) ResizeBuffer(kKeptBuffer, true);
    // Only the answers above come from a decoder still in step.
    if (verdict.kind == DecodeVerdict::kDamaged && answer.outcome != kNoHeader &&
        answer.outcome != kCut && answer.outcome != kEarlyEnd && answer.outcome != kDamaged)
      Stop();
    return verdict;
  }
  // Crashed, killed, out of time or out of step: this decoder is done.
  Stop();
  if (m_bufferBytes > kKeptBuffer) ResizeBuffer(kKeptBuffer, true);
  verdict.picture.reset();
  verdict.kind = DecodeVerdict::kDamaged;
  return verdict;
}
