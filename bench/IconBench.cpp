// Loading a large float EXR and making its icon, against FreeImage's plain load of
// the same file: the icon should cost little beyond the decode.
#include <wx/wx.h>

#include "editor/FixtureImages.h"
#include "widgets/FreeImageIO.h"
#include "BenchImages.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kWidth = 4096, kHeight = 2048;

const std::string& SamplePath() {
  static const std::string path = WriteFloatExrSample("sample.exr", kWidth, kHeight);
  return path;
}

void PlainFreeImageLoad(benchmark::State& state) {
  const std::string& path = SamplePath();
  for (auto _ : state) {
    FIBITMAP* image = FreeImage_Load(FIF_EXR, path.c_str(), 0);
    benchmark::DoNotOptimize(image);
    FreeImage_Unload(image);
  }
}
BENCHMARK(PlainFreeImageLoad)->Unit(benchmark::kMillisecond);

void LoadAndRenderIcon(benchmark::State& state) {
  const std::string& path = SamplePath();
  wxImage overlay(kIconSize, kIconSize, true);
  for (auto _ : state) {
    FreeImagePtr image = LoadFixtureBitmap(wxString::FromUTF8(path), kKindImage);
    FreeImagePtr icon = RenderIconBitmap(image.get(), &overlay);
    benchmark::DoNotOptimize(icon.get());
  }
}
BENCHMARK(LoadAndRenderIcon)->Unit(benchmark::kMillisecond);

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
  for (auto _ : state) {
    FreeImagePtr icon = LoadFixtureBitmap(wxString::FromUTF8(path), kKindIcon);
    benchmark::DoNotOptimize(icon.get());
  }
}
BENCHMARK(LoadAsIconFile)->Unit(benchmark::kMillisecond);

void TextureUploadBuffer(benchmark::State& state) {
  FreeImagePtr image = LoadFixtureBitmap(wxString::FromUTF8(SamplePath()), kKindImage);
  for (auto _ : state) benchmark::DoNotOptimize(MakeTextureBytes(image.get(), false).data());
}
BENCHMARK(TextureUploadBuffer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
