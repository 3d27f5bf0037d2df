// The main window's commands for the fixture's image, mask and icon and the set's
// preview: each picker asks for a path, then applies it.
#include <wx/wx.h>

#include "app/MyFrame.h"
#include "editor/BWGLCanvas.h"
#include "editor/FixtureImages.h"
#include "editor/FixturePickers.h"
#include "editor/MyBWCanvas.h"
#include "model/CurrentSet.h"
#include "model/FileNameBytes.h"
#include "model/GeneratedFileNames.h"
#include "widgets/SkinImages.h"

bool MyFrame::LoadFixtureImage(const wxString& path, int kind, wxString* reason) {
  // A file that does not load leaves the view's picture as it was.
  FreeImagePtr loaded = LoadFixtureBitmap(path, kind, reason);
  if (!loaded) return false;
  switch (kind) {
    case kKindImage:
      m_glView->SetImage(std::move(loaded));
      return true;
    case kKindMask:
      m_glView->SetMask(std::move(loaded));
      return true;
    case kKindIcon:
      m_glView->SetIcon(std::move(loaded));
      UpdateIconButton();
      return true;
    default:
      return false;
  }
}

void MyFrame::UpdateIconButton() {
  // Black where there is no icon; the icon stands upright, at most 128 x 128 of it.
  m_iconBitmap = wxBitmap(IconToImage(m_glView->MadeIcon()), 24);
  m_iconButton->SetBitmapLabel(m_iconBitmap);
  m_iconButton->Refresh();
}

void MyFrame::RenderIcon() {
  const wxImage overlay = g_skinIconOverlay && g_skinIconOverlay->IsOk()
                              ? g_skinIconOverlay->ConvertToImage()
                              : wxImage();
  FreeImagePtr icon = RenderIconBitmap(m_glView->Image(), &overlay);
  if (!icon) return;  // no image: the old icon stays
  m_glView->SetIcon(std::move(icon));
  UpdateIconButton();
}

// A picture that does not load is named once and changes nothing: the document would
// otherwise name a file the view does not show, and Save As would copy it.

void MyFrame::ApplyImageFile(const wxString& path) {
  wxString reason;
  if (!LoadFixtureImage(path, kKindImage, &reason)) return ReportUnreadableImage(this, path, reason);
  sIBLLamp& light = CurrentLight();
  SplitChosenPath(path, light.imageFile, light.imageSourceFolder);
  m_editorPage->m_imageFileText->SetValue(FileNameText(light.imageFile));
}

void MyFrame::ApplyMaskFile(const wxString& path) {
  wxString reason;
  if (!LoadFixtureImage(path, kKindMask, &reason)) return ReportUnreadableImage(this, path, reason);
  sIBLLamp& light = CurrentLight();
  SplitChosenPath(path, light.maskFile, light.maskSourceFolder);
  m_editorPage->m_maskFileText->SetValue(FileNameText(light.maskFile));
}

void MyFrame::ApplyIconFile(const wxString& path) {
  wxString reason;
  if (!LoadFixtureImage(path, kKindIcon, &reason)) return ReportUnreadableImage(this, path, reason);
  SplitChosenPath(path, g_currentSet.iconFile, g_currentSet.iconSourceFolder);
  m_iconFileText->SetValue(FileNameText(g_currentSet.iconFile));
}

void MyFrame::ApplyPreviewFile(const wxString& path) {
  // Only named: Save As copies the file from its folder.
  SplitChosenPath(path, g_currentSet.previewFile, g_currentSet.previewSourceFolder);
  m_previewFileText->SetValue(FileNameText(g_currentSet.previewFile));
}

void MyFrame::OnLoadImageFile(wxCommandEvent&) {
  wxString path;
  if (AskForFixtureFile(this, "Load Image File", path)) ApplyImageFile(path);
}

void MyFrame::OnLoadMaskFile(wxCommandEvent&) {
  wxString path;
  if (AskForFixtureFile(this, "Load Mask File", path)) ApplyMaskFile(path);
}

void MyFrame::OnLoadIconFile(wxCommandEvent&) {
  wxString path;
  if (AskForFixtureFile(this, "Load Icon File", path)) ApplyIconFile(path);
}

void MyFrame::OnLoadPreviewFile(wxCommandEvent&) {
  wxString path;
  if (AskForFixtureFile(this, "Load Preview File", path)) ApplyPreviewFile(path);
}

void MyFrame::OnGenerateIcon(wxCommandEvent&) {
  NameGeneratedIcon(g_currentSet, CurrentLight());
  RenderIcon();
  RefreshFromDocument();
}

void MyFrame::OnGenerateMask(wxCommandEvent&) {
  NameGeneratedMask(CurrentLight());
  if (FreeImagePtr mask = MakeMaskBitmap(m_glView->Image())) m_glView->SetMask(std::move(mask));
  RefreshFromDocument();
}
