// Loading a calibration photograph as the calibration dialog does (decode, exposure
// tags, float conversion, display bitmap at the fitted zoom, patch sampling), against
// FreeImage's bare decode of the same file: a 24-megapixel JPEG and a 4K float EXR.
#include <wx/wx.h>

#include <algorithm>
#include <string>

#include "calibration/CheckerPhotos.h"
#include "calibration/CheckerSampling.h"
#include "calibration/ReferencePhoto.h"
#include "widgets/FreeImageIO.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

namespace {

const wxPoint kCorners[4] = {{100, 20}, {400, 20}, {400, 300}, {100, 300}};

TempDir& Dir() {
  static TempDir dir;
  return dir;
}

const std::string& JpegPath() {
  static const std::string path = [] {
    const std::string p = Dir().File("chart.jpg");
    const int w = 6000, h = 4000;
    FreeImagePtr photo = checkerphotos::ByteChart(w, h, {w / 10, h / 10, w * 9 / 10, h * 9 / 10},
                                                  checkerphotos::ReferenceBytes);
    FreeImage_Save(FIF_JPEG, photo.get(), p.c_str(), JPEG_QUALITYGOOD);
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

void BareDecode(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    FreeImagePtr image(LoadImageThroughIO(wxString::FromUTF8(path)));
    benchmark::DoNotOptimize(image.get());
  }
}

void LoadAndSample(benchmark::State& state, const std::string& path) {
  double colours[24][3];
  for (auto _ : state) {
    ReferencePhoto loaded;
    LoadReferencePhoto(wxString::FromUTF8(path), loaded);
    const double gamma = loaded.bitsPerPixel <= 32 ? 1.0 : 2.2;
    const float zoom = std::min(512.0f / FreeImage_GetWidth(loaded.photo.get()),
                                350.0f / FreeImage_GetHeight(loaded.photo.get()));
    wxImage display = MakeCalibviewImage(loaded.photo.get(), zoom, gamma);
    benchmark::DoNotOptimize(display.GetData());
    benchmark::DoNotOptimize(SampleCheckerPatches(loaded.photo.get(), kCorners, gamma, colours));
  }
}

void BM_JpegBareDecode(benchmark::State& state) { BareDecode(state, JpegPath()); }
void BM_JpegLoadAndSample(benchmark::State& state) { LoadAndSample(state, JpegPath()); }
void BM_ExrBareDecode(benchmark::State& state) { BareDecode(state, ExrPath()); }
void BM_ExrLoadAndSample(benchmark::State& state) { LoadAndSample(state, ExrPath()); }

BENCHMARK(BM_JpegBareDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegLoadAndSample)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExrBareDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExrLoadAndSample)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  InitFreeImageIO();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
