// Refusing each hostile image (and loading each photo whose EXIF block is damaged),
// through the one loader and through every caller that runs without a window: how long a
// refusal takes on the clock and in processor time of the program and its decoder
// together (ms, cpu_ms, medians), the decoder's peak resident set during it (decoder_MiB;
// decoder_ended the share of loads after which no decoder that served them was running:
// it did not survive, or none was needed; its peak is then known only from the fresh
// process) and, in a fresh process, how far the program's resident
// set rose (peak_MiB), the decoder's peak there (cold_decoder_MiB) and how long that first
// refusal took (cold_ms).
// Besides the small crafted files, full-size pictures cut short and damaged ("full/": a
// 24-megapixel JPEG with EXIF and a 4K float EXR), which the decoders would read much of
// before they found the fault. libtiff's warnings about the bomb's tags go to stderr: run with
// 2>/dev/null.
#include <wx/wx.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "browser/BrowseBitmaps.h"
#include "browser/ViewImage.h"
#include "calibration/ReferencePhoto.h"
#include "editor/FixtureImages.h"
#include "imageloader/FreeImageIO.h"
#include "BenchImages.h"
#include "PairedRatio.h"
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

// What a file must do: be refused, load (a photo with a damaged EXIF block), or either
// (a file that faults inside the decoder's metadata readers: whether that crashes the
// decoder, which the program survives, or reads on past the block depends on the build).
enum class Outcome { Refused, Loaded, Either };

void Refuse(benchmark::State& state, const Loader& loader, const std::string& path,
            Outcome outcome = Outcome::Refused) {
  RecordedMessages messages;  // the refusals' message boxes
  const wxString file = wxString::FromUTF8(path);
  std::vector<double> walls, cpus;
  double decoderPeak = -1, ended = 0;
  // The decoder started and the file read once: the first refusal of a process is cold_ms.
  loader.load(file);
  for (auto _ : state) {
    ResetDescendantsPeaks();
    const long endedBefore = EndedPeakKb();
    const std::vector<pid_t> before = paired::Descendants();
    bool loaded = false;
    const paired::Times times = paired::Time([&] { loaded = loader.load(file); });
    if (outcome != Outcome::Either && loaded != (outcome == Outcome::Loaded))
      state.SkipWithError(loaded ? "the file was loaded" : "the photo was not loaded");
    // A decoder that ended during the load (and was waited for) took its peak with it,
    // unless it stood higher than any ended before: that load's figure is not known.
    // With no decoder left, one started for this load and ended in it.
    const std::vector<pid_t> after = paired::Descendants();
    const bool decoderEnded =
        after.empty() || std::any_of(before.begin(), before.end(), [&after](pid_t pid) {
          return std::find(after.begin(), after.end(), pid) == after.end();
        });
    const long endedAfter = EndedPeakKb();
    if (!decoderEnded || endedAfter > endedBefore)
      decoderPeak = std::max(decoderPeak,
                             std::max(LivePeakKb(), endedAfter > endedBefore ? endedAfter : 0) / 1024.0);
    ended += decoderEnded;
    walls.push_back(times.wall);
    cpus.push_back(times.cpu);
    messages.messages.clear();
  }
  state.counters["ms"] = paired::Median(walls);
  state.counters["cpu_ms"] = paired::Median(cpus);
  state.counters["decoder_MiB"] = decoderPeak;  // -1: the decoder ended in every load
  state.counters["decoder_ended"] = walls.empty() ? 0 : ended / walls.size();
  const ColdRun cold = MeasureCold(loader.name, path);
  state.counters["peak_MiB"] = cold.peakGrowth / 1048576.0;
  state.counters["cold_decoder_MiB"] = cold.startedPeak / 1048576.0;
  state.counters["cold_ms"] = cold.ms;
}

int MeasureInThisProcess(const std::string& kind, const std::string& path) {
  const Loader* loader = FindLoader(kind);
  if (!loader) return 1;
  RecordedMessages messages;
  return PrintPeakOf([] {}, [&] { loader->load(wxString::FromUTF8(path)); });
}

}  // namespace

// Full-size pictures cut short, at 2 KB and at half, and damaged: 64 KB of zeros a third of
// the way into the EXR, as a failed download or a bad sector leaves, or of other bytes.
std::vector<hostile::Image> FullSizeDamaged() {
  std::vector<hostile::Image> table;
  const std::string jpeg = TempDir::Read(WritePhotoJpegSample("photo.jpg", 6000, 4000));
  const std::string exr = TempDir::Read(WriteFloatExrSample("photo.exr", 3840, 2160));
  for (const auto& [name, bytes] : {std::make_pair(std::string("jpg"), jpeg), std::make_pair(std::string("exr"), exr)}) {
    table.push_back({"cut2k." + name, bytes.substr(0, 2048), false});
    table.push_back({"cut_half." + name, bytes.substr(0, bytes.size() / 2), false});
  }
  // A JPEG decoder reads such a hole as pixels and cannot tell; an EXR's compressed
  // chunks do not unpack.
  std::string hole = exr;
  hole.replace(hole.size() / 3, 65536, 65536, '\0');
  table.push_back({"hole.exr", hole, false});
  // The same place overwritten with other bytes, which only the chunk's decode tells.
  std::string garbage = exr;
  uint32_t seed = 11;
  for (size_t i = 0; i < 65536; ++i)
    garbage[exr.size() / 3 + i] = char((seed = seed * 1103515245 + 12345) >> 24 | 1);
  table.push_back({"garbage.exr", garbage, false});
  return table;
}

int main(int argc, char** argv) {
  InitFreeImageIO();
  static TempDir dir;
  const bool measuring = argc == 4 && std::strcmp(argv[1], "--measure") == 0;
  if (!measuring) {
    for (const hostile::Image& image : FullSizeDamaged()) {
      const std::string path = dir.Write(image.name, image.bytes);
      for (const Loader& loader : Loaders())
        benchmark::RegisterBenchmark(("Refuse/full/" + image.name + "/" + loader.name).c_str(),
                                     [&loader, path](benchmark::State& state) {
                                       Refuse(state, loader, path);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(9);
    }
    std::vector<std::string> faults;
    for (const hostile::Image& image : hostile::DecoderFaults()) faults.push_back(image.name);
    for (const hostile::Image& image : hostile::Table()) {
      const std::string path = dir.Write(image.name, image.bytes);
      const Outcome outcome = std::find(faults.begin(), faults.end(), image.name) != faults.end()
                                  ? Outcome::Either
                                  : Outcome::Refused;
      for (const Loader& loader : Loaders())
        benchmark::RegisterBenchmark(("Refuse/" + image.name + "/" + loader.name).c_str(),
                                     [&loader, path, outcome](benchmark::State& state) {
                                       Refuse(state, loader, path, outcome);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    for (const hostile::Image& image : hostile::DamagedExifPhotos()) {
      const std::string path = dir.Write(image.name, image.bytes);
      for (const Loader& loader : Loaders())
        benchmark::RegisterBenchmark(("DamagedExif/" + image.name + "/" + loader.name).c_str(),
                                     [&loader, path](benchmark::State& state) {
                                       Refuse(state, loader, path, Outcome::Loaded);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
  }
  return RunBenchmarksOrMeasure(argc, argv, MeasureInThisProcess);
}
