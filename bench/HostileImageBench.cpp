// Refusing each hostile image (and loading each photo whose EXIF block is damaged),
// through the one loader and through every caller that runs without a window: how long a refusal takes, and in a fresh process how far the
// resident set rose (peak_MiB) and how long that first refusal took (cold_ms). A refusal
// reads the header alone, so all should stay small however large the file claims to be.
// libtiff's warnings about the bomb's tags go to stderr: run with 2>/dev/null.
#include <wx/wx.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "browser/BrowseBitmaps.h"
#include "browser/ViewImage.h"
#include "calibration/ReferencePhoto.h"
#include "editor/FixtureImages.h"
#include "imageloader/FreeImageIO.h"
#include "PeakMemory.h"
#include "support/HostileImages.h"
#include "support/RecordedMessages.h"

namespace {

// The browser's list thumbnails, which ask JPEG for a scaled decode.
constexpr int kThumbnail = 50;

struct Loader {
  const char* name;
  std::function<bool(const wxString& path)> load;  ///< true when something was loaded
};

const std::vector<Loader>& Loaders() {
  static const std::vector<Loader> loaders = {
      {"io", [](const wxString& p) { return bool(LoadImageThroughIO(p)); }},
      {"io_thumbnail_hint",
       [](const wxString& p) { return bool(LoadImageThroughIO(p, kThumbnail << 16)); }},
      {"fixture_image", [](const wxString& p) { return bool(LoadFixtureBitmap(p, kKindImage)); }},
      {"fixture_icon", [](const wxString& p) { return bool(LoadFixtureBitmap(p, kKindIcon)); }},
      {"reference_photo",
       [](const wxString& p) {
         ReferencePhoto photo;
         return LoadReferencePhoto(p, photo);
       }},
      {"browser_thumbnail", [](const wxString& p) { return MakeThumbnailImage(p, kThumbnail).IsOk(); }},
      {"viewer",
       [](const wxString& p) {
         const bool opened = LoadViewImage(p, false) && g_viewImage;
         g_viewImage.reset();
         return opened;
       }},
  };
  return loaders;
}

const Loader* FindLoader(const std::string& name) {
  for (const Loader& loader : Loaders())
    if (name == loader.name) return &loader;
  return nullptr;
}

// A hostile file must be refused; a photo with a damaged EXIF block must load.
void Refuse(benchmark::State& state, const Loader& loader, const std::string& path,
            bool loads = false) {
  RecordedMessages messages;  // the refusals' message boxes
  const wxString file = wxString::FromUTF8(path);
  for (auto _ : state) {
    if (loader.load(file) != loads)
      state.SkipWithError(loads ? "the photo was not loaded" : "the file was loaded");
    messages.messages.clear();
  }
  const ColdRun cold = MeasureCold(loader.name, path);
  state.counters["peak_MiB"] = cold.peakGrowth / 1048576.0;
  state.counters["cold_ms"] = cold.ms;
}

int MeasureInThisProcess(const std::string& kind, const std::string& path) {
  const Loader* loader = FindLoader(kind);
  if (!loader) return 1;
  RecordedMessages messages;
  return PrintPeakOf([] {}, [&] { loader->load(wxString::FromUTF8(path)); });
}

}  // namespace

int main(int argc, char** argv) {
  InitFreeImageIO();
  static TempDir dir;
  const bool measuring = argc == 4 && std::strcmp(argv[1], "--measure") == 0;
  if (!measuring) {
    for (const hostile::Image& image : hostile::Table()) {
      const std::string path = dir.Write(image.name, image.bytes);
      for (const Loader& loader : Loaders())
        benchmark::RegisterBenchmark(("Refuse/" + image.name + "/" + loader.name).c_str(),
                                     [&loader, path](benchmark::State& state) {
                                       Refuse(state, loader, path);
                                     })
            ->Unit(benchmark::kMillisecond);
    }
    for (const hostile::Image& image : hostile::DamagedExifPhotos()) {
      const std::string path = dir.Write(image.name, image.bytes);
      for (const Loader& loader : Loaders())
        benchmark::RegisterBenchmark(("DamagedExif/" + image.name + "/" + loader.name).c_str(),
                                     [&loader, path](benchmark::State& state) {
                                       Refuse(state, loader, path, true);
                                     })
            ->Unit(benchmark::kMillisecond);
    }
  }
  return RunBenchmarksOrMeasure(argc, argv, MeasureInThisProcess);
}
