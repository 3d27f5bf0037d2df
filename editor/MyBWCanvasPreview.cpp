// The editor page's links to its 3D view, in one place.
#include "editor/MyBWCanvas.h"

#if __has_include("editor/BWGLCanvas.h")
#include "editor/BWGLCanvas.h"

MeshArray* MyBWCanvas::PreviewObjectMesh() { return m_glView ? &m_glView->m_objectMesh : nullptr; }
MeshArray* MyBWCanvas::PreviewFrameMesh() { return m_glView ? &m_glView->m_frameMesh : nullptr; }
FIBITMAP* MyBWCanvas::PreviewImage() { return m_glView ? m_glView->m_image : nullptr; }

void MyBWCanvas::RepaintPreview() {
  if (!m_glView) return;
  m_glView->Refresh();
  m_glView->Update();
}

#else
// Until the 3D view is built, the page works without one.
MeshArray* MyBWCanvas::PreviewObjectMesh() { return nullptr; }
MeshArray* MyBWCanvas::PreviewFrameMesh() { return nullptr; }
FIBITMAP* MyBWCanvas::PreviewImage() { return nullptr; }
void MyBWCanvas::RepaintPreview() {}
#endif
