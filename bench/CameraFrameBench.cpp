// A 1920 x 1080 camera frame handed on from the camera module: the copy into the frame the
// whitepoint dialog keeps from grab to grab against a memcpy of the same bytes into a kept
// buffer, the two timed in turn; beside it the same copy into a fresh buffer each frame, and
// the conversion of the frame to a 24-bit bitmap against the same memcpy. Each is checked
// for the bytes it gives. No display needed.
//
// The allocator is held to its usual rule, large blocks straight from the system, which it
// otherwise drops after the first large block freed: so a fresh buffer is fresh memory, as
// it is in the program, where other work comes between two grabs.
#include <benchmark/benchmark.h>

#include <cstring>
#include <malloc.h>
#include <vector>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/init.h>

#include "PairedRatio.h"
#include "whitepoint/CameraFrame.h"
#include "whitepoint/ConvertMatBitmapTowxBitmap.h"

namespace {

constexpr int kRows = 1080, kCols = 1920;
constexpr size_t kStep = size_t{kCols} * 3, kBytes = kStep * kRows;

// What the module hands on: blue, green, red bytes in rows.
const std::vector<unsigned char>& ModuleFrame() {
  static const std::vector<unsigned char> bytes = [] {
    std::vector<unsigned char> b(kBytes);
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<unsigned char>(i * 7 + i / kStep);
    return b;
  }();
  return bytes;
}

void BM_CopyOverMemcpy(benchmark::State& state) {
  const std::vector<unsigned char>& module = ModuleFrame();
  std::vector<unsigned char> plain(kBytes);
  CameraFrame kept;
  paired::Run(state, [&] { std::memcpy(plain.data(), module.data(), kBytes); },
              [&] { kept.Assign(module.data(), kRows, kCols, kCameraFrameBgr8, kStep); });
  if (kept.bytes != module || plain != module) state.SkipWithError("the copy differs");
  state.counters["frame_MB"] = kBytes / 1e6;
}
BENCHMARK(BM_CopyOverMemcpy)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same copy into a frame made for the grab, as a frame that is not kept would be.
void BM_CopyIntoFreshFrameOverMemcpy(benchmark::State& state) {
  const std::vector<unsigned char>& module = ModuleFrame();
  std::vector<unsigned char> plain(kBytes);
  size_t size = 0;
  paired::Run(state, [&] { std::memcpy(plain.data(), module.data(), kBytes); },
              [&] {
                CameraFrame fresh;
                fresh.Assign(module.data(), kRows, kCols, kCameraFrameBgr8, kStep);
                size = fresh.bytes.size();
              });
  if (size != kBytes) state.SkipWithError("the copy differs");
}
BENCHMARK(BM_CopyIntoFreshFrameOverMemcpy)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The conversion the dialog makes of every frame, into a bitmap of the frame's size.
void BM_ConversionOverMemcpy(benchmark::State& state) {
  CameraFrame frame;
  frame.Assign(ModuleFrame().data(), kRows, kCols, kCameraFrameBgr8, kStep);
  std::vector<unsigned char> plain(kBytes);
  wxBitmap bitmap(kCols, kRows, 24);
  bool converted = true;
  paired::Run(state, [&] { std::memcpy(plain.data(), frame.bytes.data(), kBytes); },
              [&] { converted &= ConvertMatBitmapTowxBitmap(frame, bitmap); });
  const wxImage image = bitmap.ConvertToImage();
  const unsigned char* bgr = frame.bytes.data() + kStep * 700 + 3 * 900;
  if (!converted || image.GetRed(900, 700) != bgr[2] || image.GetBlue(900, 700) != bgr[0])
    state.SkipWithError("the bitmap differs from the frame");
}
BENCHMARK(BM_ConversionOverMemcpy)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  mallopt(M_MMAP_THRESHOLD, 128 << 10);
  wxInitializer wx;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
