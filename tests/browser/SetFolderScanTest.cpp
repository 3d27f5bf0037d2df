#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>

#include "browser/SetFolderScan.h"
#include "browser/BrowseTestFiles.h"

namespace {

using namespace browsetest;
using Entry = std::pair<std::string, std::string>;  // set folder, set file

TEST(SetFolderScanTest, ListsTheFirstSetFileOfEachKindInEveryDirectSubfolder) {
  TempDir root;
  WriteFile(root, "both", "one.ibl", "");
  WriteFile(root, "both", "one.sdr", "");
  WriteFile(root, "two", "a.ibl", "");
  WriteFile(root, "two", "b.ibl", "");
  WriteFile(root, "sdr", "s.sdr", "");
  WriteFile(root, "other", "notes.txt", "");
  WriteFile(root, "other", "ibl", "");
  WriteFile(root, "deep/inner", "deep.ibl", "");
  WriteFile(root, ".hidden", "h.ibl", "");
  WriteFile(root, "hiddenfile", ".h.ibl", "");
  root.Write("top.ibl", "");
  std::filesystem::create_directory(root.path() / "empty");

  wxArrayString folders, paths;
  ASSERT_TRUE(FindSetFiles(W(root.str()), folders, paths));
  ASSERT_EQ(folders.size(), paths.size());
  std::set<Entry> found;
  for (size_t i = 0; i < paths.size(); ++i)
    found.insert({folders[i].ToStdString(), paths[i].ToStdString()});
  const std::string r = root.str();
  // Which of the two .ibl files comes first is the file system's order.
  const std::string twoFile = found.count({r + "/two", r + "/two/a.ibl"}) ? "a.ibl" : "b.ibl";
  const std::set<Entry> want = {{r + "/both", r + "/both/one.ibl"},
                                {r + "/both", r + "/both/one.sdr"},
                                {r + "/two", r + "/two/" + twoFile},
                                {r + "/sdr", r + "/sdr/s.sdr"}};
  EXPECT_EQ(want, found);
  EXPECT_EQ(4u, paths.size());
  // Within a subfolder the .ibl file comes before the .sdr file.
  const int ibl = paths.Index(W(r + "/both/one.ibl"));
  EXPECT_EQ(ibl + 1, paths.Index(W(r + "/both/one.sdr")));
}

// Whether an entry is a folder or a file is what it points to: a folder named like a set
// file is no set file, and links count as what they lead to.
TEST(SetFolderScanTest, EntriesCountAsWhatTheyAreNotWhatTheyAreNamed) {
  TempDir root;
  std::filesystem::create_directories(root.path() / "named/folder.ibl");
  WriteFile(root, "named", "real.ibl", "");
  WriteFile(root, "target", "t.sdr", "");
  std::filesystem::create_directory_symlink(root.path() / "target", root.path() / "linked");
  WriteFile(root, "filelink", "x.txt", "");
  std::filesystem::create_symlink(root.path() / "filelink/x.txt", root.path() / "filelink/x.ibl");
  root.Write("toplink.ibl", "");
  std::filesystem::create_symlink(root.path() / "toplink.ibl", root.path() / "notafolder");

  wxArrayString folders, paths;
  ASSERT_TRUE(FindSetFiles(W(root.str()), folders, paths));
  const std::string r = root.str();
  std::set<std::string> found;
  for (const wxString& path : paths) found.insert(path.ToStdString());
  const std::set<std::string> want = {r + "/named/real.ibl", r + "/target/t.sdr",
                                      r + "/linked/t.sdr", r + "/filelink/x.ibl"};
  EXPECT_EQ(want, found);
}

TEST(SetFolderScanTest, RootWithoutSubfoldersGivesNothingAndAMissingRootFails) {
  TempDir root;
  root.Write("top.ibl", "");
  wxArrayString folders, paths;
  EXPECT_TRUE(FindSetFiles(W(root.str()), folders, paths));
  EXPECT_TRUE(paths.empty());
  EXPECT_FALSE(FindSetFiles(W(root.File("missing")), folders, paths));
  EXPECT_FALSE(FindSetFiles(W(root.File("top.ibl")), folders, paths));
  // An empty folder line names no folder: not the file system's root.
  EXPECT_FALSE(FindSetFiles(wxEmptyString, folders, paths));
  EXPECT_TRUE(paths.empty());
  EXPECT_TRUE(folders.empty());
}

}  // namespace
