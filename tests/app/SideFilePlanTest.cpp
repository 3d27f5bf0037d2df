#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/SideFilePlan.h"
#include "model/sIBLClass.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

wxString W(const std::string& s) { return wxString::FromUTF8(s.c_str()); }

TEST(SideFilePlan, SameFileByInodeOrByResolvedPath) {
  TempDir dir;
  dir.Write("a.jpg", "x");
  dir.Write("b.jpg", "x");
  fs::create_directory(dir.path() / "sub");
  fs::create_symlink(dir.path(), dir.path() / "link");
  ASSERT_EQ(::link(dir.File("a.jpg").c_str(), dir.File("hard.jpg").c_str()), 0);
  const std::string d = dir.str();
  struct Case {
    std::string a, b;
    bool same;
  } cases[] = {
      {d + "/a.jpg", d + "/a.jpg", true},
      {d + "/a.jpg", d + "/sub/../a.jpg", true},
      {d + "/a.jpg", d + "//a.jpg", true},
      {d + "/a.jpg", d + "/link/a.jpg", true},   // through a symbolic link
      {d + "/a.jpg", d + "/hard.jpg", true},     // a hard link is the same file
      {d + "/a.jpg", d + "/b.jpg", false},       // equal bytes, other file
      {d + "/a.jpg", d + "/a.jpg.bak", false},   // one begins with the other
      {d + "/gone.jpg", d + "/sub/../gone.jpg", true},
      {d + "/gone.jpg", d + "/a.jpg", false},
      {d + "/gone.jpg", d + "/GONE.jpg", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a + " vs " + c.b);
    EXPECT_EQ(IsSameFile(W(c.a), W(c.b)), c.same);
    EXPECT_EQ(IsSameFile(W(c.b), W(c.a)), c.same);
  }
}

TEST(SideFilePlan, StepsInTableOrderForPresentNames) {
  TempDir dir;
  fs::create_directory(dir.path() / "set");
  fs::create_directory(dir.path() / "elsewhere");
  const wxString set = W(dir.File("set"));
  const wxString elsewhere = W(dir.File("elsewhere"));
  dir.Write("set/lamp.exr", "image");

  sIBLClass doc;
  doc.AddLight();
  sIBLLamp& light = *doc.lights[0];
  doc.iconFile = "lamp_thumb.jpg";  // generated: written
  doc.previewFile = "pre.jpg";      // copied from elsewhere
  doc.previewSourceFolder = elsewhere;
  light.imageFile = "lamp.exr";     // loaded from the set folder itself: kept
  light.imageSourceFolder = set;
  light.maskFile = "m.j";           // 3 characters: absent
  light.objectFile = "body.obj";    // no source folder: written
  light.frameFile = "";

  const auto steps = PlanSideFiles(doc, set);
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].data, SideFileData::kIcon);
  EXPECT_EQ(steps[0].action, SideFileAction::kWrite);
  EXPECT_EQ(steps[0].destination, set + "/lamp_thumb.jpg");
  EXPECT_EQ(steps[0].source, "");
  EXPECT_EQ(steps[1].data, SideFileData::kIcon);
  EXPECT_EQ(steps[1].action, SideFileAction::kCopy);
  EXPECT_EQ(steps[1].source, elsewhere + "/pre.jpg");
  EXPECT_EQ(steps[1].destination, set + "/pre.jpg");
  EXPECT_EQ(steps[2].data, SideFileData::kImage);
  EXPECT_EQ(steps[2].action, SideFileAction::kKeep);
  EXPECT_EQ(steps[3].data, SideFileData::kObjectMesh);
  EXPECT_EQ(steps[3].action, SideFileAction::kWrite);
  EXPECT_EQ(steps[3].destination, set + "/body.obj");
}

TEST(SideFilePlan, SourceFolderSpelledDifferentlyIsStillTheSameFile) {
  // Copying a file onto itself would empty it; none of these spellings may copy.
  TempDir dir;
  fs::create_directory(dir.path() / "set");
  fs::create_symlink(dir.path() / "set", dir.path() / "alias");
  dir.Write("set/mask.jpg", "mask bytes");
  const wxString set = W(dir.File("set"));
  for (const wxString& source : {set + "/", W(dir.File("alias")), set + "/../set"}) {
    SCOPED_TRACE(source.utf8_string());
    sIBLClass doc;
    doc.AddLight();
    doc.lights[0]->maskFile = "mask.jpg";
    doc.lights[0]->maskSourceFolder = source;
    const auto steps = PlanSideFiles(doc, set);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].action, SideFileAction::kKeep);
  }
}

TEST(SideFilePlan, FrameMeshAndASetWithoutFixture) {
  sIBLClass doc;
  doc.iconFile = "icon.jpg";
  EXPECT_EQ(PlanSideFiles(doc, "/tmp/x").size(), 1u);
  doc.AddLight();
  doc.lights[0]->frameFile = "frame.obj";
  const auto steps = PlanSideFiles(doc, "/tmp/x");
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[1].data, SideFileData::kFrameMesh);
  EXPECT_EQ(steps[1].destination, "/tmp/x/frame.obj");
}

// Names from a set file that would lead out of the set's folder are refused, whatever
// the folders; a source folder of any length counts once it is not empty.
TEST(SideFilePlan, NamesLeadingOutOfTheFolderAreRefusedInShortAndLongFolders) {
  struct Name {
    const char* name;
    bool stays;
  } names[] = {
      {"x_thumb.jpg", true}, {"../x.jpg", false},  {"a/../../x.jpg", false},
      {"/abs/x.jpg", false}, {"a\\x.jpg", false}, {"x..y.jpg", true},
      {"sub/x.jpg", false},
  };
  for (const char* folder : {"/s", "/mnt", "/home/user/sets/panel"}) {
    for (const Name& n : names) {
      SCOPED_TRACE(std::string(folder) + " + " + n.name);
      EXPECT_EQ(StaysInFolder(n.name), n.stays);
      sIBLClass doc;
      doc.AddLight();
      doc.iconFile = n.name;
      doc.iconSourceFolder = folder;  // loaded from the set's own folder
      doc.lights[0]->maskFile = n.name;  // generated: no source folder
      const auto steps = PlanSideFiles(doc, folder);
      ASSERT_EQ(steps.size(), 2u);
      if (n.stays) {
        EXPECT_EQ(steps[0].action, SideFileAction::kKeep);
        EXPECT_EQ(steps[1].action, SideFileAction::kWrite);
      } else {
        EXPECT_EQ(steps[0].action, SideFileAction::kRefuse);
        EXPECT_EQ(steps[1].action, SideFileAction::kRefuse);
      }
    }
  }
  // From another short folder: a copy, not a write from memory.
  sIBLClass doc;
  doc.previewFile = "pre.jpg";
  doc.previewSourceFolder = "/t";
  const auto steps = PlanSideFiles(doc, "/s");
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].action, SideFileAction::kCopy);
  EXPECT_EQ(steps[0].source, "/t/pre.jpg");
}

}  // namespace
