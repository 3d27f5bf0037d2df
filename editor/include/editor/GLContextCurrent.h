#pragma once
class wxGLCanvas;
class wxGLContext;

/// Whether canvas has its native drawable, so that a context can be bound to it.
bool HasDrawable(wxGLCanvas& canvas);

/// Makes context current on canvas; false, and nothing done, without a context or while
/// the canvas has no native drawable yet (binding then fails and the framework asserts).
bool MakeContextCurrent(wxGLCanvas& canvas, wxGLContext* context);
