// Loading a large float EXR and making its icon, against the bare decode of the same file
// in the floor's process (FloorProcess.h): the icon should cost little beyond the decode.
// The Paired benchmarks time the two in turn and give the median ratios, both sides
// checked for the picture's size.
#include <wx/wx.h>

#include "editor/FixtureImages.h"
#include "imageloader/FreeImageIO.h"
#include "BenchImages.h"
#include "FloorProcess.h"
#include "PairedRatio.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kWidth = 4096, kHeight = 2048;

const std::string& SamplePath() {
  static const std::string path = WriteFloatExrSample("sample.exr", kWidth, kHeight);
  return path;
}

void LoadAndIcon(benchmark::State& state, const std::string& path, const wxImage& overlay) {
  FreeImagePtr image = LoadFixtureBitmap(wxString::FromUTF8(path), kKindImage);
  if (!image || FreeImage_GetWidth(image.get()) != kWidth || FreeImage_GetHeight(image.get()) != kHeight)
    return state.SkipWithError("the picture did not load whole");
  FreeImagePtr icon = RenderIconBitmap(image.get(), &overlay);
  if (!icon || FreeImage_GetWidth(icon.get()) != kIconSize) state.SkipWithError("no icon was made");
  benchmark::DoNotOptimize(icon.get());
}

void IconFile(benchmark::State& state, const std::string& path) {
  FreeImagePtr icon = LoadFixtureBitmap(wxString::FromUTF8(path), kKindIcon);
  int width = 0, height = 0;
  IconPictureSize(kWidth, kHeight, width, height);
  if (!icon || int(FreeImage_GetWidth(icon.get())) != width ||
      int(FreeImage_GetHeight(icon.get())) != height)
    state.SkipWithError("the icon file did not load");
  benchmark::DoNotOptimize(icon.get());
}

// A path against the bare decode, in turn.
void Paired(benchmark::State& state, const std::function<void()>& path) {
  floorprocess::Worker& floor = floorprocess::Worker::Instance();
  paired::RunTimed(state, [&] { return floor.Decode(state, SamplePath(), kWidth, kHeight); },
                   [&] { return paired::Time(path); });
  state.SetLabel(floorprocess::Label());
}

void PairedLoadAndRenderIcon(benchmark::State& state) {
  wxImage overlay(kIconSize, kIconSize, true);
  Paired(state, [&] { LoadAndIcon(state, SamplePath(), overlay); });
}
BENCHMARK(PairedLoadAndRenderIcon)->Unit(benchmark::kMillisecond)->Iterations(16);

void PairedLoadAsIconFile(benchmark::State& state) {
  Paired(state, [&] { IconFile(state, SamplePath()); });
}
BENCHMARK(PairedLoadAsIconFile)->Unit(benchmark::kMillisecond)->Iterations(16);

// The load alone through the loader: what the rows above add to it is the program's own
// work after the decode.
void PairedLoaderOnly(benchmark::State& state) {
  Paired(state, [&] {
    FreeImagePtr image = LoadImageThroughIO(wxString::FromUTF8(SamplePath()));
    if (!image || FreeImage_GetWidth(image.get()) != kWidth || FreeImage_GetHeight(image.get()) != kHeight)
      state.SkipWithError("the picture did not load whole");
  });
}
BENCHMARK(PairedLoaderOnly)->Unit(benchmark::kMillisecond)->Iterations(16);

void RenderIconOnly(benchmark::State& state) {
  FreeImagePtr image = LoadFixtureBitmap(wxString::FromUTF8(SamplePath()), kKindImage);
  wxImage overlay(kIconSize, kIconSize, true);
  for (auto _ : state) {
    FreeImagePtr icon = RenderIconBitmap(image.get(), &overlay);
    benchmark::DoNotOptimize(icon.get());
  }
}
BENCHMARK(RenderIconOnly)->Unit(benchmark::kMillisecond);

void TextureUploadBuffer(benchmark::State& state) {
  FreeImagePtr image = LoadFixtureBitmap(wxString::FromUTF8(SamplePath()), kKindImage);
  for (auto _ : state) benchmark::DoNotOptimize(MakeTextureBytes(image.get(), false).data());
}
BENCHMARK(TextureUploadBuffer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  InitFreeImageIO();
  if (floorprocess::IsWorker(argc, argv)) return floorprocess::Serve({});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
