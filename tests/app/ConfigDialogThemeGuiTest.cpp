// The configuration dialog at a fresh start, in each theme: the settings file names the
// theme's colours, the main window reads it while it builds the dialog, and every control
// of the dialog then shows the theme, read back from the screen.
#include "support/GuiTest.h"
#include "support/ScreenPixels.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "app/FrameFixture.h"
#include "app/MyColorButCanvas.h"
#include "app/MyConfigDialog.h"
#include "app/MyFrame.h"
#include "app/MyTxtCanvas.h"
#include "app/SettingsFile.h"
#include "app/WindowDescription.h"
#include "widgets/ProgramLabel.h"
#include "widgets/ReadableColour.h"

namespace {

using namespace guitest;
using namespace frametest;

const char* const kThemes[] = {"Current", "Ordevo new", "Ordevo old", "Ordevo bright"};

// A control shows its text on the theme's background: its corner pixel is that background,
// and its glyphs stand out from it.
void ExpectShowsTheTheme(wxWindow* control, const wxColour& background, const char* what) {
  SCOPED_TRACE(what);
  const std::vector<unsigned char> rgb = Pixels(OnScreen(control));
  ASSERT_GE(rgb.size(), 3u);
  EXPECT_EQ(wxColour(rgb[0], rgb[1], rgb[2]), background);
  double best = 1;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3)
    best = std::max(best, ContrastRatio(background, wxColour(rgb[i], rgb[i + 1], rgb[i + 2])));
  EXPECT_GE(best, 4.5);
}

// The file a start in theme finds: written from the theme's colours (theme 0, "Current",
// being the colours a first start has), with the folders and Art-Net settings. The
// colours stay the theme's.
void WriteSettingsInTheme(const ExeFolder& exe, int theme, const std::vector<wxString>& folders) {
  if (theme > 0)
    for (int i = 0; i < MyColorButCanvas::kSwatchCount; ++i)
      MyColorButCanvas::SwatchColour(i) = MyColorButCanvas::ThemeColour(theme - 1, i);
  for (const wxString& folder : folders) g_sIBLDirs.Add(folder);
  ConfigDialogValues values;
  values.pluginDir = "/plug";
  values.artnetIp = "10.0.0.2";
  values.artnetUniverse = 3;
  values.artnetSubnet = 1;
  ASSERT_TRUE(WriteSettingsFile(wxString::FromUTF8(exe.SettingsPath()), values));
}

TEST(ConfigDialogTheme, AFreshStartShowsTheThemeOnEveryControl) {
  for (int theme = 0; theme < 4; ++theme) {
    SCOPED_TRACE(kThemes[theme]);
    ResetProgramState();
    ExeFolder exe(false);
    WriteSettingsInTheme(exe, theme, {"/sets/one"});
    const wxColour themePanel = g_colourWindowBg;
    ResetProgramState();

    ScriptedDialogs dialogs;
    auto* frame = new MyFrame("Lumavar");
    MyConfigDialog* config = frame->m_configDialog;
    ASSERT_EQ(g_colourWindowBg, themePanel);
    config->Show();
    ASSERT_TRUE(WaitUntil([&] { return config->IsShownOnScreen(); }));
    WaitUntil([] { return false; }, 200);
    KeepScreenshot(GrabWindow(config), wxString::Format("configuration-theme-%d.png", theme + 1));

    ASSERT_NE(config->m_colourEditor->m_themeNote, nullptr);
    for (wxWindow* label : {static_cast<wxWindow*>(config->m_artnetIpLabel),
                            static_cast<wxWindow*>(config->m_universeLabel),
                            static_cast<wxWindow*>(config->m_subnetLabel),
                            static_cast<wxWindow*>(config->m_colourEditor->m_themeNote),
                            static_cast<wxWindow*>(config->m_pluginDirLabel)})
      ExpectShowsTheTheme(label, g_colourWindowBg, label->GetLabel().utf8_str());
    for (wxWindow* field : {static_cast<wxWindow*>(config->m_artnetIpField),
                            static_cast<wxWindow*>(config->m_universeField),
                            static_cast<wxWindow*>(config->m_subnetField),
                            static_cast<wxWindow*>(config->m_pluginDirField)})
      ExpectShowsTheTheme(field, g_colourInputBg, "field");

    // The folder list's edit field, opened on the first folder, sits on the theme's
    // selection colour.
    MyTxtCanvas* list = config->m_folderList;
    Click(list, wxPoint(100, 8));
    ASSERT_TRUE(WaitUntil([&] { return list->m_editField->IsShownOnScreen(); }));
    WaitUntil([] { return false; }, 150);
    ExpectShowsTheTheme(list->m_editField, g_colourInputSel, "folder list's edit field");

    config->Hide();
    frame->Destroy();
    PumpEvents();
  }
  SetDefaultInterfaceColours();
}

// The dialog waits for its first showing, and is then the one that building it before the
// settings were read gave: under a theme some controls keep the colours they were made
// with, so it is built under those, and then takes what was read.
TEST(ConfigDialogTheme, BuiltAtItsFirstShowingAsBeforeTheSettingsWereRead) {
  ResetProgramState();
  ExeFolder exe(false);
  WriteSettingsInTheme(exe, 3, {"/sets/one", "/sets/two"});
  const wxString path = wxString::FromUTF8(exe.SettingsPath());

  ScriptedDialogs dialogs;
  ResetProgramState();
  wxFrame parent(nullptr, wxID_ANY, "parent");
  auto* before = new MyConfigDialog(&parent, wxID_ANY, "Lumavar Config", wxDefaultPosition,
                                    wxSize(450, 580), MyConfigDialog::kStyle, "ConfigDialog");
  before->SetBackgroundColour(g_colourWindowBg);
  before->SetForegroundColour(g_colourWindowFg);
  ASSERT_TRUE(before->LoadSettings(path));

  ResetProgramState();
  auto* frame = new MyFrame("Lumavar");
  EXPECT_FALSE(frame->m_configDialog.built());
  MyConfigDialog* after = frame->m_configDialog;
  EXPECT_TRUE(frame->m_configDialog.built());
  EXPECT_EQ(after->GetParent(), frame);
  EXPECT_EQ(after->m_pluginDir, "/plug");
  EXPECT_EQ(after->m_artnetIp, "10.0.0.2");
  EXPECT_EQ(after->m_artnetUniverse, 3);
  EXPECT_EQ(after->m_artnetSubnet, 1);
  EXPECT_EQ(Described(after), Described(before));

  std::vector<std::vector<unsigned char>> shown;
  for (MyConfigDialog* dialog : {before, after}) {
    dialog->Move(40, 40);
    dialog->Show();
    ASSERT_TRUE(WaitUntil([&] { return dialog->IsShownOnScreen(); }));
    WaitUntil([] { return false; }, 200);
    shown.push_back(Pixels(OnScreen(dialog)));
    dialog->Hide();
    PumpEvents();
  }
  EXPECT_TRUE(shown[0] == shown[1]) << "the two dialogs look different";
  EXPECT_GT(shown[0].size(), 0u);

  before->Destroy();
  frame->Destroy();
  PumpEvents();
  SetDefaultInterfaceColours();
}

}  // namespace
