#include <wx/wx.h>

#include "editor/FixturePickers.h"
#include "editor/imageio/FreeImageIO.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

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
    wxString name = "old", folder = "old";
    SplitChosenPath(wxString::FromUTF8(c.path), name, folder);
    EXPECT_EQ(name, wxString::FromUTF8(c.name)) << c.path;
    EXPECT_EQ(folder, wxString::FromUTF8(c.folder)) << c.path;
  }
}

class FixtureBitmapFiles : public ::testing::Test {
 protected:
  void SetUp() override { InitFreeImageIO(); }

  wxString SavePng(const char* name, int w, int h) {
    FIBITMAP* b = FreeImage_Allocate(w, h, 24);
    const wxString path = wxString::FromUTF8(dir.File(name));
    EXPECT_TRUE(FreeImage_Save(FIF_PNG, b, path.utf8_str()));
    FreeImage_Unload(b);
    return path;
  }

  TempDir dir;
};

TEST_F(FixtureBitmapFiles, ReplacesTheSlotWithTheLoadedFile) {
  FIBITMAP* slot = FreeImage_Allocate(3, 3, 24);  // released by the replacement (ASan)
  ASSERT_TRUE(ReplaceFixtureBitmap(slot, SavePng("lamp.png", 40, 20), 0));
  EXPECT_EQ(FreeImage_GetWidth(slot), 40u);
  EXPECT_EQ(FreeImage_GetHeight(slot), 20u);
  FreeImage_Unload(slot);
}

TEST_F(FixtureBitmapFiles, IconKindKeepsAThumbnail) {
  FIBITMAP* slot = nullptr;
  ASSERT_TRUE(ReplaceFixtureBitmap(slot, SavePng("icon.png", 400, 200), 3));
  EXPECT_EQ(FreeImage_GetWidth(slot), 128u);
  EXPECT_EQ(FreeImage_GetHeight(slot), 64u);
  FreeImage_Unload(slot);
}

TEST_F(FixtureBitmapFiles, UnreadableFileLeavesTheSlot) {
  const wxString text = wxString::FromUTF8(dir.File("notes.png"));
  std::ofstream(text.utf8_str().data()) << "not an image";
  FIBITMAP* old = FreeImage_Allocate(3, 3, 24);
  for (const wxString& path : {text, wxString::FromUTF8(dir.File("missing.exr")), wxString::FromUTF8(dir.str())}) {
    FIBITMAP* slot = old;
    EXPECT_FALSE(ReplaceFixtureBitmap(slot, path, 0)) << path;
    EXPECT_EQ(slot, old);
  }
  FreeImage_Unload(old);
}

}  // namespace
