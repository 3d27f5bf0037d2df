#include "support/GuiTest.h"

#include <cstdlib>
#include <memory>
#include <string>

#include <wx/uiaction.h>

#include "settings/Settings.h"
#include "browser/MyBrowseCanvas.h"
#include "browser/BrowseTestFiles.h"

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
  ASSERT_EQ(wxSize(500, 600), shot.GetSize());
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

}  // namespace
