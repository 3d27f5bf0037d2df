#pragma once
#include <wx/wx.h>
#include <wx/glcanvas.h>

#include <GL/gl.h>
#include <GL/glu.h>

/// The image viewer's sphere: the camera sits at the centre of a sphere whose inside
/// shows g_viewImage. A drag turns the view; the wheel changes the exposure, with Alt
/// the gamma, and tells the dialog (a wxEVT_BUTTON with the view's id) so its sliders
/// follow.
class BrowseGLCanvas : public wxGLCanvas {
 public:
  // Only the pointer works it, so the keyboard focus passes it by.
  bool AcceptsFocus() const override { return false; }
  bool AcceptsFocusFromKeyboard() const override { return false; }
  BrowseGLCanvas(wxWindow* parent, wxWindowID id, const int* attribList, const wxPoint& pos,
                 const wxSize& size, long style, const wxString& name);
  ~BrowseGLCanvas() override;

  /// Draws one frame.
  void Render();
  /// Rebuilds m_texture from g_viewImage with m_multiply and m_gamma, in this view's
  /// context; nothing before the window has its native drawable.
  void UploadTexture();

  wxGLContext* m_context = nullptr;
  int m_width = 0;   ///< the size the dialog gives the view; also the viewport
  int m_height = 0;
  float m_multiply = 1.0f;
  float m_gamma = 1.0f;  ///< 0 is taken as 1 at the next texture build
  float m_lastMouseX = 0, m_lastMouseY = 0;
  float m_mouseX = 0, m_mouseY = 0;
  GLUquadric* m_quadric = nullptr;
  GLuint m_texture = 0;
  bool m_initialised = false;
  float m_pan = 0;   ///< degrees about the sphere's axis
  float m_tilt = 0;  ///< degrees; the sphere is drawn turned by m_tilt - 90 about x

  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnEraseBackground(wxEraseEvent& event);

 private:
  /// Makes m_context current; false while the window has no native drawable yet.
  bool MakeCurrent();

  wxDECLARE_EVENT_TABLE();
};
