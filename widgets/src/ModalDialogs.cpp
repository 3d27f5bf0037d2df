#include "widgets/ModalDialogs.h"

#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>

namespace {

class RealProgress : public ProgressDialog {
 public:
  RealProgress(wxWindow* parent, const ProgressRequest& r)
      : m_dialog(r.title, r.message, r.maximum, parent,
                 wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME) {}
  bool Update(int value, const wxString& message) override {
    return m_dialog.Update(value, message);
  }

 private:
  wxProgressDialog m_dialog;
};

class RealDialogs : public ModalDialogs {
 public:
  int ShowMessage(wxWindow* parent, const MessageRequest& r) override {
    return wxMessageBox(r.text, r.caption, r.style, parent);
  }

  bool ChooseFile(wxWindow* parent, const FileRequest& r, wxString& path) override {
    wxFileDialog dlg(parent, r.title, r.defaultDir, r.defaultFile, r.wildcard, r.style,
                     wxDefaultPosition, wxDefaultSize,
                     r.windowName.empty() ? wxString(wxFileDialogNameStr) : r.windowName);
    if (dlg.ShowModal() != wxID_OK) return false;
    path = dlg.GetPath();
    return true;
  }

  bool ChooseFolder(wxWindow* parent, const FolderRequest& r, wxString& folder) override {
    wxDirDialog dlg(parent, r.title, r.defaultPath, r.style == 0 ? long(wxDD_DEFAULT_STYLE) : r.style);
    if (dlg.ShowModal() != wxID_OK) return false;
    folder = dlg.GetPath();
    return true;
  }

  bool ChooseColour(wxWindow* parent, const ColourRequest& r, wxColour& colour) override {
    wxColourData data;
    data.SetColour(r.initial);
    wxColourDialog dlg(parent, &data);
    if (!r.title.empty()) dlg.SetTitle(r.title);
    if (dlg.ShowModal() != wxID_OK) return false;
    colour = dlg.GetColourData().GetColour();
    return true;
  }

  int RunModal(wxDialog& dialog) override { return dialog.ShowModal(); }

  std::unique_ptr<ProgressDialog> ShowProgress(wxWindow* parent,
                                               const ProgressRequest& r) override {
    return std::make_unique<RealProgress>(parent, r);
  }
};

RealDialogs g_realDialogs;
ModalDialogs* g_installed = nullptr;

}  // namespace

std::unique_ptr<ProgressDialog> ModalDialogs::ShowProgress(wxWindow*, const ProgressRequest&) {
  return nullptr;
}

ModalDialogs& GetModalDialogs() { return g_installed ? *g_installed : g_realDialogs; }

void SetModalDialogs(ModalDialogs* dialogs) { g_installed = dialogs; }

int ShowMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent) {
  MessageRequest r;
  r.text = text;
  r.caption = caption;
  r.style = style;
  return GetModalDialogs().ShowMessage(parent, r);
}
