// Looking for cameras at the 50 capture indices, as the whitepoint dialog does when it
// opens, and the dialog's whole construction. Run on a machine without a camera, under
// an X server (xvfb-run) for the dialog:
//   xvfb-run -a build-bench/bench/CameraProbeBench
#include <wx/wx.h>

#include "WindowBenchMain.h"

#include <benchmark/benchmark.h>

#include <memory>

#include <opencv2/core/utils/logger.hpp>
#include <opencv2/videoio.hpp>

#include "whitepoint/CameraCapture.h"
#include "whitepoint/Mywpdlg.h"

namespace {

// The program's probe: the real capture on its V4L2 back end, through the camera module
// (loaded by the first probe, as in the program).
void ProbeFiftyIndices(benchmark::State& state) {
  int found = 0;
  for (auto _ : state) {
    std::unique_ptr<CameraCapture> probe = NewCameraCapture();
    if (!probe) {
      state.SkipWithError("the camera module is not beside the benchmark");
      return;
    }
    for (int index = 0; index < 50; ++index)
      if (probe->Open(index)) {
        ++found;
        probe->Release();
      }
  }
  state.counters["found"] = found;
}
BENCHMARK(ProbeFiftyIndices)->Unit(benchmark::kMillisecond);

// For comparison: the same with OpenCV's default choice of back end.
void ProbeFiftyIndicesAnyBackEnd(benchmark::State& state) {
  cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
  for (auto _ : state) {
    cv::VideoCapture capture;
    for (int index = 0; index < 50; ++index)
      if (capture.open(index, cv::CAP_ANY)) capture.release();
  }
}
BENCHMARK(ProbeFiftyIndicesAnyBackEnd)->Unit(benchmark::kMillisecond)->Iterations(2);

void OpenWhitepointDialog(benchmark::State& state) {
  for (auto _ : state) {
    auto* dialog = new Mywpdlg(nullptr, wxID_ANY, "Calibrate Whitepoint");
    benchmark::DoNotOptimize(dialog);
    dialog->Destroy();
    wxTheApp->ProcessPendingEvents();
  }
}
BENCHMARK(OpenWhitepointDialog)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv); }
