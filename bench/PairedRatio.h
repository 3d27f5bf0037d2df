#pragma once
// A path and its floor timed in turn, pair after pair, so that load from other work on
// the machine, which drifts over seconds, slows both sides of a pair alike. The figure
// is the median of the per-pair ratios (ratio on the clock, cpu_ratio on this process's
// processor time), with the sides' medians beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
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

inline Times Time(const std::function<void()>& operation) {
  timespec cpu0, cpu1;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
  const auto start = std::chrono::steady_clock::now();
  operation();
  const auto end = std::chrono::steady_clock::now();
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
  return {std::chrono::duration<double, std::milli>(end - start).count(),
          (cpu1.tv_sec - cpu0.tv_sec) * 1e3 + (cpu1.tv_nsec - cpu0.tv_nsec) / 1e6};
}

/// One pair an iteration; the order swaps every pair so neither side always runs on
/// what the other left in the caches. prepare, when given, runs untimed before each side
/// (a fresh copy of what a side changes in place).
inline void Run(benchmark::State& state, const std::function<void()>& floor,
                const std::function<void()>& path, const std::function<void()>& prepare = nullptr) {
  auto time = [&prepare](const std::function<void()>& side) {
    if (prepare) prepare();
    return Time(side);
  };
  std::vector<double> ratios, cpuRatios, floors, paths;
  bool floorFirst = true;
  for (auto _ : state) {
    Times f, p;
    if (floorFirst) {
      f = time(floor);
      p = time(path);
    } else {
      p = time(path);
      f = time(floor);
    }
    floorFirst = !floorFirst;
    ratios.push_back(p.wall / f.wall);
    cpuRatios.push_back(p.cpu / f.cpu);
    floors.push_back(f.wall);
    paths.push_back(p.wall);
  }
  state.counters["ratio"] = Median(ratios);
  state.counters["cpu_ratio"] = Median(cpuRatios);
  state.counters["floor_ms"] = Median(floors);
  state.counters["path_ms"] = Median(paths);
}

}  // namespace paired
