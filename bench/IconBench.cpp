// Loading a large float EXR and making its icon, against FreeImage's plain load of
// the same file: the icon should cost little beyond the decode. The Paired benchmarks
// time the two in turn and give the median ratio.
#include <wx/wx.h>

#include "editor/FixtureImages.h"
#include "imageloader/FreeImageIO.h"
#include "BenchImages.h"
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

void PlainLoad(const std::string& path) {
  FIBITMAP* image = FreeImage_Load(FIF_EXR, path.c_str(), 0);
  benchmark::DoNotOptimize(image);
  FreeImage_Unload(image);
}

void LoadAndIcon(const std::string& path, const wxImage& overlay) {
  FreeImagePtr image = LoadFixtureBitmap(wxString::FromUTF8(path), kKindImage);
  FreeImagePtr icon = RenderIconBitmap(image.get(), &overlay);
  benchmark::DoNotOptimize(icon.get());
}

void IconFile(const std::string& path) {
  FreeImagePtr icon = LoadFixtureBitmap(wxString::FromUTF8(path), kKindIcon);
  benchmark::DoNotOptimize(icon.get());
}

void PlainFreeImageLoad(benchmark::State& state) {
  const std::string& path = SamplePath();
  for (auto _ : state) PlainLoad(path);
}
BENCHMARK(PlainFreeImageLoad)->Unit(benchmark::kMillisecond);

void LoadAndRenderIcon(benchmark::State& state) {
  const std::string& path = SamplePath();
  wxImage overlay(kIconSize, kIconSize, true);
  for (auto _ : state) LoadAndIcon(path, overlay);
}
BENCHMARK(LoadAndRenderIcon)->Unit(benchmark::kMillisecond);

// The same two side by side, for their ratio on a loaded machine.
void PairedLoadAndRenderIcon(benchmark::State& state) {
  const std::string& path = SamplePath();
  wxImage overlay(kIconSize, kIconSize, true);
  paired::Run(state, [&] { PlainLoad(path); }, [&] { LoadAndIcon(path, overlay); });
}
BENCHMARK(PairedLoadAndRenderIcon)->Unit(benchmark::kMillisecond)->Iterations(12);

void RenderIconOnly(benchmark::State& state) {
  FreeImagePtr image = LoadFixtureBitmap(wxString::FromUTF8(SamplePath()), kKindImage);
  wxImage overlay(kIconSize, kIconSize, true);
  for (auto _ : state) {
    FreeImagePtr icon = RenderIconBitmap(image.get(), &overlay);
    benchmark::DoNotOptimize(icon.get());
  }
}
BENCHMARK(RenderIconOnly)->Unit(benchmark::kMillisecond);

void LoadAsIconFile(benchmark::State& state) {
  const std::string& path = SamplePath();
  for (auto _ : state) IconFile(path);
}
BENCHMARK(LoadAsIconFile)->Unit(benchmark::kMillisecond);

void PairedLoadAsIconFile(benchmark::State& state) {
  const std::string& path = SamplePath();
  paired::Run(state, [&] { PlainLoad(path); }, [&] { IconFile(path); });
}
BENCHMARK(PairedLoadAsIconFile)->Unit(benchmark::kMillisecond)->Iterations(12);

void TextureUploadBuffer(benchmark::State& state) {
  FreeImagePtr image = LoadFixtureBitmap(wxString::FromUTF8(SamplePath()), kKindImage);
  for (auto _ : state) benchmark::DoNotOptimize(MakeTextureBytes(image.get(), false).data());
}
BENCHMARK(TextureUploadBuffer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
