#include "model/AtomicFile.h"

#include <dirent.h>
#include <signal.h>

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

// The link's target when path is a symbolic link, so that saving keeps the link.
std::string ResolveLink(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return path;  // dangling link: rename replaces the link itself
  std::string resolved(real);
  std::free(real);
  return resolved;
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

}  // namespace

bool WriteFileAtomically(const wxString& path, const std::string& bytes) {
  const wxScopedCharBuffer utf8 = path.utf8_str();
  if (utf8.length() == 0) return false;
  const std::string target = ResolveLink(std::string(utf8.data(), utf8.length()));
  const std::string folder = FolderOf(target);
  const size_t slash = target.rfind('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  if (base.empty()) return false;

  struct stat old;
  bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) return false;

  RemoveStaleTemps(folder, base);
  // Hidden and without the target's extension, so folder scans never pick it up.
  const pid_t self = ::getpid();
  std::string temp = folder + "/" + TempPrefix(base) + std::to_string(self) + "-" +
                     std::to_string(StartTimeOf(self)) + "-XXXXXX";
  int fd = ::mkstemp(&temp[0]);
  if (fd < 0) return false;

  bool ok = ::fchmod(fd, exists ? (old.st_mode & 07777) : NewFileMode()) == 0;
  ok = ok && WriteAll(fd, bytes.data(), bytes.size());
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable; the new content is already in place either way.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}
