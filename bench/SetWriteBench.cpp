// Saving a large set (1,000 fixtures, each with 8 channels of 81-sample spectra and a
// whitepoint) against the least a durable save of the same bytes does: write them to a new
// file beside the target, fsync it and rename it over the target. The two are timed in
// turn, pair after pair. Building the bytes alone is measured too. Every save is checked
// for the file it leaves. Peak memory is the growth of the resident set while one save
// runs, next to the file's size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "LargeSet.h"
#include "PairedRatio.h"
#include "PeakMemory.h"
#include "model/sIBLClass.h"
#include "support/TempDir.h"

namespace {

constexpr int kFixtures = 1000;

struct Bench {
  Bench() {
    FillLargeSet(set, kFixtures, 8, 81);
    bytes = set.FileBytes(3.0);
  }
  sIBLClass set;
  std::string bytes;
};

Bench& Large() {
  static Bench bench;
  return bench;
}

// The floor: a new file, the bytes in one write, fsync, rename over the target.
bool WriteSyncRename(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".new";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  return ok && std::rename(temp.c_str(), path.c_str()) == 0;
}

long long SizeOf(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

int MeasureInThisProcess(const std::string& kind, const std::string& path) {
  sIBLClass set;
  return PrintPeakOf([&] { FillLargeSet(set, kFixtures, 8, 81); },
                     [&] {
                       if (kind == "save") set.WriteFile(wxString::FromUTF8(path), 3.0);
                     });
}

void Report(benchmark::State& state) {
  state.counters["file_MB"] = static_cast<double>(Large().bytes.size()) / 1e6;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Large().bytes.size()));
}

void BM_SaveSet(benchmark::State& state) {
  Bench& bench = Large();
  TempDir dir;
  const std::string file = dir.File("large.ibl");
  const wxString path = wxString::FromUTF8(file);
  for (auto _ : state)
    if (!bench.set.WriteFile(path, 3.0)) state.SkipWithError("save failed");
  if (TempDir::Read(file) != bench.bytes) state.SkipWithError("the saved file differs");
  Report(state);
  const double peak = PeakGrowth("save", dir.File("peak.ibl"));
  if (peak >= 0) {
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_per_file"] = peak / static_cast<double>(bench.bytes.size());
  }
}
BENCHMARK(BM_SaveSet)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The figure: a save against write + fsync + rename of the same bytes, in turn.
void BM_SaveOverWriteSyncRename(benchmark::State& state) {
  Bench& bench = Large();
  TempDir dir;
  const std::string saved = dir.File("saved.ibl"), plain = dir.File("plain.ibl");
  const wxString path = wxString::FromUTF8(saved);
  bool ok = true;
  paired::Run(state, [&] { ok &= WriteSyncRename(plain, bench.bytes); },
              [&] { ok &= bench.set.WriteFile(path, 3.0); });
  if (!ok) state.SkipWithError("a write failed");
  const long long size = static_cast<long long>(bench.bytes.size());
  if (SizeOf(saved) != size || SizeOf(plain) != size || TempDir::Read(saved) != bench.bytes)
    state.SkipWithError("a file differs from the set's bytes");
  Report(state);
}
BENCHMARK(BM_SaveOverWriteSyncRename)->Unit(benchmark::kMillisecond)->MinTime(4.0);

void BM_FileBytesOnly(benchmark::State& state) {
  Bench& bench = Large();
  for (auto _ : state)
    if (bench.set.FileBytes(3.0).size() != bench.bytes.size()) state.SkipWithError("bytes differ");
  Report(state);
}
BENCHMARK(BM_FileBytesOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksOrMeasure(argc, argv, MeasureInThisProcess); }
