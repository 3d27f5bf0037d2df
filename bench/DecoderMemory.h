#pragma once
// The memory of the program and its picture decoder together while one picture loads:
// each one's anonymous resident memory plus the shared pixel buffer counted once, sampled
// every half millisecond (the copies around the hand-over last tens of milliseconds). The
// decoder is whatever runs below the program; another helper process there adds what it
// holds to both readings alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "PairedRatio.h"
#include "imageloader/FreeImagePtr.h"

namespace decodermemory {

// "RssAnon:", "RssShmem:" of a process in kB, 0 when it cannot be read.
inline long Kb(const std::string& status, const char* key) {
  long kb = 0;
  if (FILE* f = std::fopen(status.c_str(), "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, key, std::strlen(key)) == 0) kb = std::atol(line + std::strlen(key));
    std::fclose(f);
  }
  return kb;
}

struct Sample {
  long program = 0;  // the program's own (anonymous), kB
  long total = 0;    // both, the shared buffer once, kB
};

inline Sample Now() {
  Sample s;
  s.program = Kb("/proc/self/status", "RssAnon:");
  long shared = Kb("/proc/self/status", "RssShmem:");
  s.total = s.program;
  for (const pid_t pid : paired::Descendants()) {
    const std::string status = "/proc/" + std::to_string(pid) + "/status";
    s.total += Kb(status, "RssAnon:");
    shared = std::max(shared, Kb(status, "RssShmem:"));
  }
  s.total += shared;
  return s;
}

/// Loads with load (a decoder already running, so its start is not counted), and sets
/// the counters: together_MiB, the peak of both above where they stood; after_MiB, the
/// program's own growth while it holds the picture; decoded_MiB, the picture's size; and
/// the two as multiples of it.
inline void Measure(benchmark::State& state, const std::function<FreeImagePtr()>& load) {
  double together = 0, after = 0, decoded = 0;
  for (auto _ : state) {
    const Sample before = Now();
    std::atomic<bool> done{false};
    long peak = before.total;
    std::thread sampler([&] {
      while (!done) {
        peak = std::max(peak, Now().total);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
      }
    });
    FreeImagePtr picture = load();
    done = true;
    sampler.join();
    const Sample held = Now();
    peak = std::max(peak, held.total);
    together = std::max(together, (peak - before.total) / 1024.0);
    after = std::max(after, (held.program - before.program) / 1024.0);
    decoded = picture ? double(FreeImage_GetPitch(picture.get())) *
                            FreeImage_GetHeight(picture.get()) / 1048576.0
                      : 0;
  }
  state.counters["together_MiB"] = together;
  state.counters["after_MiB"] = after;
  state.counters["decoded_MiB"] = decoded;
  state.counters["together_x"] = decoded ? together / decoded : 0;
  state.counters["after_x"] = decoded ? after / decoded : 0;
}

}  // namespace decodermemory
