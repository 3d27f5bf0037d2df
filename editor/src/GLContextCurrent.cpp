#include "editor/GLContextCurrent.h"

#include <wx/glcanvas.h>

bool MakeContextCurrent(wxGLCanvas& canvas, wxGLContext* context) {
  if (!context) return false;
#if wxUSE_GLCANVAS_EGL
  if (!canvas.IsShownOnScreen()) return false;
#else
  if (!canvas.GetXWindow()) return false;
#endif
  return context->SetCurrent(canvas);
}
