/*
 * Checks that the browse dialog's flat and sphere view buttons open the image viewer modally on
 * the selected set's chosen image. It also checks that nothing opens for a non-image element, a
 * bad image index, no selection or a deleted file. SetUp builds the test tree, scans it into a
 * shown dialog and installs a modal hook. The hook records what each viewer showed into opened,
 * then cancels it. Tests compare opened against the expected image size, title and slider values,
 * and check that g_viewImage is empty once the viewer has closed.
 */
#include "browser/BrowseDialogFixture.h"

#include "browser/BrowseGLCanvas.h"
#include "browser/MyBrowseViewGL.h"
#include "browser/MyElmentCanvas.h"
#include "browser/ViewImage.h"
#include "widgets/ApplyButton.h"
#include "widgets/MySliderNew.h"

namespace {

using namespace guitest;
using namespace browsetest;

// The browser's two view buttons open the image viewer on the previewed image.
class BrowseViewsTest : public testing::Test {
 protected:
  void SetUp() override {
    PrepareProgramState(tree);
    dialog = new MyBrowseDialog(nullptr, wxID_ANY, "Browse Light", wxDefaultPosition,
                                wxSize(900, 780), wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "Browse");
    dialog->m_setList->m_rootFolder = g_sIBLDirs[0];
    dialog->m_setList->ScanFolder();
    dialog->Move(0, 0);
    dialog->Show();
    WaitUntil([&] { return dialog->IsShownOnScreen(); });
    // Runs while the viewer is modal, the only time g_viewImage holds the image; returning
    // wxID_CANCEL ends the modal run.
    dialogs.onModal = [&](wxDialog& d) {
      auto& viewer = dynamic_cast<MyBrowseViewGL&>(d);
      Seen seen;
      seen.sphere = viewer.m_canvas != nullptr;
      seen.width = g_viewImage ? int(FreeImage_GetWidth(g_viewImage.get())) : 0;
      seen.height = g_viewImage ? int(FreeImage_GetHeight(g_viewImage.get())) : 0;
      seen.multiply = viewer.m_multiplySlider->m_value;
      seen.title = viewer.GetTitle();
      // Only the sphere viewer has a canvas, so a flat view leaves canvasGamma at 0.
      if (viewer.m_canvas) seen.canvasGamma = viewer.m_canvas->m_gamma;
      opened.push_back(seen);
      return wxID_CANCEL;
    };
  }
  void TearDown() override {
    dialog->Destroy();
    PumpEvents();
  }
  // Clicks the set's row, taken as 52 pixels tall, then the element cell, taken as 28 wide; set
  // index 1 and element 2 click at y 72 and x 68.
  void Select(const wxString& name, int element) {
    const int index = SetIndex(*dialog->m_setList, name);
    ASSERT_GE(index, 0);
    RealClick(dialog->m_setList, wxPoint(200, index * 52 + 20));
    ASSERT_TRUE(WaitUntil([&] { return dialog->m_nameLabel->GetLabel() == name; }));
    // Reset so the wait below sees this click even when the same element was already selected.
    dialog->m_elementIndex = -1;
    RealClick(dialog->m_elementStrip, wxPoint(element * 28 + 12, 20));
    ASSERT_TRUE(WaitUntil([&] { return dialog->m_elementIndex == element; }));
  }
  // Dispatches the command straight to the dialog, so it works whether or not the button is shown.
  void Press(int id) {
    wxCommandEvent press(wxEVT_BUTTON, id);
    dialog->GetEventHandler()->ProcessEvent(press);
  }

  struct Seen {
    bool sphere = false;
    int width = 0, height = 0;
    double multiply = 0;
    float canvasGamma = 0;
    wxString title;
  };
  std::vector<Seen> opened;
  SetTree tree;
  ScriptedDialogs dialogs;
  MyBrowseDialog* dialog = nullptr;
};

TEST_F(BrowseViewsTest, FlatAndSphereButtonsOpenThePreviewedImage) {
  Select("Full Set", 2);  // the 1000 x 400 background
  ASSERT_TRUE(dialog->m_flatViewButton->IsShown());
  RealClick(dialog->m_flatViewButton, wxPoint(8, 8));
  ASSERT_TRUE(WaitUntil([&] { return opened.size() == 1; }));
  EXPECT_FALSE(opened[0].sphere);
  EXPECT_EQ(opened[0].width, 1000);
  EXPECT_EQ(opened[0].height, 400);
  EXPECT_EQ(opened[0].title, "Flat View - bg.png");  // a window of its own needs a title
  EXPECT_FALSE(g_viewImage);

  Select("Full Set", 3);  // the 64 x 32 float environment, multiply 1, gamma 0
  RealClick(dialog->m_sphereViewButton, wxPoint(8, 8));
  ASSERT_TRUE(WaitUntil([&] { return opened.size() == 2; }));
  EXPECT_TRUE(opened[1].sphere);
  // This is the size of g_viewImage as the sphere viewer holds it, not the file's 64 x 32.
  EXPECT_EQ(opened[1].width, 128);
  EXPECT_EQ(opened[1].height, 128);
  EXPECT_EQ(opened[1].multiply, 1.0);
  EXPECT_EQ(opened[1].canvasGamma, 1.0f);  // the entry's gamma 0 is not taken
  EXPECT_EQ(opened[1].title, "Spherical View - env.exr");
  EXPECT_FALSE(g_viewImage);
}

TEST_F(BrowseViewsTest, NothingOpensUnlessTheElementIsAnImageOfTheSelectedSet) {
  Select("Full Set", 0);  // the set's preview: no image entry
  Press(kIdBrowseFlatView);
  Press(kIdBrowseSphereView);
  EXPECT_TRUE(opened.empty());

  // An image index that names no image of the selected set.
  Select("Full Set", 2);
  // 7 and -1 both lie outside the set's images.
  dialog->m_elementStrip->m_imageIndices[2] = 7;
  Press(kIdBrowseFlatView);
  dialog->m_elementStrip->m_imageIndices[2] = -1;
  Press(kIdBrowseSphereView);
  EXPECT_TRUE(opened.empty());

  // No selection at all.
  dialog->m_elementStrip->m_imageIndices[2] = 0;
  dialog->m_setList->m_selection = -1;
  Press(kIdBrowseFlatView);
  EXPECT_TRUE(opened.empty());
}

TEST_F(BrowseViewsTest, AMissingImageFileOpensNothing) {
  Select("Full Set", 2);
  // Removed after selection, so the dialog still offers the element but loading the file fails.
  wxRemoveFile(wxString::FromUTF8(tree.root.File("full/bg.png")));
  Press(kIdBrowseFlatView);
  EXPECT_TRUE(opened.empty());
}

}  // namespace
