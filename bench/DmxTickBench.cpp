// The whitepoint dialog's DMX output tick as a real timer drives it: the dialog runs with
// the fake FTDI driver for 30 s (LUMAVAR_TICK_SECONDS), and every frame write is timed.
// Reports the mean period and how far single periods stray from 100 ms.
// Needs a display and the fake driver folder: scripts/bench-dmx-tick.sh runs it.
#include <benchmark/benchmark.h>

#include <wx/wx.h>
#include <wx/evtloop.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "executable_folder/ExecutableFolder.h"
#include "settings/Settings.h"
#include "model/CurrentSet.h"
#include "whitepoint/DmxDevice.h"
#include "whitepoint/MyWBCanvas.h"
#include "whitepoint/Mywpdlg.h"

namespace {

using Clock = std::chrono::steady_clock;
// Each time the fake driver reports an FT_Write while the hook is set; cleared before the run,
// then turned into periods between neighbouring writes.
std::vector<Clock::time_point> g_writes;

// rfind with position 0 is a prefix test, so every call whose name begins with FT_Write is
// counted.
void OnDriverCall(const char* call) {
  if (std::string(call).rfind("FT_Write", 0) == 0) g_writes.push_back(Clock::now());
}

class BenchApp : public wxApp {
 public:
  // No main window is made: the benchmark creates the dialog itself after CallOnInit.
  bool OnInit() override { return true; }
};

void BM_DmxTickPeriod(benchmark::State& state) {
  const char* root = std::getenv("LUMAVAR_FAKE_FTD2XX_DIR");
  const char* secondsText = std::getenv("LUMAVAR_TICK_SECONDS");
  // Unset, the run lasts 30 seconds; text that is not a number gives 0.
  const int seconds = secondsText ? std::atoi(secondsText) : 30;
  if (root == nullptr) {
    state.SkipWithError("LUMAVAR_FAKE_FTD2XX_DIR is not set");
    return;
  }
  // A driver that does not load would stop the run on a message box nobody answers.
  const std::string driverFolder = std::string(root) + "/full";
  if (!wxFileExists(wxString::FromUTF8(driverFolder + "/" + g_ftdiDriverFileName))) {
    state.SkipWithError("no fake driver in LUMAVAR_FAKE_FTD2XX_DIR");
    return;
  }
  void* module = nullptr;
  {
    // The folder holds only while the driver loads; module keeps the handle for the dialog and for
    // dlsym below.
    ScopedExecutableFolder folder(wxString::FromUTF8(driverFolder));
    if (!LoadFtdiDriver(module)) {
      state.SkipWithError("cannot load the fake driver");
      return;
    }
  }
  // Only the fake driver exports this symbol, so its absence tells a real driver from the fake
  // one.
  auto setHook = reinterpret_cast<void (*)(void (*)(const char*))>(dlsym(module, "FakeFtd2xx_SetCallHook"));
  if (setHook == nullptr) {
    state.SkipWithError("the driver in LUMAVAR_FAKE_FTD2XX_DIR is not the fake one");
    return;
  }

  // Four channels on DMX 1 to 4 and one whitepoint with levels 0, 0.25, 0.5 and 0.75, so that
  // selection 0 below has frames to send.
  SetDefaultInterfaceColours();
  g_workingLight.ClearLists();
  for (int i = 0; i < 4; ++i) {
    auto channel = std::make_unique<ChannellArray>();
    channel->dmxChannel = i + 1;
    g_workingLight.channels.push_back(std::move(channel));
  }
  auto wp = std::make_unique<WPArray>();
  for (int i = 0; i < 4; ++i) {
    wp->channelIndices.push_back(i);
    wp->levels.push_back(0.25 * i);
  }
  g_workingLight.whitepoints.push_back(std::move(wp));

  for (auto _ : state) {
    auto* dialog = new Mywpdlg(nullptr, wxID_ANY, "Calibrate Whitepoint");
    // The module goes into the device before Open, which works on it.
    dialog->m_dmxDevice.m_module = module;
    dialog->m_dmxDevice.Open();
    dialog->m_wpList->m_selection = 0;
    dialog->Show();

    // The hook is set only now, so writes made while opening and showing are not counted.
    g_writes.clear();
    setHook(OnDriverCall);
    wxGUIEventLoop loop;
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
    stop.StartOnce(seconds * 1000);
    // The button event is processed at once, starting the tick before the nested loop runs until
    // the stop timer exits it.
    wxCommandEvent on(wxEVT_BUTTON, Mywpdlg::kDmxOnId);
    dialog->GetEventHandler()->ProcessEvent(on);
    loop.Run();
    setHook(nullptr);
    dialog->Destroy();
    // Destroy is deferred; idle processing lets the dialog actually go.
    wxTheApp->ProcessIdle();
  }

  std::vector<double> periods;
  // N writes give N-1 periods, so a single write leaves none and ends in the error below.
  for (size_t i = 1; i < g_writes.size(); ++i)
    periods.push_back(std::chrono::duration<double, std::milli>(g_writes[i] - g_writes[i - 1]).count());
  if (periods.empty()) {
    state.SkipWithError("no frames were written");
    return;
  }
  double sum = 0;
  std::vector<double> deviations;
  for (double p : periods) {
    sum += p;
    deviations.push_back(std::fabs(p - 100.0));
  }
  std::sort(deviations.begin(), deviations.end());
  // For 300 deviations, ceil(297) - 1 = 296; for one, ceil(0.99) - 1 = 0; the min keeps the index
  // below the size.
  const size_t p99 = std::min(deviations.size() - 1, static_cast<size_t>(std::ceil(0.99 * deviations.size())) - 1);
  state.counters["frames"] = static_cast<double>(g_writes.size());
  state.counters["mean_period_ms"] = sum / periods.size();
  state.counters["max_deviation_ms"] = deviations.back();
  state.counters["p99_deviation_ms"] = deviations[p99];
}
BENCHMARK(BM_DmxTickPeriod)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  // The benchmark's options first: wxWidgets rejects every option it does not know.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The app object must exist before wxEntryStart initialises it.
  wxApp::SetInstance(new BenchApp);
  if (!wxEntryStart(argc, argv)) return 1;
  wxTheApp->CallOnInit();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // OnExit is called by hand, since no main loop runs to call it.
  wxTheApp->OnExit();
  wxEntryCleanup();
  return 0;
}
