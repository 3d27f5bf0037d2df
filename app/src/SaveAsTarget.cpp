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

void RememberSave(SaveAsTarget& remembered, const SaveAsTarget& tried, bool setFileWritten) {
  // A set file that is not on disk is not remembered, and the next Save As asks: it
  // would fail there again.
  if (setFileWritten) {
    remembered.path = tried.path;
    remembered.dir = tried.dir;
  }
  remembered.lastSaveFailed = !setFileWritten;
}
