#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "model/TextFileLimit.h"
#include "support/AddressSpaceLimit.h"
#include "support/TempDir.h"

namespace {

wxString W(const std::string& s) { return wxString::FromUTF8(s); }

// The size alone decides, to the byte: a file at the limit is taken, one byte more is
// refused in words that name the limit and the kind of file.
TEST(TextFileLimit, RefusesFromTheSizeAloneAboveTheLimit) {
  TempDir dir;
  constexpr TextFileLimit kTiny{100, "a test file"};
  const struct {
    off_t size;
    bool above;
  } cases[] = {{0, false}, {99, false}, {100, false}, {101, true}, {off_t{8} << 30, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string path = dir.File("file.txt");
    ASSERT_TRUE(MakeSparseFile(path, c.size));
    std::string why = "untouched";
    EXPECT_EQ(AboveTextFileLimit(W(path), kTiny, why), c.above);
    EXPECT_EQ(why, c.above ? "larger than 100 bytes, the limit for a test file" : "untouched");
  }
}

// What has no size of a file is left to the reader, which says what is wrong with it;
// a link is judged by the file it leads to.
TEST(TextFileLimit, OnlyARegularFileIsJudged) {
  TempDir dir;
  constexpr TextFileLimit kTiny{10, "a test file"};
  const std::string big = dir.File("big.txt");
  ASSERT_TRUE(MakeSparseFile(big, 11));
  std::filesystem::create_symlink(big, dir.File("link.txt"));
  std::filesystem::create_directory(dir.File("folder.txt"));
  ASSERT_EQ(mkfifo(dir.File("pipe.txt").c_str(), 0600), 0);
  const struct {
    const char* name;
    bool above;
  } cases[] = {{"link.txt", true}, {"missing.txt", false}, {"folder.txt", false}, {"pipe.txt", false}};
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(AboveTextFileLimit(W(dir.File(c.name)), kTiny, why), c.above) << c.name;
  }
}

TEST(TextFileLimit, LimitsInWords) {
  const struct {
    uint64_t bytes;
    const char* text;
  } cases[] = {{uint64_t{1} << 30, "1 GB"},   {uint64_t{3} << 30, "3 GB"},
               {uint64_t{16} << 20, "16 MB"}, {uint64_t{1536} << 20, "1536 MB"},
               {1000, "1000 bytes"},          {(uint64_t{1} << 20) + 1, "1048577 bytes"}};
  for (const auto& c : cases) EXPECT_EQ(TextFileLimitText(c.bytes), c.text) << c.bytes;
}

}  // namespace
