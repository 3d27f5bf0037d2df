/*
 * Finds the executable's folder once from /proc/self/exe. A scoped override, where empty means
 * none, replaces it for GetExecutableFolder only. Each scope restores what it found, so nested
 * scopes unwind in order.
 */
#include "executable_folder/ExecutableFolder.h"

#include <unistd.h>
#include <climits>
#include <string>

namespace {
wxString& Override() {
  static wxString folder;
  return folder;
}

wxString RealFolder() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  // Falls back to "." when the link cannot be read; "/opt/app/tool" gives "/opt/app", and a file
  // at the root gives "/".
  if (n <= 0) return ".";
  std::string exe(buf, static_cast<size_t>(n));
  size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return wxString::FromUTF8(exe.substr(0, slash));
}
}  // namespace

wxString GetExecutableFolder() {
  if (!Override().empty()) return Override();
  return GetRealExecutableFolder();
}

wxString GetRealExecutableFolder() {
  static const wxString real = RealFolder();
  return real;
}

ScopedExecutableFolder::ScopedExecutableFolder(const wxString& folder) : m_previous(Override()) {
  Override() = folder;
}

ScopedExecutableFolder::~ScopedExecutableFolder() { Override() = m_previous; }
