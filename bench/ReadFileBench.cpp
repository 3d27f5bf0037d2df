// Reading a large set: 1,000 fixtures, each with 8 channels of 100-sample spectra
// and one whitepoint, in the version 3.0 layout.
#include <benchmark/benchmark.h>

#include <string>

#include <wx/convauto.h>
#include <wx/textfile.h>

#include "model/Number.h"
#include "model/sIBLClass.h"
#include "support/TempDir.h"

namespace {

std::string LargeSet(int fixtures, int channels, int samples) {
  std::string s;
  s.reserve(static_cast<size_t>(fixtures) * channels * samples * 40);
  s += "[Header]\r\nName = \"Large\"\r\nVersion = 3.000000\r\n\n\r\n[Image]\r\nIMGfile = \"a.exr\"\r\n\n\r\n";
  for (int f = 0; f < fixtures; ++f) {
    s += "[Beamwright]\r\n; fixture\r\nBWname = \"Fixture " + FormatInt(f) + "\"\r\n";
    s += "BWwidth = 0.300000\r\nBWheight = 0.200000\r\nBWcolor = 1.000000,0.500000,0.250000\r\n";
    s += "BWkelvin = 5600.000000\r\nBWshape = \"Square\"\r\nBWtype = 3\r\nBWdmxbase =" + FormatInt(f) + "\r\n";
    for (int c = 0; c < channels; ++c) {
      s += "[Measurement]\r\nMSname = \"Ch " + FormatInt(c) + "\"\r\nMStype = 1\r\n";
      s += "MSColor = 0.500000,0.250000\r\nMSIntensity = 0.700000,0.800000\r\nMSdmxChannel = " +
           FormatInt(c) + "\r\n";
      for (int k = 0; k < samples; ++k)
        s += "MSspectrum = " + FormatFixed(380 + k * 4) + "," + FormatFixed(k / 100.0) + "\r\n";
    }
    s += "[WP]\r\nWPname = \"D56\"\r\nWPKelvin = 5600.000000\r\n";
    for (int c = 0; c < channels; ++c) s += "WPChannel = " + FormatFixed(c) + ",0.500000\r\n";
  }
  s += "\n\r\n\n\r\n";
  return s;
}

void BM_ReadLargeSet(benchmark::State& state) {
  TempDir dir;
  const std::string bytes = LargeSet(1000, 8, 100);
  const wxString path = wxString::FromUTF8(dir.Write("large.ibl", bytes));
  for (auto _ : state) {
    sIBLClass set;
    if (!set.ReadFile(path) || set.lights.size() != 1000) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(set.lights.back()->channels.back()->spectrumValues.back());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadLargeSet)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The floor: decoding the same file into lines without looking at them.
void BM_DecodeLinesOnly(benchmark::State& state) {
  TempDir dir;
  const wxString path = wxString::FromUTF8(dir.Write("large.ibl", LargeSet(1000, 8, 100)));
  for (auto _ : state) {
    wxTextFile file;
    if (!file.Open(path, wxConvAuto(wxFONTENCODING_ISO8859_1))) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(file.GetLineCount());
  }
}
BENCHMARK(BM_DecodeLinesOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
