// The configuration dialog at a fresh start, in each theme: the settings file names the
// theme's colours, the main window reads it while it builds the dialog, and every control
// of the dialog then shows the theme, read back from the screen.
#include "support/GuiTest.h"
#include "support/ScreenPixels.h"

#include <cstdlib>
#include <vector>

#include "app/FrameFixture.h"
#include "app/MyColorButCanvas.h"
#include "app/MyConfigDialog.h"
#include "app/MyFrame.h"
#include "app/MyTxtCanvas.h"
#include "app/SettingsFile.h"
#include "widgets/ProgramLabel.h"
#include "widgets/ReadableColour.h"

namespace {

using namespace guitest;
using namespace frametest;

const char* const kThemes[] = {"Current", "Ordevo new", "Ordevo old", "Ordevo bright"};

std::vector<unsigned char> Pixels(const wxRect& rect) {
  std::vector<unsigned char> rgb;
  EXPECT_TRUE(ReadScreenPixels(rect.x, rect.y, rect.width, rect.height, rgb));
  return rgb;
}

wxRect OnScreen(wxWindow* window) {
  return wxRect(window->GetScreenPosition(), window->GetClientSize());
}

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

TEST(ConfigDialogTheme, AFreshStartShowsTheThemeOnEveryControl) {
  for (int theme = 0; theme < 4; ++theme) {
    SCOPED_TRACE(kThemes[theme]);
    ResetProgramState();
    ExeFolder exe(false);
    // The file a start in this theme finds: written from the theme's colours ("Current"
    // being the colours a first start has).
    if (theme > 0)
      for (int i = 0; i < MyColorButCanvas::kSwatchCount; ++i)
        MyColorButCanvas::SwatchColour(i) = MyColorButCanvas::ThemeColour(theme - 1, i);
    const wxColour themePanel = g_colourWindowBg;
    g_sIBLDirs.Add("/sets/one");
    ConfigDialogValues values;
    values.pluginDir = "/plug";
    values.artnetIp = "10.0.0.2";
    values.artnetUniverse = 3;
    values.artnetSubnet = 1;
    ASSERT_TRUE(WriteSettingsFile(wxString::FromUTF8(exe.SettingsPath()), values));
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

}  // namespace
