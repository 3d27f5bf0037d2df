// Loading a calibration photograph as the calibration dialog does (decode, exposure
// tags, display bitmap at the fitted zoom, patch sampling), against the bare decode of the
// same file: a photo-like 24-megapixel JPEG (grain and texture over the chart, 8-12 MB as
// a camera writes it) and a 4K float EXR. peak_MiB is how far the process's resident
// memory rose during one load; decoded_MiB the decoded picture's size. The Paired
// benchmarks time the decode and the load in turn and give the median ratio.
#include <wx/wx.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "calibration/CheckerPhotos.h"
#include "calibration/CheckerSampling.h"
#include "calibration/ReferencePhoto.h"
#include "imageloader/FreeImageIO.h"
#include "support/TempDir.h"
#include "DecoderMemory.h"
#include "PairedRatio.h"

#include <benchmark/benchmark.h>

namespace {

const wxPoint kCorners[4] = {{100, 20}, {400, 20}, {400, 300}, {100, 300}};

TempDir& Dir() {
  static TempDir dir;
  return dir;
}

// A memory figure of the process in MiB: "VmHWM:" (peak) or "VmRSS:" (now).
double StatusMiB(const char* key) {
  double kib = 0;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, key, std::strlen(key)) == 0) kib = std::atof(line + std::strlen(key));
    std::fclose(f);
  }
  return kib / 1024.0;
}

// Resets the peak resident size to the present one and returns that, so that the peak
// after a load less this is what the load took at most.
double ResetPeak() {
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
  return StatusMiB("VmRSS:");
}

const std::string& JpegPath() {
  static const std::string path = [] {
    const std::string p = Dir().File("chart.jpg");
    const int w = 6000, h = 4000;
    FreeImagePtr photo = checkerphotos::ByteChart(w, h, {w / 10, h / 10, w * 9 / 10, h * 9 / 10},
                                                  checkerphotos::ReferenceBytes);
    // Sensor grain and a fabric-like texture: flat patches compress to almost nothing.
    unsigned seed = 1;
    for (int y = 0; y < h; ++y) {
      BYTE* px = FreeImage_GetScanLine(photo.get(), y);
      for (int x = 0; x < w; ++x, px += 3) {
        const int texture = ((x * 7 + y * 3) % 23) - 11 + ((x / 3 + y / 5) % 9) - 4;
        for (int c = 0; c < 3; ++c) {
          seed = seed * 1103515245u + 12345u;
          const int v = px[c] + texture + int(seed >> 27) - 16;
          px[c] = BYTE(v < 0 ? 0 : v > 255 ? 255 : v);
        }
      }
    }
    FreeImage_Save(FIF_JPEG, photo.get(), p.c_str(), 95);  // quality 95, as cameras write
    return p;
  }();
  return path;
}

const std::string& ExrPath() {
  static const std::string path = [] {
    const std::string p = Dir().File("chart.exr");
    const int w = 3840, h = 2160;
    FreeImagePtr photo = checkerphotos::FloatChart(w, h, {w / 10, h / 10, w * 9 / 10, h * 9 / 10},
                                                   checkerphotos::ReferenceFloat);
    FreeImage_Save(FIF_EXR, photo.get(), p.c_str(), EXR_DEFAULT);
    return p;
  }();
  return path;
}

// The decoded picture's size in MiB.
double Decode(const std::string& path) {
  FIBITMAP* image = FreeImage_Load(FreeImage_GetFileType(path.c_str(), 0), path.c_str(), 0);
  benchmark::DoNotOptimize(image);
  const double decoded =
      image ? double(FreeImage_GetPitch(image)) * FreeImage_GetHeight(image) / 1048576.0 : 0;
  FreeImage_Unload(image);
  return decoded;
}

void LoadSampleAndShow(const std::string& path) {
  double colours[24][3];
  ReferencePhoto loaded;
  LoadReferencePhoto(wxString::FromUTF8(path), loaded);
  const double gamma = loaded.bitsPerPixel <= 32 ? 1.0 : 2.2;
  const float zoom = std::min(512.0f / FreeImage_GetWidth(loaded.photo.get()),
                              350.0f / FreeImage_GetHeight(loaded.photo.get()));
  wxImage display = MakeCalibviewImage(loaded.photo.get(), zoom, gamma);
  benchmark::DoNotOptimize(display.GetData());
  benchmark::DoNotOptimize(SampleCheckerPatches(loaded.photo.get(), kCorners, gamma, colours));
}

void BareDecode(benchmark::State& state, const std::string& path) {
  double peak = 0, decoded = 0;
  for (auto _ : state) {
    const double before = ResetPeak();
    decoded = Decode(path);  // the high-water mark keeps the peak past the release
    peak = std::max(peak, StatusMiB("VmHWM:") - before);
  }
  state.counters["peak_MiB"] = peak;
  state.counters["decoded_MiB"] = decoded;
  state.counters["file_MiB"] = double(TempDir::Read(path).size()) / 1048576.0;
}

void LoadAndSample(benchmark::State& state, const std::string& path) {
  double peak = 0;
  for (auto _ : state) {
    const double before = ResetPeak();
    LoadSampleAndShow(path);
    peak = std::max(peak, StatusMiB("VmHWM:") - before);
  }
  state.counters["peak_MiB"] = peak;
}

void Paired(benchmark::State& state, const std::string& path) {
  paired::Run(state, [&] { Decode(path); }, [&] { LoadSampleAndShow(path); });
}

// The decoder's memory and the program's around one load (the decoder started before).
void DecoderMemory(benchmark::State& state, const std::string& path) {
  LoadImageThroughIO(wxString::FromUTF8(JpegPath()), 50 << 16);
  decodermemory::Measure(state, [&] { return LoadImageThroughIO(wxString::FromUTF8(path)); });
}

void BM_JpegBareDecode(benchmark::State& state) { BareDecode(state, JpegPath()); }
void BM_JpegLoadAndSample(benchmark::State& state) { LoadAndSample(state, JpegPath()); }
void BM_ExrBareDecode(benchmark::State& state) { BareDecode(state, ExrPath()); }
void BM_ExrLoadAndSample(benchmark::State& state) { LoadAndSample(state, ExrPath()); }
void BM_JpegPaired(benchmark::State& state) { Paired(state, JpegPath()); }
void BM_ExrPaired(benchmark::State& state) { Paired(state, ExrPath()); }

void BM_JpegDecoderMemory(benchmark::State& state) { DecoderMemory(state, JpegPath()); }
void BM_ExrDecoderMemory(benchmark::State& state) { DecoderMemory(state, ExrPath()); }
BENCHMARK(BM_JpegDecoderMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExrDecoderMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_JpegBareDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegLoadAndSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExrBareDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExrLoadAndSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegPaired)->Unit(benchmark::kMillisecond)->Iterations(12);
BENCHMARK(BM_ExrPaired)->Unit(benchmark::kMillisecond)->Iterations(12);

}  // namespace

int main(int argc, char** argv) {
  InitFreeImageIO();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
