#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/TextLines.h"
#include "model/sIBLClass.h"
#include "support/AddressSpaceLimit.h"
#include "support/FrameworkTextLines.h"
#include "support/TempDir.h"

namespace {

std::vector<std::string> OurLines(const std::string& path) {
  std::vector<std::string> lines;
  TextLines file;
  if (!file.Open(wxString::FromUTF8(path))) return lines;
  std::string_view line;
  while (file.Next(line)) lines.emplace_back(line);
  EXPECT_EQ(file.LineCount(), lines.size());
  return lines;
}

std::string Printable(const std::string& bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Byte sequences where decoding or line splitting can go wrong, each checked against
// what the framework's text file reads from the same file.
TEST(TextLines, ReadsWhatTheFrameworkTextFileReads) {
  const std::string cases[] = {
      "", "a", "a\n", "a\r\nb", "a\rb\r", "\r\r\n\n", "a\n\n\nb\r\n\r\n", "\n\r",
      std::string("a\0b\nc", 5),
      "\xEF\xBB\xBF", "\xEF\xBB\xBFName = x\r\n", "\xEF\xBB\xBF\xE9t\xE9\n", "\xEF\xBB",
      "Caf\xC3\xA9\n", "Caf\xE9\n", "\xC3", "a\xC3\nb", "\xC0\xAF", "\xE0\xA0\x80",
      "\xED\x9F\xBF", "\xF4\x8F\xBF\xBF", "\xF0\x9F\x98\x80\r\n", "\xFF", "\xF5\x80\x80\x80",
      std::string("\xFF\xFEN\0a\0\n\0b\0", 10), std::string("\xFF\xFEN\0\r\0\n\0", 8),
      "\xFF\xFE", "\xFF\xFEx", std::string("\xFF\xFE\x00\xD8\x00\xDC", 6),
      std::string("\xFF\xFE\x00\xDC", 4), std::string("\xFE\xFF\0N\0\n", 6), "\xFE\xFF\x41",
      std::string("\xFF\xFE\0\0N\0\0\0\n\0\0\0", 12), std::string("\0\0\xFE\xFF\0\0\0N", 8),
      std::string("\0\0\xFE\xFF\0\0\0", 7),
  };
  TempDir dir;
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(Printable(bytes));
    const std::string path = dir.Write("f.txt", bytes);
    EXPECT_EQ(OurLines(path), FrameworkTextLines(path));
  }
}

// Sequences the framework decodes although they are not UTF-8 (overlong forms, surrogates,
// numbers beyond U+10FFFF) make the file Latin-1 here, like any other invalid byte: the
// framework would turn them into a NUL, a character no file can hold, or lose the line.
TEST(TextLines, OnlyWellFormedUtf8IsUtf8) {
  const struct {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\xE0\x80\x80", {"a\xC3\xA0\xC2\x80\xC2\x80"}},
      {"\xED\xA0\x80\nb", {"\xC3\xAD\xC2\xA0\xC2\x80", "b"}},
      {"\xF0\x80\x80\x80", {"\xC3\xB0\xC2\x80\xC2\x80\xC2\x80"}},
      {"\xF4\x90\x80\x80", {"\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"}},
      {std::string("\xFF\xFE\0\0\0\0\x11\0", 8), {std::string("\0\0\0\0\x11\0", 6)}},
      {std::string("\xFF\xFE\0\0\0\xD8\0\0", 8), {std::string("\0\0\0\xC3\x98\0\0", 7)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Printable(c.bytes));
    TextLines file;
    file.Assign(c.bytes);
    std::vector<std::string> lines;
    std::string_view line;
    while (file.Next(line)) lines.emplace_back(line);
    EXPECT_EQ(lines, c.lines);
  }
}

// Short random files over the bytes that matter, against the same reference.
TEST(TextLines, RandomFilesReadLikeTheFrameworkTextFile) {
  // Lead bytes only with continuations the framework checks as strictly as we do.
  const std::string alphabet("a=\r\n\0\xC3\xA9\xE2\xF0\x9F\xBF\xFF\xFE\xEF\xBB\x00", 16);
  std::mt19937 random(25);
  TempDir dir;
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    const int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];
    SCOPED_TRACE(Printable(bytes));
    const std::string path = dir.Write("f.txt", bytes);
    ASSERT_EQ(OurLines(path), FrameworkTextLines(path));
  }
}

TEST(TextLines, FilesThatCannotBeRead) {
  TempDir dir;
  TextLines file;
  EXPECT_FALSE(file.Open(wxString::FromUTF8(dir.File("missing.txt"))));
  EXPECT_FALSE(file.Open(wxString::FromUTF8(dir.str())));  // a folder
  // A named pipe without a writer: refused at once rather than waited on.
  const std::string pipe = dir.File("pipe.ibl");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  alarm(10);  // a reader that waits is killed, failing the test
  EXPECT_FALSE(file.Open(wxString::FromUTF8(pipe)));
  alarm(0);
}

// A file of CR line ends is a line per CR, and is not searched again for every line.
TEST(TextLines, ManyCarriageReturnLines) {
  TextLines file;
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes += "x\r";
  file.Assign(bytes);
  std::string_view line;
  size_t count = 0;
  while (file.Next(line)) count += line == "x";
  EXPECT_EQ(count, 200000u);
}

// A file larger than memory allows, and one endless line, through the line reader and
// the set reader on it: refused with the reason, and the program goes on. A line just at
// the limit is still read.
TEST(TextLines, RefusesFilesItCannotHoldAndEndlessLines) {
  TempDir dir;
  struct Case {
    const char* what;
    off_t size;
    const char* said;
  } cases[] = {
      {"4 GB with 512 MB to spare", off_t{4} << 30, "too large to be read|no set"},
      {"a line past the limit", off_t{TextLines::kLongestLine} + 1, "a line longer than 64 MB|no set"},
      {"a line at the limit", off_t{TextLines::kLongestLine}, "read|set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.File("huge.ibl");
    ASSERT_TRUE(MakeSparseFile(path, c.size));
    const LimitedRun run = RunWithAddressSpaceLimit(size_t{512} << 20, [&path] {
      TextLines file;
      const bool opened = file.Open(wxString::FromUTF8(path));
      if (opened == file.TooLarge()) return std::string("refused without saying so");
      sIBLClass set;
      return (opened ? std::string("read") : file.Error()) + "|" +
             (set.ReadFile(wxString::FromUTF8(path)) ? "set" : "no set");
    });
    EXPECT_TRUE(run.exitedNormally);
    EXPECT_EQ(run.said, c.said);
  }
}


// The longest line between short ones, whatever the line ends around it and wherever it
// starts against the blocks the file is scanned in: read and counted at the limit,
// refused one byte past it.
TEST(TextLines, ALongLineBetweenShortOnes) {
  TempDir dir;
  const std::string path = dir.File("long.txt");
  const struct {
    const char* before;
    const char* after;
  } ends[] = {{"abc\r\n", "\nthe line after the long one"},
               {"\r", "\rthe line after the long one\r\n"}};
  for (const auto& e : ends)
    for (const size_t extra : {0, 1}) {
      SCOPED_TRACE(Printable(e.before) + " " + Printable(e.after) + " +" + std::to_string(extra));
      const std::string before = e.before, after = e.after;
      const off_t longLine = static_cast<off_t>(TextLines::kLongestLine + extra);
      // The long line is a hole of NULs in a sparse file.
      {
        FILE* out = std::fopen(path.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(before.data(), 1, before.size(), out);
        std::fseek(out, static_cast<long>(before.size() + longLine), SEEK_SET);
        std::fwrite(after.data(), 1, after.size(), out);
        std::fclose(out);
      }
      TextLines file;
      const bool opened = file.Open(wxString::FromUTF8(path));
      if (extra) {
        EXPECT_FALSE(opened);
        EXPECT_EQ(file.Error(), "a line longer than 64 MB");
        continue;
      }
      ASSERT_TRUE(opened) << file.Error();
      EXPECT_EQ(file.LineCount(), 3u);
      std::string_view line;
      size_t longest = 0;
      while (file.Next(line)) longest = std::max(longest, line.size());
      EXPECT_EQ(longest, TextLines::kLongestLine);
    }
}
// A file below its limit when opened that grows past it while it is read (as one being
// written is): the read stops at the limit and gives its reason, rather than following
// the file as long as it grows. Without a limit the same file is read whole.
TEST(TextLines, AFileThatGrowsWhileReadStopsAtTheLimit) {
  constexpr TextFileLimit kLimit{uint64_t{16} << 20, "a test file"};
  for (const bool limited : {true, false}) {
    SCOPED_TRACE(limited ? "limited" : "unlimited");
    TempDir dir;
    const std::string path = dir.File("growing.txt");
    // Large enough that its reading is far from done when it grows.
    ASSERT_TRUE(MakeSparseFile(path, off_t{8} << 20));
    const int watch = inotify_init1(0);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, path.c_str(), IN_OPEN), 0);
    std::thread writer([&path, watch] {
      alignas(inotify_event) char buffer[4096];
      if (::read(watch, buffer, sizeof buffer) <= 0) return;
      const int fd = ::open(path.c_str(), O_WRONLY);
      for (off_t size = off_t{8} << 20; fd >= 0 && size < off_t{40} << 20;)
        if (ftruncate(fd, size += off_t{1} << 20) != 0) break;
      if (fd >= 0) ::close(fd);
    });
    TextLines file;
    if (limited) file.LimitTo(kLimit);
    const bool opened = file.Open(wxString::FromUTF8(path));
    writer.join();
    close(watch);
    if (limited) {
      EXPECT_FALSE(opened);
      EXPECT_TRUE(file.TooLarge());
      EXPECT_EQ(file.Error(), "larger than 16 MB, the limit for a test file");
    } else {
      EXPECT_TRUE(opened) << file.Error();
      EXPECT_EQ(file.LineCount(), 1u);
    }
  }
}

// Line by line, a file that is not UTF-8 throughout keeps its UTF-8 lines and reads only
// the others as Latin-1, and says which each was; a whole-file decision would turn the
// UTF-8 lines into Latin-1 pairs ("\xC3\x83\xC2\xA9" for an e acute).
TEST(TextLines, EachLineOnItsOwnWhereTheFileMixesEncodings) {
  const struct {
    const char* label;
    std::string bytes;
    std::vector<std::pair<std::string, bool>> lines;  // as UTF-8, and whether Latin-1
  } cases[] = {
      {"mixed", "Caf\xC3\xA9\r\nic\xF4ne\r\n\r\nplain",
       {{"Caf\xC3\xA9", false}, {"ic\xC3\xB4ne", true}, {"", false}, {"plain", false}}},
      {"Latin-1 throughout", "\xE9t\xE9\n\xFF", {{"\xC3\xA9t\xC3\xA9", true}, {"\xC3\xBF", true}}},
      {"UTF-8 throughout", "\xC3\xA9\n\xE2\x82\xAC", {{"\xC3\xA9", false}, {"\xE2\x82\xAC", false}}},
      {"UTF-8 mark that does not fit", "\xEF\xBB\xBF\xC3\xA9\n\xE9",
       {{"\xC3\xA9", false}, {"\xC3\xA9", true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TextLines file;
    file.DecodeEachLine();
    ASSERT_TRUE(file.Assign(c.bytes));
    std::vector<std::pair<std::string, bool>> lines;
    std::string_view line;
    while (file.Next(line)) lines.emplace_back(std::string(line), file.Latin1());
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(file.LineCount(), c.lines.size());
  }
}

// Reading again from the start gives the same lines, the empty first line of a mark that
// does not fit included.
TEST(TextLines, RewindGivesTheLinesAgain) {
  for (const std::string& bytes : {std::string("a\r\nb\nc"), std::string("\xEF\xBB\xBF")}) {
    TextLines file;
    ASSERT_TRUE(file.Assign(bytes));
    std::vector<std::string> first, second;
    std::string_view line;
    while (file.Next(line)) first.emplace_back(line);
    file.Rewind();
    while (file.Next(line)) second.emplace_back(line);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
  }
}

// A reader may take over the line splitting: the rest is the text from the next line on,
// and after skipping whole lines of it Next goes on from there. Lines that are not views
// into the text (Latin-1, the empty first line of a mark that does not fit) have no rest.
TEST(TextLines, RestAndSkipHandOverTheText) {
  TextLines file;
  ASSERT_TRUE(file.Assign("a\r\nbb\ncc\rd"));
  std::string_view line, rest;
  ASSERT_TRUE(file.Next(line));
  ASSERT_TRUE(file.Rest(rest));
  EXPECT_EQ(rest, "bb\ncc\rd");
  file.Skip(3);  // "bb\n"
  ASSERT_TRUE(file.Rest(rest));
  EXPECT_EQ(rest, "cc\rd");
  ASSERT_TRUE(file.Next(line));
  EXPECT_EQ(line, "cc");
  file.Skip(1);
  ASSERT_TRUE(file.Rest(rest));
  EXPECT_TRUE(rest.empty());
  EXPECT_FALSE(file.Next(line));

  for (const char* bytes : {"caf\xE9\nx", "\xEF\xBB\xBF"}) {
    ASSERT_TRUE(file.Assign(bytes));
    EXPECT_FALSE(file.Rest(rest)) << bytes;
  }
}

}  // namespace
