// Loading a spectrum file of 1,000,000 lines ("nm;value"; wavelengths descending, so the
// sort has all the work, and ascending) next to reading its lines alone: the line reader by itself, and
// with each line made a framework string as the spectrum reader takes it. Beside it the
// sort of 1,000,000 reversed samples on its own.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "calibration/SpectrumReaders.h"
#include "model/ChannellArray.h"
#include "model/Number.h"
#include "model/TextLines.h"
#include "support/TempDir.h"

namespace {

constexpr int kLines = 1000000;

struct SpectrumFile {
  explicit SpectrumFile(bool descending) {
    std::string text = "spectrum\r\nnm;value\r\n";
    for (int k = 0; k < kLines; ++k) {
      const int i = descending ? kLines - k : k;
      text += FormatFixed(380 + i * 0.0004, 4) + ";" + FormatFixed((i % 997) / 997.0, 6) + "\r\n";
    }
    path = dir.Write("long.csv", text);
  }
  TempDir dir;
  std::string path;
};

const SpectrumFile& File(bool descending = true) {
  static const SpectrumFile down(true), up(false);
  return descending ? down : up;
}

void BM_ReadLinesAlone(benchmark::State& state) {
  const wxString path = wxString::FromUTF8(File().path);
  for (auto _ : state) {
    TextLines file;
    file.Open(path);
    std::string_view line;
    size_t bytes = 0;
    while (file.Next(line)) bytes += line.size();
    benchmark::DoNotOptimize(bytes);
  }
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

// Argument 1: wavelengths descending; 0: ascending, as files list them as a rule.
void BM_LoadSpectrumFile(benchmark::State& state) {
  const wxString path = wxString::FromUTF8(File(state.range(0) != 0).path);
  for (auto _ : state) {
    ChannellArray channel;
    ReadSpectrumFile(path, channel);
    benchmark::DoNotOptimize(channel.spectrumValues.size());
  }
}
BENCHMARK(BM_LoadSpectrumFile)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_SortReversedSpectrum(benchmark::State& state) {
  ChannellArray reversed;
  for (int i = kLines; i > 0; --i) {
    reversed.spectrumWavelengths.push_back(i);
    reversed.spectrumValues.push_back(i % 7);
  }
  for (auto _ : state) {
    state.PauseTiming();
    ChannellArray channel = reversed;
    state.ResumeTiming();
    channel.SortSpectrum();
    benchmark::DoNotOptimize(channel.spectrumWavelengths.front());
  }
}
BENCHMARK(BM_SortReversedSpectrum)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
