// Reading a large set: 1,000 fixtures, each with 8 channels of 81-sample spectra and a
// whitepoint, written by the program's own writer. Beside it the floor (std::getline and
// std::from_chars over every number of the same file), alone and timed in turn with the
// read, and 50 MB of random bytes. Every read is checked for its fixtures.
// Peak memory is the growth of the resident set while one read runs, next to the file's size.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <unistd.h>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include <wx/convauto.h>
#include <wx/textfile.h>

#include "LargeSet.h"
#include "PairedRatio.h"
#include "PeakMemory.h"
#include "model/sIBLClass.h"
#include "support/TempDir.h"

namespace {

struct LargeFile {
  LargeFile() {
    sIBLClass set;
    FillLargeSet(set, 1000, 8, 81);
    path = wxString::FromUTF8(dir.File("large.ibl"));
    set.WriteFile(path, 3.0);
    size = TempDir::Read(dir.File("large.ibl")).size();
  }
  TempDir dir;
  wxString path;
  size_t size = 0;
};

const LargeFile& Large() {
  static const LargeFile file;
  return file;
}

// The reads whose peak memory is measured, each run once in a fresh process of this
// program so that nothing a benchmark left behind hides or adds to it.
void ReadSet(const std::string& path) {
  sIBLClass set;
  set.ReadFile(wxString::FromUTF8(path));
}
double GetlineFromChars(const std::string& path);
void FrameworkDecode(const std::string& path) {
  wxTextFile text;
  text.Open(wxString::FromUTF8(path), wxConvAuto(wxFONTENCODING_ISO8859_1));
}

int MeasureInThisProcess(const std::string& kind, const std::string& path) {
  return PrintPeakOf([] {}, [&] {
    if (kind == "set") ReadSet(path);
    else if (kind == "floor") benchmark::DoNotOptimize(GetlineFromChars(path));
    else if (kind == "framework") FrameworkDecode(path);
  });
}

void Report(benchmark::State& state, size_t fileSize, const char* kind, const std::string& path) {
  const double peak = PeakGrowth(kind, path);
  state.counters["file_MB"] = static_cast<double>(fileSize) / 1e6;
  state.counters["peak_MB"] = peak / 1e6;
  state.counters["peak_per_file"] = peak / static_cast<double>(fileSize);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileSize));
}

void BM_ReadLargeSet(benchmark::State& state) {
  const LargeFile& file = Large();
  for (auto _ : state) {
    // Reading into a fresh set; taking the set apart afterwards is not reading.
    auto set = std::make_unique<sIBLClass>();
    if (!set->ReadFile(file.path) || set->lights.size() != 1000) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(set->lights.back()->channels.back()->spectrumValues.back());
    state.PauseTiming();
    set.reset();
    state.ResumeTiming();
  }
  Report(state, file.size, "set", file.dir.File("large.ibl"));
}
BENCHMARK(BM_ReadLargeSet)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The floor: every line through std::getline, every number after "=" through
// std::from_chars, nothing stored.
double GetlineFromChars(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  double sum = 0;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const char* p = line.data() + eq + 1;
    const char* end = line.data() + line.size();
    while (p < end) {
      while (p < end && (*p == ' ' || *p == ',' || *p == '"')) ++p;
      double v;
      const auto res = std::from_chars(p, end, v);
      if (res.ec != std::errc()) break;
      sum += v;
      p = res.ptr;
    }
  }
  return sum;
}

void BM_GetlineFromCharsFloor(benchmark::State& state) {
  const LargeFile& file = Large();
  const std::string path = file.dir.File("large.ibl");
  for (auto _ : state) benchmark::DoNotOptimize(GetlineFromChars(path));
  Report(state, file.size, "floor", path);
}
BENCHMARK(BM_GetlineFromCharsFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The read against the floor, in turn, pair after pair.
void BM_ReadOverFloor(benchmark::State& state) {
  const LargeFile& file = Large();
  const std::string path = file.dir.File("large.ibl");
  bool whole = true;
  double sum = 0;
  paired::Run(state, [&] { sum += GetlineFromChars(path); },
              [&] {
                sIBLClass set;
                whole &= set.ReadFile(file.path) && set.lights.size() == 1000 &&
                         set.lights.back()->channels.size() == 8;
              });
  benchmark::DoNotOptimize(sum);
  if (!whole) state.SkipWithError("read failed");
  state.counters["file_MB"] = static_cast<double>(file.size) / 1e6;
}
BENCHMARK(BM_ReadOverFloor)->Unit(benchmark::kMillisecond)->MinTime(4.0);

// What the framework's text file alone takes to decode the same file into lines.
void BM_FrameworkTextFileDecodeOnly(benchmark::State& state) {
  const LargeFile& file = Large();
  auto decode = [&] {
    wxTextFile text;
    if (!text.Open(file.path, wxConvAuto(wxFONTENCODING_ISO8859_1))) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(text.GetLineCount());
  };
  for (auto _ : state) decode();
  Report(state, file.size, "framework", file.dir.File("large.ibl"));
}
BENCHMARK(BM_FrameworkTextFileDecodeOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// 50 MB of random bytes opened as a set: not UTF-8, so Latin-1, and lines wherever a
// CR or LF happens to fall.
void BM_ReadRandom50MB(benchmark::State& state) {
  TempDir dir;
  std::string bytes(50u * 1000 * 1000, '\0');
  std::mt19937_64 random(50);
  for (size_t i = 0; i + 8 <= bytes.size(); i += 8) {
    const uint64_t word = random();
    std::memcpy(&bytes[i], &word, 8);
  }
  const std::string file = dir.Write("random.ibl", bytes);
  const wxString path = wxString::FromUTF8(file);
  for (auto _ : state) {
    sIBLClass set;
    if (!set.ReadFile(path)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(set.lights.size());
  }
  Report(state, bytes.size(), "set", file);
}
BENCHMARK(BM_ReadRandom50MB)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksOrMeasure(argc, argv, MeasureInThisProcess); }
