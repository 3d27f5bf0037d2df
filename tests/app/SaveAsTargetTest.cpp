/*
 * Checks the three steps of choosing where a set is saved: whether a remembered target is still
 * usable or the folder must be asked for again, how a chosen folder and set name become a target,
 * and how a save's outcome updates what is remembered.
 */
#include "app/SaveAsTarget.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.h"

namespace {

// Converts UTF-8 bytes so the temporary paths compare as written.
wxString W(const std::string& s) { return wxString::FromUTF8(s); }

TEST(SaveAsTarget, AsksWithoutAPathAGoneFolderOrAFailedLastSave) {
  TempDir dir;
  const std::string folder = dir.File("sets");
  std::filesystem::create_directory(folder);
  struct Case {
    const char* what;
    // Brace order is path, dir, lastSaveFailed.
    SaveAsTarget remembered;
    bool asks;
  } cases[] = {
      {"nothing remembered", {"", "", false}, true},
      {"a path of 2 characters", {"ab", W(folder), false}, true},
      {"a folder that is there", {W(folder + "/a.ibl"), W(folder), false}, false},
      {"the last save there failed", {W(folder + "/a.ibl"), W(folder), true}, true},
      {"a folder moved away", {W(dir.File("gone/a.ibl")), W(dir.File("gone")), false}, true},
      {"a file where the folder was", {W(folder + "/x/a.ibl"), W(dir.Write("x", "")), false},
       true},
  };
  // The case name goes into each failure message to show which row failed.
  for (const Case& c : cases) EXPECT_EQ(MustAskForFolder(c.remembered), c.asks) << c.what;
}

TEST(SaveAsTarget, TheSetFileIsNamedAfterTheSetInTheChosenFolder) {
  const SaveAsTarget target = TargetInFolder("/sets/lamps", "My Lamp");
  EXPECT_EQ(target.dir, "/sets/lamps");
  EXPECT_EQ(target.path, "/sets/lamps/My Lamp.ibl");
  EXPECT_FALSE(target.lastSaveFailed);
}

TEST(SaveAsTarget, OnlyASetFileOnDiskIsRemembered) {
  const SaveAsTarget old{"/old/a.ibl", "/old", false};
  const SaveAsTarget tried{"/new/a.ibl", "/new", false};
  struct Case {
    const char* what;
    bool written;
    wxString path;
    bool failedFlag;
  } cases[] = {
      {"saved", true, "/new/a.ibl", false},
      {"nothing saved", false, "/old/a.ibl", true},
  };
  for (const Case& c : cases) {
    SaveAsTarget remembered = old;
    // When nothing was written, the old path and folder stay and only the failure flag is set;
    // otherwise the tried target is taken with the flag cleared.
    RememberSave(remembered, tried, c.written);
    EXPECT_EQ(remembered.path, c.path) << c.what;
    // The folder must move together with the path.
    EXPECT_EQ(remembered.dir, c.path == "/old/a.ibl" ? "/old" : "/new") << c.what;
    EXPECT_EQ(remembered.lastSaveFailed, c.failedFlag) << c.what;
  }
}

}  // namespace
