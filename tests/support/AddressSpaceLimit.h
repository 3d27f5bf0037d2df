#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "support/ProcessFields.h"

// Include in one file of a test program only: under AddressSanitizer an allocation the
// address-space limit refuses must come back as null, as it does without the sanitizer.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

// What a piece of work said in a child process whose address space could grow by at
// most budget bytes beyond what it held when it started.
struct LimitedRun {
  bool exitedNormally = false;  ///< it returned, rather than aborting or being killed
  std::string said;             ///< the text the work returned
  /// How far the child's resident set rose above where it stood before the work, in
  /// bytes; -1 when the child did not get to say. Under AddressSanitizer small blocks
  /// come from space reserved before the limit, which only this sees.
  long long peakGrowth = -1;
  /// How far the child's address space grew during the work, in bytes; -1 likewise.
  long long spaceGrowth = -1;
};

// A field of this process's status ("VmSize:", "VmHWM:") in bytes, 0 when missing.
inline unsigned long long StatusBytes(const char* field) { return proc::StatusBytes(0, field); }

template <class Work>
LimitedRun RunWithAddressSpaceLimit(size_t budget, Work work) {
  int channel[2];
  LimitedRun run;
  if (pipe(channel) != 0) return run;
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    // The sanitizers reserve vast ranges up front, so the limit counts from what is held.
    const unsigned long long held = StatusBytes("VmSize:");
    rlimit limit{held + budget, held + budget};
    setrlimit(RLIMIT_AS, &limit);
    // The peak starts again from the resident set now.
    { std::ofstream("/proc/self/clear_refs") << "5"; }
    const unsigned long long resident = StatusBytes("VmRSS:");
    const std::string said = work();
    // The kernel's resident counts lag by a few pages, so a run that grew nothing can read
    // a peak a little below the resident set it started from: that is no growth.
    const unsigned long long peak = StatusBytes("VmHWM:");
    const long long growth[2] = {peak > resident ? static_cast<long long>(peak - resident) : 0,
                                 static_cast<long long>(StatusBytes("VmSize:") - held)};
    if (write(channel[1], growth, sizeof growth) != sizeof growth ||
        write(channel[1], said.data(), said.size()) < 0)
      _exit(2);
    _exit(0);
  }
  close(channel[1]);
  char buffer[4096];
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) run.said.append(buffer, n);
  close(channel[0]);
  long long growth[2];
  if (run.said.size() >= sizeof growth) {
    std::memcpy(growth, run.said.data(), sizeof growth);
    run.said.erase(0, sizeof growth);
    run.peakGrowth = growth[0];
    run.spaceGrowth = growth[1];
  } else {
    run.said.clear();
  }
  int status = 0;
  waitpid(child, &status, 0);
  run.exitedNormally = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// A file of size bytes that takes no room on disk: all NUL bytes, so one endless line.
inline bool MakeSparseFile(const std::string& path, off_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool ok = ftruncate(fileno(file), size) == 0;
  std::fclose(file);
  return ok;
}
