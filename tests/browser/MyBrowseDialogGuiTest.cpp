/*
 * GUI tests of the browse dialog, driven as a user would through real pointer clicks and typed
 * characters. Each test sets up program state from a SetTree, opens a MyBrowseDialog at the screen
 * origin on the folders in g_sIBLDirs, and waits until it is mapped. The tests then check widget
 * labels, button bitmaps and pixels grabbed from the screen. ClickSet and ClickElement click and
 * then wait until the dialog shows it has reacted, so the next check does not race the event
 * queue. RunModal covers the modal paths by queuing the user's action with CallAfter before
 * ShowModal blocks. Shared globals such as g_earthMap are restored right after a test changes
 * them.
 */
#include "browser/BrowseDialogFixture.h"

#include <memory>

#include <wx/evtloop.h>

#include "browser/MyElmentCanvas.h"
#include "widgets/ApplyButton.h"

namespace {

using namespace guitest;
using namespace browsetest;

class BrowseDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    PrepareProgramState(tree);
    // Parks the pointer far outside the 900 x 780 dialog, so no widget starts under the pointer
    // when the first shots and clicks happen.
    wxUIActionSimulator().MouseMove(1500, 1100);
    dialog = new MyBrowseDialog(nullptr, wxID_ANY, "Browse Light", wxDefaultPosition,
                                wxSize(900, 780), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "Browse");
    dialog->SetBackgroundColour(g_colourWindowBg);
    dialog->SetForegroundColour(g_colourWindowFg);
    // After this the list holds the sets of the first folder; with the fixture tree that is four,
    // as the first test checks.
    dialog->ShowFolders(g_sIBLDirs);
    dialog->Move(0, 0);
    dialog->Show();
    // Real clicks go through the X server, so they only land once the window is actually on
    // screen.
    WaitUntil([&] { return dialog->IsShownOnScreen(); });
    PumpEvents();
  }
  void TearDown() override {
    // wx deletes a destroyed top-level window at idle time; pumping events lets that happen before
    // the next test builds its own dialog.
    dialog->Destroy();
    PumpEvents();
  }

  // Clicks the row of the named set; returns once the dialog has shown it.
  void ClickSet(const wxString& name) {
    // Rows are 52 pixels apart and y = 20 falls inside a row, so index 2 is clicked at y = 124.
    // This assumes no search hides earlier rows and the list is not scrolled.
    const int index = SetIndex(*dialog->m_setList, name);
    ASSERT_GE(index, 0) << name;
    RealClick(dialog->m_setList, wxPoint(200, index * 52 + 20));
    // The name label changing to the set's name is the sign that the click was handled; if it
    // never changes, the test fails here.
    ASSERT_TRUE(WaitUntil([&] { return dialog->m_nameLabel->GetLabel() == name; })) << name;
  }
  void ClickElement(int cell) {
    // Setting the index to -1 first lets the wait see a change even when the same cell is clicked
    // again. When nothing reacts, the old index is put back, so a stray click leaves it as it was.
    const int before = dialog->m_elementIndex;
    dialog->m_elementIndex = -1;
    // Cells are 28 pixels wide, and x = cell * 28 + 12 hits near the middle of a cell: cell 2 is
    // clicked at x = 68.
    RealClick(dialog->m_elementStrip, wxPoint(cell * 28 + 12, 20));
    if (!WaitUntil([&] { return dialog->m_elementIndex == cell; })) dialog->m_elementIndex = before;
  }
  wxSize PreviewSize() const {
    const wxBitmap shown = dialog->m_previewButton->GetBitmapLabel();
    // An empty preview reads as 0 x 0, so tests can compare it with a size.
    return shown.IsOk() ? shown.GetSize() : wxSize(0, 0);
  }

  SetTree tree;
  MyBrowseDialog* dialog = nullptr;
};

TEST_F(BrowseDialogTest, StartsWithEmptyDetailsAndHiddenImageControls) {
  struct Placed {
    wxWindow* window;
    wxPoint pos;
    wxSize size;
    int id;
  };
  const Placed placed[] = {
      {dialog->m_setList, {10, 30}, {500, 600}, 303},
      {dialog->m_folderPopup, {580, 5}, {240, 15}, 302},
      {dialog->m_searchBox, {60, 5}, {200, 15}, 305},
      {dialog->m_thumbnailButton, {640, 30}, {128, 128}, 304},
      {dialog->m_previewButton, {520, 502}, {250, 128}, 307},
      {dialog->m_elementStrip, {520, 440}, {350, 55}, 306},
      {dialog->m_commentBox, {550, 215}, {320, 40}, wxID_ANY},
      {dialog->m_sphereViewButton, {800, 590}, {16, 16}, 308},
      {dialog->m_flatViewButton, {830, 590}, {16, 16}, 309},
      {dialog->m_okButton, {860, 758}, {36, 18}, 300},
      {dialog->m_cancelButton, {820, 758}, {36, 18}, 301},
  };
  for (const Placed& p : placed) {
    EXPECT_EQ(p.pos, p.window->GetPosition()) << p.window->GetName();
    EXPECT_EQ(p.size, p.window->GetSize()) << p.window->GetName();
    // wxID_ANY marks an entry whose id is not checked, here the comment box.
    if (p.id != wxID_ANY) {
      EXPECT_EQ(p.id, p.window->GetId());
    }
  }
  EXPECT_EQ(wxPoint(800, 510), dialog->m_xSizeLabel->GetPosition());
  EXPECT_EQ("X Size: 0", dialog->m_xSizeLabel->GetLabel());
  EXPECT_EQ("Y Size: 0", dialog->m_ySizeLabel->GetLabel());
  EXPECT_EQ("BPP   : 0", dialog->m_bppLabel->GetLabel());
  // The image size labels and the view buttons stay hidden until an image element is chosen.
  for (wxWindow* hidden : {static_cast<wxWindow*>(dialog->m_xSizeLabel),
                           static_cast<wxWindow*>(dialog->m_ySizeLabel),
                           static_cast<wxWindow*>(dialog->m_bppLabel),
                           static_cast<wxWindow*>(dialog->m_sphereViewButton),
                           static_cast<wxWindow*>(dialog->m_flatViewButton)})
    EXPECT_FALSE(hidden->IsShown());
  EXPECT_EQ("Comment", dialog->m_commentLabel->GetLabel());
  EXPECT_EQ("Site:", dialog->m_siteLabel->GetLabel());
  EXPECT_EQ(310, dialog->m_siteValue->GetId());
  EXPECT_TRUE(dialog->m_nameLabel->GetLabel().empty());
  EXPECT_EQ(14, dialog->m_nameLabel->GetFont().GetPointSize());
  EXPECT_EQ(0, dialog->m_accepted);
  EXPECT_EQ(-1, dialog->m_setList->m_selection);
  EXPECT_EQ(4u, dialog->m_setList->m_sets.size());

  // The bands behind the thumbnail and the preview, and the corner behind OK and Cancel.
  const wxImage shot = GrabWindow(dialog);
  // These three points lie inside the title-bar coloured bands, while the last one is plain window
  // background.
  EXPECT_EQ(g_colourTitleBar, PixelAt(shot, 560, 100));
  EXPECT_EQ(g_colourTitleBar, PixelAt(shot, 890, 600));
  EXPECT_EQ(g_colourTitleBar, PixelAt(shot, 810, 770));
  EXPECT_EQ(g_colourWindowBg, PixelAt(shot, 560, 400));
}

TEST_F(BrowseDialogTest, ClickingASetShowsItsDetailsThumbnailAndElements) {
  ClickSet("Full Set");
  EXPECT_EQ("Harbour at dusk", dialog->m_commentBox->GetValue());
  EXPECT_EQ("Ada", dialog->m_authorValue->GetLabel());
  EXPECT_EQ("Lisbon", dialog->m_locationValue->GetLabel());
  EXPECT_EQ("7/4/2012   18:30:5", dialog->m_dateValue->GetLabel());
  EXPECT_EQ("example.org", dialog->m_siteValue->GetLabel());
  const wxBitmap thumb = dialog->m_thumbnailButton->GetBitmapLabel();
  ASSERT_TRUE(thumb.IsOk());
  EXPECT_EQ(wxSize(128, 128), thumb.GetSize());
  EXPECT_EQ(wxColour(200, 40, 40), PixelAt(thumb.ConvertToImage(), 60, 60));
  const MyElmentCanvas& strip = *dialog->m_elementStrip;
  // The strip keeps parallel vectors with one entry per element. The four cells are later clicked
  // as 0 preview, 1 location, 2 background and 3 environment.
  EXPECT_EQ((std::vector<int>{0, 1, 2, 2}), strip.m_kinds);
  EXPECT_EQ((std::vector<int>{0, 0, 1, 2}), strip.m_maps);
  EXPECT_EQ((std::vector<int>{0, 0, 1, 0}), strip.m_backgroundFlags);
  EXPECT_EQ((std::vector<int>{0, 0, 0, 1}), strip.m_environmentFlags);
  EXPECT_EQ((std::vector<int>{0, 0, 0, 1}), strip.m_imageIndices);

  // Another set replaces every detail; no month shows no date.
  ClickSet("No Month");
  EXPECT_TRUE(dialog->m_dateValue->GetLabel().empty());
  EXPECT_TRUE(dialog->m_commentBox->GetValue().empty());
  EXPECT_TRUE(dialog->m_authorValue->GetLabel().empty());
  EXPECT_FALSE(dialog->m_thumbnailButton->GetBitmapLabel().IsOk());
  EXPECT_TRUE(strip.m_kinds.empty());
  ClickSet("Geo");
  EXPECT_EQ((std::vector<int>{1}), strip.m_kinds);
  ClickSet("Plain");
  EXPECT_TRUE(strip.m_kinds.empty());

  // Below the last row: nothing changes.
  RealClick(dialog->m_setList, wxPoint(200, 4 * 52 + 20));
  ClickSet("Geo");
  EXPECT_EQ((std::vector<int>{1}), strip.m_kinds);
}

TEST_F(BrowseDialogTest, ElementsShowTheirPreviewAndTheImageSizes) {
  ClickSet("Full Set");
  ClickElement(2);  // the background image, 1000 x 400
  ASSERT_EQ(2, dialog->m_elementIndex);
  // The 1000 x 400 image is scaled to 256 pixels wide: 400 * 256 / 1000 = 102.4, which becomes
  // 102.
  EXPECT_EQ(wxSize(256, 102), PreviewSize());
  EXPECT_EQ("X Size : 1000", dialog->m_xSizeLabel->GetLabel());
  EXPECT_EQ("Y Size : 400", dialog->m_ySizeLabel->GetLabel());
  EXPECT_EQ("BPP    : 24", dialog->m_bppLabel->GetLabel());
  for (wxWindow* shown : {static_cast<wxWindow*>(dialog->m_xSizeLabel),
                          static_cast<wxWindow*>(dialog->m_bppLabel),
                          static_cast<wxWindow*>(dialog->m_sphereViewButton),
                          static_cast<wxWindow*>(dialog->m_flatViewButton)})
    EXPECT_TRUE(shown->IsShown());
  EXPECT_EQ(wxColour(20, 40, 220), PixelAt(dialog->m_previewButton->GetBitmapLabel().ConvertToImage(), 100, 50));

  ClickElement(3);  // the float environment at gamma 2.2: 0.25 shows as 135
  ASSERT_EQ(3, dialog->m_elementIndex);
  // 96 bits per pixel is three 32-bit float channels. The grey comes from 0.25^(1/2.2) ≈ 0.533,
  // and 0.533 * 255 ≈ 135.8, which shows as 135.
  EXPECT_EQ("BPP    : 96", dialog->m_bppLabel->GetLabel());
  EXPECT_EQ(wxColour(135, 135, 135), PixelAt(dialog->m_previewButton->GetBitmapLabel().ConvertToImage(), 100, 50));

  ClickElement(0);  // the preview file: no sizes, no view buttons
  ASSERT_EQ(0, dialog->m_elementIndex);
  EXPECT_EQ(wxSize(256, 128), PreviewSize());
  EXPECT_FALSE(dialog->m_xSizeLabel->IsShown());
  EXPECT_FALSE(dialog->m_flatViewButton->IsShown());

  ClickElement(1);  // the location on the world map, its marker in the middle
  ASSERT_EQ(1, dialog->m_elementIndex);
  ASSERT_EQ(wxSize(256, 128), PreviewSize());
  // The middle of the 256 x 128 preview is at (127, 63).
  EXPECT_EQ(*wxRED, PixelAt(dialog->m_previewButton->GetBitmapLabel().ConvertToImage(), 127, 63));
  // Without a world map the location shows nothing.
  FIBITMAP* map = g_earthMap;
  // The global map is taken away only for this one click and put back at once, so later clicks and
  // tests still have it.
  g_earthMap = nullptr;
  ClickElement(1);
  g_earthMap = map;
  ASSERT_EQ(1, dialog->m_elementIndex);
  EXPECT_EQ(wxSize(0, 0), PreviewSize());

  // A click to the right of the last cell does nothing.
  RealClick(dialog->m_elementStrip, wxPoint(4 * 28 + 10, 20));
  ClickElement(2);
  EXPECT_EQ(2, dialog->m_elementIndex);
}

TEST_F(BrowseDialogTest, AnotherFolderClearsTheSelectionAndEveryDetail) {
  ClickSet("Full Set");
  ClickElement(2);
  ASSERT_TRUE(dialog->m_flatViewButton->IsShown());
  // Through the folder field's list, as a user chooses.
  MyPopup* field = dialog->m_folderPopup;
  // x = 230 is near the right end of the 240-pixel field, where a click opens its list.
  RealClick(field, wxPoint(230, 7));
  ASSERT_TRUE(WaitUntil([&] { return field->m_list->IsShown(); }));
  // This aims below the list's header, one 16-pixel entry down and 8 pixels into the next, so the
  // entry at index 1 is chosen.
  RealClick(field->m_list, wxPoint(40, kPopupHeaderHeight + 16 + 8));
  // The other folder holds a single set, so a set count of 1 shows the rescan has happened.
  ASSERT_TRUE(WaitUntil([&] { return dialog->m_setList->m_sets.size() == 1; }));
  EXPECT_EQ(1, field->m_selection);
  EXPECT_EQ("Other", dialog->m_setList->m_sets[0]->name);
  EXPECT_EQ(-1, dialog->m_setList->m_selection);
  EXPECT_TRUE(dialog->m_nameLabel->GetLabel().empty());
  EXPECT_TRUE(dialog->m_commentBox->GetValue().empty());
  EXPECT_TRUE(dialog->m_dateValue->GetLabel().empty());
  EXPECT_FALSE(dialog->m_thumbnailButton->GetBitmapLabel().IsOk());
  EXPECT_FALSE(dialog->m_previewButton->GetBitmapLabel().IsOk());
  // And on the screen: the last set's thumbnail and picture are gone, the band shows.
  const wxImage shot = GrabWindow(dialog);
  // These points fall inside the 128-pixel thumbnail button and the preview button, where only the
  // band should show once they are emptied.
  EXPECT_EQ(g_colourTitleBar, PixelAt(shot, 640 + 60, 30 + 60));
  EXPECT_EQ(g_colourTitleBar, PixelAt(shot, 520 + 100, 502 + 50));
  EXPECT_TRUE(dialog->m_elementStrip->m_kinds.empty());
  EXPECT_FALSE(dialog->m_flatViewButton->IsShown());
  EXPECT_FALSE(dialog->m_xSizeLabel->IsShown());
  ClickSet("Other");
  EXPECT_EQ(0, dialog->m_setList->m_selection);
}

TEST_F(BrowseDialogTest, TypingInTheSearchFieldFiltersAtEveryKeystroke) {
  ClickSet("Full Set");
  RealClick(dialog->m_searchBox, wxPoint(20, 7));
  ASSERT_TRUE(WaitUntil([&] { return dialog->m_searchBox->HasFocus(); }));
  wxUIActionSimulator sim;
  const char* typed[] = {"n", "no", "not"};
  for (const char* want : typed) {
    // Each step types only the newest character. The wait needs the whole string in m_searchText,
    // which shows the filter follows every keystroke.
    sim.Char(want[strlen(want) - 1]);
    ASSERT_TRUE(WaitUntil([&] { return dialog->m_setList->m_searchText == want; })) << want;
  }
  MyBrowseCanvas& list = *dialog->m_setList;
  // "not": only "Plain" ("nothing more") is shown; the details of the hidden set stay.
  EXPECT_EQ(1, list.IsSetVisible(SetIndex(list, "Plain")));
  EXPECT_EQ(0, list.IsSetVisible(SetIndex(list, "Full Set")));
  // Hiding the selected set by a search leaves its details on display.
  EXPECT_EQ("Full Set", dialog->m_nameLabel->GetLabel());
  // With one row shown, that row is drawn at the top of the list, so y = 20 hits it.
  RealClick(&list, wxPoint(200, 20));  // the one shown row
  ASSERT_TRUE(WaitUntil([&] { return dialog->m_nameLabel->GetLabel() == "Plain"; }));
}

// Runs the dialog modally and does what act says once it is up; returns ShowModal's code.
int RunModal(MyBrowseDialog* dialog, const std::function<void()>& act) {
  // The dialog is hidden first so that ShowModal shows it itself. CallAfter queues act to run
  // inside the modal loop, and act must end the dialog, or ShowModal never returns.
  dialog->Hide();
  dialog->CallAfter([act] { act(); });
  return dialog->ShowModal();
}

TEST_F(BrowseDialogTest, OkAcceptsCancelAndTheCloseBoxDoNot) {
  ClickSet("Plain");
  RunModal(dialog, [&] {
    WaitUntil([&] { return dialog->m_okButton->IsShownOnScreen(); });
    RealClick(dialog->m_okButton, wxPoint(18, 9));
  });
  EXPECT_EQ(1, dialog->m_accepted);
  // Ending the run empties the thumbnails, while the set list itself stays.
  EXPECT_TRUE(dialog->m_setList->m_thumbnails.empty());
  EXPECT_EQ(4u, dialog->m_setList->m_sets.size());  // the sets outlive the run

  RunModal(dialog, [&] {
    WaitUntil([&] { return dialog->m_cancelButton->IsShownOnScreen(); });
    RealClick(dialog->m_cancelButton, wxPoint(18, 9));
  });
  EXPECT_EQ(0, dialog->m_accepted);
  EXPECT_EQ(SetIndex(*dialog->m_setList, "Plain"), dialog->m_setList->m_selection);

  // Cleared by hand so the close-box case does not rely on what the earlier runs left behind.
  dialog->m_accepted = 0;
  RunModal(dialog, [&] {
    WaitUntil([&] { return dialog->IsShownOnScreen(); });
    dialog->Close();  // what the close box does
  });
  EXPECT_EQ(0, dialog->m_accepted);
}

TEST_F(BrowseDialogTest, ChosenSetPathOnlyAfterOkAndForASetOfTheList) {
  const int plain = SetIndex(*dialog->m_setList, "Plain");
  ASSERT_GE(plain, 0);
  const wxString path = dialog->m_setList->m_sets[plain]->path;
  ASSERT_FALSE(path.empty());
  const int count = static_cast<int>(dialog->m_setList->m_sets.size());
  const struct {
    int accepted;
    int selection;
    bool chosen;
  } cases[] = {{1, plain, true}, {0, plain, false}, {1, -1, false}, {1, count, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.accepted << " " << c.selection);
    dialog->m_accepted = c.accepted;
    dialog->m_setList->m_selection = c.selection;
    EXPECT_EQ(dialog->ChosenSetPath(), c.chosen ? path : wxString());
  }
}

TEST_F(BrowseDialogTest, SetWhoseFolderNameIsNoUtf8ShowsItsDetailsAndOkHandsAPathThatOpens) {
  TempDir odd;
  // 0xff on its own is not valid UTF-8, so the folder name cannot round-trip through a UTF-8
  // string.
  WriteFile(odd, "bad\xff", "x.ibl", SetText("Odd Bytes", "read from its file", "icon.png"));
  SaveSolid(odd.str() + "/bad\xff/icon.png", FIF_PNG, 128, 128, 30, 200, 90);
  dialog->m_setList->m_rootFolder = W(odd.str());
  dialog->m_setList->ScanFolder();
  // Repaints the list from the rescanned sets before the row is clicked.
  dialog->m_setList->Refresh();
  ClickSet("Odd Bytes");
  EXPECT_EQ("read from its file", dialog->m_commentBox->GetValue());
  const wxBitmap thumbnail = dialog->m_thumbnailButton->GetBitmapLabel();
  ASSERT_TRUE(thumbnail.IsOk());
  EXPECT_EQ(wxColour(30, 200, 90), PixelAt(thumbnail.ConvertToImage(), 64, 64));

  RunModal(dialog, [&] {
    WaitUntil([&] { return dialog->m_okButton->IsShownOnScreen(); });
    RealClick(dialog->m_okButton, wxPoint(18, 9));
  });
  ASSERT_EQ(1, dialog->m_accepted);
  const MyBrowseCanvas& list = *dialog->m_setList;
  ASSERT_EQ(0, list.m_selection);
  sIBLClass opened;
  // Reading the file again from the stored path proves that the path names the file the file
  // system holds.
  ASSERT_TRUE(opened.ReadFile(list.m_sets[0]->path));
  EXPECT_EQ("Odd Bytes", opened.name);
}

// The browser with a selected set, its element strip and a preview, for a person to look
// at: LUMAVAR_BROWSER_SCREENSHOT=<file.png> keeps the picture.
TEST_F(BrowseDialogTest, SelectedSetOnScreen) {
  ClickSet("Full Set");
  ClickElement(2);
  ASSERT_EQ(2, dialog->m_elementIndex);
  const wxImage shot = GrabWindow(dialog);
  if (const char* out = std::getenv("LUMAVAR_BROWSER_SCREENSHOT"))
    shot.SaveFile(wxString::FromUTF8(out), wxBITMAP_TYPE_PNG);
  // The thumbnail and the preview show on screen, not only in their buttons.
  const wxPoint thumbAt = dialog->m_thumbnailButton->GetPosition() + wxPoint(64, 64);
  EXPECT_EQ(wxColour(200, 40, 40), PixelAt(shot, thumbAt.x, thumbAt.y));
  const wxPoint previewAt = dialog->m_previewButton->GetPosition() + wxPoint(100, 50);
  EXPECT_EQ(wxColour(20, 40, 220), PixelAt(shot, previewAt.x, previewAt.y));
}

}  // namespace
