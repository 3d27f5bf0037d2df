#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/stat.h>

#include "model/AtomicFile.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

wxString Wx(const std::string& utf8) { return wxString::FromUTF8(utf8); }

size_t EntryCount(const fs::path& folder) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

mode_t ModeOf(const std::string& path) {
  struct stat st;
  EXPECT_EQ(stat(path.c_str(), &st), 0);
  return st.st_mode & 07777;
}

void ExpectBytes(const std::string& path, const std::string& expected) {
  std::string got = TempDir::Read(path);
  ASSERT_EQ(got.size(), expected.size());
  EXPECT_EQ(std::memcmp(got.data(), expected.data(), expected.size()), 0);
}

TEST(AtomicFile, CreatesNewFileWithExactBytesAndUsualMode) {
  TempDir dir;
  const std::string bytes("a\r\n\0b\n\r\n\xc3\xa9", 10);
  std::string path = dir.File("n\xc3\xa9w.ibl");
  ASSERT_TRUE(WriteFileAtomically(Wx(path), bytes));
  ExpectBytes(path, bytes);
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(ModeOf(path), 0666 & ~mask);
  EXPECT_EQ(EntryCount(dir.path()), 1u) << "temporary file left behind";

  std::string empty = dir.File("empty");
  ASSERT_TRUE(WriteFileAtomically(Wx(empty), ""));
  ExpectBytes(empty, "");
}

TEST(AtomicFile, ReplacesWholeContentAndKeepsPermissions) {
  TempDir dir;
  std::string path = dir.Write("set.ibl", std::string(5000, 'x'));
  chmod(path.c_str(), 0640);
  ASSERT_TRUE(WriteFileAtomically(Wx(path), "short"));
  ExpectBytes(path, "short");
  EXPECT_EQ(ModeOf(path), 0640u);
  EXPECT_EQ(EntryCount(dir.path()), 1u);
}

TEST(AtomicFile, WritesThroughSymbolicLink) {
  TempDir dir;
  std::string real = dir.Write("real.ibl", "old");
  std::string link = dir.File("link.ibl");
  fs::create_symlink(real, link);
  ASSERT_TRUE(WriteFileAtomically(Wx(link), "new"));
  EXPECT_TRUE(fs::is_symlink(link));
  ExpectBytes(real, "new");
}

TEST(AtomicFile, FailureLeavesEverythingAsItWas) {
  TempDir dir;
  dir.Write("plain", "i am a file");
  fs::create_directory(dir.path() / "folder");
  dir.Write("folder/inside", "keep");
  struct Case {
    const char* what;
    std::string path;
  } cases[] = {
      {"missing folder", dir.File("nowhere/set.ibl")},
      {"parent is a regular file", dir.File("plain/set.ibl")},
      {"folder in place of the target", dir.File("folder")},
      {"empty path", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(WriteFileAtomically(Wx(c.path), "new content"));
    ExpectBytes(dir.File("plain"), "i am a file");
    EXPECT_EQ(EntryCount(dir.path()), 2u);
    EXPECT_EQ(EntryCount(dir.path() / "folder"), 1u);
  }
}

TEST(AtomicFile, FullDiskKeepsOldFile) {
  TempDir dir;
  std::string path = dir.Write("set.ibl", "old content");
  bool written;
  {
    ScopedFileSizeLimit limit(4096);
    written = WriteFileAtomically(Wx(path), std::string(10000, 'n'));
  }
  EXPECT_FALSE(written);
  ExpectBytes(path, "old content");
  EXPECT_EQ(EntryCount(dir.path()), 1u) << "temporary file left behind";
}

}  // namespace
