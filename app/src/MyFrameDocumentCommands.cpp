#include "app/MyFrame.h"

#include <algorithm>
#include <string>

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "app/OpenSetDocument.h"
#include "app/SaveAsChecks.h"
#include "app/SaveAsTarget.h"
#include "settings/Settings.h"
#include "app/SideFileWriters.h"
#include "channels/MyMeasureCanvas.h"
#include "editor/BWGLCanvas.h"
#include "editor/FixtureImages.h"
#include "editor/ObjReader.h"
#include "model/CurrentSet.h"
#include "widgets/ModalDialogs.h"
#include "widgets/MyAboutDialog.h"

// The document commands: New, Open (and the set opening Browse shares), About, Save As.

namespace {

// A black picture for the icon preview until an icon is loaded.
wxBitmap BlankIconBitmap() { return wxBitmap(wxImage(kIconSize, kIconSize), 24); }

void GiveBlackIcon(BWGLCanvas* view) { view->SetIcon(NewBlackIcon()); }

// New, and Open of a file that cannot be read: one default fixture, nothing loaded.
void ShowEmptyDocument(MyFrame& frame) {
  frame.m_glView->ClearFrameMesh();
  frame.m_glView->ClearObjectMesh();
  frame.ResetDocument();
  GiveBlackIcon(frame.m_glView);
  frame.UpdateIconButton();
  frame.RefreshFromDocument();
  frame.m_glView->Refresh();
  if (frame.m_measurePage.built()) frame.m_measurePage->Refresh();
}

}  // namespace

void MyFrame::OnNew(wxCommandEvent&) {
  ShowEmptyDocument(*this);
}

void MyFrame::OnOpen(wxCommandEvent&) {
  FileRequest request;
  request.title = "Load sIBL";
  request.defaultDir = g_fileDialogDir;
  request.wildcard = "sIBL files (*.ibl)|*.ibl;*.sdr";
  request.style = wxFD_OPEN;
  request.windowName = "filedlg";
  wxString path;
  if (!GetModalDialogs().ChooseFile(this, request, path)) return;
  OpenChosenSet(path);
}

void MyFrame::OpenChosenSet(const wxString& path) {
  if (path.empty()) return;  // nothing chosen: nothing to name in a message either
  const wxString folder = wxFileName(path).GetPath();
  // A file that is no set is not remembered: Save As would write over it.
  if (!OpenSet(path, folder)) return;
  m_currentPath = path;
  m_currentDir = folder;
  m_lastSaveFailed = false;
  AddMeasurementRows();
  Refresh();
}

bool MyFrame::OpenSet(const wxString& path, const wxString& folder) {
  // Read into a set of its own first, so a file that is no set leaves the document be;
  // the set read is then taken over, not read again.
  sIBLClass read;
  std::string refusal;
  const SetFileCheck check = ReadSetForOpening(path, read, &refusal);
  if (check != SetFileCheck::kSet) {
    ShowMessageBox(OpenFailureText(path, check, refusal), "Warning",
                   wxOK | wxCENTRE | wxICON_WARNING);
    return false;
  }
  m_iconBitmap = BlankIconBitmap();
  ResetDocument();
  SideFilesToLoad load;
  AdoptOpenedSet(g_currentSet, read, folder, load);
  if (m_iconButton) m_iconButton->SetBitmapLabel(m_iconBitmap);
  if (!load.icon.empty()) LoadFixtureImage(load.icon, kKindIcon);
  if (!load.image.empty()) LoadFixtureImage(load.image, kKindImage);
  if (!load.mask.empty()) LoadFixtureImage(load.mask, kKindMask);
  // A missing mesh is silently none; one refused for its size is said.
  auto readMesh = [this](const wxString& meshPath, MeshArray& mesh) {
    std::string refusal;
    if (!::ReadObjFile(meshPath, mesh, &refusal) && !refusal.empty())
      ShowMessageBox(meshPath + "\ncould not be read (" + wxString::FromUTF8(refusal) + ").",
                     "Warning", wxOK | wxCENTRE | wxICON_WARNING);
  };
  if (!load.objectMesh.empty()) {
    m_glView->ClearObjectMesh();
    readMesh(load.objectMesh, m_glView->m_objectMesh);
  }
  if (!load.frameMesh.empty()) {
    m_glView->ClearFrameMesh();
    readMesh(load.frameMesh, m_glView->m_frameMesh);
  }
  RefreshFromDocument();
  return true;
}

void MyFrame::OnAbout(wxCommandEvent&) {
  MyAboutDialog dialog(this);
  GetModalDialogs().RunModal(dialog);
}

void MyFrame::OnSaveAs(wxCommandEvent&) {
  SaveAsTarget remembered{m_currentPath, m_currentDir, m_lastSaveFailed};
  const bool askForFolder = MustAskForFolder(remembered);
  const SaveAsCheck check = CheckBeforeSaveAs(g_currentSet, askForFolder);
  for (const SaveAsMessage& message : check.messages)
    ShowMessageBox(message.text, message.caption, wxOK | wxCENTRE);
  if (check.stop) return;

  SaveAsTarget target = remembered;
  if (askForFolder) {
    FolderRequest request;
    request.title = "Select a directory";
    if (!g_sIBLDirs.IsEmpty()) request.defaultPath = g_sIBLDirs[0];
    request.style = wxDD_DEFAULT_STYLE;
    wxString folder;
    if (!GetModalDialogs().ChooseFolder(this, request, folder)) return;
    target = TargetInFolder(folder, g_currentSet.name);
  }
  const wxString& path = target.path;
  const wxString& dir = target.dir;

  SideFileSources sources;
  sources.icon = m_glView->Icon();
  sources.image = m_glView->Image();
  sources.mask = m_glView->Mask();
  sources.objectMesh = &m_glView->m_objectMesh;
  sources.frameMesh = &m_glView->m_frameMesh;
  const SaveResult result = SaveSetWithSideFiles(g_currentSet, path, dir, sources);
  RememberSave(remembered, target, result.setFileWritten);
  m_currentPath = remembered.path;
  m_currentDir = remembered.dir;
  m_lastSaveFailed = remembered.lastSaveFailed;
  if (SaveNeedsMessage(result))
    ShowMessageBox(SaveFailureText(result), kSaveFailureCaption, wxOK | wxCENTRE | wxICON_WARNING);
}
