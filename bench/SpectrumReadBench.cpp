// Loading a spectrum file of 1,000,000 lines ("nm;value", 16 MB, just under the spectrum
// file limit; wavelengths ascending, descending, shuffled, or shuffled with one "-0") against its floor, the two
// timed in turn: for a file in order, the program's own reading of its lines; for one out
// of order, that reading plus std::stable_sort of the file's pairs. Every load is checked
// for its sample count, and each file once for the spectrum it gives. Beside them the sort
// of 1,000,000 samples against std::stable_sort of the same pairs, and a 4000 x 4000
// spectrum picture (24-bit BMP) against its bare decode through the program's loader.
//
// The allocator is told to keep the memory it is given back: on this virtual machine the
// first touch of fresh memory costs about 25 us a 4 KiB page (16 MiB: 340-440 ms), far
// more than the work, and falls on whichever side the allocator happens to hand fresh
// pages. Kept, both sides run on memory touched before and the ratio is the work's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <malloc.h>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calibration/SpectrumReaders.h"
#include "model/ChannellArray.h"
#include "model/TextFileLimit.h"
#include "model/TextLines.h"
#include "imageloader/FreeImageHeader.h"
#include "imageloader/FreeImageIO.h"
#include "PairedRatio.h"
#include "support/TempDir.h"

namespace {

constexpr int kLines = 1000000;

// kNegativeZero: shuffled, with the first wavelength written "-0".
enum Order { kAscending, kDescending, kShuffled, kNegativeZero };

using Pairs = std::vector<std::pair<double, double>>;

// The positions 0 .. n - 1 in the order given.
std::vector<int> Positions(int n, Order order) {
  std::vector<int> positions(n);
  for (int k = 0; k < n; ++k) positions[k] = order == kDescending ? n - 1 - k : k;
  if (order >= kShuffled) std::shuffle(positions.begin(), positions.end(), std::mt19937(1));
  return positions;
}

// 16 bytes a line: "380.0004;0.123" and CR LF. Wavelengths are 380 + i * 0.0004 nm, all
// distinct; values repeat as a meter's levels do.
struct SpectrumFile {
  explicit SpectrumFile(Order order) {
    std::string text = "spectrum\r\nnm;value\r\n";
    text.reserve(text.size() + 16u * kLines);
    char line[32];
    for (const int i : Positions(kLines, order)) {
      const int n = order == kNegativeZero && i == 0
                        ? std::snprintf(line, sizeof line, "-0;0.%03d\r\n", i % 997)
                        : std::snprintf(line, sizeof line, "%d.%04d;0.%03d\r\n", 380 + i / 2500,
                                        i % 2500 * 4, i % 997);
      text.append(line, static_cast<size_t>(n));
    }
    if (text.size() > kSpectrumFileLimit.bytes) std::fprintf(stderr, "the file is over the limit\n");
    bytes = text.size();
    path = dir.Write("long.csv", text);
    // The pairs as the file holds them, for the sort floor.
    TextLines file;
    file.Open(wxString::FromUTF8(path));
    std::string_view l;
    file.Next(l);
    file.Next(l);
    while (file.Next(l)) {
      const size_t semicolon = l.find(';');
      pairs.emplace_back(std::stod(std::string(l.substr(0, semicolon))),
                         std::stod(std::string(l.substr(semicolon + 1))));
    }
  }
  TempDir dir;
  std::string path;
  size_t bytes = 0;
  Pairs pairs;
};

// Each made when first asked for, so a filtered run writes only the one it needs.
const SpectrumFile& File(Order order) {
  if (order == kAscending) {
    static const SpectrumFile up(kAscending);
    return up;
  }
  if (order == kDescending) {
    static const SpectrumFile down(kDescending);
    return down;
  }
  if (order == kShuffled) {
    static const SpectrumFile shuffled(kShuffled);
    return shuffled;
  }
  static const SpectrumFile negativeZero(kNegativeZero);
  return negativeZero;
}

size_t ReadLines(const wxString& path) {
  TextLines file;
  file.Open(path);
  std::string_view line;
  size_t lines = 0;
  while (file.Next(line)) ++lines;
  return lines;
}

size_t Load(const wxString& path) {
  ChannellArray channel;
  ReadSpectrumFile(path, channel);
  return channel.spectrumValues.size();
}

void StableSortPairs(Pairs& pairs) {
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

// The spectrum a load gives: every sample, sorted, the largest value 1; a "-0" first, and
// still negative.
bool LoadsWhole(const wxString& path, Order order) {
  ChannellArray channel;
  if (!ReadSpectrumFile(path, channel) || channel.spectrumValues.size() != kLines) return false;
  const auto& nm = channel.spectrumWavelengths;
  const bool first = order == kNegativeZero ? nm.front() == 0 && std::signbit(nm.front())
                                            : nm.front() == 380;
  return std::is_sorted(nm.begin(), nm.end()) && first && channel.GetSpectrumMax() == 1;
}

void Report(benchmark::State& state, const SpectrumFile& file) {
  state.counters["file_MB"] = static_cast<double>(file.bytes) / (1 << 20);
  state.counters["limit_MB"] = static_cast<double>(kSpectrumFileLimit.bytes) / (1 << 20);
}

void BM_ReadLinesAlone(benchmark::State& state) {
  const SpectrumFile& file = File(kDescending);
  const wxString path = wxString::FromUTF8(file.path);
  for (auto _ : state)
    if (ReadLines(path) != kLines + 2) state.SkipWithError("lines missing");
  Report(state, file);
}
BENCHMARK(BM_ReadLinesAlone)->Unit(benchmark::kMillisecond);

// Argument 0: wavelengths ascending, as files list them as a rule; 1: descending; 2: shuffled;
// 3: shuffled, one wavelength "-0".
void BM_LoadSpectrumFile(benchmark::State& state) {
  const Order order = static_cast<Order>(state.range(0));
  const SpectrumFile& file = File(order);
  const wxString path = wxString::FromUTF8(file.path);
  if (!LoadsWhole(path, order)) state.SkipWithError("the load did not give the file's spectrum");
  for (auto _ : state)
    if (Load(path) != kLines) state.SkipWithError("samples missing");
  Report(state, file);
}
BENCHMARK(BM_LoadSpectrumFile)->Arg(kAscending)->Arg(kDescending)->Arg(kShuffled)->Arg(kNegativeZero)->Unit(benchmark::kMillisecond);

// The load against its floor, in turn, pair after pair: the ratio is the figure, and holds
// on a busy machine. A file in order (ascending, descending) has reading its lines as the
// floor; a shuffled one reading its lines and a stable sort of its pairs.
void BM_LoadOverFloor(benchmark::State& state) {
  const Order order = static_cast<Order>(state.range(0));
  const SpectrumFile& file = File(order);
  const wxString path = wxString::FromUTF8(file.path);
  if (!LoadsWhole(path, order)) state.SkipWithError("the load did not give the file's spectrum");
  Pairs pairs;
  bool complete = true;
  paired::Run(
      state,
      [&] {
        complete &= ReadLines(path) == kLines + 2;
        if (order >= kShuffled) StableSortPairs(pairs);
      },
      [&] { complete &= Load(path) == kLines; },
      [&] {
        if (order >= kShuffled) pairs = file.pairs;
      });
  if (!complete) state.SkipWithError("lines or samples missing");
  Report(state, file);
}
BENCHMARK(BM_LoadOverFloor)->Arg(kAscending)->Arg(kDescending)->Arg(kShuffled)->Arg(kNegativeZero)->Unit(benchmark::kMillisecond);

// SortSpectrum of 1,000,000 samples against std::stable_sort of the same pairs, in turn.
// Argument 1: reversed; 2: shuffled; 3: shuffled, one wavelength -0.
void BM_SortOverStableSort(benchmark::State& state) {
  const Order order = static_cast<Order>(state.range(0));
  Pairs unsorted;
  for (const int i : Positions(kLines, order))
    unsorted.emplace_back(order == kNegativeZero && i == 0 ? -0.0 : 380 + i * 0.0004, i % 997);
  ChannellArray channel;
  Pairs pairs;
  paired::Run(
      state, [&] { StableSortPairs(pairs); }, [&] { channel.SortSpectrum(); },
      [&] {
        pairs = unsorted;
        channel.spectrumWavelengths.clear();
        channel.spectrumValues.clear();
        for (const auto& p : unsorted) {
          channel.spectrumWavelengths.push_back(p.first);
          channel.spectrumValues.push_back(p.second);
        }
      });
  // The last side to run may not have been the sort: once more, to compare.
  pairs = unsorted;
  StableSortPairs(pairs);
  channel.spectrumWavelengths.clear();
  channel.spectrumValues.clear();
  for (const auto& p : unsorted) {
    channel.spectrumWavelengths.push_back(p.first);
    channel.spectrumValues.push_back(p.second);
  }
  channel.SortSpectrum();
  for (size_t k = 0; k < pairs.size(); ++k)
    if (channel.spectrumWavelengths[k] != pairs[k].first || channel.spectrumValues[k] != pairs[k].second ||
        std::signbit(channel.spectrumWavelengths[k]) != std::signbit(pairs[k].first)) {
      state.SkipWithError("the sort differs from std::stable_sort");
      break;
    }
}
BENCHMARK(BM_SortOverStableSort)->Arg(kDescending)->Arg(kShuffled)->Arg(kNegativeZero)->Unit(benchmark::kMillisecond);

// A band between black frame lines, red to the right: hue across it, a dark row and a
// grey column here and there that do not count.
struct SpectrumPicture {
  SpectrumPicture() {
    InitFreeImageIO();
    const int w = 4000, h = 4000;
    FIBITMAP* b = FreeImage_Allocate(w, h, 24);
    for (int row = 0; row < h; ++row) {
      BYTE* line = FreeImage_GetScanLine(b, h - 1 - row);
      for (int col = 0; col < w; ++col) {
        BYTE* p = line + col * 3;
        const bool frame = col < 50 || col >= w - 50 || row < 50 || row >= h - 50;
        const int t = col * 255 / w;
        p[FI_RGBA_RED] = frame ? 0 : static_cast<BYTE>(t);
        p[FI_RGBA_GREEN] = frame ? 0 : static_cast<BYTE>(row % 97 == 0 ? 10 : 255 - t);
        p[FI_RGBA_BLUE] = frame ? 0 : static_cast<BYTE>(col % 89 == 0 ? 200 : 40);
      }
    }
    path = wxString::FromUTF8(dir.File("band.bmp"));
    FreeImage_Save(FIF_BMP, b, dir.File("band.bmp").c_str(), 0);
    FreeImage_Unload(b);
  }
  TempDir dir;
  wxString path;
};

void BM_PictureOverDecode(benchmark::State& state) {
  static const SpectrumPicture picture;
  size_t samples = 0;
  bool decoded = true;
  paired::Run(
      state, [&] { decoded &= LoadImageThroughIO(picture.path, 0) != nullptr; },
      [&] {
        ChannellArray channel;
        ReadSpectrumImage(picture.path, channel);
        samples = channel.spectrumValues.size();
        if (channel.GetSpectrumMax() != 1) samples = 0;
      });
  if (!decoded || samples != 400) state.SkipWithError("the picture did not give its 400 samples");
  state.counters["samples"] = static_cast<double>(samples);
}
BENCHMARK(BM_PictureOverDecode)->Unit(benchmark::kMillisecond)->MinTime(10.0);

}  // namespace

int main(int argc, char** argv) {
  // Blocks up to 32 MiB (the most it takes) from the heap, and the heap never trimmed.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
