#include "browser/SetFolderScan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>

#include "model/FileNameBytes.h"
#include "settings/Settings.h"

namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};
using DirPtr = std::unique_ptr<DIR, DirCloser>;

// Folders are opened by the bytes the file system knows them by, joined from the names
// the listing gives: only the names kept for the set list become framework strings.
DirPtr OpenFolder(const std::string& bytes) { return DirPtr(opendir((bytes + '/').c_str())); }

// A folder listing names hidden entries with a leading dot, "." and ".." among them.
bool IsHidden(const char* name) { return name[0] == '.'; }

// Follows links, as a listing of folders or files does: a link to a folder is a folder,
// and anything else (a dangling link, a pipe) counts as a file.
bool IsFolder(DIR* dir, const dirent& entry) {
  if (entry.d_type == DT_DIR) return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  struct stat st;
  return fstatat(dirfd(dir), entry.d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

// "*.ibl" as a name pattern: the hidden names that would also match are skipped before.
bool HasExtension(const char* name, const char* extension) {
  const size_t length = std::strlen(name);
  const size_t tail = std::strlen(extension);
  return length >= tail && std::memcmp(name + length - tail, extension, tail) == 0;
}

wxString NameOf(const dirent& entry) { return wxString(entry.d_name, *wxConvFileName); }

// One listing of the set folder finds both files: the first of each kind in listing order.
void AddSetFiles(const std::string& bytes, const wxString& folder, wxArrayString& folders,
                 wxArrayString& paths) {
  const DirPtr dir = OpenFolder(bytes);
  if (!dir) return;
  wxString ibl, sdr;
  while (const dirent* entry = readdir(dir.get())) {
    if (IsHidden(entry->d_name)) continue;
    const bool isIbl = ibl.empty() && HasExtension(entry->d_name, ".ibl");
    const bool isSdr = !isIbl && sdr.empty() && HasExtension(entry->d_name, ".sdr");
    if ((!isIbl && !isSdr) || IsFolder(dir.get(), *entry)) continue;
    (isIbl ? ibl : sdr) = NameOf(*entry);
    if (!ibl.empty() && !sdr.empty()) break;
  }
  for (const wxString* name : {&ibl, &sdr}) {
    if (name->empty()) continue;
    folders.Add(folder);
    paths.Add(folder + g_pathSeparator + *name);
  }
}

}  // namespace

bool FindSetFiles(const wxString& root, wxArrayString& folders, wxArrayString& paths) {
  // An empty name would become the file system's root once the separator is added.
  if (root.empty()) return false;
  const wxScopedCharBuffer rootName = FileNameBytes(root);
  // A name the file system's encoding cannot hold names no folder.
  if (!rootName.data()) return false;
  const std::string rootBytes(rootName.data(), rootName.length());
  const DirPtr dir = OpenFolder(rootBytes);
  if (!dir) return false;
  while (const dirent* entry = readdir(dir.get())) {
    if (IsHidden(entry->d_name) || !IsFolder(dir.get(), *entry)) continue;
    const wxString sub = NameOf(*entry);
    // A name the conversion gave up on would make the root its own set folder.
    if (!sub.empty())
      AddSetFiles(rootBytes + '/' + entry->d_name, root + g_pathSeparator + sub, folders, paths);
  }
  return true;
}
