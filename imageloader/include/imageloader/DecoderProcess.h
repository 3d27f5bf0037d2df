#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "imageloader/FreeImageHeader.h"
#include "imageloader/FreeImagePtr.h"
#include "imageloader/PictureExposure.h"

namespace decoder_exchange {
struct Answer;
}

/// One file for the decoder, which reads it, checks it and decodes it.
struct DecodeTask {
  int fd = -1;                 ///< the open file; the decoder reads it with pread
  uint64_t fileSize = 0;
  std::string nameEnding;      ///< the file name's after its last ".", for the type it promises
  int flags = 0;
  uint64_t maxPixels = 0;
  bool readExposure = false;   ///< the exposure tags are wanted in the verdict
};

/// What became of it.
struct DecodeVerdict {
  enum Kind {
    kPicture,      ///< picture holds it
    kNotLoaded,    ///< FreeImage returned no picture
    kUnavailable,  ///< no decoder could serve it (problem says why): it would not start,
                   ///< or fell out of step; the picture is not to blame
    kDamaged,      ///< cut, damaged, or the decoder crashed, ran out of time or lied
    kUnsizable,    ///< a kind whose header cannot be read alone
    kOverBudget,   ///< claims width x height, over the budget
    kUnknownType,  ///< of no type the library reads
  };
  Kind kind = kNotLoaded;
  unsigned width = 0;
  unsigned height = 0;
  FreeImagePtr picture;
  std::string problem;  ///< kUnavailable: what is wrong with the decoder, naming its file
  PictureExposure exposure;  ///< with kPicture, when the task asked for it
  /// The decoder failed (crashed, ran out of time, answered out of step) while it held
  /// other pictures of a group besides this one: which of them is to blame is not known,
  /// so this one is to be asked again by itself.
  bool askAlone = false;
};

/// The program's picture decoder: a process of its own (decoder_exchange::kDecoderName,
/// beside the executable), started with the first picture and kept for the next, started
/// again after it dies. It is handed each file's descriptor. A small picture's pixels it
/// leaves in the buffer it shares with the program (a memfd of 4 MiB, new for each decoder
/// started); a large one's it decodes into a memfd of its own and hands that over, and the
/// program's bitmap is made over those very pages, sealed and mapped, and unmapped with the
/// bitmap: no copy. A decoder that crashes, is
/// killed, answers something unsound or runs past its time is ended and reaped, and that
/// picture is refused as damaged; one that answers out of step (see DecoderExchange.h) is
/// ended, and that picture refused as the decoder's failure. The decoder runs in a process
/// group of its own with nothing of the program's but the socket and the buffer (its
/// standard streams are /dev/null, its environment only what it needs), and ending it
/// ends that group.
/// A decoder that cannot be started, is not ours or does not greet within
/// decoder_exchange::kGreetingLimit is named once on the standard error; until its file
/// changes, or kTryAgainAfter has passed, pictures are then refused at once for the same
/// reason.
class DecoderProcess {
 public:
  static DecoderProcess& Instance();

  /// Send, then Collect.
  DecodeVerdict Decode(const DecodeTask& task);

  /// Hands the decoder task and returns at once, so the caller's own work runs while it
  /// decodes; the ticket is Collect's (0 when no decoder could take it: kUnavailable).
  /// The decoder has one task or one group at a time: what is still in flight is
  /// forgotten first. task.fd may be closed once this returns.
  uint64_t Send(const DecodeTask& task);
  /// The same for count tasks (1 to decoder_exchange::kMaxGroup) as one group: the decoder
  /// decodes them in turn and answers them together, so that the program sleeps once for
  /// the group while it decodes. Their tickets are the one returned and those after it.
  uint64_t Send(const DecodeTask* const* tasks, size_t count);
  /// Whether ticket is a task in flight: sent, neither collected nor forgotten since.
  bool InFlight(uint64_t ticket) const {
    return ticket != 0 && m_inFlight != 0 && ticket >= m_inFlight && ticket <= m_lastInFlight;
  }
  /// The verdict on the task in flight as ticket, waited for within the time it was given
  /// from its sending (a group's later task: from the answer before it); kUnavailable when
  /// ticket is not in flight. A group's tasks before ticket that are not collected yet
  /// are no one's any more (their pictures are dropped).
  DecodeVerdict Collect(uint64_t ticket);
  /// Forgets the task in flight as ticket: that decoder is ended (its answer is for no one,
  /// nor are the rest of its group's), and the next task starts another. Nothing when
  /// ticket is not in flight.
  void Forget(uint64_t ticket);

  /// The running decoder's process id, 0 when none runs (for tests).
  pid_t Pid() const { return m_pid; }
  /// Tests start a stand-in at path instead (empty: the decoder beside the executable).
  static void SetDecoderPath(const std::string& path);
  static constexpr std::chrono::seconds kTryAgainAfter{30};
  /// Ends the decoder; the next picture starts another.
  void Stop();

  /// The time a decode may take: the base for every picture, and per pixel on top for
  /// one larger than decoder_exchange::kAnnouncedPixels (as many pixels as it claims, at
  /// most a hundred a byte of its file). Tests shorten the base.
  static std::chrono::milliseconds BaseTimeLimit();
  static void SetBaseTimeLimit(std::chrono::milliseconds limit);
  static constexpr std::chrono::nanoseconds kTimePerPixel{1000};

  DecoderProcess(const DecoderProcess&) = delete;
  DecoderProcess& operator=(const DecoderProcess&) = delete;

 private:
  DecoderProcess();
  bool Start();
  bool Greeted(std::string& problem);
  bool CannotStart(const std::string& path, const std::string& reason);
  bool TryAgainYet() const;
  bool InStep() const;
  int End();
  bool FreshBuffer();
  bool ResizeBuffer(uint64_t bytes);
  bool Receive(decoder_exchange::Answer& answer, std::chrono::steady_clock::time_point deadline,
               int* fd, long pollMicroseconds, size_t most);
  void DropWaiting();
  DecodeVerdict CollectNext();
  void ForgetInherited();

  // The tasks in flight: the next to collect (0 for none) to the group's last, when the
  // next one's time began (its sending, or the answer before it), what Collect needs of each.
  struct Sent {
    uint64_t maxPixels = 0;
    uint64_t fileSize = 0;
  };
  uint64_t m_inFlight = 0;
  uint64_t m_firstInFlight = 0;
  uint64_t m_lastInFlight = 0;
  uint64_t m_lastTicket = 0;
  std::chrono::steady_clock::time_point m_sentAt;
  std::vector<Sent> m_sent;  // from m_firstInFlight on
  // Answers that came with the one before them, from m_nextWaiting on.
  struct WaitingAnswer;
  std::vector<WaitingAnswer> m_waiting;
  size_t m_nextWaiting = 0;

  pid_t m_pid = 0;
  int m_socket = -1;
  int m_buffer = -1;
  void* m_mapped = nullptr;
  uint64_t m_bufferBytes = 0;
  long long m_timeoutSet = -1;  // the socket's receive timeout, ms
  std::string m_path;           // the running decoder's file

  // Why the last picture found no decoder, and what was said on the standard error.
  std::string m_problem;
  std::string m_said;
  // A decoder that would not start: its file as it was then, and when.
  bool m_cannotStart = false;
  std::string m_failedPath;
  std::string m_failedFile;
  std::chrono::steady_clock::time_point m_failedAt;
};
