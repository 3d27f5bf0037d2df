// Opening an 8K float EXR in the sphere view, from the file to the first drawn frame,
// against the bare decode of the same file in the floor's process (FloorProcess.h).
// Needs a display:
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
#include "FloorProcess.h"
#include "PairedRatio.h"
#include "imageloader/FreeImageIO.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kWidth = 8192, kHeight = 4096;

const std::string& SamplePath() {
  static const std::string path = WriteFloatExrSample("pano8k.exr", kWidth, kHeight);
  return path;
}

// The file to the sphere view's first frame against the bare decode in the floor's
// process, in turn; both checked for the picture's size (the sphere's is its texture
// square). Closing the view is not timed.
void PairedOpenSphereToFirstFrame(benchmark::State& state) {
  const std::string& path = SamplePath();
  const int side = ViewTextureSide(kWidth, kHeight);
  floorprocess::Worker& floor = floorprocess::Worker::Instance();
  auto open = [&] {
    MyBrowseViewGL* dialog = nullptr;
    const paired::Times times = paired::Time([&] {
      if (!LoadViewImage(path, true)) return;
      dialog = new MyBrowseViewGL(nullptr, wxID_ANY, 0, "", wxDefaultPosition, wxSize(1200, 780),
                                  wxCAPTION | wxRESIZE_BORDER, "Browse");
      dialog->Show();
      while (!dialog->m_canvas->m_initialised) {
        wxTheApp->Yield(true);
        dialog->m_canvas->Render();
      }
      glFinish();
    });
    if (!dialog || !g_viewImage || int(FreeImage_GetWidth(g_viewImage.get())) != side ||
        int(FreeImage_GetHeight(g_viewImage.get())) != side)
      state.SkipWithError("the picture did not open");
    delete dialog;
    g_viewImage.reset();
    wxTheApp->Yield(true);
    return times;
  };
  paired::RunTimed(state, [&] { return floor.Decode(state, path, kWidth, kHeight); }, open);
  state.SetLabel(floorprocess::Label());
}
BENCHMARK(PairedOpenSphereToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(8);

// The decoder's memory and the program's around the 8K load (the decoder started before).
void DecoderMemory(benchmark::State& state) {
  const std::string& path = SamplePath();
  LoadImageThroughIO(wxString::FromUTF8(path), 50 << 16);
  decodermemory::Measure(state, [&] { return LoadImageThroughIO(wxString::FromUTF8(path)); });
}
BENCHMARK(DecoderMemory)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  if (floorprocess::IsWorker(argc, argv)) return floorprocess::Serve({});
  return RunWindowBenchmarks(argc, argv, SetDefaultInterfaceColours);
}
