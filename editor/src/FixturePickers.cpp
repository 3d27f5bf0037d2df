/*
 * Supplies the open-file dialog the fixture editor uses, plus what follows a pick: the dialog
 * starts in the shared dialog folder and accepts any file, and the chosen path is split into bare
 * file name and folder.
 */
#include "editor/FixturePickers.h"

#include <wx/filename.h>

#include "settings/Settings.h"
#include "widgets/ModalDialogs.h"

bool AskForFixtureFile(wxWindow* parent, const wxString& title, wxString& path) {
  FileRequest request;
  request.title = title;
  request.defaultDir = g_fileDialogDir;
  request.wildcard = "all files (*.*)|*.*";
  request.style = wxFD_OPEN;
  request.windowName = "filedlg";
  return GetModalDialogs().ChooseFile(parent, request, path);
}

void SplitChosenPath(const wxString& path, wxString& name, wxString& folder) {
  const wxFileName file(path);
  name = file.GetFullName();
  folder = file.GetPath();
}

void ReportUnreadableImage(wxWindow* parent, const wxString& path, const wxString& reason) {
  // An empty reason falls back to a generic message that names the unread path.
  ShowMessageBox(reason.empty() ? "The file could not be read:\n" + path : reason, "Message", wxOK,
                 parent);
}
