#include "app/SaveAsTarget.h"

#include <algorithm>

#include <wx/filefn.h>

#include "settings/Settings.h"

bool MustAskForFolder(const SaveAsTarget& remembered) {
  return remembered.path.length() < 3 || !wxDirExists(remembered.dir) || remembered.lastSaveFailed;
}

SaveAsTarget TargetInFolder(const wxString& folder, const wxString& setName) {
  SaveAsTarget target;
  target.dir = folder;
  target.path = folder + g_pathSeparator + setName + ".ibl";
  return target;
}

void RememberSave(SaveAsTarget& remembered, const SaveAsTarget& tried,
                  const std::vector<wxString>& failed) {
  // A set file that is not on disk is not remembered, and the next Save As asks: it
  // would fail there again. A side file that failed is reported, but a new folder
  // would not bring back its source.
  const bool setFileFailed = std::find(failed.begin(), failed.end(), tried.path) != failed.end();
  if (!setFileFailed) {
    remembered.path = tried.path;
    remembered.dir = tried.dir;
  }
  remembered.lastSaveFailed = setFileFailed;
}
