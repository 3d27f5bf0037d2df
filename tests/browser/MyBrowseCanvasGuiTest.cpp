#include "support/GuiTest.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/uiaction.h>

#include "settings/Settings.h"
#include "browser/BrowseBitmaps.h"
#include "browser/MyBrowseCanvas.h"
#include "imageloader/DecoderProcess.h"
#include "browser/BrowseTestFiles.h"
#include "model/FileNameBytes.h"
#include "support/HostileImages.h"
#include "support/ProcessFields.h"

namespace {

using namespace guitest;
using namespace browsetest;

const wxColour kWindowBg(40, 50, 60);
const wxColour kElement1(72, 72, 72);
const wxColour kElement2(110, 90, 90);
const wxColour kSelection(240, 170, 30);

wxColour At(const wxImage& image, int x, int y) {
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

std::unique_ptr<sIBLClass> Set(const wxString& name, const wxString& comment) {
  auto set = std::make_unique<sIBLClass>();
  set->name = name;
  set->comment = comment;
  return set;
}

class BrowseCanvasTest : public testing::Test {
 protected:
  void SetUp() override {
    SetDefaultInterfaceColours();
    g_colourWindowBg = kWindowBg;
    g_colourElement1Bg = kElement1;
    g_colourElement2Bg = kElement2;
    g_colourInputSel = kSelection;
    wxUIActionSimulator().MouseMove(1500, 1100);
    list = new MyBrowseCanvas(frame.get(), 303, wxPoint(10, 30), wxSize(500, 600), wxBORDER_NONE);
    list->SetBackgroundColour(g_colourWindowBg);
    PumpEvents();
  }

  // A real press and release through the X server at a point of the list.
  void RealClick(wxPoint client) {
    wxUIActionSimulator sim;
    sim.MouseMove(list->ClientToScreen(client));
    PumpEvents();
    sim.MouseClick();
  }

  TestFrame frame{wxSize(700, 700), kWindowBg};
  MyBrowseCanvas* list = nullptr;
};

TEST_F(BrowseCanvasTest, ScanReadsEverySetWithItsFolderAndThumbnail) {
  TempDir root;
  const std::string r = root.str();
  WriteFile(root, "alpha", "alpha.ibl", SetText("Alpha", "first", "icon.png"));
  WriteFile(root, "alpha", "alpha.sdr", SetText("Alpha SDR", "", "icon.png"));
  SaveSolid(r + "/alpha/icon.png", FIF_PNG, 100, 50, 220, 30, 40);
  WriteFile(root, "beta", "beta.ibl", SetText("Beta", "no icon"));
  WriteFile(root, "broken", "broken.ibl", std::string("\x01\xff\x00[Head", 8));
  WriteFile(root, "missingicon", "m.ibl", SetText("Gone", "", "gone.png"));

  list->m_selection = 7;
  list->m_searchText = "x";
  list->m_rootFolder = W(r);
  ScriptedDialogs dialogs;
  list->ScanFolder();
  EXPECT_TRUE(dialogs.messages.empty());
  ASSERT_EQ(5u, list->m_sets.size());
  ASSERT_EQ(5u, list->m_thumbnails.size());
  ASSERT_EQ(5u, list->m_paths.size());
  EXPECT_EQ(7, list->m_selection);
  EXPECT_EQ("x", list->m_searchText);

  int seen = 0;
  for (size_t i = 0; i < list->m_sets.size(); ++i) {
    const sIBLClass& set = *list->m_sets[i];
    const std::string path = set.path.ToStdString();
    EXPECT_EQ(list->m_paths[i], set.path);
    EXPECT_EQ(list->m_folders[i], set.browseFolder);
    const wxBitmap& thumb = list->m_thumbnails[i];
    if (path == r + "/alpha/alpha.ibl" || path == r + "/alpha/alpha.sdr") {
      ++seen;
      EXPECT_EQ(W(r + "/alpha"), set.browseFolder);
      ASSERT_TRUE(thumb.IsOk());
      const wxImage image = thumb.ConvertToImage();
      EXPECT_EQ(wxSize(50, 50), image.GetSize());
      EXPECT_EQ(wxColour(220, 30, 40), At(image, 10, 10));
      EXPECT_EQ(*wxBLACK, At(image, 10, 40));
    } else if (path == r + "/beta/beta.ibl") {
      ++seen;
      EXPECT_EQ("Beta", set.name);
      EXPECT_FALSE(thumb.IsOk());
    } else if (path == r + "/broken/broken.ibl") {
      ++seen;
      EXPECT_TRUE(set.name.empty());
      EXPECT_TRUE(set.comment.empty());
      EXPECT_EQ(W(r + "/broken"), set.browseFolder);
      EXPECT_FALSE(thumb.IsOk());
    } else if (path == r + "/missingicon/m.ibl") {
      ++seen;
      EXPECT_FALSE(thumb.IsOk());
    }
  }
  EXPECT_EQ(5, seen);

  // A rescan replaces the sets; a missing root says so and leaves the list empty.
  list->m_rootFolder = W(r + "/nowhere");
  list->ScanFolder();
  ASSERT_EQ(1u, dialogs.messages.size());
  EXPECT_EQ("Could not find directory", dialogs.messages[0].text);
  EXPECT_EQ("Message", dialogs.messages[0].caption);
  EXPECT_TRUE(list->m_sets.empty());
  EXPECT_TRUE(list->m_thumbnails.empty());
  EXPECT_TRUE(list->m_paths.empty());
  EXPECT_TRUE(list->m_folders.empty());
}

TEST_F(BrowseCanvasTest, SearchMatchesNameOrCommentIgnoringCase) {
  list->m_sets.push_back(Set("beach house", "sunny"));
  list->m_sets.push_back(Set("Forest", "50% grey sky"));
  list->m_sets.push_back(Set("Beach Bar", ""));
  list->m_sets.push_back(Set("", "beach at night"));
  list->m_sets.push_back(Set("Studio", "grey 50 sky"));
  struct Case {
    const char* search;
    int want[5];
  };
  const Case cases[] = {
      {"", {1, 1, 1, 1, 1}},
      {"Beach", {1, 0, 0, 0, 0}},  // an empty name or comment hides a set
      {"HOUSE", {1, 0, 0, 0, 0}},
      {"Grey", {0, 1, 0, 0, 1}},   // in the comment
      {"50%", {0, 1, 0, 0, 0}},    // the percent sign is an ordinary character
      {"%s", {0, 0, 0, 0, 0}},
      {"s.y", {0, 0, 0, 0, 0}},
      {"o", {1, 1, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    list->m_searchText = c.search;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(c.want[i], list->IsSetVisible(i)) << c.search << " set " << i;
  }
}

TEST_F(BrowseCanvasTest, RealClicksSelectTheShownRowUnderThePointer) {
  list->m_sets.push_back(Set("zero", ""));
  list->m_sets.push_back(Set("one", "c"));
  list->m_sets.push_back(Set("two", "c"));
  EventRecorder recorder(frame.get(), wxEVT_BUTTON);
  auto clickAndWait = [&](wxPoint at) {
    const size_t before = recorder.count();
    RealClick(at);
    return WaitUntil([&] { return recorder.count() > before; });
  };

  ASSERT_TRUE(clickAndWait(wxPoint(200, 51)));  // the gap under a row belongs to it
  EXPECT_EQ(0, list->m_selection);
  EXPECT_EQ(303, recorder.entries.back().id);
  EXPECT_EQ(list, recorder.entries.back().object);
  ASSERT_TRUE(clickAndWait(wxPoint(200, 52)));
  EXPECT_EQ(1, list->m_selection);

  // While searching, the first shown row is the second set.
  list->m_searchText = "o";
  ASSERT_TRUE(clickAndWait(wxPoint(20, 5)));
  EXPECT_EQ(1, list->m_selection);
  ASSERT_TRUE(clickAndWait(wxPoint(20, 60)));
  EXPECT_EQ(2, list->m_selection);

  // Below the last shown row nothing happens: the next real click is the next event.
  list->m_selection = 1;
  RealClick(wxPoint(200, 110));
  ASSERT_TRUE(clickAndWait(wxPoint(200, 10)));
  EXPECT_EQ(5u, recorder.count());
  EXPECT_EQ(1, list->m_selection);
}

TEST_F(BrowseCanvasTest, RowsPaintInAlternatingColoursWithTheSelectionAndThumbnails) {
  wxImage red(50, 50);
  red.SetRGB(wxRect(0, 0, 50, 50), 250, 0, 0);
  for (int i = 0; i < 12; ++i) {
    list->m_sets.push_back(Set(wxString::Format("Set %d", i), i == 1 ? "" : "comment"));
    list->m_thumbnails.push_back(i == 0 ? wxBitmap(red) : wxBitmap());
  }
  list->m_selection = 2;
  const wxImage shot = GrabWindow(list);
  // Twelve rows are more than the 600 pixels show: the scroll bar takes its room.
  ASSERT_EQ(600, shot.GetHeight());
  ASSERT_GT(shot.GetWidth(), 480);
  EXPECT_EQ(kElement1, At(shot, 5, 25));
  EXPECT_EQ(wxColour(250, 0, 0), At(shot, 30, 25));  // the thumbnail at (10, 0)
  EXPECT_EQ(kWindowBg, At(shot, 5, 51));             // the gap between rows
  EXPECT_EQ(kElement2, At(shot, 5, 52 + 25));
  EXPECT_EQ(kElement1, At(shot, 5, 104 + 25));      // the selected row keeps its rounded end
  EXPECT_EQ(kSelection, At(shot, 480, 104 + 25));
  EXPECT_EQ(kElement1, At(shot, 480, 25));
  // All twelve sets count for the scroll range, hidden ones included.
  EXPECT_EQ(52 * 12 + 30, list->GetVirtualSize().y);

  list->m_searchText = "comment";
  const wxImage searched = GrabWindow(list);
  EXPECT_EQ(52 * 12 + 30, list->GetVirtualSize().y);
  EXPECT_EQ(kElement2, At(searched, 5, 52 + 25));  // set 2 is the second shown row now
  EXPECT_EQ(kSelection, At(searched, 480, 52 + 25));

  // The wheel scrolls by 100 pixels.
  for (int i = 12; i < 30; ++i) list->m_sets.push_back(Set("more", "comment"));
  GrabWindow(list);
  SendMouse(list, wxEVT_MOUSEWHEEL, wxPoint(100, 100), 0, false, -120);
  int x = 0, y = 0;
  list->GetViewStart(&x, &y);
  EXPECT_EQ(10, y);
  SendMouse(list, wxEVT_MOUSEWHEEL, wxPoint(100, 100), 0, false, 120);
  list->GetViewStart(&x, &y);
  EXPECT_EQ(0, y);
}

TEST_F(BrowseCanvasTest, EmptyListShowsOnlyTheBand) {
  const wxImage shot = GrabWindow(list);
  EXPECT_EQ(kElement1, At(shot, 300, 10));
  EXPECT_EQ(kWindowBg, At(shot, 340, 10));
  EXPECT_EQ(kWindowBg, At(shot, 100, 30));
}

// A dozen scanned sets with thumbnails, for a person to look at:
// LUMAVAR_BROWSE_LIST_SCREENSHOT=<file.png> keeps the picture.
TEST_F(BrowseCanvasTest, ScannedListOnScreen) {
  TempDir root;
  const char* places[] = {"Beach", "Forest", "Studio", "Desert", "Harbour", "Garden",
                          "Canyon", "Glacier", "Market", "Chapel", "Meadow", "Rooftop"};
  for (int i = 0; i < 12; ++i) {
    const std::string sub = "set" + std::to_string(i);
    WriteFile(root, sub, sub + ".ibl",
              SetText(places[i], "Sunny afternoon, light clouds", "icon.jpg",
                      "Author = \"Crew " + std::to_string(i) + "\"\r\nLocation = \"Spot " +
                          std::to_string(i) + "\"\r\n"));
    SavePicture(root.str() + "/" + sub + "/icon.jpg", FIF_JPEG, 128, 64, [i](int x, int y) {
      return Rgb((x * 2 + i * 20) & 0xFF, (y * 4) & 0xFF, 255 - i * 20);
    });
  }
  list->m_rootFolder = W(root.str());
  list->ScanFolder();
  ASSERT_EQ(12u, list->m_sets.size());
  list->m_selection = 3;
  const wxImage shot = GrabWindow(list);
  EXPECT_EQ(kSelection, At(shot, 480, 52 * 3 + 25));
  if (const char* out = std::getenv("LUMAVAR_BROWSE_LIST_SCREENSHOT"))
    shot.SaveFile(wxString::FromUTF8(out), wxBITMAP_TYPE_PNG);
}

// A root of n sets, each a set file with a small PNG icon.
void WriteSets(const TempDir& root, int n) {
  for (int i = 0; i < n; ++i) {
    const std::string sub = "set" + std::to_string(i);
    WriteFile(root, sub, sub + ".ibl", SetText("Set " + std::to_string(i), "c", "icon.png"));
    SaveSolid(root.str() + "/" + sub + "/icon.png", FIF_PNG, 8, 8, 10, 200, 10);
  }
}

TEST_F(BrowseCanvasTest, QuickScanShowsNoProgressAndASlowOneCountsTheSets) {
  TempDir root;
  WriteSets(root, 3);
  list->m_rootFolder = W(root.str());
  ScriptedDialogs dialogs;
  list->ScanFolder();
  EXPECT_EQ(3u, list->m_sets.size());
  EXPECT_TRUE(dialogs.progress.empty());

  list->m_progressDelayMs = 0;  // as if every set took long
  list->ScanFolder();
  ASSERT_EQ(1u, dialogs.progress.size());
  EXPECT_EQ("Browse Light", dialogs.progress[0].title);
  EXPECT_EQ(3, dialogs.progress[0].maximum);
  ASSERT_FALSE(dialogs.progressUpdates.empty());
  EXPECT_EQ(1, dialogs.progressUpdates.front().first);
  EXPECT_EQ(3, dialogs.progressUpdates.back().first);
  EXPECT_EQ("Set 3 of 3", dialogs.progressUpdates.back().second);
  EXPECT_EQ(3u, list->m_sets.size());
  EXPECT_EQ(3u, list->m_thumbnails.size());
}

// Large icons are not asked of the decoder a whole group at a time: the progress counts
// each set as its icon comes, when each takes longer than a step of the progress (the
// decoder is made to pause before each decode).
TEST_F(BrowseCanvasTest, ProgressKeepsUpWithLargeIcons) {
  TempDir root;
  constexpr int kSets = 5;
  for (int i = 0; i < kSets; ++i) {
    const std::string sub = "large" + std::to_string(i);
    WriteFile(root, sub, "s.ibl", SetText(sub, "c", "icon.bmp"));
    SaveSolid(root.File(sub + "/icon.bmp"), FIF_BMP, 1400, 1100, 10 * i, 20, 30);  // 4.6 MB
  }
  list->m_rootFolder = W(root.str());
  list->m_progressDelayMs = 0;
  setenv("LUMAVAR_DECODER_TEST_FAULT", "pause:250", 1);
  DecoderProcess::Instance().Stop();
  ScriptedDialogs dialogs;
  list->ScanFolder();
  unsetenv("LUMAVAR_DECODER_TEST_FAULT");
  DecoderProcess::Instance().Stop();
  ASSERT_EQ(static_cast<size_t>(kSets), list->m_sets.size());
  std::vector<int> counted;
  for (const auto& update : dialogs.progressUpdates) counted.push_back(update.first);
  EXPECT_EQ(counted, (std::vector<int>{1, 2, 3, 4, 5}));
  for (const wxBitmap& thumbnail : list->m_thumbnails) EXPECT_TRUE(thumbnail.IsOk());
}

// Cancel at each update the scan shows, the last one (every set read) included: what was
// read stays listed, whole, and the lists stay parallel.
TEST_F(BrowseCanvasTest, CancelAtEveryProgressStepKeepsTheSetsReadSoFar) {
  TempDir root;
  constexpr int kSets = 4;
  WriteSets(root, kSets);
  list->m_rootFolder = W(root.str());
  list->m_progressDelayMs = 0;
  bool cancelledAtTheEnd = false;
  for (int step = 0;; ++step) {
    SCOPED_TRACE("cancel at update " + std::to_string(step));
    ScriptedDialogs dialogs;
    dialogs.cancelProgressAtUpdate = step;
    list->ScanFolder();
    if (static_cast<int>(dialogs.progressUpdates.size()) <= step) {
      // No update left to cancel at: the whole folder is listed.
      EXPECT_EQ(static_cast<size_t>(kSets), list->m_sets.size());
      break;
    }
    ASSERT_EQ(static_cast<size_t>(step + 1), dialogs.progressUpdates.size());
    const int read = dialogs.progressUpdates.back().first;
    cancelledAtTheEnd = cancelledAtTheEnd || read == kSets;
    ASSERT_EQ(static_cast<size_t>(read), list->m_sets.size());
    ASSERT_EQ(list->m_sets.size(), list->m_paths.size());
    ASSERT_EQ(list->m_sets.size(), list->m_folders.size());
    ASSERT_EQ(list->m_sets.size(), list->m_thumbnails.size());
    for (size_t i = 0; i < list->m_sets.size(); ++i) {
      const sIBLClass& set = *list->m_sets[i];
      EXPECT_EQ(list->m_paths[i], set.path);
      EXPECT_EQ(list->m_folders[i], set.browseFolder);
      EXPECT_TRUE(set.name.StartsWith("Set "));
      EXPECT_TRUE(list->m_thumbnails[i].IsOk());
    }
  }
  EXPECT_TRUE(cancelledAtTheEnd);
}

TEST_F(BrowseCanvasTest, LongListHasAScrollBarAndPaintsItsLastRowsWhenScrolledThere) {
  for (int i = 0; i < 200; ++i) list->m_sets.push_back(Set(wxString::Format("Set %d", i), "c"));
  list->m_selection = 199;
  GrabWindow(list);
  // A bar that takes its room beside the rows, not an indicator that fades away.
  EXPECT_TRUE(list->HasScrollbar(wxVERTICAL));
  EXPECT_LT(list->GetClientSize().x, list->GetSize().x);
  EXPECT_EQ(list->GetSize().y, list->GetClientSize().y);
  list->Scroll(0, list->GetVirtualSize().y);  // as far as it goes
  const wxImage shot = GrabWindow(list);
  if (const char* out = std::getenv("LUMAVAR_BROWSE_END_SCREENSHOT"))
    GrabWindow(frame.get()).SaveFile(wxString::FromUTF8(out), wxBITMAP_TYPE_PNG);
  const int top = list->CalcUnscrolledPosition(wxPoint(0, 0)).y;
  ASSERT_GT(top, 52 * 150);
  // The last row, selected, and the one before it, in their places on the screen.
  const int last = 52 * 199 - top;
  ASSERT_GE(last, 0);
  EXPECT_EQ(kSelection, At(shot, 400, last + 25));
  EXPECT_EQ(kElement2, At(shot, 5, last + 25));
  EXPECT_EQ(kElement1, At(shot, 400, last - 52 + 25));
  EXPECT_EQ(kWindowBg, At(shot, 5, last + 51));
}

double Luminance(const wxColour& c) {
  auto linear = [](unsigned char channel) {
    const double v = channel / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.Red()) + 0.7152 * linear(c.Green()) + 0.0722 * linear(c.Blue());
}

// The largest contrast of any pixel of the rectangle against the background colour: that of
// the text, where the rectangle holds text on that background.
double TextContrast(const wxImage& shot, const wxRect& area, const wxColour& background) {
  const double bg = Luminance(background);
  double best = 1.0;
  for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
    for (int x = area.GetLeft(); x <= area.GetRight(); ++x) {
      const double l = Luminance(At(shot, x, y));
      best = std::max(best, (std::max(l, bg) + 0.05) / (std::min(l, bg) + 0.05));
    }
  return best;
}

TEST_F(BrowseCanvasTest, RowTextReadsOnItsRowInEveryTheme) {
  struct Theme {
    const char* name;
    wxColour windowFg, windowBg, selection, element1, element2;
  };
  const Theme themes[] = {
      {"Ordevo new", {180, 180, 180}, {62, 62, 62}, {240, 170, 30}, {72, 72, 72}, {90, 90, 90}},
      {"Ordevo old", {180, 180, 180}, {0, 0, 0}, {240, 170, 30}, {15, 15, 15}, {40, 40, 40}},
      {"Ordevo bright", {0, 0, 0}, {168, 168, 168}, {104, 121, 166}, {177, 177, 177},
       {218, 218, 218}},
      // Chosen by hand: text the colour of the first rows and of the selection's text.
      {"own colours", {72, 72, 72}, {62, 62, 62}, {60, 60, 60}, {72, 72, 72}, {72, 72, 72}},
  };
  for (int i = 0; i < 4; ++i) {
    auto set = Set(wxString::Format("Harbour %d", i), "Sunny afternoon, light clouds");
    set->author = "Crew";
    set->location = "Lisbon";
    list->m_sets.push_back(std::move(set));
  }
  list->m_selection = 1;
  for (const Theme& theme : themes) {
    SCOPED_TRACE(theme.name);
    g_colourWindowFg = theme.windowFg;
    g_colourWindowBg = theme.windowBg;
    g_colourInputSel = theme.selection;
    g_colourElement1Bg = theme.element1;
    g_colourElement2Bg = theme.element2;
    list->SetBackgroundColour(theme.windowBg);
    const wxImage shot = GrabWindow(list);
    // Rows 0 and 2 in the first row colour, row 3 in the second, row 1 selected; the
    // texts lie right of x = 70.
    const wxColour backgrounds[] = {theme.element1, theme.selection, theme.element1,
                                    theme.element2};
    for (int row = 0; row < 4; ++row) {
      const wxRect text(70, row * 52 + 2, 400, 46);
      ASSERT_EQ(backgrounds[row], At(shot, 60, row * 52 + 1)) << "row " << row;
      EXPECT_GE(TextContrast(shot, text, backgrounds[row]), 4.5) << "row " << row;
    }
  }
}

TEST_F(BrowseCanvasTest, SetInAFolderWhoseNameIsNoUtf8IsListedWithItsTextsAndThumbnail) {
  TempDir root;
  const std::string folder = root.str() + "/bad\xff";
  WriteFile(root, "bad\xff", "x\xfe.ibl", SetText("Odd Bytes", "read from its file", "icon.png"));
  SaveSolid(folder + "/icon.png", FIF_PNG, 50, 50, 30, 200, 90);
  list->m_rootFolder = W(root.str());
  ScriptedDialogs dialogs;
  list->ScanFolder();
  ASSERT_EQ(1u, list->m_sets.size());
  const sIBLClass& set = *list->m_sets[0];
  EXPECT_EQ("Odd Bytes", set.name);
  EXPECT_EQ("read from its file", set.comment);
  ASSERT_TRUE(list->m_thumbnails[0].IsOk());
  EXPECT_EQ(wxColour(30, 200, 90), At(list->m_thumbnails[0].ConvertToImage(), 20, 20));
  // The path handed on names the file the file system holds.
  EXPECT_EQ(folder + "/x\xfe.ibl", std::string(FileNameBytes(set.path).data()));
  EXPECT_EQ(folder, std::string(FileNameBytes(set.browseFolder).data()));
  const int fd = ::open(FileNameBytes(set.path).data(), O_RDONLY);
  EXPECT_GE(fd, 0);
  if (fd >= 0) ::close(fd);
  sIBLClass again;
  EXPECT_TRUE(again.ReadFile(set.path));
}

// A set over the limit among readable ones: the others list with their texts, it stays
// a row of empty texts as any unreadable set does, without a word, and costs the scan
// next to no memory. Its lines would read as a set if it were read.
TEST_F(BrowseCanvasTest, ASetOverItsLimitIsListedUnreadWithoutAMessage) {
  TempDir root;
  WriteFile(root, "alpha", "alpha.ibl", SetText("Alpha", "first"));
  WriteFile(root, "omega", "omega.ibl", SetText("Omega", "last"));
  const std::string huge = WriteFile(root, "huge", "huge.ibl", SetText("Huge", "too big"));
  {
    // Holes of NULs between line ends, each hole a line well under the longest allowed.
    const int fd = ::open(huge.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const off_t size = (off_t{1} << 30) + 1;
    for (off_t at = off_t{32} << 20; at < size; at += off_t{32} << 20)
      ASSERT_EQ(::pwrite(fd, "\n", 1, at), 1);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
  }
  const auto statusKb = [](const char* field) { return proc::Field(0, "status", field); };
  list->m_rootFolder = W(root.str());
  ScriptedDialogs dialogs;
  { std::ofstream("/proc/self/clear_refs") << "5"; }  // the peak starts again from here
  const long before = statusKb("VmRSS:");
  list->ScanFolder();
  const long growthKb = statusKb("VmHWM:") - before;
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_LT(growthKb, 50 * 1024);
  ASSERT_EQ(3u, list->m_sets.size());
  std::vector<std::string> names;
  for (size_t i = 0; i < list->m_sets.size(); ++i) {
    const sIBLClass& set = *list->m_sets[i];
    const bool isHuge = set.path == W(huge);
    names.push_back(isHuge ? "(huge) " + set.name.ToStdString() : set.name.ToStdString());
    if (isHuge) {
      EXPECT_TRUE(set.comment.empty());
    }
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"(huge) ", "Alpha", "Omega"}));
}

// Refused icons (every damaged file of the table, decoder crashes among them) among sound
// ones of every size and kind: each set gets the thumbnail its icon gives alone, pixel for
// pixel, a refused icon none, and nothing is said.
TEST_F(BrowseCanvasTest, EachSetGetsTheThumbnailItsIconGivesAloneAmongRefusedOnes) {
  TempDir root;
  std::map<std::string, std::string> iconOf;  // set file -> its icon
  const std::vector<hostile::Image> table = hostile::Table();
  for (size_t k = 0; k < table.size(); ++k) {
    const std::string bad = "bad" + std::to_string(k), good = "good" + std::to_string(k);
    const std::string& name = table[k].name;
    iconOf[WriteFile(root, bad, "s.ibl", SetText(bad, "c", name))] =
        root.Write(bad + "/" + name, table[k].bytes);
    const char* const kind = k % 2 ? "icon.png" : "icon.jpg";
    const std::string icon = root.File(good + "/" + kind);
    iconOf[WriteFile(root, good, "s.ibl", SetText(good, "c", kind))] = icon;
    const int w = 20 + static_cast<int>(k * 37 % 300), h = 20 + static_cast<int>(k * 53 % 200);
    SavePicture(icon, k % 2 ? FIF_PNG : FIF_JPEG, w, h, [k](int x, int y) {
      return Rgb(int(x * 3 + k) & 255, int(y * 5 + 2 * k) & 255, int(x * y + 7 * k) & 255);
    });
  }
  list->m_rootFolder = W(root.str());
  ScriptedDialogs dialogs;
  list->ScanFolder();
  EXPECT_TRUE(dialogs.messages.empty());
  ASSERT_EQ(iconOf.size(), list->m_sets.size());
  ASSERT_EQ(iconOf.size(), list->m_thumbnails.size());
  for (size_t i = 0; i < list->m_sets.size(); ++i) {
    const std::string set = list->m_sets[i]->path.utf8_string();
    SCOPED_TRACE(set);
    ASSERT_EQ(1u, iconOf.count(set));
    const bool sound = list->m_sets[i]->name.StartsWith("good");
    const wxBitmap alone = MakeThumbnailBitmap(W(iconOf[set]), 50);
    const wxBitmap& scanned = list->m_thumbnails[i];
    ASSERT_EQ(sound, alone.IsOk());
    ASSERT_EQ(sound, scanned.IsOk());
    if (!sound) continue;
    const wxImage a = alone.ConvertToImage(), b = scanned.ConvertToImage();
    ASSERT_EQ(a.GetSize(), b.GetSize());
    EXPECT_EQ(0, std::memcmp(a.GetData(), b.GetData(), size_t(a.GetWidth()) * a.GetHeight() * 3));
  }
}

}  // namespace

// Forty sets, every fourth named so that the search "set" hides it; the list shows
// eleven whole rows. Each key moves the selection among the shown rows, tells the owner
// as a click does, and scrolls the row into view; at an end it stays and tells nothing.
TEST_F(BrowseCanvasTest, KeysMoveTheSelectionAmongTheShownRowsIntoView) {
  for (int i = 0; i < 40; ++i)
    list->m_sets.push_back(Set(wxString::Format(i % 4 == 3 ? "Other %d" : "Set %d", i), "c"));
  struct Case {
    const char* what;
    int from;
    const char* search;
    int key;
    int selection;
    bool told;
  } cases[] = {
      {"Down from none takes the first", -1, "", WXK_DOWN, 0, true},
      {"Up from none takes the first", -1, "", WXK_UP, 0, true},
      {"Down", 4, "", WXK_DOWN, 5, true},
      {"Up", 5, "", WXK_UP, 4, true},
      {"Down passes a hidden set by", 6, "set", WXK_DOWN, 8, true},
      {"Up passes a hidden set by", 8, "set", WXK_UP, 6, true},
      {"a hidden selection starts at the top", 7, "set", WXK_DOWN, 0, true},
      {"Up at the top stays", 0, "", WXK_UP, 0, false},
      {"Down at the end stays", 39, "", WXK_DOWN, 39, false},
      {"End", 0, "", WXK_END, 39, true},
      {"End among the shown", 0, "set", WXK_END, 38, true},
      {"Home", 30, "", WXK_HOME, 0, true},
      {"Page Down goes a page of rows", 0, "", WXK_PAGEDOWN, 11, true},
      {"Page Up goes a page of rows", 20, "", WXK_PAGEUP, 9, true},
      {"Page Down stops at the end", 35, "", WXK_PAGEDOWN, 39, true},
      {"Return is the dialog's", 5, "", WXK_RETURN, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list->m_selection = c.from;
    list->m_searchText = c.search;
    list->Scroll(0, 0);
    EventRecorder told(frame.get(), wxEVT_BUTTON);
    SendKey(list, c.key);
    EXPECT_EQ(list->m_selection, c.selection);
    ASSERT_EQ(told.count(), c.told ? 1u : 0u);
    if (c.told) {
      EXPECT_EQ(told.entries[0].id, 303);
    }
    // The selected row is in view, whole.
    int row = 0;
    for (int i = 0; i < c.selection; ++i) row += list->IsSetVisible(i);
    const int top = list->CalcUnscrolledPosition(wxPoint(0, 0)).y;
    EXPECT_LE(top, row * 52);
    EXPECT_GE(top + list->GetClientSize().y, row * 52 + 50);
  }
}

// The focused list shows the ring once the keyboard is used, not after a click.
TEST_F(BrowseCanvasTest, TakesTheFocusFromTheKeyboardAndFromAClick) {
  for (int i = 0; i < 3; ++i) list->m_sets.push_back(Set(wxString::Format("Set %d", i), "c"));
  EXPECT_TRUE(list->AcceptsFocusFromKeyboard());
  RealClick(wxPoint(200, 52 + 20));
  EXPECT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == list; }));
  EXPECT_EQ(list->m_selection, 1);
}
