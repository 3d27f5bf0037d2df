// Loading a spectrum file of 1,000,000 lines ("nm;value"; wavelengths ascending, descending
// or shuffled) next to reading its lines alone: the line reader by itself, with each line
// made a framework string as the spectrum reader once took it, and paired with the load.
// Beside it the sort of 1,000,000 samples on its own, reversed and shuffled.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "calibration/SpectrumReaders.h"
#include "model/ChannellArray.h"
#include "model/Number.h"
#include "model/TextLines.h"
#include "PairedRatio.h"
#include "support/TempDir.h"

namespace {

constexpr int kLines = 1000000;

enum Order { kAscending, kDescending, kShuffled };

// The positions 0 .. n - 1 in the order given.
std::vector<int> Positions(int n, Order order) {
  std::vector<int> positions(n);
  for (int k = 0; k < n; ++k) positions[k] = order == kDescending ? n - 1 - k : k;
  if (order == kShuffled) std::shuffle(positions.begin(), positions.end(), std::mt19937(1));
  return positions;
}

struct SpectrumFile {
  explicit SpectrumFile(Order order) {
    std::string text = "spectrum\r\nnm;value\r\n";
    for (const int i : Positions(kLines, order))
      text += FormatFixed(380 + i * 0.0004, 4) + ";" + FormatFixed((i % 997) / 997.0, 6) + "\r\n";
    path = dir.Write("long.csv", text);
  }
  TempDir dir;
  std::string path;
};

// Each made when first asked for, so a filtered run writes only the one it needs.
const SpectrumFile& File(Order order = kDescending) {
  if (order == kAscending) {
    static const SpectrumFile up(kAscending);
    return up;
  }
  if (order == kDescending) {
    static const SpectrumFile down(kDescending);
    return down;
  }
  static const SpectrumFile shuffled(kShuffled);
  return shuffled;
}

void ReadLines(const wxString& path) {
  TextLines file;
  file.Open(path);
  std::string_view line;
  size_t bytes = 0;
  while (file.Next(line)) bytes += line.size();
  benchmark::DoNotOptimize(bytes);
}

void Load(const wxString& path) {
  ChannellArray channel;
  ReadSpectrumFile(path, channel);
  benchmark::DoNotOptimize(channel.spectrumValues.size());
}

void BM_ReadLinesAlone(benchmark::State& state) {
  const wxString path = wxString::FromUTF8(File().path);
  for (auto _ : state) ReadLines(path);
}
BENCHMARK(BM_ReadLinesAlone)->Unit(benchmark::kMillisecond);

void BM_ReadLinesAsStrings(benchmark::State& state) {
  const wxString path = wxString::FromUTF8(File().path);
  for (auto _ : state) {
    TextLines file;
    file.Open(path);
    std::string_view line;
    size_t chars = 0;
    while (file.Next(line)) chars += wxString::FromUTF8(line.data(), line.size()).length();
    benchmark::DoNotOptimize(chars);
  }
}
BENCHMARK(BM_ReadLinesAsStrings)->Unit(benchmark::kMillisecond);

// Argument 0: wavelengths ascending, as files list them as a rule; 1: descending; 2: shuffled.
void BM_LoadSpectrumFile(benchmark::State& state) {
  const wxString path = wxString::FromUTF8(File(static_cast<Order>(state.range(0))).path);
  for (auto _ : state) Load(path);
}
BENCHMARK(BM_LoadSpectrumFile)->Arg(kDescending)->Arg(kAscending)->Arg(kShuffled)->Unit(benchmark::kMillisecond);

// The load against reading the same file's lines alone, in turn, pair after pair: the
// ratio is the figure, and holds on a busy machine. Arguments as above.
void BM_LoadOverLinesAlone(benchmark::State& state) {
  const wxString path = wxString::FromUTF8(File(static_cast<Order>(state.range(0))).path);
  paired::Run(state, [&path] { ReadLines(path); }, [&path] { Load(path); });
}
BENCHMARK(BM_LoadOverLinesAlone)->Arg(kAscending)->Arg(kDescending)->Arg(kShuffled)->Unit(benchmark::kMillisecond);

// Argument 1: reversed; 2: shuffled.
void BM_SortSpectrum(benchmark::State& state) {
  ChannellArray unsorted;
  for (const int i : Positions(kLines, static_cast<Order>(state.range(0)))) {
    unsorted.spectrumWavelengths.push_back(i);
    unsorted.spectrumValues.push_back(i % 7);
  }
  for (auto _ : state) {
    state.PauseTiming();
    ChannellArray channel = unsorted;
    state.ResumeTiming();
    channel.SortSpectrum();
    benchmark::DoNotOptimize(channel.spectrumWavelengths.front());
  }
}
BENCHMARK(BM_SortSpectrum)->Arg(kDescending)->Arg(kShuffled)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
