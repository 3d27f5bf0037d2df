#pragma once
#include <wx/string.h>

// Where Save As writes, and when it must ask for a folder first.

struct SaveAsTarget {
  wxString path;  ///< the set file; shorter than 3 characters: none remembered
  wxString dir;   ///< its folder, where the side files go
  bool lastSaveFailed = false;  ///< the last save to this target did not complete
};

/// True when Save As asks for a folder: no path is remembered, the remembered folder is
/// gone (moved, deleted, unmounted), or the last save there failed.
bool MustAskForFolder(const SaveAsTarget& remembered);

/// The target in a chosen folder: the set file is folder/name.ibl.
SaveAsTarget TargetInFolder(const wxString& folder, const wxString& setName);

/// After a save to `tried`: a set file that is on disk becomes the remembered target; one
/// that is not (the set file is renamed into place last) makes the next Save As ask.
void RememberSave(SaveAsTarget& remembered, const SaveAsTarget& tried, bool setFileWritten);
