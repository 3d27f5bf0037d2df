#pragma once
// The halves of the fixture's file pickers that need no particular window: asking
// for a file through the modal-dialog seam, splitting the answer, and loading a
// fixture bitmap into its place.
#include <wx/wx.h>

#include "editor/imageio/FreeImageHeader.h"

/// Shows the pickers' file dialog (title, g_fileDialogDir, no default name,
/// "all files (*.*)|*.*", open one file, window name "filedlg"). True and the
/// chosen full path on OK, false on Cancel.
bool AskForFixtureFile(wxWindow* parent, const wxString& title, wxString& path);

/// The chosen file's name without its folder, and its folder.
void SplitChosenPath(const wxString& path, wxString& name, wxString& folder);

/// Loads path as a fixture bitmap of kind (0 image, 1 mask, 3 icon thumbnail) and
/// puts it in place of slot, releasing the old one. False, slot unchanged, when the
/// file does not load.
bool ReplaceFixtureBitmap(FIBITMAP*& slot, const wxString& path, int kind);

/// Tells the user a chosen image file could not be read.
void ReportUnreadableImage(wxWindow* parent, const wxString& path);
