// The calibration dialog's spectrum graph (512 x 100) for a spectrum of 100 to 1,000,000
// samples over 350..750 nm, painted as the dialog paints it: a repaint of the spectrum it
// showed before, and the first paint after a new one, which gathers the samples into
// pixel columns; and a repaint of a long spectrum timed in turn with a repaint of 100
// samples. Each graph is checked for its sample columns. Needs a display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build-bench/bin/SpectrumGraphBench
#include <wx/wx.h>
#include <wx/init.h>
#include <wx/dcmemory.h>

#include "PairedRatio.h"
#include "WindowBenchMain.h"

#include <benchmark/benchmark.h>

#include <cmath>

#include "channels/SpectrumPainter.h"
#include "model/ChannellArray.h"
#include "settings/Settings.h"

namespace {

ChannellArray Spectrum(int samples) {
  ChannellArray channel;
  for (int i = 0; i < samples; ++i) {
    const double nm = 350.0 + 400.0 * i / samples;
    channel.spectrumWavelengths.push_back(nm);
    channel.spectrumValues.push_back(1.0 + std::sin(nm / 17.0));
  }
  return channel;
}

// A graph with its samples drawn: the middle column, below the curve, is not the
// background, nor the dimmed rainbow alone.
bool Drawn(wxMemoryDC& dc) {
  wxColour middle;
  dc.GetPixel(256, 95, &middle);
  return middle != g_colourInputBg;
}

void PaintGraph(benchmark::State& state, bool newSpectrum) {
  const ChannellArray channel = Spectrum(static_cast<int>(state.range(0)));
  wxBitmap bitmap(512, 100, 24);
  wxMemoryDC dc(bitmap);
  SpectrumPlot plot;
  DrawSpectrumGraph(channel, plot, dc, wxPoint(0, 0), wxSize(512, 100), g_colourInputBg);
  for (auto _ : state) {
    if (newSpectrum) plot.Forget();
    DrawSpectrumGraph(channel, plot, dc, wxPoint(0, 0), wxSize(512, 100), g_colourInputBg);
    benchmark::ClobberMemory();
  }
  if (!Drawn(dc)) state.SkipWithError("the graph shows no samples");
}

// A repaint of the long spectrum against one of 100 samples, in turn.
void RepaintOverHundredSamples(benchmark::State& state) {
  const ChannellArray longer = Spectrum(static_cast<int>(state.range(0))), hundred = Spectrum(100);
  wxBitmap a(512, 100, 24), b(512, 100, 24);
  wxMemoryDC longDc(a), shortDc(b);
  SpectrumPlot longPlot, shortPlot;
  DrawSpectrumGraph(longer, longPlot, longDc, wxPoint(0, 0), wxSize(512, 100), g_colourInputBg);
  DrawSpectrumGraph(hundred, shortPlot, shortDc, wxPoint(0, 0), wxSize(512, 100), g_colourInputBg);
  paired::Run(
      state,
      [&] { DrawSpectrumGraph(hundred, shortPlot, shortDc, wxPoint(0, 0), wxSize(512, 100), g_colourInputBg); },
      [&] { DrawSpectrumGraph(longer, longPlot, longDc, wxPoint(0, 0), wxSize(512, 100), g_colourInputBg); });
  if (!Drawn(longDc) || !Drawn(shortDc)) state.SkipWithError("a graph shows no samples");
}
BENCHMARK(RepaintOverHundredSamples)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void RepaintCalibrationGraph(benchmark::State& state) { PaintGraph(state, false); }
void FirstPaintOfNewSpectrum(benchmark::State& state) { PaintGraph(state, true); }

BENCHMARK(RepaintCalibrationGraph)->Arg(100)->Arg(10000)->Arg(100000)->Arg(1000000)
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(FirstPaintOfNewSpectrum)->Arg(100)->Arg(10000)->Arg(100000)->Arg(1000000)
    ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv, SetDefaultInterfaceColours); }
