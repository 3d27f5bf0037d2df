/*
 * Checks the settings globals as the program starts with them, the colours that
 * SetDefaultInterfaceColours fills in, and that ScopedExecutableFolder overrides
 * GetExecutableFolder only while it is in scope.
 */
#include <gtest/gtest.h>

#include "executable_folder/ExecutableFolder.h"
#include "settings/Settings.h"

namespace {

// Expects the globals untouched, so no earlier test in the same process may have set them,
// DefaultInterfaceColours below among them.
TEST(Settings, StartUpValues) {
  EXPECT_TRUE(g_sIBLDirs.empty());
  EXPECT_TRUE(g_fileDialogDir.empty());
  EXPECT_TRUE(g_pluginDir.empty());
  EXPECT_TRUE(g_artnetIp.empty());
  EXPECT_EQ(g_artnetUniverse, 0);
  EXPECT_EQ(g_artnetSubnet, 0);
  EXPECT_FALSE(g_launchBrowserAtStart);
  EXPECT_EQ(g_pathSeparator, "/");
  EXPECT_EQ(g_settingsPathSeparator, "//");
  EXPECT_FALSE(g_colourWindowBg.IsOk());  // not valid until start-up sets the defaults
}

TEST(Settings, DefaultInterfaceColours) {
  SetDefaultInterfaceColours();
  struct Case {
    const char* key;
    // A reference, so each case names the global itself rather than a copy of it.
    const wxColour& colour;
    int r, g, b;
  } cases[] = {
      {"Cbg", g_colourWindowBg, 62, 62, 62},       {"Cfg", g_colourWindowFg, 180, 180, 180},
      {"Cinputbg", g_colourInputBg, 79, 79, 79},   {"Cinputfg", g_colourInputFg, 230, 230, 230},
      {"Cinputsel", g_colourInputSel, 240, 170, 30}, {"CE1bg", g_colourElement1Bg, 72, 72, 72},
      {"CE1fg", g_colourElement1Fg, 200, 200, 200}, {"CE2bg", g_colourElement2Bg, 90, 90, 90},
      {"CE2fg", g_colourElement2Fg, 200, 200, 200}, {"COk", g_colourTitleBar, 23, 23, 23},
      {"Cbut", g_colourImageBg, 30, 30, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.colour.Red(), c.r);
    EXPECT_EQ(c.colour.Green(), c.g);
    EXPECT_EQ(c.colour.Blue(), c.b);
    // Every default colour must be fully opaque.
    EXPECT_EQ(c.colour.Alpha(), 255);
  }
}

TEST(ExecutableFolder, RealFolderAndOverride) {
  wxString real = GetExecutableFolder();
  EXPECT_FALSE(real.empty());
  // The folder comes without a trailing slash.
  EXPECT_FALSE(real.EndsWith("/"));
  {
    ScopedExecutableFolder scoped("/tmp/elsewhere");
    EXPECT_EQ(GetExecutableFolder(), "/tmp/elsewhere");
  }
  // Leaving the block ends the override and gives back the real folder.
  EXPECT_EQ(GetExecutableFolder(), real);
}

}  // namespace
