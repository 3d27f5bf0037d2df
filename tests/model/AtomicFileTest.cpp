#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <new>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

// What stands at the target decides: a link is replaced by the new file and whatever it
// points to keeps its bytes; a device, pipe or socket is refused and stays as it was.
TEST(AtomicFile, OnlyEverWritesARegularFileInTheTargetsFolder) {
  TempDir outside, dir;
  const std::string far = outside.Write("far.ibl", "far bytes");
  const std::string near = dir.Write("near.ibl", "near bytes");
  const std::string device = dir.File("device");
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
    GTEST_SKIP() << "cannot make a device node: " << std::strerror(errno);
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  enum Outcome { kReplaced, kRefused };
  struct Case {
    const char* what;
    std::string make;  // what the target links to; empty for the pipe itself
    Outcome outcome;
    std::string reason;
  } cases[] = {
      {"link to a file outside", far, kReplaced, ""},
      {"link to a file inside", near, kReplaced, ""},
      {"link to a device node", device, kReplaced, ""},
      {"dangling link", outside.File("nothing.ibl"), kReplaced, ""},
      {"pipe", "", kRefused, "not a regular file"},
      {"device node", "-", kRefused, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string target = dir.File("set.ibl");
    fs::remove(target);
    if (c.make.empty()) target = fifo;
    else if (c.make == "-") target = device;
    else fs::create_symlink(c.make, target);
    std::string reason;
    const bool written = WriteFileAtomically(Wx(target), "new", &reason);
    EXPECT_EQ(written, c.outcome == kReplaced);
    EXPECT_EQ(reason, c.reason);
    if (c.outcome == kReplaced) {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
      ExpectBytes(target, "new");
      mode_t mask = umask(0);
      umask(mask);
      EXPECT_EQ(ModeOf(target), 0666 & ~mask) << "not the mode of what the link pointed to";
    }
    ExpectBytes(far, "far bytes");
    ExpectBytes(near, "near bytes");
    EXPECT_FALSE(fs::exists(outside.File("nothing.ibl")));
    EXPECT_EQ(EntryCount(outside.path()), 1u);
    EXPECT_TRUE(fs::is_character_file(device));
    EXPECT_TRUE(fs::is_fifo(fifo));
    // near.ibl, device, fifo and the new set.ibl
    EXPECT_EQ(EntryCount(dir.path()), c.outcome == kReplaced ? 4u : 3u) << "temporary file left";
  }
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

// Bytes made as they are written: the blocks in order, and a producer that stops, a write
// that fails part way (the disk full after a block) or a producer that throws each leave
// the old file and no temporary.
TEST(AtomicFile, StagedBlockByBlock) {
  TempDir dir;
  const std::string path = dir.Write("set.ibl", "old content");
  auto blocks = [](int count, size_t size) {
    return [count, size](const StagedFiles::Writer& write) {
      for (int k = 0; k < count; ++k)
        if (!write(std::string(size, static_cast<char>('a' + k)))) return false;
      return true;
    };
  };
  {
    StagedFiles staged;
    std::string reason;
    wxString failed;
    ASSERT_TRUE(staged.Stage(Wx(path), blocks(3, 5000), reason)) << reason;
    ASSERT_TRUE(staged.Commit(failed, reason)) << reason;
    ExpectBytes(path, std::string(5000, 'a') + std::string(5000, 'b') + std::string(5000, 'c'));
    // Large enough that its stretches go to the disk while it is written.
    ASSERT_TRUE(staged.Stage(Wx(path), blocks(700, 7919), reason)) << reason;
    ASSERT_TRUE(staged.Commit(failed, reason)) << reason;
    std::string large;
    for (int k = 0; k < 700; ++k) large.append(7919, static_cast<char>('a' + k));
    ExpectBytes(path, large);
  }
  dir.Write("set.ibl", "old content");
  struct Case {
    const char* what;
    std::function<bool(const StagedFiles::Writer&)> produce;
    bool throws;
  } cases[] = {
      {"stops", [](const StagedFiles::Writer& write) { return write("part") && false; }, false},
      {"disk full", blocks(3, 5000), false},
      {"throws", [](const StagedFiles::Writer& write) -> bool { write("part"); throw std::bad_alloc(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StagedFiles staged;
    std::string reason;
    ScopedFileSizeLimit limit(8192);
    if (c.throws) {
      EXPECT_THROW(staged.Stage(Wx(path), c.produce, reason), std::bad_alloc);
    } else {
      EXPECT_FALSE(staged.Stage(Wx(path), c.produce, reason));
      EXPECT_FALSE(reason.empty());
    }
    ExpectBytes(path, "old content");
    EXPECT_EQ(EntryCount(dir.path()), 1u) << "temporary file left behind";
  }
}

std::vector<std::string> TempsOf(const fs::path& folder, const std::string& target) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("." + target + ".tmp-", 0) == 0) names.push_back(name);
  }
  return names;
}

// A child saving big files over and over, killed with SIGKILL while its temporary file
// is there: the target stays whole, and the next save removes the leftover.
TEST(AtomicFile, NextSaveRemovesWhatAKilledSaveLeft) {
  TempDir dir;
  const std::string path = dir.Write("set.ibl", "old content");
  std::vector<std::string> left;
  for (int attempt = 0; attempt < 20 && left.empty(); ++attempt) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const std::string big(32u << 20, 'n');
      for (;;) WriteFileAtomically(Wx(path), big);
    }
    // Stop it the moment a temporary file shows, and kill it only if the file is still there.
    for (int spin = 0; spin < 200000 && left.empty(); ++spin) {
      if (TempsOf(dir.path(), "set.ibl").empty()) continue;
      kill(child, SIGSTOP);
      int status;
      waitpid(child, &status, WUNTRACED);
      left = TempsOf(dir.path(), "set.ibl");
      if (left.empty()) kill(child, SIGCONT);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  ASSERT_EQ(left.size(), 1u) << "no save was caught half-way";
  const std::string target = TempDir::Read(path);
  EXPECT_TRUE(target == "old content" || target == std::string(32u << 20, 'n'));

  ASSERT_TRUE(WriteFileAtomically(Wx(path), "new"));
  ExpectBytes(path, "new");
  EXPECT_TRUE(TempsOf(dir.path(), "set.ibl").empty());
  EXPECT_EQ(EntryCount(dir.path()), 1u);
}

// Leftovers are told apart by the process that wrote them: a live writer's stays, and so
// does anything that only looks like one or belongs to another target.
TEST(AtomicFile, TemporaryFilesOfRunningSavesStay) {
  TempDir dir;
  const std::string path = dir.Write("set.ibl", "old");
  auto startOf = [](pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(all.substr(all.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i) fields >> field;
    return field;
  };
  const pid_t sleeper = fork();
  ASSERT_GE(sleeper, 0);
  if (sleeper == 0) {
    pause();
    _exit(0);
  }
  const std::string self = std::to_string(getpid()) + "-" + startOf(getpid());
  const std::string other = std::to_string(sleeper) + "-" + startOf(sleeper);
  const std::vector<std::string> kept = {
      ".set.ibl.tmp-" + self + "-aB3dE9",      // this process, perhaps another thread's save
      ".set.ibl.tmp-" + other + "-Zz0000",     // a process that is still running
      ".other.ibl.tmp-999999999-1-aaaaaa",     // another target's
      ".set.ibl.tmp-999999999-1-toolong0",     // not a name we make
  };
  // Ids that a process now running was given after the writer had ended.
  const std::vector<std::string> gone = {".set.ibl.tmp-" + std::to_string(sleeper) + "-1-qqqqqq",
                                         ".set.ibl.tmp-" + std::to_string(getpid()) + "-1-xxxxxx"};
  for (const std::string& name : kept) dir.Write(name, "x");
  for (const std::string& name : gone) dir.Write(name, "x");
  ASSERT_TRUE(WriteFileAtomically(Wx(path), "new"));
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
  for (const std::string& name : gone) EXPECT_FALSE(fs::exists(dir.path() / name)) << name;

  kill(sleeper, SIGKILL);
  waitpid(sleeper, nullptr, 0);
  ASSERT_TRUE(WriteFileAtomically(Wx(path), "newer"));
  EXPECT_FALSE(fs::exists(dir.path() / kept[1])) << "its writer has ended";
  EXPECT_TRUE(fs::exists(dir.path() / kept[0]));
  ExpectBytes(path, "newer");
}

}  // namespace

namespace {

size_t OpenFileCount() { return EntryCount("/proc/self/fd"); }

// The files a commit replaces are held open until its renames are done; none of them, nor
// anything else, stays open after a commit, a discard or the end of the group.
TEST(AtomicFile, StagedFilesLeaveNoFileOpen) {
  TempDir dir;
  dir.Write("a.txt", "old a");
  dir.Write("b.txt", "old b");
  fs::create_symlink(dir.File("b.txt"), dir.File("link.txt"));
  const size_t before = OpenFileCount();
  std::string reason;
  wxString failed;
  for (int ending = 0; ending < 3; ++ending) {
    SCOPED_TRACE(ending);
    {
      StagedFiles staged;
      for (const char* name : {"a.txt", "link.txt", "new.txt"})
        ASSERT_TRUE(staged.Stage(Wx(dir.File(name)), "new", reason)) << reason;
      if (ending == 0) {
        ASSERT_TRUE(staged.Commit(failed, reason)) << reason;
      } else if (ending == 1) {
        staged.Discard();
      }
    }
    EXPECT_EQ(OpenFileCount(), before);
  }
  EXPECT_EQ(TempDir::Read(dir.File("a.txt")), "new");
  EXPECT_EQ(TempDir::Read(dir.File("link.txt")), "new");
  EXPECT_FALSE(fs::is_symlink(dir.File("link.txt")));
  EXPECT_EQ(TempDir::Read(dir.File("b.txt")), "old b");
  EXPECT_EQ(EntryCount(dir.path()), 4u);  // no temporary stays
}

}  // namespace
