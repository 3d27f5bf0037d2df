// Reading a text file of each kind near the size real files reach, and one just under its
// limit: peak memory beside the file's size, each read checked for what it gives. Each read runs once in a fresh process of this
// program (PeakMemory.h), so the peak is the read's own. The files are written once per run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "LargeSet.h"
#include "PeakMemory.h"
#include "app/SettingsFile.h"
#include "calibration/SpectrumReaders.h"
#include "editor/ObjReader.h"
#include "model/ChannellArray.h"
#include "model/MeshArray.h"
#include "model/Number.h"
#include "model/ObjWriter.h"
#include "model/TextFileLimit.h"
#include "model/sIBLClass.h"
#include "settings/Settings.h"
#include "support/TempDir.h"

namespace {

TempDir& Dir() {
  static TempDir dir;
  return dir;
}

size_t SizeOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  return static_cast<size_t>(in.tellg());
}

// head, then line again and again while the file stays within bytes.
std::string Fill(const std::string& name, const std::string& head, const std::string& line,
                 uint64_t bytes) {
  const std::string path = Dir().File(name);
  std::ofstream out(path, std::ios::binary);
  out << head;
  for (uint64_t size = head.size(); size + line.size() <= bytes; size += line.size()) out << line;
  return path;
}

// Fixtures of channels of 81 samples each, written by the program's writer.
std::string SetOf(int fixtures, int channels) {
  sIBLClass set;
  FillLargeSet(set, fixtures, channels, 81);
  const std::string path = Dir().File("set" + std::to_string(fixtures) + ".ibl");
  set.WriteFile(wxString::FromUTF8(path), 3.0);
  return path;
}

// A grid of side x side vertices in two triangles a cell, written by the program's writer;
// textured, every corner also names a texture coordinate.
std::string ObjOf(int side, bool textured) {
  MeshArray mesh;
  for (int r = 0; r < side; ++r)
    for (int c = 0; c < side; ++c) {
      mesh.x.push_back(c * 0.001);
      mesh.y.push_back(r * 0.001);
      mesh.z.push_back((r * 7 + c * 3) % 1000 * 0.0001);
      if (!textured) continue;
      mesh.u.push_back(c / static_cast<double>(side));
      mesh.v.push_back(r / static_cast<double>(side));
    }
  auto corner = [&](int k, int vertex) {
    mesh.faceVertex[k].push_back(vertex);
    mesh.faceTex[k].push_back(textured ? vertex : -1);
  };
  for (int r = 0; r + 1 < side; ++r)
    for (int c = 0; c + 1 < side; ++c) {
      const int a = r * side + c, d = a + side;
      const int triangles[2][3] = {{a, a + 1, d + 1}, {a, d + 1, d}};
      for (const auto& t : triangles) {
        for (int k = 0; k < 3; ++k) corner(k, t[k]);
        mesh.faceVertex[3].push_back(-2);
        mesh.faceTex[3].push_back(-1);
      }
    }
  const std::string path = Dir().File(std::string(textured ? "textured" : "plain") + ".obj");
  WriteObjFile(wxString::FromUTF8(path), mesh);
  return path;
}

// A read that gives nothing ends the child before it prints: the parent then reports an
// error rather than the peak of a refusal.
void ExpectSome(size_t count) {
  if (count == 0) std::_Exit(1);
}

int MeasureInThisProcess(const std::string& kind, const std::string& path) {
  const wxString name = wxString::FromUTF8(path);
  return PrintPeakOf([] {}, [&] {
    if (kind == "set") {
      sIBLClass set;
      set.ReadFile(name);
      ExpectSome(set.lights.size());
    } else if (kind == "obj") {
      MeshArray mesh;
      ReadObjFile(name, mesh);
      ExpectSome(mesh.VertexCount());
    } else if (kind == "spectrum") {
      ChannellArray spectrum;
      ReadSpectrumFile(name, spectrum);
      ExpectSome(spectrum.spectrumValues.size());
    } else if (kind == "settings") {
      ConfigDialogValues dialog;
      ExpectSome(ReadSettingsFile(name, dialog) == SettingsReadResult::Read ? g_sIBLDirs.size() : 0);
    }
  });
}

void Report(benchmark::State& state, const char* kind, const std::string& path) {
  for (auto _ : state) {
  }
  const size_t size = SizeOf(path);
  const ColdRun run = MeasureCold(kind, path);
  if (run.peakGrowth < 0) state.SkipWithError("the read gave nothing");
  state.counters["file_MB"] = static_cast<double>(size) / 1e6;
  state.counters["peak_MB"] = run.peakGrowth / 1e6;
  state.counters["peak_per_file"] = run.peakGrowth / static_cast<double>(size);
  state.counters["read_ms"] = run.ms;
  std::remove(path.c_str());
}

// 100,000 fixtures of one 81-sample channel, about the set the limit was set beside.
void BM_Set100000Fixtures(benchmark::State& state) { Report(state, "set", SetOf(100000, 1)); }
// Just under the limit: the same fixtures repeated.
void BM_SetUnderTheLimit(benchmark::State& state) {
  const std::string one = SetOf(1000, 1);
  std::ifstream in(one, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  const size_t body = text.find("[Beamwright]");
  Report(state, "set", Fill("under.ibl", text.substr(0, body), text.substr(body), kSetFileLimit.bytes));
}
// About 10 million triangles on 5 million vertices; textured, the same file is larger but
// still under the limit.
void BM_Obj10MillionFaces(benchmark::State& state) { Report(state, "obj", ObjOf(2237, false)); }
void BM_Obj10MillionTexturedFaces(benchmark::State& state) { Report(state, "obj", ObjOf(2237, true)); }
void BM_SpectrumUnderTheLimit(benchmark::State& state) {
  Report(state, "spectrum",
         Fill("under.csv", "spectrum\r\nnm;value\r\n", "512.3456;0.123456\r\n", kSpectrumFileLimit.bytes));
}
void BM_SettingsUnderTheLimit(benchmark::State& state) {
  Report(state, "settings",
         Fill("under.ini", "", "sIBLDir = /home/someone/sets/outdoor/2024\r\n", kSettingsFileLimit.bytes));
}
// Settings files of many short lines, at the limit and at a quarter of it, so the two
// show whether the read grows with the file's size alone. First argument: 0 empty lines,
// 1 hand-written folder lines ("sIBLDir=x"), each kind after one folder line; second: the
// size in KiB.
void BM_SettingsOfShortLines(benchmark::State& state) {
  const bool folders = state.range(0) == 1;
  const uint64_t bytes = static_cast<uint64_t>(state.range(1)) << 10;
  Report(state, "settings",
         Fill(folders ? "folders.ini" : "empty.ini", "sIBLDir = /sets\r\n",
              folders ? "sIBLDir=x\r\n" : "\r\n", std::min(bytes, kSettingsFileLimit.bytes)));
}
BENCHMARK(BM_Set100000Fixtures)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetUnderTheLimit)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Obj10MillionFaces)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Obj10MillionTexturedFaces)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpectrumUnderTheLimit)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsUnderTheLimit)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsOfShortLines)
    ->ArgsProduct({{0, 1}, {256, 1024}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksOrMeasure(argc, argv, MeasureInThisProcess); }
