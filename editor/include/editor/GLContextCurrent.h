#pragma once
class wxGLCanvas;
class wxGLContext;

/// Makes context current on canvas; false, and nothing done, without a context or while
/// the canvas has no native drawable yet (binding then fails and the framework asserts).
bool MakeContextCurrent(wxGLCanvas& canvas, wxGLContext* context);
