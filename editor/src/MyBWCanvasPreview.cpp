// The editor page's links to its 3D view, in one place.
#include "editor/MyBWCanvas.h"
#include "editor/BWGLCanvas.h"

MeshArray* MyBWCanvas::PreviewObjectMesh() { return m_glView ? &m_glView->m_objectMesh : nullptr; }
MeshArray* MyBWCanvas::PreviewFrameMesh() { return m_glView ? &m_glView->m_frameMesh : nullptr; }
FIBITMAP* MyBWCanvas::PreviewImage() { return m_glView ? m_glView->Image() : nullptr; }

void MyBWCanvas::RepaintPreview() {
  if (!m_glView) return;
  m_glView->Refresh();
  m_glView->Update();
}
