#include "widgets/ModalDialogs.h"

#include <string>

#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/strconv.h>

#include <gtk/gtk.h>

namespace {

// The framework leaves a message box's title empty when its caption is "Message", its own
// default caption; the box would then have a blank title bar. This gives the box its
// caption while the message is up.
class CaptionAsTitle {
 public:
  explicit CaptionAsTitle(const wxString& caption) : m_caption(caption.utf8_str()) {
    m_signal = g_signal_lookup("realize", GTK_TYPE_WIDGET);
    if (m_signal && !m_caption.empty())
      m_hook = g_signal_add_emission_hook(m_signal, 0, &CaptionAsTitle::OnRealize, this, nullptr);
  }
  ~CaptionAsTitle() {
    if (m_hook) g_signal_remove_emission_hook(m_signal, m_hook);
  }
  CaptionAsTitle(const CaptionAsTitle&) = delete;
  CaptionAsTitle& operator=(const CaptionAsTitle&) = delete;

 private:
  static gboolean OnRealize(GSignalInvocationHint*, guint count, const GValue* params,
                            gpointer data) {
    if (count < 1 || !G_VALUE_HOLDS_OBJECT(&params[0])) return TRUE;
    auto* object = static_cast<GObject*>(g_value_get_object(&params[0]));
    if (!GTK_IS_MESSAGE_DIALOG(object)) return TRUE;
    GtkWindow* window = GTK_WINDOW(object);
    const gchar* title = gtk_window_get_title(window);
    if (!title || !*title)
      gtk_window_set_title(window, static_cast<CaptionAsTitle*>(data)->m_caption.c_str());
    return TRUE;  // stays until the box is closed
  }

  std::string m_caption;
  guint m_signal = 0;
  gulong m_hook = 0;
};

// The path a native chooser ended with, by the bytes GTK gives. The framework decodes
// them as UTF-8 and makes an empty path of a name that is not; the file-name conversion
// keeps such bytes, as it does for a name read from a folder listing.
wxString ChosenPath(wxWindow& dialog) {
  GtkWidget* widget = dialog.GetHandle();
  if (!widget || !GTK_IS_FILE_CHOOSER(widget)) return wxString();
  gchar* bytes = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(widget));
  if (!bytes) return wxString();
  const wxString path(bytes, *wxConvFileName);
  g_free(bytes);
  return path;
}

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
    CaptionAsTitle title(r.caption);
    return wxMessageBox(r.text, r.caption, r.style, parent);
  }

  bool ChooseFile(wxWindow* parent, const FileRequest& r, wxString& path) override {
    wxFileDialog dlg(parent, r.title, r.defaultDir, r.defaultFile, r.wildcard, r.style,
                     wxDefaultPosition, wxDefaultSize,
                     r.windowName.empty() ? wxString(wxFileDialogNameStr) : r.windowName);
    if (dlg.ShowModal() != wxID_OK) return false;
    path = ChosenPath(dlg);
    return !path.empty();
  }

  bool ChooseFolder(wxWindow* parent, const FolderRequest& r, wxString& folder) override {
    wxDirDialog dlg(parent, r.title, r.defaultPath, r.style == 0 ? long(wxDD_DEFAULT_STYLE) : r.style);
    if (dlg.ShowModal() != wxID_OK) return false;
    folder = ChosenPath(dlg);
    return !folder.empty();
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
