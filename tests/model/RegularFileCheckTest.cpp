/*
 * Checks NotARegularFileReason, which returns an empty reason for any regular file, even an empty
 * one, and a short text for a missing path, a directory or a pipe.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "model/RegularFileCheck.h"
#include "support/TempDir.h"

TEST(RegularFileCheck, NamesWhyAPathIsNoFileToRead) {
  TempDir dir;
  // A named pipe gives a path that exists but is neither a directory nor a regular file.
  ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
  const struct {
    std::string path;
    const char* why;
  } cases[] = {
      {dir.Write("set.ibl", "x"), ""},
      {dir.Write("empty", ""), ""},
      {dir.File("missing"), "no such file or directory"},
      {dir.File("missing/deeper"), "no such file or directory"},
      {dir.str(), "not a regular file"},
      {dir.File("pipe"), "not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(NotARegularFileReason(wxString::FromUTF8(c.path)), c.why);
  }
}
