#pragma once
#include <functional>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>

// The main of a benchmark that needs the window system. The benchmark's options are taken
// first: wxWidgets rejects every option it does not know. Then an application object is
// set up, prepare runs, and the benchmarks.
inline int RunWindowBenchmarks(int argc, char** argv, const std::function<void()>& prepare = {}) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
  if (prepare) prepare();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return 0;
}
