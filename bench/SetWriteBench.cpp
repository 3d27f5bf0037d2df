// Saving a large set (1,000 fixtures, each with 8 channels of 81-sample spectra and a
// whitepoint) against a plain buffered write of the same bytes: fwrite through a FILE,
// with and without the flush to disk that a save does. Building the bytes alone is
// measured too. Peak memory is the growth of the resident set while one save runs, next
// to the file's size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "LargeSet.h"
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

bool PlainWrite(const std::string& path, const std::string& bytes, bool sync) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = std::fflush(file) == 0 && ok;
  if (sync) ok = ::fsync(fileno(file)) == 0 && ok;
  return std::fclose(file) == 0 && ok;
}

int MeasureInThisProcess(const std::string& kind, const std::string& path) {
  sIBLClass set;
  std::string bytes;
  return PrintPeakOf(
      [&] {
        FillLargeSet(set, kFixtures, 8, 81);
        if (kind == "plain") bytes = set.FileBytes(3.0);
      },
      [&] {
        if (kind == "save") set.WriteFile(wxString::FromUTF8(path), 3.0);
        else if (kind == "plain") PlainWrite(path, bytes, false);
      });
}

void Report(benchmark::State& state, const char* kind, const std::string& path) {
  const double size = static_cast<double>(Large().bytes.size());
  const double peak = PeakGrowth(kind, path);
  state.counters["file_MB"] = size / 1e6;
  if (peak >= 0) {
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_per_file"] = peak / size;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Large().bytes.size()));
}

void BM_SaveSet(benchmark::State& state) {
  Bench& bench = Large();
  TempDir dir;
  const wxString path = wxString::FromUTF8(dir.File("large.ibl"));
  for (auto _ : state)
    if (!bench.set.WriteFile(path, 3.0)) state.SkipWithError("save failed");
  Report(state, "save", dir.File("peak.ibl"));
}
BENCHMARK(BM_SaveSet)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FileBytesOnly(benchmark::State& state) {
  Bench& bench = Large();
  for (auto _ : state) benchmark::DoNotOptimize(bench.set.FileBytes(3.0).size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bench.bytes.size()));
}
BENCHMARK(BM_FileBytesOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PlainFwrite(benchmark::State& state) {
  Bench& bench = Large();
  TempDir dir;
  const std::string path = dir.File("plain.ibl");
  for (auto _ : state)
    if (!PlainWrite(path, bench.bytes, false)) state.SkipWithError("write failed");
  Report(state, "plain", dir.File("peak.ibl"));
}
BENCHMARK(BM_PlainFwrite)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same with the flush to disk a save makes so that it survives a crash.
void BM_PlainFwriteFsync(benchmark::State& state) {
  Bench& bench = Large();
  TempDir dir;
  const std::string path = dir.File("plain.ibl");
  for (auto _ : state)
    if (!PlainWrite(path, bench.bytes, true)) state.SkipWithError("write failed");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bench.bytes.size()));
}
BENCHMARK(BM_PlainFwriteFsync)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksOrMeasure(argc, argv, MeasureInThisProcess); }
