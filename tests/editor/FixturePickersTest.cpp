/*
 * Checks that SplitChosenPath puts the part after the last slash into the name and the part before
 * it into the folder, with "/" as the folder for a file at the root.
 */
#include <wx/wx.h>

#include "editor/FixturePickers.h"

#include <gtest/gtest.h>

namespace {

TEST(FixturePickers, SplitsNameAndFolder) {
  const struct {
    const char* path;
    const char* name;
    const char* folder;
  } cases[] = {{"/sets/lamp/lamp.exr", "lamp.exr", "/sets/lamp"},
               {"/lamp.day.exr", "lamp.day.exr", "/"},
               {"/sets/Läмп/ö.png", "ö.png", "/sets/Läмп"},
               {"/sets/with space/a b.obj", "a b.obj", "/sets/with space"}};
  for (const auto& c : cases) {
    // Both outputs start as "old", so a case passes only if the call overwrites each of them.
    wxString name = "old", folder = "old";
    SplitChosenPath(wxString::FromUTF8(c.path), name, folder);
    EXPECT_EQ(name, wxString::FromUTF8(c.name)) << c.path;
    EXPECT_EQ(folder, wxString::FromUTF8(c.folder)) << c.path;
  }
}

}  // namespace
