#include "imageloader/DecoderProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "imagedecoder/DecoderExchange.h"
#include "imagedecoder/DescriptorMessages.h"
#include "platform/FreeImageOnDemand.h"
#include "executable_folder/ExecutableFolder.h"
#include "imageloader/DecoderAnswer.h"

extern char** environ;

namespace {

using namespace decoder_exchange;
using Clock = std::chrono::steady_clock;

// The shared buffer of each decoder: a small picture's pixels and every picture's tags (a
// large picture's pixels come in a memfd of their own).
constexpr uint64_t kKeptBuffer = 4u << 20;

// Ten seconds: a header pass or a picture of up to kAnnouncedPixels takes well under one;
// a larger one is allowed a microsecond a pixel on top, five times what an 8192 x 4096
// float EXR takes here (6.5 s), so its limit is 43 s and the budget's largest 144 s, but
// only for as many pixels as its file could plausibly hold (kPixelsPerByte).
std::atomic<long long> g_baseLimitMs{10000};
constexpr uint64_t kPixelsPerByte = 100;

std::string& DecoderPathForTests() {
  static std::string path;
  return path;
}

std::string DecoderPath() {
  if (!DecoderPathForTests().empty()) return DecoderPathForTests();
  for (const wxString& folder : {GetExecutableFolder(), GetRealExecutableFolder()}) {
    const std::string path = std::string(folder.utf8_str()) + "/" + kDecoderName;
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  return std::string(GetRealExecutableFolder().utf8_str()) + "/" + kDecoderName;
}

// What the decoder gets of the program's environment: the program's own malloc settings
// (nothing more: a picture's pixels lie in memfds, where the C library's settings do not
// reach), in a sanitizer build the sanitizers' options, in a test build the fault a test
// asks of it. Nothing else: no paths, no locale, no display.
std::vector<std::string> DecoderEnvironment() {
  const auto starts = [](const char* entry, const char* name) {
    return std::strncmp(entry, name, std::strlen(name)) == 0;
  };
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    if (starts(*e, "GLIBC_TUNABLES="))
      environment.emplace_back(*e);
#ifdef LUMAVAR_DECODER_SANITIZED
    else if (starts(*e, "ASAN_OPTIONS=") || starts(*e, "UBSAN_OPTIONS=") ||
             starts(*e, "LSAN_OPTIONS="))
      environment.emplace_back(*e);
#endif
#ifdef LUMAVAR_DECODER_TEST_HOOKS
    else if (starts(*e, "LUMAVAR_DECODER_TEST_FAULT="))
      environment.emplace_back(*e);
#endif
  }
  return environment;
}

// The decoder's file as it is now (what it is, its size and times), to tell whether it
// was changed since it would not start.
std::string FileState(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::string("none: ") + std::strerror(errno);
  char state[160];
  std::snprintf(state, sizeof state, "%llu:%llu:%o:%lld:%lld.%ld:%lld.%ld",
                static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
                static_cast<unsigned>(st.st_mode), static_cast<long long>(st.st_size),
                static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec,
                static_cast<long long>(st.st_ctim.tv_sec), st.st_ctim.tv_nsec);
  return state;
}

std::string Quoted(const std::string& path) { return "the picture decoder \"" + path + "\""; }

// A descriptor of at least 5, so that the child's 3 and 4 can be set without overwriting.
int AboveStandard(int fd) {
  if (fd > kBufferFd) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, kBufferFd + 1);
  ::close(fd);
  return moved;
}

}  // namespace

// An answer taken with the one before it (answers of a group come together).
struct DecoderProcess::WaitingAnswer {
  Answer answer;
  int fd;
  bool whole;
};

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
  DropWaiting();
}

void DecoderProcess::DropWaiting() {
  for (size_t i = m_nextWaiting; i < m_waiting.size(); ++i)
    if (m_waiting[i].fd >= 0) ::close(m_waiting[i].fd);
  m_waiting.clear();
  m_nextWaiting = 0;
}

std::chrono::milliseconds DecoderProcess::BaseTimeLimit() {
  return std::chrono::milliseconds(g_baseLimitMs.load());
}

void DecoderProcess::SetBaseTimeLimit(std::chrono::milliseconds limit) {
  g_baseLimitMs = limit.count();
}

void DecoderProcess::SetDecoderPath(const std::string& path) { DecoderPathForTests() = path; }

bool DecoderProcess::ResizeBuffer(uint64_t bytes) {
  if (m_mapped) ::munmap(m_mapped, m_bufferBytes);
  m_mapped = nullptr;
  m_bufferBytes = 0;
  if (::ftruncate(m_buffer, static_cast<off_t>(bytes)) != 0) return false;
  void* mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, m_buffer, 0);
  if (mapped == MAP_FAILED) return false;
  m_mapped = mapped;
  m_bufferBytes = bytes;
  return true;
}

bool DecoderProcess::FreshBuffer() {
  if (m_mapped) ::munmap(m_mapped, m_bufferBytes);
  if (m_buffer >= 0) ::close(m_buffer);
  m_mapped = nullptr;
  m_bufferBytes = 0;
  // A decoder may size memfds of its own, but not cut this one while the program reads it.
  m_buffer = ::memfd_create("lumavar-pixels", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  return m_buffer >= 0 && ResizeBuffer(kKeptBuffer) &&
         ::fcntl(m_buffer, F_ADD_SEALS, F_SEAL_SHRINK) == 0;
}

bool DecoderProcess::CannotStart(const std::string& path, const std::string& reason) {
  m_problem = Quoted(path) + " " + reason;
  m_cannotStart = true;
  m_failedPath = path;
  m_failedFile = FileState(path);
  m_failedAt = Clock::now();
  // Once for as long as the same goes wrong.
  if (m_problem != m_said) {
    std::fprintf(stderr, "The%s: no picture can be read until it starts.\n",
                 m_problem.c_str() + 3);
    m_said = m_problem;
  }
  return false;
}

bool DecoderProcess::TryAgainYet() const {
  if (!m_cannotStart || Clock::now() - m_failedAt >= kTryAgainAfter) return true;
  const std::string path = DecoderPath();
  return path != m_failedPath || FileState(path) != m_failedFile;
}

bool DecoderProcess::Greeted(std::string& problem) {
  const Clock::time_point deadline = Clock::now() + kGreetingLimit;
  for (;;) {
    const long long ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (ms <= 0) {
      problem = "did not greet within " + std::to_string(kGreetingLimit.count() / 1000) + " s";
      return false;
    }
    pollfd wait{m_socket, POLLIN, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(ms));
    if (ready > 0) break;
    if (ready < 0 && errno != EINTR) {
      problem = std::string("could not be heard (") + std::strerror(errno) + ")";
      return false;
    }
  }
  Greeting hello{};
  const Received greeting = ReceiveMessage(m_socket, &hello, sizeof hello, MSG_DONTWAIT, nullptr);
  const ssize_t got = greeting.bytes;
  if (got <= 0) {
    const int status = End();
    problem = "ended before it greeted";
    if (status >= 0 && WIFEXITED(status))
      problem += " (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
    else if (status >= 0 && WIFSIGNALED(status) && WTERMSIG(status) != SIGKILL)
      problem += std::string(" (") + strsignal(WTERMSIG(status)) + ")";
    return false;
  }
  if (got != static_cast<ssize_t>(sizeof hello) || greeting.cut || greeting.descriptors ||
      hello.magic != kGreetingMagic || hello.serial != 0) {
    problem = "is not this program's picture decoder: it did not greet as one";
    return false;
  }
  if (hello.version != kProtocolVersion) {
    problem = "speaks version " + std::to_string(hello.version) + " of the exchange, not " +
              std::to_string(kProtocolVersion);
    return false;
  }
  return true;
}

bool DecoderProcess::Start() {
  const std::string path = DecoderPath();
  // Each decoder its own buffer: nothing a decoder before it left mapped reaches it.
  if (!FreshBuffer()) {
    m_problem = Quoted(path) + " has no shared buffer (" + std::strerror(errno) + ")";
    return false;
  }
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
    m_problem = Quoted(path) + " has no socket (" + std::strerror(errno) + ")";
    return false;
  }
  const int ours = ends[0];
  const int theirs = AboveStandard(ends[1]);
  const int buffer = m_buffer = AboveStandard(m_buffer);
  // Nothing of the program's but the socket and the buffer: its standard streams are
  // /dev/null (no terminal to type into), its signals as a new program's.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, theirs, kSocketFd);
  posix_spawn_file_actions_adddup2(&actions, buffer, kBufferFd);
  // A process group of its own, so that ending it ends whatever it started.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, every;
  sigemptyset(&none);
  sigfillset(&every);
  sigdelset(&every, SIGKILL);
  sigdelset(&every, SIGSTOP);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &every);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
  const std::vector<std::string> environment = DecoderEnvironment();
  std::vector<char*> envp;
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int failed = theirs < 0 || buffer < 0
                         ? EBADF
                         : posix_spawn(&pid, path.c_str(), &actions, &attributes, argv, envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (theirs >= 0) ::close(theirs);
  if (failed) {
    ::close(ours);
    return CannotStart(path, std::string("could not be started (") + std::strerror(failed) + ")");
  }
  m_pid = pid;
  m_socket = ours;
  m_timeoutSet = -1;
  m_path = path;
  std::string problem;
  if (!Greeted(problem)) {
    End();
    return CannotStart(path, problem);
  }
  m_cannotStart = false;
  m_said.clear();
  m_problem.clear();
  return true;
}

int DecoderProcess::End() {
  int status = -1;
  if (m_pid > 0) {
    // Its whole group, so that nothing it started outlives it (and alters a later
    // picture's buffer), and then the decoder itself, wherever it went.
    ::kill(-m_pid, SIGKILL);
    ::kill(m_pid, SIGKILL);
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (m_socket >= 0) ::close(m_socket);
  m_socket = -1;
  m_pid = 0;
  m_inFlight = 0;
  m_sent.clear();
  DropWaiting();
  return status;
}

void DecoderProcess::Stop() { End(); }

// Between pictures a decoder in step says nothing: a message waiting is one out of step
// (a second answer), and an end is a decoder gone.
bool DecoderProcess::InStep() const {
  if (m_nextWaiting < m_waiting.size()) return false;
  char byte;
  const ssize_t got = ::recv(m_socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

bool DecoderProcess::Receive(Answer& answer, Clock::time_point deadline, int* fd,
                            long pollMicroseconds, size_t most) {
  *fd = -1;
  if (m_nextWaiting < m_waiting.size()) {
    WaitingAnswer& waiting = m_waiting[m_nextWaiting++];
    answer = waiting.answer;
    *fd = std::exchange(waiting.fd, -1);
    return waiting.whole;
  }
  DropWaiting();
  // Up to most answers in one call: those after the first are taken if they are there.
  const size_t count = std::clamp<size_t>(most, 1, kMaxGroup);
  std::vector<Answer> answers(count);
  std::vector<Received> received(count);
  std::vector<int> fds(count, -1);
  // One descriptor at most (a large picture's pixels); more is out of step.
  auto whole = [](const Received& got) {
    return got.bytes == static_cast<ssize_t>(sizeof(Answer)) && got.descriptors <= 1 && !got.cut;
  };
  // An answer already there is taken whatever the time (the caller's own work may have
  // run past it); one still to come is looked for without sleeping at first (giving way
  // to any other process waiting for this processor), then waited for until the deadline.
  const Clock::time_point pollEnd = Clock::now() + std::chrono::microseconds(pollMicroseconds);
  bool poll = true;
  for (;;) {
    if (!poll) {
      const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                               deadline - Clock::now()).count() + 1;
      if (ms <= 0) return false;
      if (ms != m_timeoutSet) {
        timeval wait{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>((ms % 1000) * 1000)};
        if (::setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait) != 0) return false;
        m_timeoutSet = ms;
      }
    }
    const int taken = ReceiveMessages(m_socket, answers.data(), sizeof(Answer), count,
                                      (poll ? MSG_DONTWAIT : 0) | MSG_WAITFORONE, received.data(),
                                      fds.data());
    if (taken < 0 && poll && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      poll = pollMicroseconds > 0 && Clock::now() < std::min(pollEnd, deadline);
      if (poll) ::sched_yield();
      continue;
    }
    if (taken < 0 && errno == EINTR) continue;
    if (taken <= 0) return false;  // out of time (EAGAIN) or gone
    for (int i = 1; i < taken; ++i) m_waiting.push_back({answers[i], fds[i], whole(received[i])});
    answer = answers[0];
    *fd = fds[0];
    return whole(received[0]);
  }
}

DecodeVerdict DecoderProcess::Decode(const DecodeTask& task) { return Collect(Send(task)); }

void DecoderProcess::Forget(uint64_t ticket) {
  if (InFlight(ticket)) Stop();
}

uint64_t DecoderProcess::Send(const DecodeTask& task) {
  const DecodeTask* const tasks[] = {&task};
  return Send(tasks, 1);
}

uint64_t DecoderProcess::Send(const DecodeTask* const* tasks, size_t count) {
  if (count == 0 || count > kMaxGroup) return 0;
  // The buffer and the answers are the tasks' in flight until they are collected.
  Forget(m_inFlight);
  // A decoder that would not start is not tried again for every picture.
  if (m_pid == 0 && !TryAgainYet()) return 0;
  if (m_pid != 0 && !InStep()) Stop();
  const uint64_t first = m_lastTicket + 1;
  // A decoder kept from before may have died since: then a new one takes the pictures.
  bool sent = false;
  for (int attempt = 0; attempt < 2 && !sent; ++attempt) {
    if (m_pid == 0 && !Start()) break;
    std::vector<Request> requests(count);
    std::vector<const void*> messages(count);
    std::vector<int> fds(count);
    for (size_t i = 0; i < count; ++i) {
      const DecodeTask& task = *tasks[i];
      Request& request = requests[i];
      request.magic = kRequestMagic;
      request.serial = first + i;
      request.flags = task.flags;
      request.fileSize = task.fileSize;
      request.maxPixels = task.maxPixels;
      request.readExposure = task.readExposure ? 1 : 0;
      request.following = static_cast<uint32_t>(count - 1 - i);
      if (task.nameEnding.size() <= kMaxNameEnding)
        std::memcpy(request.nameEnding, task.nameEnding.data(), task.nameEnding.size());
      // The buffer is the one of the decoder that takes the request.
      request.bufferSize = m_bufferBytes;
      messages[i] = &request;
      fds[i] = task.fd;
    }
    // A group goes in one call as a rule: a call costs more than the requests' bytes.
    sent = SendMessages(m_socket, messages.data(), sizeof(Request), fds.data(), count);
    if (!sent) Stop();
  }
  if (!sent) return 0;
  m_sentAt = Clock::now();
  m_sent.clear();
  for (size_t i = 0; i < count; ++i) m_sent.push_back({tasks[i]->maxPixels, tasks[i]->fileSize});
  m_lastTicket = first + count - 1;
  m_firstInFlight = m_inFlight = first;
  m_lastInFlight = m_lastTicket;
  return first;
}

DecodeVerdict DecoderProcess::Collect(uint64_t ticket) {
  DecodeVerdict verdict;
  verdict.kind = DecodeVerdict::kUnavailable;
  if (!InFlight(ticket)) {
    verdict.problem = !m_problem.empty() ? m_problem
                                         : Quoted(DecoderPath()) + " could not be handed the picture";
    return verdict;
  }
  const bool grouped = m_lastInFlight != m_firstInFlight;
  while (InFlight(ticket) && m_inFlight < ticket) CollectNext();
  if (InFlight(ticket)) return CollectNext();
  // The decoder failed on a picture before this one.
  verdict.kind = DecodeVerdict::kDamaged;
  verdict.askAlone = grouped;
  return verdict;
}

DecodeVerdict DecoderProcess::CollectNext() {
  DecodeVerdict verdict;
  const uint64_t ticket = m_inFlight;
  const bool grouped = m_lastInFlight != m_firstInFlight;
  const Sent sentTask = m_sent[ticket - m_firstInFlight];
  // The next of a group is collected next; the time of each counts from the answer before.
  m_inFlight = ticket == m_lastInFlight ? 0 : ticket + 1;
  // The time counts from the sending: the caller's own work since is part of it.
  const Clock::time_point start = m_sentAt;
  Clock::time_point deadline = start + BaseTimeLimit();
  // A group's answers come together once it is decoded: the program sleeps until the
  // first, and the others follow at once.
  const long pollMicroseconds =
      !grouped ? kPollMicroseconds : ticket == m_firstInFlight ? 0 : kPollMicroseconds / 10;
  bool sized = false;
  verdict.kind = DecodeVerdict::kDamaged;
  for (;;) {
    Answer answer;
    int received = -1;
    const bool got = Receive(answer, deadline, &received, pollMicroseconds,
                             m_lastInFlight - ticket + 1);
    // A large picture's pixels, in a memfd of the decoder's: closed here once mapped.
    const struct Closed {
      int fd;
      ~Closed() {
        if (fd >= 0) ::close(fd);
      }
    } pixels{received};
    if (!got || answer.magic != kAnswerMagic || (pixels.fd >= 0 && answer.outcome != kLoaded))
      break;
    // An answer to another picture, or one not due now: nothing it says is taken.
    if (answer.serial != ticket || (answer.outcome == kSized && sized)) {
      verdict.problem = Quoted(m_path) + " answered out of step";
      Stop();
      verdict.kind = DecodeVerdict::kUnavailable;
      verdict.askAlone = grouped;
      return verdict;
    }
    const uint64_t claimed = uint64_t(answer.width) * answer.height;
    if (answer.outcome == kSized) {
      if (sized || claimed <= kAnnouncedPixels || claimed > sentTask.maxPixels) break;
      sized = true;
      // No more than the file could hold at a hundred pixels a byte (a flat JPEG or PNG
      // holds a few hundred): a small file claiming a large picture gets little more.
      const uint64_t plausible = std::min<uint64_t>(claimed, sentTask.fileSize * kPixelsPerByte);
      deadline = start + BaseTimeLimit() +
                 std::chrono::duration_cast<Clock::duration>(kTimePerPixel * plausible);
      continue;
    }
    switch (answer.outcome) {
      case kLoaded: {
        // The program alone sizes the buffer, sealed against shrinking, so a decoder that
        // lies cannot make the copy fault: only where it says the picture lies is checked.
        if (answer.bufferOffset > m_bufferBytes) break;
        verdict.picture = BitmapFromAnswer(answer, static_cast<char*>(m_mapped) + answer.bufferOffset,
                                           m_bufferBytes - answer.bufferOffset, sentTask.maxPixels,
                                           pixels.fd);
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
        if (answer.width > 0 && answer.height > 0 && claimed <= sentTask.maxPixels) break;
        verdict.kind = DecodeVerdict::kOverBudget;
        verdict.width = answer.width;
        verdict.height = answer.height;
        break;
      default:
        break;
    }
    // Only the answers above come from a decoder still in step.
    if (verdict.kind == DecodeVerdict::kDamaged && answer.outcome != kNoHeader &&
        answer.outcome != kCut && answer.outcome != kEarlyEnd && answer.outcome != kDamaged)
      Stop();
    if (m_inFlight != 0) m_sentAt = Clock::now();
    return verdict;
  }
  // Crashed, killed, out of time or out of step: this decoder is done.
  Stop();
  verdict.picture.reset();
  verdict.kind = DecodeVerdict::kDamaged;
  verdict.askAlone = grouped;
  return verdict;
}
