// The window of a save during which a crash leaves some files new and others old: from the
// start of the first rename to the end of the last, for the seven files of a full set
// (icon, preview, a 4 MB image, mask, two meshes, the set file) staged in one folder.
// Every rename of the program passes through the stand-in below, which notes the time.
// Arg 0: a first save into an empty folder; arg 1: a save over the files of a previous
// one, as every later Save As is. The time reported is the window; "commit" adds the
// flush of the folder after the renames.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>
#include <vector>

#include "model/AtomicFile.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

struct RenameTimes {
  bool armed = false;
  int count = 0;
  Clock::time_point first, last;
} g_times;

}  // namespace

extern "C" int rename(const char* from, const char* to) noexcept {
  if (!g_times.armed) return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
  if (g_times.count++ == 0) g_times.first = Clock::now();
  const int result = ::renameat(AT_FDCWD, from, AT_FDCWD, to);
  g_times.last = Clock::now();
  return result;
}

namespace {

struct SideFile {
  const char* name;
  size_t size;
};

const SideFile kFiles[] = {
    {"x_thumb.jpg", 12 << 10},  {"x_prev.jpg", 12 << 10},      {"x.exr", 4 << 20},
    {"x_mask.jpg", 30 << 10},   {"x_object.obj", 200 << 10},  {"x_frame.obj", 200 << 10},
    {"Lamp.ibl", 8 << 10},
};

void BM_RenameWindow(benchmark::State& state) {
  const bool overOld = state.range(0) == 1;
  TempDir dir;
  std::vector<std::string> bytes;
  for (const SideFile& file : kFiles) bytes.emplace_back(file.size, 'a');
  double commitTotal = 0, worst = 0;
  for (auto _ : state) {
    if (!overOld) {
      for (const SideFile& file : kFiles) ::unlink(dir.File(file.name).c_str());
    }
    StagedFiles staged;
    std::string reason;
    for (size_t i = 0; i < std::size(kFiles); ++i)
      if (!staged.Stage(wxString::FromUTF8(dir.File(kFiles[i].name)), bytes[i], reason))
        state.SkipWithError(reason.c_str());
    g_times = RenameTimes();
    g_times.armed = true;
    wxString failed;
    const auto start = Clock::now();
    if (!staged.Commit(failed, reason)) state.SkipWithError(reason.c_str());
    const auto end = Clock::now();
    g_times.armed = false;
    if (g_times.count != static_cast<int>(std::size(kFiles))) state.SkipWithError("renames missed");
    const double window = std::chrono::duration<double>(g_times.last - g_times.first).count();
    state.SetIterationTime(window);
    worst = std::max(worst, window * 1e6);
    commitTotal += std::chrono::duration<double, std::micro>(end - start).count();
  }
  state.counters["commit_us"] =
      benchmark::Counter(commitTotal / static_cast<double>(state.iterations()));
  state.counters["worst_window_us"] = benchmark::Counter(worst);
}
BENCHMARK(BM_RenameWindow)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200)
    ->Repetitions(5);

}  // namespace

BENCHMARK_MAIN();
