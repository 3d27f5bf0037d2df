#pragma once
#include <wx/arrstr.h>
#include <wx/string.h>

/// The set files below root: in each direct subfolder (hidden ones skipped, in the order
/// the directory enumeration gives them), the first "*.ibl" file and then the first
/// "*.sdr" file that are not hidden. Appends each file's set folder (root/sub) to folders
/// and its full path (root/sub/file) to paths. No recursion. False, nothing appended,
/// when root is empty or cannot be opened.
bool FindSetFiles(const wxString& root, wxArrayString& folders, wxArrayString& paths);
