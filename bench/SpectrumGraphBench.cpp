// One paint of the calibration dialog's spectrum graph (512 x 100) for a spectrum of
// 100, 10,000 and 100,000 samples over 350..750 nm. Needs a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build-bench/bin/SpectrumGraphBench
#include <wx/wx.h>
#include <wx/init.h>
#include <wx/dcmemory.h>

#include "WindowBenchMain.h"

#include <benchmark/benchmark.h>

#include <cmath>

#include "channels/SpectrumPainter.h"
#include "model/ChannellArray.h"
#include "settings/Settings.h"

namespace {

void PaintCalibrationGraph(benchmark::State& state) {
  const int samples = static_cast<int>(state.range(0));
  ChannellArray channel;
  for (int i = 0; i < samples; ++i) {
    const double nm = 350.0 + 400.0 * i / samples;
    channel.spectrumWavelengths.push_back(nm);
    channel.spectrumValues.push_back(1.0 + std::sin(nm / 17.0));
  }
  wxBitmap bitmap(512, 100, 24);
  wxMemoryDC dc(bitmap);
  for (auto _ : state) {
    DrawSpectrumGraph(channel, dc, wxPoint(0, 0), wxSize(512, 100), g_colourInputBg);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(PaintCalibrationGraph)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv, SetDefaultInterfaceColours); }
