#pragma once
// The halves of the fixture's file pickers that need no particular window: asking
// for a file through the modal-dialog seam, splitting the answer, telling of a file
// that does not load.
#include <wx/wx.h>

/// Shows the pickers' file dialog (title, g_fileDialogDir, no default name,
/// "all files (*.*)|*.*", open one file, window name "filedlg"). True and the
/// chosen full path on OK, false on Cancel.
bool AskForFixtureFile(wxWindow* parent, const wxString& title, wxString& path);

/// The chosen file's name without its folder, and its folder.
void SplitChosenPath(const wxString& path, wxString& name, wxString& folder);

/// Tells the user, in one message, that a chosen image file loads nothing: reason as
/// LoadFixtureBitmap gives it (it names the file), or, without one, that path could not
/// be read.
void ReportUnreadableImage(wxWindow* parent, const wxString& path, const wxString& reason);
