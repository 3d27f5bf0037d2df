#include "app/MyFrame.h"

#include "editor/BWGLCanvas.h"
#include "editor/FixtureImages.h"

bool MyFrame::LoadFixtureImage(const wxString& path, int kind) {
  // The loaded bitmap is kept as it is: a copy would look the same and cost one more.
  FIBITMAP* bitmap = LoadFixtureBitmap(path, kind);
  if (!bitmap) return false;
  switch (kind) {
    case kKindImage:
      m_glView->ReleaseImage();
      m_glView->m_image = bitmap;
      m_glView->UploadTexture(1, bitmap, 0);
      break;
    case kKindMask:
      m_glView->ReleaseMask();
      m_glView->m_mask = bitmap;
      m_glView->UploadTexture(0, bitmap, 1);
      break;
    case kKindIcon:
      m_glView->ReleaseIcon();
      m_glView->m_icon = bitmap;
      UpdateIconButton();
      break;
    default:
      FreeImage_Unload(bitmap);
      break;
  }
  return false;
}
