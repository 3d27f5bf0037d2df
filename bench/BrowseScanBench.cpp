// Scanning a folder of 200 sets, each a small set file with a JPEG icon, against its
// floor: listing the folders, reading the same set files, decoding their icons at the size
// the 50-pixel thumbnail needs (the JPEG size hint) and making a 50-pixel bitmap of each
// the cheapest way, with nothing else. ScanAgainstBareFloor runs that floor with bare
// FreeImage decodes in the floor's process (FloorProcess.h), ScanAgainstFloor in this one
// with the decodes through the loader, asked in groups as the scan asks them; both time
// the scan and its floor as interleaved pairs and give the median ratios, each side
// checked for a whole thumbnail of every set.
// Also the bare decodes, full size and hinted, the folder search alone, the thumbnail's
// shrink alone, how far the thumbnails lie from FreeImage's, and a scroll step of the set
// list with 20 to 2,000 sets. The scan makes a window, so it runs on a display:
//   xvfb-run -a build-bench/bin/BrowseScanBench
#include <dirent.h>

#include <wx/wx.h>

#include "FloorProcess.h"
#include "PairedRatio.h"
#include "WindowBenchMain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "browser/BrowseBitmaps.h"
#include "browser/MyBrowseCanvas.h"
#include "browser/SetFolderScan.h"
#include "settings/Settings.h"
#include "widgets/FreeImageBoxAverage.h"
#include "imageloader/DecoderProcess.h"
#include "imageloader/FreeImageIO.h"
#include "imageloader/FreeImagePtr.h"
#include "widgets/ScrolledPaint.h"
#include "support/TempDir.h"

namespace {

constexpr int kSets = 200;
constexpr int kThumb = 50;

struct Tree {
  TempDir dir;
  std::vector<std::string> icons;
};

// The icon of set i of a tree made below.
std::string IconPath(const std::string& root, int i) {
  return root + "/set" + std::to_string(i) + "/icon.jpg";
}

// A photo-like icon: smooth colour waves with some fine detail, different per set.
void SaveIcon(const std::string& path, int side, int seed) {
  FreeImagePtr b(FreeImage_Allocate(side, side, 24));
  for (int y = 0; y < side; ++y) {
    BYTE* p = FreeImage_GetScanLine(b.get(), y);
    for (int x = 0; x < side; ++x) {
      const double u = x / double(side), v = y / double(side);
      p[FI_RGBA_RED] = BYTE(127 + 120 * std::sin(6 * u + seed));
      p[FI_RGBA_GREEN] = BYTE(127 + 120 * std::cos(9 * v - seed * 0.3));
      p[FI_RGBA_BLUE] = BYTE(127 + 60 * std::sin(40 * u * v) + 60 * std::sin(x * 0.9 + y * 0.7));
      p += 3;
    }
  }
  FreeImage_Save(FIF_JPEG, b.get(), path.c_str(), JPEG_QUALITYGOOD);
}

Tree& TreeOf(int side) {
  static std::map<int, Tree> trees;
  auto found = trees.find(side);
  if (found != trees.end()) return found->second;
  Tree& tree = trees[side];
  for (int i = 0; i < kSets; ++i) {
    const std::string sub = "set" + std::to_string(i);
    std::filesystem::create_directory(tree.dir.path() / sub);
    tree.dir.Write(sub + "/" + sub + ".ibl",
                   "[Header]\r\nName = \"Set " + std::to_string(i) +
                       "\"\r\nAuthor = \"Bench\"\r\nLocation = \"Here\"\r\n"
                       "Comment = \"A set for timing\"\r\nICOfile = \"icon.jpg\"\r\n"
                       "[Background]\r\nBGfile = \"bg.jpg\"\r\nBGmap = 1\r\n");
    tree.icons.push_back(IconPath(tree.dir.str(), i));
    SaveIcon(tree.icons.back(), side, i);
  }
  return tree;
}

// The two halves of the scan: finding and reading the set files, and the thumbnails.
void ReadSetsOnly(benchmark::State& state) {
  Tree& tree = TreeOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    wxArrayString folders, paths;
    FindSetFiles(wxString::FromUTF8(tree.dir.str()), folders, paths);
    for (const wxString& path : paths) {
      sIBLClass set;
      set.ReadFile(path);
      benchmark::DoNotOptimize(set.name.wx_str());
    }
  }
}

// The nearest source pixel for each thumbnail pixel, straight into the picture: the
// cheapest downscale there is, so no real thumbnail can cost less.
wxImage NearestThumbnail(FIBITMAP* image) {
  wxImage out(kThumb, kThumb, true);
  if (FreeImage_GetBPP(image) != 24) return out;
  const int w = static_cast<int>(FreeImage_GetWidth(image));
  const int h = static_cast<int>(FreeImage_GetHeight(image));
  const int side = std::max(w, h);
  unsigned char* dst = out.GetData();
  for (int y = 0; y < kThumb * h / side; ++y) {
    const BYTE* row = FreeImage_GetScanLine(image, h - 1 - y * side / kThumb);
    unsigned char* p = dst + 3 * kThumb * y;
    for (int x = 0; x < kThumb * w / side; ++x, p += 3) {
      const BYTE* q = row + 3 * (x * side / kThumb);
      p[0] = q[FI_RGBA_RED];
      p[1] = q[FI_RGBA_GREEN];
      p[2] = q[FI_RGBA_BLUE];
    }
  }
  return out;
}

// What any scan that shows the sets has to do, each the cheapest way: list the root and
// each subfolder (bare readdir, no names kept but the set files'), read each set file,
// decode its icon at the size the 50-pixel thumbnail needs (the JPEG size hint), take
// the nearest pixels into a 50 x 50 picture and make one bitmap of it. The sets found
// in sets, those whose icon came out square and large enough in icons.
// bare: each icon decoded by FreeImage itself, not through the loader and its decoder.
void FloorOnce(const std::string& root, bool bare, int& sets, int& icons) {
  std::vector<std::string> files;
  DIR* top = opendir(root.c_str());
  while (const dirent* sub = readdir(top)) {
    if (sub->d_name[0] == '.') continue;
    const std::string folder = root + "/" + sub->d_name;
    DIR* dir = opendir(folder.c_str());
    while (const dirent* file = readdir(dir)) {
      const size_t n = std::strlen(file->d_name);
      if (n > 4 && std::strcmp(file->d_name + n - 4, ".ibl") == 0)
        files.push_back(folder + "/" + file->d_name);
    }
    closedir(dir);
  }
  closedir(top);
  std::vector<wxBitmap> thumbnails;
  thumbnails.reserve(files.size());
  icons = 0;
  // Through the loader the icons are asked a group at a time, as the scan asks them.
  for (size_t first = 0; first < files.size(); first += PendingImageLoad::kMostTogether) {
    const size_t end = std::min(files.size(), first + PendingImageLoad::kMostTogether);
    std::vector<std::unique_ptr<PendingImageLoad>> loads;
    std::vector<PendingImageLoad*> asked;
    std::vector<wxString> iconFiles;
    for (size_t i = first; i < end; ++i) {
      sIBLClass set;
      set.ReadFile(wxString::FromUTF8(files[i]));
      iconFiles.push_back(wxString::FromUTF8(files[i].substr(0, files[i].rfind('/') + 1)) + set.iconFile);
      if (bare) continue;
      loads.push_back(std::make_unique<PendingImageLoad>(iconFiles.back(), kThumb << 16, nullptr, false));
      asked.push_back(loads.back().get());
    }
    PendingImageLoad::AskTogether(asked);
    for (size_t i = first; i < end; ++i) {
      FreeImagePtr image = bare ? FreeImagePtr(FreeImage_Load(FIF_JPEG, iconFiles[i - first].utf8_str(), kThumb << 16))
                                : loads[i - first]->Finish();
      if (image && FreeImage_GetWidth(image.get()) >= unsigned(kThumb) &&
          FreeImage_GetWidth(image.get()) == FreeImage_GetHeight(image.get()))
        ++icons;
      thumbnails.emplace_back(NearestThumbnail(image.get()));
    }
  }
  benchmark::DoNotOptimize(thumbnails.data());
  sets = int(files.size());
}

// The floor's jobs in its process: the bare floor of the tree at argument, and the bare
// hinted decodes of its icons (sets and whole icons as width and height).
void BareFloorJob(const std::string& root, int& sets, int& icons) { FloorOnce(root, true, sets, icons); }
void BareDecodesJob(const std::string& root, int& sets, int& icons) {
  sets = icons = 0;
  for (int i = 0; i < kSets; ++i, ++sets) {
    FreeImagePtr image(FreeImage_Load(FIF_JPEG, IconPath(root, i).c_str(), kThumb << 16));
    if (image && FreeImage_GetWidth(image.get()) >= unsigned(kThumb)) ++icons;
  }
}

// Runs a floor job in the floor's process, an error on state unless every set gave a whole
// icon.
paired::Times FloorJob(benchmark::State& state, const std::string& job, const Tree& tree) {
  int sets = 0, icons = 0;
  const paired::Times times = floorprocess::Worker::Instance().Run(job, tree.dir.str(), sets, icons);
  if (sets != kSets || icons != kSets) state.SkipWithError("the floor did not decode every icon");
  return times;
}

// The scan, an error on state unless it found every set and made a thumbnail of each.
void ScanOnce(benchmark::State& state, MyBrowseCanvas* list) {
  list->ScanFolder();
  benchmark::DoNotOptimize(list->m_thumbnails.data());
  bool whole = list->m_sets.size() == size_t(kSets) && list->m_thumbnails.size() == size_t(kSets);
  for (const wxBitmap& thumbnail : list->m_thumbnails)
    whole = whole && thumbnail.IsOk() && thumbnail.GetWidth() == kThumb && thumbnail.GetHeight() == kThumb;
  if (!whole) state.SkipWithError("the scan did not show every set's thumbnail");
}

// The scan and its floor in turn, pair after pair, for their ratio on a loaded machine;
// bare: against the floor with bare decodes in the floor's process, else against the
// floor in this process with the decodes through the loader.
void ScanAgainst(benchmark::State& state, bool bare) {
  const Tree& tree = TreeOf(static_cast<int>(state.range(0)));
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench");
  auto* list = new MyBrowseCanvas(frame, 303, wxPoint(0, 0), wxSize(500, 600), wxBORDER_NONE);
  list->m_rootFolder = wxString::FromUTF8(tree.dir.str());
  auto floor = [&] {
    if (bare) return FloorJob(state, "bare-floor", tree);
    int sets = 0, icons = 0;
    const paired::Times times = paired::Time([&] { FloorOnce(tree.dir.str(), false, sets, icons); });
    if (sets != kSets || icons != kSets) state.SkipWithError("the floor did not decode every icon");
    return times;
  };
  paired::RunTimed(state, floor, [&] { return paired::Time([&] { ScanOnce(state, list); }); });
  if (bare) state.SetLabel(floorprocess::Label());
  frame->Destroy();
}

void ScanAgainstFloor(benchmark::State& state) { ScanAgainst(state, false); }
void ScanAgainstBareFloor(benchmark::State& state) { ScanAgainst(state, true); }

// The loader's size-hinted decodes of the 200 icons against FreeImage's bare ones in the
// floor's process, each icon asked alone (argument 1) or in the groups the scan asks for
// (argument 2); overhead_us is what the loader adds a picture (its checks and the exchange
// with the decoder), program_cpu_ms the program's own part of the path's processor time.
void LoaderAgainstBareDecode(benchmark::State& state) {
  const Tree& tree = TreeOf(static_cast<int>(state.range(0)));
  const bool grouped = state.range(1) == 2;
  std::vector<double> programCpu;
  paired::RunTimed(state, [&] { return FloorJob(state, "bare-decodes", tree); }, [&] {
    int icons = 0;
    timespec before, after;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
    const paired::Times times = paired::Time([&] {
      if (!grouped) {
        for (const std::string& path : tree.icons) {
          FreeImagePtr image(LoadImageThroughIO(wxString::FromUTF8(path), kThumb << 16));
          if (image && FreeImage_GetWidth(image.get()) >= unsigned(kThumb)) ++icons;
        }
        return;
      }
      for (size_t first = 0; first < tree.icons.size(); first += PendingImageLoad::kMostTogether) {
        std::vector<std::unique_ptr<PendingImageLoad>> loads;
        std::vector<PendingImageLoad*> asked;
        for (size_t i = first; i < std::min(tree.icons.size(), first + PendingImageLoad::kMostTogether); ++i) {
          loads.push_back(std::make_unique<PendingImageLoad>(wxString::FromUTF8(tree.icons[i]),
                                                             kThumb << 16, nullptr, false));
          asked.push_back(loads.back().get());
        }
        PendingImageLoad::AskTogether(asked);
        for (auto& load : loads) {
          FreeImagePtr image = load->Finish();
          if (image && FreeImage_GetWidth(image.get()) >= unsigned(kThumb)) ++icons;
        }
      }
    });
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
    programCpu.push_back((after.tv_sec - before.tv_sec) * 1e3 + (after.tv_nsec - before.tv_nsec) / 1e6);
    if (icons != kSets) state.SkipWithError("the loader did not decode every icon");
    return times;
  });
  state.counters["overhead_us"] =
      (state.counters["path_ms"] - state.counters["floor_ms"]) * 1000.0 / tree.icons.size();
  state.counters["program_cpu_ms"] = paired::Median(programCpu);
  state.SetLabel(floorprocess::Label());
}

// Starting the decoder: the first picture after it was ended, less a picture after that.
void DecoderStart(benchmark::State& state) {
  const Tree& tree = TreeOf(128);
  const wxString icon = wxString::FromUTF8(tree.icons[0]);
  std::vector<double> starts, warm;
  for (auto _ : state) {
    DecoderProcess::Instance().Stop();
    starts.push_back(paired::Time([&] { FreeImagePtr(LoadImageThroughIO(icon, kThumb << 16)); }).wall);
    warm.push_back(paired::Time([&] { FreeImagePtr(LoadImageThroughIO(icon, kThumb << 16)); }).wall);
  }
  state.counters["first_ms"] = paired::Median(starts);
  state.counters["next_ms"] = paired::Median(warm);
  state.counters["start_ms"] = paired::Median(starts) - paired::Median(warm);
}

void FindSetsOnly(benchmark::State& state) {
  Tree& tree = TreeOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    wxArrayString folders, paths;
    FindSetFiles(wxString::FromUTF8(tree.dir.str()), folders, paths);
    benchmark::DoNotOptimize(paths.size());
  }
}

// One scroll step of a shown list of n sets: move the view by one wheel notch and paint
// what the window then shows, as its paint handler does, into a bitmap of the window.
void ScrollStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SetDefaultInterfaceColours();
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(560, 680));
  auto* list = new MyBrowseCanvas(frame, 303, wxPoint(10, 30), wxSize(500, 600), wxBORDER_NONE);
  wxImage picture(50, 50);
  picture.SetRGB(wxRect(0, 0, 50, 50), 120, 90, 60);
  const wxBitmap thumbnail(picture);
  for (int i = 0; i < n; ++i) {
    auto set = std::make_unique<sIBLClass>();
    set->name = wxString::Format("Set %d", i);
    set->author = "Bench";
    set->location = "Here";
    set->comment = "A set for timing";
    list->m_sets.push_back(std::move(set));
    list->m_thumbnails.push_back(thumbnail);
  }
  list->m_selection = n / 2;
  list->SetVirtualSize(480, list->m_rowHeight * n + 30);
  frame->Show();
  wxBitmap target(list->GetClientSize());
  int units = 0, step = 10;
  int pageUnits = 0;
  list->GetVirtualSize(nullptr, &pageUnits);
  const int lastUnit = std::max(0, (pageUnits - list->GetClientSize().y) / 10);
  for (auto _ : state) {
    // Down a notch at a time, and back up from the end.
    if (units + step > lastUnit || units + step < 0) step = -step;
    units += step;
    list->Scroll(0, units);
    wxMemoryDC dc(target);
    PaintScrolledView(*list, dc, [list](wxDC& memory) { list->Render(memory); },
                      list->GetBackgroundColour());
  }
  frame->Destroy();
}

void ThumbnailsOnly(benchmark::State& state) {
  Tree& tree = TreeOf(static_cast<int>(state.range(0)));
  for (auto _ : state)
    for (const std::string& path : tree.icons)
      benchmark::DoNotOptimize(MakeThumbnailBitmap(wxString::FromUTF8(path), kThumb).GetWidth());
}

// The thumbnail's shrink alone, of the 200 size-hinted decodes, beside the floor's
// nearest pixels of the same decodes.
std::vector<FreeImagePtr> HintedDecodes(const Tree& tree) {
  std::vector<FreeImagePtr> images;
  for (const std::string& path : tree.icons)
    images.push_back(LoadImageThroughIO(wxString::FromUTF8(path), kThumb << 16));
  return images;
}

void ShrinkOnly(benchmark::State& state) {
  const std::vector<FreeImagePtr> images = HintedDecodes(TreeOf(static_cast<int>(state.range(0))));
  wxImage out(kThumb, kThumb, true);
  for (auto _ : state)
    for (const FreeImagePtr& image : images) {
      const int w = static_cast<int>(FreeImage_GetWidth(image.get()));
      const int h = static_cast<int>(FreeImage_GetHeight(image.get()));
      const int side = std::max(w, h);
      BilinearShrinkToRgbBytes(image.get(), kThumb * w / side, kThumb * h / side, out.GetData(),
                               3 * kThumb);
      benchmark::DoNotOptimize(out.GetData());
    }
}

void NearestOnly(benchmark::State& state) {
  const std::vector<FreeImagePtr> images = HintedDecodes(TreeOf(static_cast<int>(state.range(0))));
  for (auto _ : state)
    for (const FreeImagePtr& image : images)
      benchmark::DoNotOptimize(NearestThumbnail(image.get()).GetData());
}

void Decode(benchmark::State& state, int flags) {
  Tree& tree = TreeOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (const std::string& path : tree.icons) {
      FreeImagePtr image(LoadImageThroughIO(wxString::FromUTF8(path), flags));
      benchmark::DoNotOptimize(image.get());
    }
  }
}

void DecodeFullSize(benchmark::State& state) { Decode(state, 0); }
void DecodeAtThumbnailSize(benchmark::State& state) { Decode(state, kThumb << 16); }

// Channel differences between a thumbnail the scan made and FreeImage's thumbnail.
struct Difference {
  double sum = 0, largest = 0, count = 0;
  void Add(const wxImage& fast, FIBITMAP* thumb) {
    const int h = static_cast<int>(FreeImage_GetHeight(thumb));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < static_cast<int>(FreeImage_GetWidth(thumb)); ++x) {
        RGBQUAD c;
        FreeImage_GetPixelColor(thumb, x, h - 1 - y, &c);
        const int d[3] = {std::abs(c.rgbRed - fast.GetRed(x, y)),
                          std::abs(c.rgbGreen - fast.GetGreen(x, y)),
                          std::abs(c.rgbBlue - fast.GetBlue(x, y))};
        for (int v : d) {
          sum += v;
          largest = std::max(largest, double(v));
          ++count;
        }
      }
  }
  void Report(benchmark::State& state, const std::string& name) const {
    state.counters["mean_" + name] = count ? sum / count : 0;
    state.counters["max_" + name] = largest;
  }
};

// How far the thumbnail the scan makes lies from FreeImage's thumbnail of a full-size
// decode ("full") and of the same size-hinted decode ("hinted"): mean and largest channel
// difference over all icons, as counters.
void ThumbnailDifference(benchmark::State& state) {
  Tree& tree = TreeOf(static_cast<int>(state.range(0)));
  Difference full, hinted;
  for (auto _ : state) {
    full = hinted = Difference();
    for (const std::string& path : tree.icons) {
      const wxImage fast = MakeThumbnailImage(wxString::FromUTF8(path), kThumb);
      FreeImagePtr whole(LoadImageThroughIO(wxString::FromUTF8(path)));
      full.Add(fast, FreeImagePtr(FreeImage_MakeThumbnail(whole.get(), kThumb, TRUE)).get());
      FreeImagePtr reduced(LoadImageThroughIO(wxString::FromUTF8(path), kThumb << 16));
      hinted.Add(fast, FreeImagePtr(FreeImage_MakeThumbnail(reduced.get(), kThumb, TRUE)).get());
    }
  }
  full.Report(state, "full");
  hinted.Report(state, "hinted");
}

BENCHMARK(ScanAgainstFloor)->Arg(128)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(ScanAgainstFloor)->Arg(1024)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(ScanAgainstBareFloor)->Arg(128)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(ScanAgainstBareFloor)->Arg(1024)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(LoaderAgainstBareDecode)->Args({128, 1})->Args({128, 2})->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(DecoderStart)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(FindSetsOnly)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollStep)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadSetsOnly)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK(ThumbnailsOnly)->Arg(128)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(ShrinkOnly)->Arg(128)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(NearestOnly)->Arg(128)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeFullSize)->Arg(128)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeAtThumbnailSize)->Arg(128)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(ThumbnailDifference)->Arg(128)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(wxApp);

int main(int argc, char** argv) {
  if (floorprocess::IsWorker(argc, argv)) {
    // The floor makes bitmaps, so its process has the window system too (wxWidgets is
    // given no option: it rejects those it does not know).
    int none = 1;
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(none, argv)) return 1;
    InitFreeImageIO();
    return floorprocess::Serve({{"bare-floor", BareFloorJob}, {"bare-decodes", BareDecodesJob}});
  }
  return RunWindowBenchmarks(argc, argv, InitFreeImageIO);
}
