#pragma once
// Peak memory of one operation, measured in a fresh process of the benchmark program so
// that nothing another benchmark left behind hides or adds to it, and the peak of the
// processes it started (the picture decoder). The program's main answers
// "--measure <kind> <path>" by calling PrintPeakOf around the operation.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "PairedRatio.h"
#include "support/ProcessFields.h"

/// A field of this process's status in kB ("VmRSS:", "VmHWM:"), -1 when missing.
inline long StatusKb(const char* field) { return long(proc::Field(0, "status", field)); }

/// A field of a process's status in kB, -1 when missing (or the process is gone).
inline long StatusKbOf(pid_t pid, const char* field) { return long(proc::Field(pid, "status", field)); }

/// The largest peak resident set of the processes below this one, in kB: the live ones'
/// "VmHWM:", and the largest one's of those ended and waited for (all since this process
/// started, so a caller that has waited for others compares it with an earlier reading).
inline long EndedPeakKb() {
  rusage ended{};
  getrusage(RUSAGE_CHILDREN, &ended);
  return ended.ru_maxrss;
}
inline long LivePeakKb() {
  long peak = 0;
  for (const pid_t pid : paired::Descendants()) peak = std::max(peak, StatusKbOf(pid, "VmHWM:"));
  return peak;
}
inline long DescendantsPeakKb() { return std::max(EndedPeakKb(), LivePeakKb()); }

/// Starts the peaks of the live processes below this one again from where each stands.
inline void ResetDescendantsPeaks() {
  for (const pid_t pid : paired::Descendants())
    std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5";
}

/// In the child: runs operation and prints the resident set before it, its peak, how
/// long it took in ms and the largest peak of the processes it started (kB; 0 for none).
inline int PrintPeakOf(const std::function<void()>& prepare, const std::function<void()>& operation) {
  prepare();
  // Forget the peak of the preparation: VmHWM starts again from the resident set now.
  { std::ofstream("/proc/self/clear_refs") << "5"; }
  const long before = StatusKb("VmRSS:");
  const auto start = std::chrono::steady_clock::now();
  operation();
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%ld %ld %.3f %ld\n", before, StatusKb("VmHWM:"), ms, DescendantsPeakKb());
  return 0;
}

/// One run of an operation in a fresh process: nothing loaded or cached before it.
struct ColdRun {
  double peakGrowth = -1;  ///< resident set growth above where it stood, in bytes
  double ms = -1;          ///< how long it took
  double startedPeak = -1;  ///< largest peak resident set of a process it started, in bytes
};

inline ColdRun MeasureCold(const char* kind, const std::string& path) {
  const std::string command =
      "/proc/" + std::to_string(getpid()) + "/exe --measure " + kind + " '" + path + "'";
  ColdRun run;
  FILE* child = popen(command.c_str(), "r");
  if (!child) return run;
  long before = 0, peak = 0;
  double ms = -1;
  long started = -1;
  const int read = std::fscanf(child, "%ld %ld %lf %ld", &before, &peak, &ms, &started);
  pclose(child);
  if (read >= 2) run.peakGrowth = static_cast<double>(peak - before) * 1024.0;
  if (read >= 3) run.ms = ms;
  if (read == 4) run.startedPeak = static_cast<double>(started) * 1024.0;
  return run;
}

/// Resident set growth of the child's operation above where it stood, in bytes.
inline double PeakGrowth(const char* kind, const std::string& path) {
  return MeasureCold(kind, path).peakGrowth;
}

/// main of a benchmark program that measures peaks: "--measure <kind> <path>" runs
/// measure in this process, anything else the benchmarks.
inline int RunBenchmarksOrMeasure(int argc, char** argv,
                                  int (*measure)(const std::string& kind, const std::string& path)) {
  if (argc == 4 && std::strcmp(argv[1], "--measure") == 0) return measure(argv[2], argv[3]);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
