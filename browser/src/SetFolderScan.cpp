#include "browser/SetFolderScan.h"

#include <wx/dir.h>
#include <wx/log.h>

#include "settings/Settings.h"

namespace {

void AddFirstMatch(const wxString& folder, const wxString& pattern, wxArrayString& folders,
                   wxArrayString& paths) {
  wxDir dir(folder + g_pathSeparator);
  wxString name;
  if (!dir.IsOpened() || !dir.GetFirst(&name, pattern, wxDIR_FILES)) return;
  folders.Add(folder);
  paths.Add(folder + g_pathSeparator + name);
}

}  // namespace

bool FindSetFiles(const wxString& root, wxArrayString& folders, wxArrayString& paths) {
  // wxDir reports a folder it cannot open through the log; the caller says so itself.
  wxLogNull quiet;
  // An empty name would become the file system's root once the separator is added.
  if (root.empty()) return false;
  if (!wxDir::Exists(root + g_pathSeparator)) return false;
  wxDir dir(root + g_pathSeparator);
  if (!dir.IsOpened()) return false;
  wxString sub;
  for (bool more = dir.GetFirst(&sub, wxEmptyString, wxDIR_DIRS); more; more = dir.GetNext(&sub)) {
    const wxString folder = root + g_pathSeparator + sub;
    AddFirstMatch(folder, "*.ibl", folders, paths);
    AddFirstMatch(folder, "*.sdr", folders, paths);
  }
  return true;
}
