// Opening an 8K float EXR in the sphere view, from the file to the first drawn frame,
// against FreeImage's plain decode of the same file. Needs a display:
//   xvfb-run -a -s "-screen 0 1400x900x24" build-bench/bin/ViewerBench
#include <wx/wx.h>
#include <wx/init.h>

#include "WindowBenchMain.h"

#include <GL/gl.h>

#include "browser/BrowseGLCanvas.h"
#include "browser/MyBrowseViewGL.h"
#include "browser/ViewImage.h"
#include "settings/Settings.h"
#include "BenchImages.h"
#include "DecoderMemory.h"
#include "imageloader/FreeImageIO.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kWidth = 8192, kHeight = 4096;

const std::string& SamplePath() {
  static const std::string path = WriteFloatExrSample("pano8k.exr", kWidth, kHeight);
  return path;
}

void PlainFreeImageDecode(benchmark::State& state) {
  const std::string& path = SamplePath();
  for (auto _ : state) {
    FIBITMAP* image = FreeImage_Load(FIF_EXR, path.c_str(), 0);
    benchmark::DoNotOptimize(image);
    FreeImage_Unload(image);
  }
}
BENCHMARK(PlainFreeImageDecode)->Unit(benchmark::kMillisecond)->Iterations(5);

void OpenSphereToFirstFrame(benchmark::State& state) {
  const std::string& path = SamplePath();
  for (auto _ : state) {
    LoadViewImage(path, true);
    auto* dialog = new MyBrowseViewGL(nullptr, wxID_ANY, 0, "", wxDefaultPosition,
                                      wxSize(1200, 780), wxCAPTION | wxRESIZE_BORDER, "Browse");
    dialog->Show();
    while (!dialog->m_canvas->m_initialised) {
      wxTheApp->Yield(true);
      dialog->m_canvas->Render();
    }
    glFinish();
    state.PauseTiming();
    delete dialog;
    g_viewImage.reset();
    wxTheApp->Yield(true);
    state.ResumeTiming();
  }
}
BENCHMARK(OpenSphereToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// The decoder's memory and the program's around the 8K load (the decoder started before).
void DecoderMemory(benchmark::State& state) {
  const std::string& path = SamplePath();
  LoadImageThroughIO(wxString::FromUTF8(path), 50 << 16);
  decodermemory::Measure(state, [&] { return LoadImageThroughIO(wxString::FromUTF8(path)); });
}
BENCHMARK(DecoderMemory)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv, SetDefaultInterfaceColours); }
