#include "model/AtomicFile.h"

#include "model/FileNameBytes.h"

#include <dirent.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// When the process started, in clock ticks since boot; with the process id it names one
// process for good, even once the id has been given to another. 0 when unknown.
unsigned long long StartTimeOf(pid_t pid) {
  char name[64];
  std::snprintf(name, sizeof name, "/proc/%d/stat", static_cast<int>(pid));
  FILE* file = std::fopen(name, "r");
  if (!file) return 0;
  char line[1024];
  const size_t n = std::fread(line, 1, sizeof line - 1, file);
  std::fclose(file);
  line[n] = '\0';
  // The command name in parentheses may hold blanks; the fields after it do not.
  const char* p = std::strrchr(line, ')');
  if (!p) return 0;
  ++p;
  for (int field = 3; field < 22 && *p; ++field) {
    while (*p == ' ') ++p;
    while (*p && *p != ' ') ++p;
  }
  return std::strtoull(p, nullptr, 10);
}

// Temporary files are "." + target name + ".tmp-<pid>-<start time>-XXXXXX": a later save
// of the same target can tell the leftovers of a process that is gone from those of a
// save still running.
std::string TempPrefix(const std::string& base) { return "." + base + ".tmp-"; }

bool ParseTempName(const std::string& name, const std::string& prefix, pid_t& pid,
                   unsigned long long& start) {
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  const char* p = name.c_str() + prefix.size();
  char* end = nullptr;
  if (*p < '0' || *p > '9') return false;
  const unsigned long long id = std::strtoull(p, &end, 10);
  if (*end != '-' || end[1] < '0' || end[1] > '9') return false;
  start = std::strtoull(end + 1, &end, 10);
  if (*end != '-' || std::strlen(end + 1) != 6 || id == 0 || id > INT_MAX) return false;
  pid = static_cast<pid_t>(id);
  return true;
}

// Removes the temporary files of earlier saves of base whose process has ended.
void RemoveStaleTemps(const std::string& folder, const std::string& base) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const std::string prefix = TempPrefix(base);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    pid_t pid;
    unsigned long long start;
    if (!ParseTempName(name, prefix, pid, start)) continue;
    const bool running = (::kill(pid, 0) == 0 || errno == EPERM) && StartTimeOf(pid) == start;
    if (!running) ::unlinkat(::dirfd(dir), name.c_str(), 0);
  }
  ::closedir(dir);
}

mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// How much written text is handed to the disk at a time while a file is written.
constexpr off_t kWriteBackStretch = off_t{1} << 20;

void FsyncFolder(const std::string& folder) {
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace

std::string ErrorText(int error) {
  std::string text = std::strerror(error);
  // Not for a word in capitals ("I/O error" stays).
  if (text.size() > 1 && std::isupper(static_cast<unsigned char>(text[0])) &&
      !std::isupper(static_cast<unsigned char>(text[1])) && text[1] != '/')
    text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

StagedFiles::~StagedFiles() { Discard(); }

void StagedFiles::ReleaseOldFiles() {
  for (Entry& entry : m_entries) {
    if (entry.old >= 0) ::close(entry.old);
    entry.old = -1;
  }
}

void StagedFiles::Discard() {
  ReleaseOldFiles();
  for (const Entry& entry : m_entries) ::unlink(entry.temp.c_str());
  m_entries.clear();
}

bool StagedFiles::Stage(const wxString& path, const std::string& bytes, std::string& reason) {
  return Stage(path, [&bytes](const Writer& write) { return write(bytes); }, reason);
}

bool StagedFiles::Stage(const wxString& path, const std::function<bool(const Writer&)>& produce,
                        std::string& reason) {
  const wxScopedCharBuffer name = FileNameBytes(path);
  const std::string target(name.data(), name.length());
  const size_t slash = target.rfind('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  if (base.empty() || base == "." || base == "..") {
    reason = "not a file name";
    return false;
  }
  const std::string folder = FolderOf(target);

  // The target itself is looked at, never what a link points to: a link is replaced,
  // anything but a regular file refused, so no save writes outside its folder or into a
  // device.
  struct stat old;
  bool keepMode = false;
  if (::lstat(target.c_str(), &old) == 0) {
    if (S_ISREG(old.st_mode)) keepMode = true;
    else if (!S_ISLNK(old.st_mode)) {
      reason = S_ISDIR(old.st_mode) ? "a folder is in its place" : "not a regular file";
      return false;
    }
  } else if (errno != ENOENT) {
    reason = ErrorText(errno);
    return false;
  }

  RemoveStaleTemps(folder, base);
  // Hidden and without the target's extension, so folder scans never pick it up.
  const pid_t self = ::getpid();
  std::string temp = folder + "/" + TempPrefix(base) + std::to_string(self) + "-" +
                     std::to_string(StartTimeOf(self)) + "-XXXXXX";
  int fd = ::mkostemp(&temp[0], O_CLOEXEC);
  if (fd < 0) {
    reason = ErrorText(errno);
    return false;
  }
  int error = 0;
  // Each stretch of a large file is sent to the disk as soon as it is written, so the disk
  // works while the rest is made instead of all at the fsync, which still makes it durable.
  off_t written = 0, started = 0;
  const Writer write = [fd, &error, &written, &started](std::string_view block) {
    if (!WriteAll(fd, block.data(), block.size())) error = errno;
    written += static_cast<off_t>(block.size());
    if (error == 0 && written - started >= kWriteBackStretch) {
      ::sync_file_range(fd, started, written - started, SYNC_FILE_RANGE_WRITE);
      started = written;
    }
    return error == 0;
  };
  if (::fchmod(fd, keepMode ? (old.st_mode & 07777) : NewFileMode()) != 0) error = errno;
  // A producer that stops without a failed write (out of memory) leaves no reason of its
  // own: the file is unfinished all the same.
  try {
    if (error == 0 && !produce(write) && error == 0) error = ENOMEM;
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    reason = ErrorText(error);
    return false;
  }
  // Held until every rename is done: a rename that drops the last reference to the file it
  // replaces also frees it, which takes milliseconds on a journalling file system.
  const int held = ::open(target.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  m_entries.push_back({path, temp, target, held});
  return true;
}

bool StagedFiles::Commit(wxString& failedPath, std::string& reason) {
  // Everything but the renames is done first, so they follow each other as closely as
  // they can: a crash between two of them leaves the ones before it done.
  std::vector<std::string> folders;
  for (const Entry& entry : m_entries) {
    const std::string folder = FolderOf(entry.target);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  }
  m_renamed.clear();
  m_renamed.reserve(m_entries.size());
  size_t done = 0;
  int error = 0;
  for (; done < m_entries.size(); ++done) {
    if (::rename(m_entries[done].temp.c_str(), m_entries[done].target.c_str()) != 0) {
      error = errno;
      break;
    }
  }
  ReleaseOldFiles();
  for (size_t i = 0; i < done; ++i) m_renamed.push_back(m_entries[i].path);
  if (error != 0) {
    failedPath = m_entries[done].path;
    reason = ErrorText(error);
  }
  m_entries.erase(m_entries.begin(), m_entries.begin() + static_cast<std::ptrdiff_t>(done));
  Discard();
  // Make the renames themselves durable; the new contents are in place either way.
  for (const std::string& folder : folders) FsyncFolder(folder);
  return error == 0;
}

bool WriteFileAtomically(const wxString& path, const std::string& bytes, std::string* reason) {
  std::string why;
  wxString failed;
  StagedFiles file;
  const bool ok = file.Stage(path, bytes, why) && file.Commit(failed, why);
  if (!ok && reason) *reason = why;
  return ok;
}
