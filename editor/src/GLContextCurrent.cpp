/*
 * Makes a GL context current on a canvas only when the context exists and the canvas has a
 * drawable.
 */
#include "editor/GLContextCurrent.h"

#include <wx/glcanvas.h>

bool HasDrawable(wxGLCanvas& canvas) {
#if wxUSE_GLCANVAS_EGL
  return canvas.IsShownOnScreen();
#else
  return canvas.GetXWindow() != 0;
#endif
}

bool MakeContextCurrent(wxGLCanvas& canvas, wxGLContext* context) {
  if (!context || !HasDrawable(canvas)) return false;
  return context->SetCurrent(canvas);
}
