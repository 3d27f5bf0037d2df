// Loading a calibration photograph as the calibration dialog does (decode, exposure
// tags, display bitmap at the fitted zoom, patch sampling), against the bare decode of the
// same file in the floor's process (FloorProcess.h): a photo-like 24-megapixel JPEG with an
// EXIF block (grain and texture over the chart, 8-12 MB as a camera writes it) and a 4K
// float EXR. The Paired benchmarks time the two in turn and give the median ratios, both
// sides checked for the photo's size; DecoderMemory the memory of program and decoder
// around one load, against the decoded picture's size.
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
#include "BenchImages.h"
#include "DecoderMemory.h"
#include "FloorProcess.h"
#include "PairedRatio.h"

#include <benchmark/benchmark.h>

namespace {

const wxPoint kCorners[4] = {{100, 20}, {400, 20}, {400, 300}, {100, 300}};

TempDir& Dir() {
  static TempDir dir;
  return dir;
}

constexpr int kJpegWidth = 6000, kJpegHeight = 4000;
constexpr int kExrWidth = 3840, kExrHeight = 2160;

const std::string& JpegPath() {
  static const std::string path = [] {
    const std::string p = Dir().File("chart.jpg");
    const int w = kJpegWidth, h = kJpegHeight;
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
    // Quality 95 and an EXIF block after the start marker, as cameras write.
    FreeImage_Save(FIF_JPEG, photo.get(), p.c_str(), 95);
    Dir().Write("chart.jpg", WithExifBlock(TempDir::Read(p)));
    return p;
  }();
  return path;
}

const std::string& ExrPath() {
  static const std::string path = [] {
    const std::string p = Dir().File("chart.exr");
    const int w = kExrWidth, h = kExrHeight;
    FreeImagePtr photo = checkerphotos::FloatChart(w, h, {w / 10, h / 10, w * 9 / 10, h * 9 / 10},
                                                   checkerphotos::ReferenceFloat);
    FreeImage_Save(FIF_EXR, photo.get(), p.c_str(), EXR_DEFAULT);
    return p;
  }();
  return path;
}

// A load as the dialog does it; an error on state unless the photo came out width x height
// (and, for one with tags, with the exposure they hold).
void LoadSampleAndShow(benchmark::State& state, const std::string& path, int width, int height,
                       bool tagged) {
  double colours[24][3];
  ReferencePhoto loaded;
  if (!LoadReferencePhoto(wxString::FromUTF8(path), loaded) ||
      int(FreeImage_GetWidth(loaded.photo.get())) != width ||
      int(FreeImage_GetHeight(loaded.photo.get())) != height) {
    state.SkipWithError("the photo did not load whole");
    return;
  }
  if (tagged && (loaded.tagsUnread || loaded.exposure.iso != 400)) {
    state.SkipWithError("the photo's exposure tags were not read");
    return;
  }
  const double gamma = loaded.bitsPerPixel <= 32 ? 1.0 : 2.2;
  const float zoom = std::min(512.0f / width, 350.0f / height);
  wxImage display = MakeCalibviewImage(loaded.photo.get(), zoom, gamma);
  benchmark::DoNotOptimize(display.GetData());
  benchmark::DoNotOptimize(SampleCheckerPatches(loaded.photo.get(), kCorners, gamma, colours));
}

// The load against the bare decode in the floor's process, in turn.
void Paired(benchmark::State& state, const std::string& path, int width, int height, bool tagged) {
  floorprocess::Worker& floor = floorprocess::Worker::Instance();
  paired::RunTimed(
      state, [&] { return floor.Decode(state, path, width, height); },
      [&] { return paired::Time([&] { LoadSampleAndShow(state, path, width, height, tagged); }); });
  state.counters["file_MiB"] = double(TempDir::Read(path).size()) / 1048576.0;
  state.SetLabel(floorprocess::Label());
}

// The decoder's memory and the program's around one load (the decoder started before).
void DecoderMemory(benchmark::State& state, const std::string& path) {
  LoadImageThroughIO(wxString::FromUTF8(JpegPath()), 50 << 16);
  decodermemory::Measure(state, [&] { return LoadImageThroughIO(wxString::FromUTF8(path)); });
}

void BM_JpegPaired(benchmark::State& state) {
  Paired(state, JpegPath(), kJpegWidth, kJpegHeight, true);
}
void BM_ExrPaired(benchmark::State& state) { Paired(state, ExrPath(), kExrWidth, kExrHeight, false); }

void BM_JpegDecoderMemory(benchmark::State& state) { DecoderMemory(state, JpegPath()); }
void BM_ExrDecoderMemory(benchmark::State& state) { DecoderMemory(state, ExrPath()); }
BENCHMARK(BM_JpegDecoderMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExrDecoderMemory)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_JpegPaired)->Unit(benchmark::kMillisecond)->Iterations(16);
BENCHMARK(BM_ExrPaired)->Unit(benchmark::kMillisecond)->Iterations(16);

}  // namespace

int main(int argc, char** argv) {
  InitFreeImageIO();
  if (floorprocess::IsWorker(argc, argv)) return floorprocess::Serve({});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
