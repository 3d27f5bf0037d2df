#pragma once
// A path and its floor timed in turn, pair after pair, so that load from other work on
// the machine, which drifts over seconds, slows both sides of a pair alike. The figure
// is the median of the per-pair ratios (ratio on the clock, cpu_ratio on processor time),
// with the sides' medians beside it. Processor time is this process's and that of every
// process below it (the picture decoder works for the program, so its time is the
// program's too).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/types.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace paired {

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Times {
  double wall = 0, cpu = 0;  // ms
};

inline double Ms(const timespec& t) { return t.tv_sec * 1e3 + t.tv_nsec / 1e6; }
inline double Ms(const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; }

/// The processes running below this one, children first, found through each thread's
/// list of children.
inline std::vector<pid_t> Descendants() {
  std::vector<pid_t> found;
  std::vector<pid_t> parents{getpid()};
  while (!parents.empty()) {
    const pid_t parent = parents.back();
    parents.pop_back();
    const std::string tasks = "/proc/" + std::to_string(parent) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir) continue;
    while (const dirent* task = readdir(dir)) {
      if (task->d_name[0] == '.') continue;
      std::ifstream children(tasks + "/" + task->d_name + "/children");
      for (pid_t child; children >> child;) {
        found.push_back(child);
        parents.push_back(child);
      }
    }
    closedir(dir);
  }
  return found;
}

/// Processor time in ms of this process and of every process below it: the live ones'
/// own clocks, and the ended ones this process waited for (their whole lives). Of a
/// process that ends between two readings, the part before the first is in that
/// reading's clock sum and its whole life in the second's, so differences stay right.
inline double ProcessorMs() {
  double ms = 0;
  for (const pid_t pid : Descendants()) {
    clockid_t clock;
    timespec t;
    if (clock_getcpuclockid(pid, &clock) == 0 && clock_gettime(clock, &t) == 0) ms += Ms(t);
  }
  rusage ended{};
  getrusage(RUSAGE_CHILDREN, &ended);
  timespec self;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &self);
  return ms + Ms(ended.ru_utime) + Ms(ended.ru_stime) + Ms(self);
}

inline Times Time(const std::function<void()>& operation) {
  const double cpu0 = ProcessorMs();
  const auto start = std::chrono::steady_clock::now();
  operation();
  const auto end = std::chrono::steady_clock::now();
  const double cpu1 = ProcessorMs();
  return {std::chrono::duration<double, std::milli>(end - start).count(), cpu1 - cpu0};
}

using TimedSide = std::function<Times()>;

/// One pair an iteration; the order swaps every pair so neither side always runs on
/// what the other left in the caches. Each side times itself (a side run in another
/// process gives that process's figures).
inline void RunTimed(benchmark::State& state, const TimedSide& floor, const TimedSide& path) {
  std::vector<double> ratios, cpuRatios, floors, paths, floorCpus, pathCpus;
  bool floorFirst = true;
  for (auto _ : state) {
    Times f, p;
    if (floorFirst) {
      f = floor();
      p = path();
    } else {
      p = path();
      f = floor();
    }
    floorFirst = !floorFirst;
    ratios.push_back(p.wall / f.wall);
    cpuRatios.push_back(p.cpu / f.cpu);
    floors.push_back(f.wall);
    paths.push_back(p.wall);
    floorCpus.push_back(f.cpu);
    pathCpus.push_back(p.cpu);
  }
  state.counters["ratio"] = Median(ratios);
  state.counters["cpu_ratio"] = Median(cpuRatios);
  state.counters["floor_ms"] = Median(floors);
  state.counters["path_ms"] = Median(paths);
  state.counters["floor_cpu_ms"] = Median(floorCpus);
  state.counters["path_cpu_ms"] = Median(pathCpus);
}

/// Both sides in this process. prepare, when given, runs untimed before each side (a
/// fresh copy of what a side changes in place).
inline void Run(benchmark::State& state, const std::function<void()>& floor,
                const std::function<void()>& path, const std::function<void()>& prepare = nullptr) {
  auto timed = [&prepare](const std::function<void()>& side) {
    return [&prepare, &side] {
      if (prepare) prepare();
      return Time(side);
    };
  };
  RunTimed(state, timed(floor), timed(path));
}

}  // namespace paired
