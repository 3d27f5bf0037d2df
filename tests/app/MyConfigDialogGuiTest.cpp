/*
 * Tests the configuration dialog: where its controls sit, how typing into its fields updates the
 * dialog's members, and how OK copies those members into the settings globals while Cancel or the
 * close box leaves the globals unchanged. It also covers loading and saving the settings file,
 * theme choice through the embedded colour editor, and painting. SetUp resets every global the
 * dialog reads and builds a fresh dialog. Run replaces the modal loop through ScriptedDialogs, so
 * a test can act on the shown dialog and then press a button. CloseBoxCountsAsCancel and
 * ThemeListChoosesInARealModalRun run ShowModal for real.
 */
#include "support/GuiTest.h"

#include <cstdlib>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "executable_folder/ExecutableFolder.h"
#include "app/MyColorButCanvas.h"
#include "app/MyConfigDialog.h"
#include "app/MyTxtCanvas.h"
#include "settings/Settings.h"
#include "app/SettingsFile.h"
#include "support/TempDir.h"
#include "widgets/ApplyButton.h"
#include "widgets/MyPopup.h"
#include "widgets/MyPopupDialog.h"
#include "widgets/SkinImages.h"

namespace {

using namespace guitest;

// Same order as the swatches with ids 337 to 347, so kColours[i] matches m_swatches[i] and
// MyColorButCanvas::ThemeColour(t, i).
wxColour* const kColours[11] = {&g_colourWindowFg,   &g_colourWindowBg,   &g_colourInputFg,
                                &g_colourInputBg,    &g_colourInputSel,   &g_colourElement1Fg,
                                &g_colourElement1Bg, &g_colourElement2Fg, &g_colourElement2Bg,
                                &g_colourTitleBar,   &g_colourImageBg};

// Converts to std::string so gtest prints both sides readably when a comparison fails.
std::vector<std::string> Plain(const wxArrayString& lines) {
  std::vector<std::string> result;
  for (const wxString& line : lines) result.push_back(line.ToStdString());
  return result;
}

wxArrayString Lines(std::initializer_list<const char*> lines) {
  wxArrayString result;
  for (const char* line : lines) result.Add(line);
  return result;
}

class MyConfigDialogTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { LoadSkinImages(GetExecutableFolder()); }
  static void TearDownTestSuite() { FreeSkinImages(); }

  // The globals are reset before the dialog is built because the constructor fills the fields from
  // them; ControlsSitAtTheirPlacesWithTheirIds expects "/plugins" in the plug-in field and "0" in
  // the universe field.
  void SetUp() override {
    SetDefaultInterfaceColours();
    g_sIBLDirs.Clear();
    g_fileDialogDir.clear();
    g_pluginDir = "/plugins";
    g_artnetIp.clear();
    g_artnetUniverse = 0;
    g_artnetSubnet = 0;
    m_dialog = new MyConfigDialog(m_frame.get());
    // The same colours the program gives the dialog, so the painting tests see the globals'
    // values.
    m_dialog->SetBackgroundColour(g_colourWindowBg);
    m_dialog->SetForegroundColour(g_colourWindowFg);
    PumpEvents();
  }
  void TearDown() override {
    // Destroy is deferred, so pumping lets the deletion finish before the next test builds its own
    // dialog.
    m_dialog->Destroy();
    PumpEvents();
  }

  /// One modal run in which the user does what actions says, then presses button.
  void Run(const std::function<void(MyConfigDialog&)>& actions, ApplyButton* button) {
    // Returns OK only when the click left m_accepted at 1, so a button that failed to accept reads
    // as Cancel.
    m_dialogs.onModal = [&](wxDialog&) {
      m_dialog->Show();
      PumpEvents();
      if (actions) actions(*m_dialog);
      // (3, 3) lies inside every skin button, so the click lands on the button itself.
      Click(button, wxPoint(3, 3));
      PumpEvents();
      return m_dialog->m_accepted == 1 ? wxID_OK : wxID_CANCEL;
    };
    GetModalDialogs().RunModal(*m_dialog);
    // Cleared because the lambda holds references to this call's arguments, which must not be used
    // after Run returns.
    m_dialogs.onModal = nullptr;
  }
  void RunOk(const std::function<void(MyConfigDialog&)>& actions = {}) {
    Run(actions, m_dialog->m_okButton);
  }
  void RunCancel(const std::function<void(MyConfigDialog&)>& actions) {
    Run(actions, m_dialog->m_cancelButton);
  }

  // Like the canvas test's helper, but without pumping, so it can run inside a Run action.
  static void ChooseTheme(MyConfigDialog& dialog, int entry) {
    MyPopup* popup = dialog.m_colourEditor->m_themePopup;
    popup->m_selection = entry;
    wxCommandEvent choice(wxEVT_BUTTON, kPopupTextId);
    choice.SetEventObject(popup->m_list);
    popup->GetEventHandler()->ProcessEvent(choice);
  }

  TestFrame m_frame{wxSize(600, 700)};
  ScriptedDialogs m_dialogs;
  MyConfigDialog* m_dialog = nullptr;
};

TEST_F(MyConfigDialogTest, ControlsSitAtTheirPlacesWithTheirIds) {
  MyConfigDialog& d = *m_dialog;
  EXPECT_EQ(d.GetTitle(), "Lumavar Config");
  EXPECT_EQ(d.GetName(), "ConfigDialog");
  EXPECT_EQ(d.GetSize(), wxSize(450, 580));
  EXPECT_TRUE(d.HasFlag(wxCAPTION) && d.HasFlag(wxCLOSE_BOX) && d.HasFlag(wxSYSTEM_MENU));
  EXPECT_FALSE(d.HasFlag(wxBORDER_NONE));

  // OK sits 40 pixels left of the client's right edge and Cancel 80 pixels left of it, each with
  // its bottom 9 pixels above the client's bottom. For example, a 20-pixel-high button in a
  // 550-pixel-high client starts at y 521.
  const wxSize client = d.GetClientSize();
  const wxSize ok = SkinImageSize(g_skinButOk);
  // A zero height would mean the skin images were not loaded, and the OK and Cancel placements
  // would then prove nothing.
  ASSERT_GT(ok.y, 0);
  ExpectPlacements(d, {
      {"title", d.m_titleLabel, 0, {10, 5}, {-1, -1}},
      {"option button", d.m_optionButton, 349, {140, 9}, {15, 15}},
      {"sIBL Directory:", d.m_folderListLabel, 0, {20, 40}, {-1, -1}},
      {"folder list", d.m_folderList, 0, {50, 60}, {350, 100}},
      {"Plugin Dir", d.m_pluginDirLabel, 0, {20, 177}, {-1, -1}},
      {"plugin field", d.m_pluginDirField, 301, {50, 197}, {335, 15}},
      {"folder button", d.m_folderButton, 302, {385, 197}, {15, 15}},
      {"PC IP", d.m_artnetIpLabel, 0, {20, 227}, {-1, -1}},
      {"IP field", d.m_artnetIpField, 358, {50, 247}, {335, 15}},
      {"Universe", d.m_universeLabel, 0, {50, 264}, {-1, -1}},
      {"universe field", d.m_universeField, 357, {100, 264}, {50, 15}},
      {"Subnet", d.m_subnetLabel, 0, {160, 264}, {-1, -1}},
      {"subnet field", d.m_subnetField, 356, {210, 264}, {50, 15}},
      {"colour editor", d.m_colourEditor, 0, {20, 328}, {400, 70}},
      {"OK", d.m_okButton, 304, {client.x - 40, client.y - ok.y - 9}, ok},
      {"Cancel", d.m_cancelButton, 305, {client.x - 80, client.y - ok.y - 9},
       SkinImageSize(g_skinButCancel)},
  });
  EXPECT_EQ(d.m_titleLabel->GetLabel(), "Configuration");
  EXPECT_EQ(d.m_titleLabel->GetFont().GetPointSize(), 14);
  // The label is as large as its 14-point text.
  wxClientDC measure(d.m_titleLabel);
  measure.SetFont(d.m_titleLabel->GetFont());
  const wxSize text = measure.GetTextExtent("Configuration");
  EXPECT_GE(d.m_titleLabel->GetSize().x, text.x);
  EXPECT_GE(d.m_titleLabel->GetSize().y, text.y);
  for (wxTextCtrl* field : {d.m_pluginDirField, d.m_artnetIpField, d.m_universeField,
                            d.m_subnetField}) {
    EXPECT_EQ(field->GetName(), "text");
    EXPECT_EQ(field->GetForegroundColour(), g_colourInputFg);
    EXPECT_EQ(field->GetBackgroundColour(), g_colourInputBg);
  }
  EXPECT_EQ(d.m_pluginDirField->GetValue(), "/plugins");
  EXPECT_EQ(d.m_universeField->GetValue(), "0");
  EXPECT_EQ(d.m_accepted, 0);
}

// Reading a file the writer made, OK without touching anything and writing again gives
// the same bytes: all eleven colours (the title bar and image background ones too),
// the folders with an empty one among them, the plug-in folder and the Art-Net values.
TEST_F(MyConfigDialogTest, OkAfterFillingChangesNothing) {
  TempDir dir;
  const std::string path = dir.File("bwE.ini");
  // Colour i becomes (10+i, 120+i, 240-i), so the title bar (i=9) is (19, 129, 231) and the image
  // background (i=10) is (20, 130, 230), as checked after OK.
  for (int i = 0; i < 11; ++i) *kColours[i] = wxColour(10 + i, 120 + i, 240 - i);
  g_sIBLDirs = Lines({"/sets/one", "", "/sets/three"});
  // Plug-in folder, IP, universe and subnet, in the order the fields are checked after loading.
  ConfigDialogValues values{"/plug", "192.168.0.7", 3, -2};
  ASSERT_TRUE(WriteSettingsFile(path, values));
  const std::string written = TempDir::Read(path);
  // The globals are reset, so only LoadSettings followed by OK can bring the written values back.
  SetDefaultInterfaceColours();
  g_sIBLDirs.Clear();

  ASSERT_TRUE(m_dialog->LoadSettings(path));
  EXPECT_EQ(Plain(m_dialog->m_folderList->m_lines),
            (std::vector<std::string>{"/sets/one", "", "/sets/three"}));
  EXPECT_EQ(m_dialog->m_artnetIpField->GetValue(), "192.168.0.7");
  EXPECT_EQ(m_dialog->m_universeField->GetValue(), "3");
  EXPECT_EQ(m_dialog->m_subnetField->GetValue(), "-2");
  EXPECT_EQ(m_dialog->m_pluginDirField->GetValue(), "/plug");
  std::vector<wxColour> before;
  for (wxColour* c : kColours) before.push_back(*c);

  RunOk();
  EXPECT_EQ(m_dialog->m_accepted, 1);
  EXPECT_FALSE(m_dialog->IsShown());
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(*kColours[i], before[i]) << i;
    EXPECT_EQ(kColours[i]->Alpha(), 255);
  }
  EXPECT_EQ(g_colourTitleBar, wxColour(19, 129, 231));
  EXPECT_EQ(g_colourImageBg, wxColour(20, 130, 230));
  EXPECT_EQ(Plain(g_sIBLDirs), (std::vector<std::string>{"/sets/one", "", "/sets/three"}));
  EXPECT_EQ(g_artnetIp, "192.168.0.7");
  EXPECT_EQ(g_artnetUniverse, 3);
  EXPECT_EQ(g_artnetSubnet, -2);

  // The file is removed first, so the comparison is against bytes that SaveSettings wrote itself.
  std::remove(path.c_str());
  ASSERT_TRUE(m_dialog->SaveSettings(path));
  EXPECT_EQ(TempDir::Read(path), written);
}

// Each SetValue updates the member at once. A leading number is cut toward zero ("3.9" gives 3,
// "-0.5" gives 0), and surrounding spaces and trailing words are ignored. An exponent is read
// ("1e2" gives 100), a hex prefix stops at the first "0", and empty text, non-numbers or values
// beyond int keep the old 42.
TEST_F(MyConfigDialogTest, UniverseAndSubnetTextRules) {
  struct Case {
    const char* text;
    int expected;  // starting from 42
  } cases[] = {
      {"12", 12},   {"3.9", 3},     {"-1.5", -1},         {" 7 ", 7},
      {"", 42},     {"abc", 42},    {"5 universes", 5},   {"-0.5", 0},
      {"1e2", 100}, {"2147483647", 2147483647},           {"2147483648", 42},
      {"-2147483648.7", -2147483647 - 1},                 {"0x10", 0},
  };
  for (bool universe : {true, false}) {
    wxTextCtrl* field = universe ? m_dialog->m_universeField : m_dialog->m_subnetField;
    int& value = universe ? m_dialog->m_artnetUniverse : m_dialog->m_artnetSubnet;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (universe ? "Universe" : "Subnet") << " '" << c.text
                                      << "'");
      // Reset before each case, so "unchanged" shows up as 42.
      value = 42;
      field->SetValue(c.text);
      EXPECT_EQ(value, c.expected);
    }
  }
  // OK copies the members into the globals; "-3.9" arrives as -3.
  RunOk([](MyConfigDialog& d) {
    d.m_universeField->SetValue("12");
    d.m_subnetField->SetValue("-3.9");
  });
  EXPECT_EQ(g_artnetUniverse, 12);
  EXPECT_EQ(g_artnetSubnet, -3);
}

TEST_F(MyConfigDialogTest, CancelKeepsWhatWasTypedButChangesNoSetting) {
  g_sIBLDirs = Lines({"/kept"});
  m_dialog->TransferSettingsToControls();
  RunCancel([](MyConfigDialog& d) {
    d.m_artnetIpField->SetValue("10.0.0.9");
    d.m_universeField->SetValue("4");
    d.m_pluginDirField->SetValue("/other/plugins");
    // Added straight to the list's lines, which OK reads as they stand.
    d.m_folderList->m_lines.Add("/new");
    // Entry 3 puts (130, 130, 130) into the title-bar swatch, which is checked after the Cancel.
    ChooseTheme(d, 3);
  });
  EXPECT_EQ(m_dialog->m_accepted, 0);
  EXPECT_FALSE(m_dialog->IsShown());
  EXPECT_EQ(g_artnetIp, "");
  EXPECT_EQ(g_artnetUniverse, 0);
  EXPECT_EQ(g_pluginDir, "/plugins");
  EXPECT_EQ(Plain(g_sIBLDirs), std::vector<std::string>{"/kept"});
  // SetUp had applied the defaults, so snapshotting and reapplying them shows that Cancel wrote no
  // colour.
  wxColour defaults[11];
  for (int i = 0; i < 11; ++i) defaults[i] = *kColours[i];
  SetDefaultInterfaceColours();
  for (int i = 0; i < 11; ++i) EXPECT_EQ(*kColours[i], defaults[i]) << i;

  // The next showing still has it all, and OK commits it.
  EXPECT_EQ(m_dialog->m_artnetIpField->GetValue(), "10.0.0.9");
  // The swatch still holds the theme's colour after Cancel.
  EXPECT_EQ(m_dialog->m_colourEditor->m_swatches[9]->m_colour, wxColour(130, 130, 130));
  RunOk();
  EXPECT_EQ(g_artnetIp, "10.0.0.9");
  EXPECT_EQ(g_artnetUniverse, 4);
  EXPECT_EQ(m_dialog->m_pluginDir, "/other/plugins");
  EXPECT_EQ(Plain(g_sIBLDirs), (std::vector<std::string>{"/kept", "/new"}));
  EXPECT_EQ(g_colourTitleBar, wxColour(130, 130, 130));
  EXPECT_EQ(g_colourImageBg, wxColour(158, 158, 158));
  EXPECT_EQ(g_colourWindowBg, wxColour(168, 168, 168));
}

// The first click on the list adds a row and opens its edit field. Each further row lies 17 pixels
// lower (y 5, 22, 39), and the third row is left empty, which OK keeps as an empty folder.
TEST_F(MyConfigDialogTest, OkStoresFoldersInListOrderAndAnEmptyIp) {
  g_artnetIp = "10.1.1.1";
  m_dialog->m_artnetIp = "10.1.1.1";
  m_dialog->TransferSettingsToControls();
  RunOk([](MyConfigDialog& d) {
    MyTxtCanvas* list = d.m_folderList;
    SendMouse(list, wxEVT_LEFT_DOWN, {10, 5});  // add
    list->m_editField->SetValue("/c");
    SendMouse(list, wxEVT_LEFT_DOWN, {10, 22});  // add
    list->m_editField->SetValue("/a");
    SendMouse(list, wxEVT_LEFT_DOWN, {10, 39});  // add, left empty
    d.m_artnetIpField->SetValue("");
  });
  EXPECT_EQ(Plain(g_sIBLDirs), (std::vector<std::string>{"/c", "/a", ""}));
  EXPECT_EQ(g_artnetIp, "");

  // An emptied list leaves no folders at all.
  RunOk([](MyConfigDialog& d) { d.m_folderList->m_lines.Clear(); });
  EXPECT_TRUE(g_sIBLDirs.empty());
}

TEST_F(MyConfigDialogTest, ThemeThenOkGivesTheThemeColours) {
  struct Case {
    int entry;
    wxColour windowBg, titleBar, imageBg, inputSel;
  } cases[] = {
      {1, {62, 62, 62}, {23, 23, 23}, {30, 30, 30}, {240, 170, 30}},
      {2, {0, 0, 0}, {23, 23, 23}, {30, 30, 30}, {240, 170, 30}},
      {3, {168, 168, 168}, {130, 130, 130}, {158, 158, 158}, {104, 121, 166}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // Every global is set to (1, 2, 3), so each checked value can only come from the chosen theme.
    for (wxColour* colour : kColours) *colour = wxColour(1, 2, 3);
    RunOk([&](MyConfigDialog& d) { ChooseTheme(d, c.entry); });
    EXPECT_EQ(g_colourWindowBg, c.windowBg);
    EXPECT_EQ(g_colourTitleBar, c.titleBar);
    EXPECT_EQ(g_colourImageBg, c.imageBg);
    EXPECT_EQ(g_colourInputSel, c.inputSel);
  }
  // A swatch picked in the colour dialog is what OK stores.
  m_dialogs.colourAnswers = {wxColour(7, 8, 9)};
  RunOk([](MyConfigDialog& d) {
    // Swatch 10 is the image background; the press opens the colour dialog, which answers (7, 8,
    // 9).
    SendMouse(d.m_colourEditor->m_swatches[10], wxEVT_LEFT_DOWN, {7, 7});
  });
  EXPECT_EQ(g_colourImageBg, wxColour(7, 8, 9));
  // The colour dialog was asked exactly once.
  EXPECT_EQ(m_dialogs.colours.size(), 1u);
}

TEST_F(MyConfigDialogTest, FolderAndOptionButtonsChangeNothing) {
  g_sIBLDirs = Lines({"/x"});
  m_dialog->TransferSettingsToControls();
  m_dialog->Show();
  PumpEvents();
  Click(m_dialog->m_folderButton, {3, 3});
  Click(m_dialog->m_optionButton, {3, 3});
  PumpEvents();
  EXPECT_TRUE(m_dialog->IsShown());
  EXPECT_EQ(m_dialog->m_accepted, 0);
  // No folder dialog was opened, and the list still holds just "/x".
  EXPECT_TRUE(m_dialogs.folders.empty());
  EXPECT_EQ(Plain(m_dialog->m_folderList->m_lines), std::vector<std::string>{"/x"});
  for (wxWindow* w : {static_cast<wxWindow*>(m_dialog->m_folderListLabel),
                      static_cast<wxWindow*>(m_dialog->m_folderList),
                      static_cast<wxWindow*>(m_dialog->m_pluginDirField),
                      static_cast<wxWindow*>(m_dialog->m_folderButton)})
    EXPECT_TRUE(w->IsShown());
  m_dialog->Hide();
}

// Real modal loops: OK ends one with m_accepted 1; the close box ends the next as a
// Cancel would, even though the last OK had left m_accepted at 1.
TEST_F(MyConfigDialogTest, CloseBoxCountsAsCancel) {
  int result = 0;
  m_dialogs.onModal = [&](wxDialog& d) {
    // CallAfter runs the click only once the real modal loop is handling events.
    d.CallAfter([this] { Click(m_dialog->m_okButton, {3, 3}); });
    return d.ShowModal();
  };
  result = GetModalDialogs().RunModal(*m_dialog);
  EXPECT_EQ(result, wxID_OK);
  EXPECT_EQ(m_dialog->m_accepted, 1);
  EXPECT_FALSE(m_dialog->IsShown());

  // The OK before this left m_accepted at 1; closing must reset it to 0 and only hide the dialog,
  // so it can be shown again.
  m_dialogs.onModal = [&](wxDialog& d) {
    d.CallAfter([this] {
      m_dialog->m_artnetIpField->SetValue("10.9.9.9");
      m_dialog->Close();
    });
    return d.ShowModal();
  };
  result = GetModalDialogs().RunModal(*m_dialog);
  EXPECT_EQ(result, wxID_CANCEL);
  EXPECT_EQ(m_dialog->m_accepted, 0);
  EXPECT_FALSE(m_dialog->IsShown());
  EXPECT_FALSE(m_dialog->IsBeingDeleted());
  EXPECT_EQ(g_artnetIp, "");
}

TEST_F(MyConfigDialogTest, LoadAndShowAndSaveForStartUp) {
  TempDir dir;
  const std::string path = dir.File("bwE.ini");
  g_sIBLDirs = Lines({"/before"});
  // A missing file returns false and leaves the globals as they were.
  EXPECT_FALSE(m_dialog->LoadSettings(path));  // nothing there: nothing changes
  EXPECT_EQ(Plain(g_sIBLDirs), std::vector<std::string>{"/before"});

  // Cancel (or the close box) writes nothing.
  EXPECT_FALSE(m_dialog->ShowAndSave(path));
  EXPECT_FALSE(wxFileExists(path));

  m_dialogs.onModal = [&](wxDialog&) {
    m_dialog->m_folderList->m_lines = Lines({"/first", "/second"});
    m_dialog->m_pluginDirField->SetValue("/plug/in");
    Click(m_dialog->m_okButton, {3, 3});
    PumpEvents();
    return wxID_OK;
  };
  EXPECT_TRUE(m_dialog->ShowAndSave(path));
  // The first folder in the list also becomes the file dialog's starting folder.
  EXPECT_EQ(g_fileDialogDir, "/first");
  EXPECT_EQ(g_pluginDir, "/plug/in");
  const std::string file = TempDir::Read(path);
  // One "sIBLDir" line per folder in list order, then "plugDir", each ending with CRLF.
  EXPECT_NE(file.find("sIBLDir = /first\r\nsIBLDir = /second\r\nplugDir = /plug/in\r\n"),
            std::string::npos);

  // Read back into a fresh dialog and the globals, as the next start does.
  g_sIBLDirs.Clear();
  g_pluginDir.clear();
  MyConfigDialog next(m_frame.get());
  EXPECT_TRUE(next.LoadSettings(path));
  EXPECT_EQ(Plain(next.m_folderList->m_lines), (std::vector<std::string>{"/first", "/second"}));
  EXPECT_EQ(next.m_pluginDirField->GetValue(), "/plug/in");

  // A file that is there but cannot be read: no dialog, an empty folder list.
  const std::string folder = dir.File("folder");
  std::filesystem::create_directory(folder);
  // A directory at the path counts as present, so the result is true, but nothing is read and no
  // message is shown.
  EXPECT_TRUE(next.LoadSettings(folder));
  EXPECT_TRUE(next.m_folderList->m_lines.empty());
  EXPECT_TRUE(m_dialogs.messages.empty());

  // One over its limit reads the same, and a message names it and the limit.
  std::filesystem::resize_file(path, (std::uintmax_t{1} << 20) + 1);
  // The file is now 1048577 bytes, one over 2^20; it loads as an empty list and produces exactly
  // one warning.
  EXPECT_TRUE(next.LoadSettings(path));
  EXPECT_TRUE(next.m_folderList->m_lines.empty());
  ASSERT_EQ(m_dialogs.messages.size(), 1u);
  EXPECT_EQ(m_dialogs.messages[0].text,
            path + "\ncould not be read (larger than 1 MB, the limit for the settings file).");
  EXPECT_EQ(m_dialogs.messages[0].caption, "Warning");
}

TEST_F(MyConfigDialogTest, PaintsThePanelBehindOkAndCancel) {
  g_colourWindowBg = wxColour(60, 0, 0);
  g_colourTitleBar = wxColour(0, 0, 200);
  // In the rendered picture, the title-bar panel covers the last 100 columns and 30 rows; the
  // probes just outside it show the window background.
  const int w = 450, h = 550;
  wxImage image = RenderDraw(*m_dialog, wxSize(w, h));
  struct Probe {
    wxPoint at;
    wxColour colour;
  } probes[] = {
      {{5, 5}, g_colourWindowBg},           {{w - 101, h - 5}, g_colourWindowBg},
      {{w - 50, h - 31}, g_colourWindowBg}, {{w - 100, h - 30}, g_colourWindowBg},  // rounded
      {{w - 100, h - 1}, g_colourTitleBar}, {{w - 1, h - 30}, g_colourTitleBar},
      {{w - 1, h - 1}, g_colourTitleBar},   {{w - 50, h - 15}, g_colourTitleBar},
  };
  for (const Probe& p : probes)
    EXPECT_EQ(PixelAt(image, p.at.x, p.at.y), p.colour) << p.at.x << "," << p.at.y;
}

// On screen with the default colours; LUMAVAR_CONFIG_SCREENSHOT=<file.png> keeps a copy.
TEST_F(MyConfigDialogTest, ShowsOnScreen) {
  g_sIBLDirs = Lines({"/home/user/sIBL/sets", "/mnt/share/hdr"});
  m_dialog->TransferSettingsToControls();
  // The folder list is clicked before the window is grabbed, so the first folder row shows in the
  // Element1 background.
  SendMouse(m_dialog->m_folderList, wxEVT_LEFT_DOWN, {100, 20});
  m_dialog->Show();
  wxImage shot = GrabWindow(m_dialog);
  if (const char* file = std::getenv("LUMAVAR_CONFIG_SCREENSHOT"))
    shot.SaveFile(file, wxBITMAP_TYPE_PNG);
  const wxSize size = shot.GetSize();
  EXPECT_EQ(PixelAt(shot, 5, size.y - 5), g_colourWindowBg);
  EXPECT_EQ(PixelAt(shot, size.x - 95, size.y - 3), g_colourTitleBar);
  EXPECT_EQ(PixelAt(shot, 300, 60 + 1 + 8), g_colourElement1Bg);  // first folder row
  m_dialog->Hide();
}

}  // namespace

// The theme field in a real modal run, as on the first start: the list opens over the
// dialog, a click on "Ordevo bright" chooses it, and OK still ends the dialog.
// LUMAVAR_THEME_SCREENSHOTS=<folder> keeps both pictures.
TEST_F(MyConfigDialogTest, ThemeListChoosesInARealModalRun) {
  MyPopup* themes = m_dialog->m_colourEditor->m_themePopup;
  const char* folder = std::getenv("LUMAVAR_THEME_SCREENSHOTS");
  wxUIActionSimulator sim;
  // The click waits until the pointer has actually reached the spot, since the simulated move can
  // arrive later.
  auto clickAt = [&](wxPoint screen) {
    sim.MouseMove(screen);
    WaitUntil([&] { return wxGetMousePosition() == screen; });
    sim.MouseClick();
    PumpEvents();
  };
  // Set only by the guard timer, when OK failed to end the modal loop within 5 seconds.
  bool stuck = false;
  wxTimer start, guard;
  guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    // Nothing to do when OK already ended the loop.
    if (!m_dialog->IsModal()) return;
    stuck = true;
    // The open list is closed first, so no popup is left behind the aborted dialog.
    themes->m_list->Close();
    m_dialog->EndModal(wxID_ABORT);
  });
  // Fires 50 ms after ShowModal starts, from inside the modal loop, and drives the whole run with
  // real clicks.
  start.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    WaitUntil([&] { return m_dialog->IsShownOnScreen(); });
    GrabWindow(m_dialog);
    // (92, 7) is near the right end of the 100 x 15 field.
    clickAt(themes->ClientToScreen(wxPoint(92, 7)));  // the arrow
    if (WaitUntil([&] { return themes->m_list->IsShown(); })) {
      wxImage open = GrabWindow(m_dialog);
      if (folder) open.SaveFile(wxString(folder) + "/theme-list-open.png", wxBITMAP_TYPE_PNG);
      // Rows are 16 pixels high below the header, so row 3 is the fourth row, hit 8 pixels into
      // it.
      const wxPoint row3 = m_dialog->ScreenToClient(
          themes->m_list->ClientToScreen(wxPoint(50, kPopupHeaderHeight + 3 * 16 + 8)));
      EXPECT_EQ(guitest::PixelAt(open, row3.x, row3.y), g_colourInputBg) << "the list is over the dialog";
      clickAt(themes->m_list->ClientToScreen(wxPoint(50, kPopupHeaderHeight + 3 * 16 + 8)));
      WaitUntil([&] { return !themes->m_list->IsShown(); });
      wxImage chosen = GrabWindow(m_dialog);
      if (folder) chosen.SaveFile(wxString(folder) + "/theme-chosen.png", wxBITMAP_TYPE_PNG);
    }
    clickAt(m_dialog->m_okButton->ClientToScreen(wxPoint(5, 5)));
    guard.StartOnce(5000);
  });
  start.StartOnce(50);
  const int result = m_dialog->ShowModal();

  EXPECT_FALSE(stuck) << "OK did not end the dialog";
  EXPECT_EQ(result, wxID_OK);
  EXPECT_EQ(themes->m_selection, 3);
  EXPECT_EQ(themes->m_text->GetValue(), "Ordevo bright");
  EXPECT_EQ(m_dialog->m_accepted, 1);
  // Entry 3 is theme index 2, because entry 0 is "Current".
  for (int i = 0; i < MyColorButCanvas::kSwatchCount; ++i)
    EXPECT_EQ(*kColours[i], MyColorButCanvas::ThemeColour(2, i)) << "colour " << i;
  // No window may still hold the mouse capture after the list closed and the dialog ended.
  EXPECT_EQ(wxWindow::GetCapture(), nullptr);
}
