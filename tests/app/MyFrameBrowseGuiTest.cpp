/*
 * Drives the frame's Browse command end to end under a running event loop. Each test installs a
 * scripted handler for the modal browser, waits until the browser is on screen, clicks real mouse
 * positions on its folder popup, set list and buttons, and then checks the program state the
 * command left behind. Before the frame exists, SetUp writes a panel set (with its icon and
 * fixture image) and a notes file that holds no set into the tree's second folder. The scripted
 * dialogs record every modal title and message box, so tests can count what the command showed.
 */
#include "support/GuiTest.h"

#include <fstream>
#include <functional>
#include <string>

#include <wx/uiaction.h>

#include "app/FrameFixture.h"
#include "app/MyFrame.h"
#include "browser/BrowseDialogFixture.h"
#include "browser/MyBrowseCanvas.h"
#include "browser/MyBrowseDialog.h"
#include "channels/MyMeasureCanvas.h"
#include "editor/BWGLCanvas.h"
#include "imageloader/FreeImageIO.h"
#include "model/CurrentSet.h"
#include "widgets/ApplyButton.h"
#include "widgets/MyPopup.h"

namespace {

using namespace guitest;
using namespace browsetest;

// A set with an icon, a fixture image and two channels, in the second folder.
const char* kPanelSet =
    "[Header]\r\nName = \"Panel Set\"\r\nComment = \"two channels\"\r\nICOfile = \"icon.png\"\r\n"
    "[Beamwright]\r\nBWname = \"Panel\"\r\nBWfile = \"lamp.png\"\r\n"
    "[Measurement]\r\nMSname = \"Warm\"\r\nMSdmxChannel = 1\r\n"
    "MSspectrum = 700.0,0.5\r\nMSspectrum = 400.0,0.1\r\n"
    "[Measurement]\r\nMSname = \"Cold\"\r\nMSdmxChannel = 2\r\n";

class BrowseCommandTest : public testing::Test {
 protected:
  // Program state is reset and the set files are written before the frame is built, so the frame
  // starts from this tree.
  void SetUp() override {
    frametest::ResetProgramState();
    InitFreeImageIO();
    wxUIActionSimulator().MouseMove(1500, 1100);
    WriteFile(tree.second, "panel", "panel.ibl", kPanelSet);
    SaveSolid(tree.second.File("panel/icon.png"), FIF_PNG, 256, 128, 240, 20, 20);
    SaveSolid(tree.second.File("panel/lamp.png"), FIF_PNG, 8, 4, 120, 60, 200);
    WriteFile(tree.second, "notes", "notes.ibl", "just some words\r\n");
    frame = new MyFrame("Lumavar");
    frame->Show();
    PumpEvents();
    PrepareProgramState(tree);  // after the settings file was read
  }
  void TearDown() override {
    frame->Destroy();
    PumpEvents();
  }

  // Runs Browse; act drives the browser once its modal run has begun.
  void Browse(const std::function<void(MyBrowseDialog&)>& act) {
    // The frame's own ShowModal call is routed here; the act is queued with CallAfter so that it
    // runs inside the modal loop, after the browser has started its run.
    dialogs.onModal = [act](wxDialog& dialog) {
      auto& browser = static_cast<MyBrowseDialog&>(dialog);
      dialog.CallAfter([&browser, act] {
        // Clicks made before the OK button is on screen could land on a dialog that is not yet
        // laid out.
        WaitUntil([&] { return browser.m_okButton->IsShownOnScreen(); });
        act(browser);
        // A step that failed must not leave the run waiting for ever.
        if (!WaitUntil([&] { return !browser.IsModal(); }, 5000)) browser.EndModal(wxID_CANCEL);
      });
      // The modal result goes back to the Browse command as if the user had produced it.
      return dialog.ShowModal();
    };
    // The menu command is sent straight to the frame, and PumpEvents then drains what the command
    // queued.
    wxCommandEvent event(wxEVT_MENU, kIdBrowse);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
    PumpEvents();
  }

  static void ChooseSecondFolder(MyBrowseDialog& browser) {
    MyPopup* field = browser.m_folderPopup;
    // A click inside the folder field opens its drop-down list.
    RealClick(field, wxPoint(230, 7));
    ASSERT_TRUE(WaitUntil([&] { return field->m_list->IsShown(); }));
    // The y value skips the header and one 16-pixel row, then goes 8 more pixels to land inside
    // the second entry.
    RealClick(field->m_list, wxPoint(40, kPopupHeaderHeight + 16 + 8));
    // Choosing a folder rescans it; the list holds three sets once the second folder is shown.
    ASSERT_TRUE(WaitUntil([&] { return browser.m_setList->m_sets.size() == 3; }));
  }
  static void ClickSet(MyBrowseDialog& browser, const wxString& name) {
    const int index = SetIndex(*browser.m_setList, name);
    ASSERT_GE(index, 0) << name;
    // Rows are 52 pixels apart, and each click lands 20 pixels into a row; for example, index 2 is
    // clicked at y = 124.
    RealClick(browser.m_setList, wxPoint(200, index * 52 + 20));
    ASSERT_TRUE(WaitUntil([&] { return browser.m_setList->m_selection == index; }));
  }
  static void Press(ApplyButton* button) { RealClick(button, wxPoint(18, 9)); }

  // Browses to the panel set and opens it with OK.
  void BrowsePanel() {
    Browse([](MyBrowseDialog& browser) {
      ChooseSecondFolder(browser);
      ClickSet(browser, "Panel Set");
      Press(browser.m_okButton);
    });
  }

  SetTree tree;
  frametest::ExeFolder exe{true};
  ScriptedDialogs dialogs;
  MyFrame* frame = nullptr;
};

TEST_F(BrowseCommandTest, OkOpensTheChosenSetAsOpenDoes) {
  // Set inside the act so the test fails if the browser never ran the act at all.
  bool checked = false;
  Browse([&](MyBrowseDialog& browser) {
    // What Browse gave the browser before its run.
    EXPECT_EQ("Browse Light", browser.GetTitle());
    EXPECT_EQ("Browse", browser.GetName());
    EXPECT_EQ(wxSize(900, 780), browser.GetSize());
    EXPECT_TRUE(browser.HasFlag(wxCAPTION));
    EXPECT_TRUE(browser.HasFlag(wxCLOSE_BOX));
    EXPECT_EQ(frame, browser.GetParent());
    const MyPopup& field = *browser.m_folderPopup;
    EXPECT_EQ(g_sIBLDirs, field.m_list->m_items);
    EXPECT_EQ(2, field.m_count);
    EXPECT_EQ(8, field.m_fontSize);
    EXPECT_EQ(0, field.m_selection);
    EXPECT_EQ(g_colourWindowBg, browser.GetBackgroundColour());
    EXPECT_EQ(g_sIBLDirs[0], browser.m_setList->m_rootFolder);
    EXPECT_EQ(4u, browser.m_setList->m_sets.size());
    checked = true;
    ChooseSecondFolder(browser);
    ClickSet(browser, "Panel Set");
    Press(browser.m_okButton);
  });
  EXPECT_TRUE(checked);
  // Exactly one modal dialog, the browser itself: opening the set raised no other dialog.
  EXPECT_EQ(std::vector<wxString>{"Browse Light"}, dialogs.modalDialogs);
  const std::string path = tree.second.File("panel/panel.ibl");
  EXPECT_EQ(W(path), frame->m_currentPath);
  EXPECT_EQ(W(tree.second.File("panel")), frame->m_currentDir);
  EXPECT_EQ("Panel Set", g_currentSet.name);
  EXPECT_EQ("Panel Set", frame->m_nameText->GetValue());
  ASSERT_EQ(1u, g_currentSet.lights.size());
  ASSERT_EQ(2u, g_currentSet.lights[0]->channels.size());
  // The spectrum was written as 700 then 400 and comes back sorted by wavelength.
  EXPECT_EQ((std::vector<double>{400, 700}), g_currentSet.lights[0]->channels[0]->spectrumWavelengths);
  EXPECT_EQ(2u, frame->m_measurePage->m_rows.size());
  EXPECT_EQ(W(tree.second.File("panel")), g_currentSet.iconSourceFolder);
  BWGLCanvas* view = frame->m_glView;
  ASSERT_NE(nullptr, view->Icon());
  // The 256 x 128 icon written in SetUp is held at half size, 128 x 64.
  EXPECT_EQ(128u, FreeImage_GetWidth(view->Icon()));
  EXPECT_EQ(64u, FreeImage_GetHeight(view->Icon()));
  ASSERT_NE(nullptr, view->Image());
  EXPECT_EQ(8u, FreeImage_GetWidth(view->Image()));
  // The icon's red of 240 shows in the preview, which therefore is not the black icon that a new
  // document gets.
  EXPECT_GT(frame->m_iconBitmap.ConvertToImage().GetRed(10, 10), 200);

  // Browsing again leaves one row per channel.
  BrowsePanel();
  EXPECT_EQ(2u, frame->m_measurePage->m_rows.size());
  EXPECT_EQ(2u, dialogs.modalDialogs.size());
}

// A set emptied between the scan and OK is refused as Open refuses it: one message,
// the open document and its rows stay.
TEST_F(BrowseCommandTest, ASetThatIsNoLongerOneKeepsTheOpenDocument) {
  BrowsePanel();
  ASSERT_EQ("Panel Set", g_currentSet.name);
  const std::string path = tree.second.File("panel/panel.ibl");
  Browse([&](MyBrowseDialog& browser) {
    ChooseSecondFolder(browser);
    ClickSet(browser, "Panel Set");
    // The file is emptied after the set was listed and selected but before OK, so OK reads a file
    // with no set in it.
    std::ofstream(path, std::ios::binary | std::ios::trunc);
    Press(browser.m_okButton);
  });
  ASSERT_EQ(1u, dialogs.messages.size());
  EXPECT_NE(wxString::npos, dialogs.messages[0].text.find("holds no sIBL set"));
  EXPECT_EQ("Panel Set", g_currentSet.name);
  EXPECT_EQ(2u, frame->m_measurePage->m_rows.size());
  EXPECT_NE(nullptr, frame->m_glView->Image());
}

TEST_F(BrowseCommandTest, CancelCloseAndOkWithoutASetChangeNothing) {
  BrowsePanel();
  ASSERT_EQ("Panel Set", g_currentSet.name);
  const wxString path = frame->m_currentPath;
  // Each way ends the browser without opening a set, and the loop checks the document after each
  // one.
  const std::function<void(MyBrowseDialog&)> ways[] = {
      [](MyBrowseDialog& b) {
        ClickSet(b, "Plain");
        Press(b.m_cancelButton);
      },
      [](MyBrowseDialog& b) {
        ClickSet(b, "Plain");
        b.Close();  // the close box
      },
      [](MyBrowseDialog& b) { Press(b.m_okButton); },
      // A set chosen, then another folder: the selection is gone.
      [](MyBrowseDialog& b) {
        ClickSet(b, "Plain");
        ChooseSecondFolder(b);
        Press(b.m_okButton);
      },
  };
  int run = 0;
  for (const auto& way : ways) {
    SCOPED_TRACE(run++);
    Browse(way);
    EXPECT_EQ("Panel Set", g_currentSet.name);
    EXPECT_EQ(path, frame->m_currentPath);
    EXPECT_EQ(2u, frame->m_measurePage->m_rows.size());
  }
  // One run from BrowsePanel plus the four ways.
  EXPECT_EQ(5u, dialogs.modalDialogs.size());
  EXPECT_TRUE(dialogs.messages.empty());

  // A listed file that holds no set is refused as Open refuses it, and not remembered.
  Browse([](MyBrowseDialog& b) {
    ChooseSecondFolder(b);
    // The notes file has no Name, so it is listed under an empty name.
    ClickSet(b, "");
    Press(b.m_okButton);
  });
  ASSERT_EQ(1u, dialogs.messages.size());
  // The message is the file's path, a line break, then the reason.
  EXPECT_EQ(W(tree.second.File("notes/notes.ibl")) + "\nholds no sIBL set.", dialogs.messages[0].text);
  EXPECT_EQ("Panel Set", g_currentSet.name);
  EXPECT_EQ(path, frame->m_currentPath);
}

TEST_F(BrowseCommandTest, NoConfiguredFolderAsksForOne) {
  g_sIBLDirs.Clear();
  // The act fails the test only if a browser is shown; the command must stop at the message
  // instead.
  Browse([](MyBrowseDialog&) { FAIL() << "no browser without a folder"; });
  ASSERT_EQ(1u, dialogs.messages.size());
  EXPECT_EQ("Please Add a Directory in the config panel first!", dialogs.messages[0].text);
  EXPECT_EQ("Message", dialogs.messages[0].caption);
  EXPECT_EQ(long(wxOK | wxCENTRE), dialogs.messages[0].style);
  EXPECT_TRUE(dialogs.modalDialogs.empty());
}

TEST_F(BrowseCommandTest, AFolderThatIsGoneIsReportedByTheList) {
  // The first folder, which the browser shows first, points to a path that does not exist.
  g_sIBLDirs[0] = W(tree.root.File("gone"));
  Browse([](MyBrowseDialog& b) {
    EXPECT_TRUE(b.m_setList->m_sets.empty());
    Press(b.m_okButton);
  });
  ASSERT_EQ(1u, dialogs.messages.size());
  EXPECT_EQ("Could not find directory", dialogs.messages[0].text);
  // No set was ever opened, so the current set's name is still empty.
  EXPECT_EQ("", g_currentSet.name);
}

}  // namespace
