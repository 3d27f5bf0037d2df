#pragma once
#include <memory>

#include <wx/colour.h>
#include <wx/string.h>

class wxWindow;
class wxDialog;

// Every modal dialog of the program goes through here, so tests run headless:
// they install their own ModalDialogs that records what was asked and answers it.

struct MessageRequest {
  wxString text;
  wxString caption;
  long style = 0;  // wxOK, wxYES_NO, wxICON_... as for wxMessageBox
};

struct FileRequest {
  wxString title;
  wxString defaultDir;
  wxString defaultFile;
  wxString wildcard;
  long style = 0;  // wxFD_OPEN, wxFD_SAVE, ...
  wxString windowName;
};

struct FolderRequest {
  wxString title;
  wxString defaultPath;
  long style = 0;
};

struct ColourRequest {
  wxString title;
  wxColour initial;
};

struct ProgressRequest {
  wxString title;
  wxString message;
  int maximum = 100;
};

/// A progress dialog with a Cancel button, up until it is destroyed.
class ProgressDialog {
 public:
  virtual ~ProgressDialog() = default;
  /// Shows value (0..maximum) and message; false once the user asked to cancel.
  virtual bool Update(int value, const wxString& message) = 0;
};

class ModalDialogs {
 public:
  virtual ~ModalDialogs() = default;
  /// Returns what wxMessageBox returns (wxOK, wxYES, wxNO, wxCANCEL).
  virtual int ShowMessage(wxWindow* parent, const MessageRequest& request) = 0;
  /// True and the chosen full path on OK; false on Cancel. A name that is not UTF-8 comes
  /// back as the file-name conversion holds it, so FileNameBytes gives its bytes.
  virtual bool ChooseFile(wxWindow* parent, const FileRequest& request, wxString& path) = 0;
  /// True and the chosen folder on OK (held as ChooseFile holds a path); false on Cancel.
  virtual bool ChooseFolder(wxWindow* parent, const FolderRequest& request, wxString& folder) = 0;
  /// True and the chosen colour on OK; false on Cancel.
  virtual bool ChooseColour(wxWindow* parent, const ColourRequest& request, wxColour& colour) = 0;
  /// Runs one of the program's own dialogs modally; returns ShowModal's result.
  virtual int RunModal(wxDialog& dialog) = 0;
  /// Opens a progress dialog, modal to the whole program while it is up. Null when none
  /// is shown, which is all a stand-in that does not care about progress need answer.
  virtual std::unique_ptr<ProgressDialog> ShowProgress(wxWindow* parent,
                                                       const ProgressRequest& request);
};

/// The installed dialogs; the real ones unless a test installed others.
ModalDialogs& GetModalDialogs();
/// Installs other dialogs (not owned); nullptr restores the real ones.
void SetModalDialogs(ModalDialogs* dialogs);

/// Shorthand for a message box through the seam.
int ShowMessageBox(const wxString& text, const wxString& caption, long style = wxOK,
                   wxWindow* parent = nullptr);
