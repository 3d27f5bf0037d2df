/*
 * Draws g_viewImage on the inside of a textured GLU sphere seen from its centre, in this view's
 * own GL context. Render sets up the depth test, texture and quadric whenever m_initialised is
 * false, then uses a fixed frustum and turns the sphere by m_tilt and m_pan. A drag changes pan
 * and tilt. A wheel notch scales m_multiply or steps m_gamma, tells the parent, and clears
 * m_initialised so the texture is rebuilt. Each GL step first goes through MakeCurrent and is
 * skipped while the window has no drawable.
 */
#include "browser/BrowseGLCanvas.h"

#include <vector>

#include <wx/dcclient.h>

#include "browser/ViewImage.h"
#include "editor/GLContextCurrent.h"

wxBEGIN_EVENT_TABLE(BrowseGLCanvas, wxGLCanvas)
  EVT_PAINT(BrowseGLCanvas::OnPaint)
  EVT_SIZE(BrowseGLCanvas::OnSize)
  EVT_ERASE_BACKGROUND(BrowseGLCanvas::OnEraseBackground)
  EVT_MOUSE_EVENTS(BrowseGLCanvas::OnMouse)
wxEND_EVENT_TABLE()

BrowseGLCanvas::BrowseGLCanvas(wxWindow* parent, wxWindowID id, const int* attribList,
                               const wxPoint& pos, const wxSize& size, long style,
                               const wxString& name)
    : wxGLCanvas(parent, id, attribList, pos, size, style, name),
      m_width(size.x),
      m_height(size.y) {
  m_context = new wxGLContext(this);
  // With no native drawable yet this frame does nothing; the first paint then does the setup.
  Render();
}

BrowseGLCanvas::~BrowseGLCanvas() {
  // Texture and quadric belong to this view's context: free them with it current.
  if (MakeCurrent()) {
    if (m_texture) glDeleteTextures(1, &m_texture);
    if (m_quadric) gluDeleteQuadric(m_quadric);
  }
  m_texture = 0;
  m_quadric = nullptr;
  delete m_context;
  m_context = nullptr;
}

bool BrowseGLCanvas::MakeCurrent() { return MakeContextCurrent(*this, m_context); }

void BrowseGLCanvas::Render() {
  if (!MakeCurrent()) return;
  // The wheel handler clears this so the texture is rebuilt with the new multiply and gamma; the
  // quadric is kept.
  if (!m_initialised) {
    glEnable(GL_DEPTH_TEST);
    UploadTexture();
    if (!m_quadric) {
      m_quadric = gluNewQuadric();
      gluQuadricNormals(m_quadric, GLU_SMOOTH);
      gluQuadricTexture(m_quadric, GL_TRUE);
      // The camera sits at the centre, so the sphere's normals point inward.
      gluQuadricOrientation(m_quadric, GLU_INSIDE);
    }
    m_initialised = true;
  }

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The sphere's radius 15 lies between the near plane at 1 and the far plane at 20.
  glFrustum(-0.5, 0.5, -0.5, 0.5, 1, 20);
  glMatrixMode(GL_MODELVIEW);

  glEnable(GL_TEXTURE_2D);
  glShadeModel(GL_SMOOTH);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glLoadIdentity();
  // Vertices are turned by the pan about the sphere's own axis first, then by the tilt about x; at
  // m_tilt 0 the axis is tipped by -90 degrees.
  glRotatef(m_tilt - 90, 1, 0, 0);
  glRotatef(m_pan, 0, 0, 1);
  glBindTexture(GL_TEXTURE_2D, m_texture);
  if (m_quadric) gluSphere(m_quadric, 15, 32, 32);

  glLoadIdentity();
  glFlush();
  SwapBuffers();
}

void BrowseGLCanvas::UploadTexture() {
  // Another view's context may be current when the dialog asks; the texture must land
  // in this one's.
  if (!MakeCurrent()) return;
  if (m_texture) glDeleteTextures(1, &m_texture);
  m_texture = 0;
  glGenTextures(1, &m_texture);
  glBindTexture(GL_TEXTURE_2D, m_texture);
  // The texture bytes use c^(1/gamma), so a gamma of 0 becomes 1.
  if (m_gamma == 0) m_gamma = 1;

  FIBITMAP* image = g_viewImage.get();
  const std::vector<unsigned char> pixels = SphereTexturePixels(image, m_gamma, m_multiply);
  // With no image, or one that is not float RGB, the new texture stays without pixels.
  if (pixels.empty()) return;
  // The rows are 3-byte pixels with no padding.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, 3, static_cast<GLsizei>(FreeImage_GetWidth(image)),
               static_cast<GLsizei>(FreeImage_GetHeight(image)), 0, GL_RGB, GL_UNSIGNED_BYTE,
               pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

void BrowseGLCanvas::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Render();
}

void BrowseGLCanvas::OnSize(wxSizeEvent&) {
  // Whatever size arrives, the view is put back to the dialog's size at (0, 20).
  SetSize(0, 20, m_width, m_height);
  if (MakeCurrent()) glViewport(0, 0, m_width, m_height);
  Refresh(false);
}

void BrowseGLCanvas::OnEraseBackground(wxEraseEvent&) {}

void BrowseGLCanvas::OnMouse(wxMouseEvent& event) {
  m_mouseX = event.GetX();
  m_mouseY = event.GetY();
  const int rotation = event.GetWheelRotation();
  if (event.GetEventType() == wxEVT_MOUSEWHEEL && rotation != 0) {
    if (rotation > 0) {
      if (event.AltDown())
        m_gamma += 0.1f;
      else
        m_multiply *= 1.2f;
    } else {
      if (event.AltDown())
        m_gamma -= 0.1f;
      else
        m_multiply *= 0.8f;
    }
    // For example, gamma 0.1 with Alt and one notch down gives about 0, and it is then raised to
    // 0.001; both values stay positive.
    if (m_multiply <= 0) m_multiply = 0.001f;
    if (m_gamma <= 0) m_gamma = 0.001f;
    wxCommandEvent changed(wxEVT_BUTTON, GetId());
    changed.SetEventObject(this);
    if (wxWindow* parent = GetParent()) parent->GetEventHandler()->ProcessEvent(changed);
    m_initialised = false;
    Render();
  } else if (event.Dragging()) {
    // One pixel of drag turns the view by one degree.
    m_pan += m_mouseX - m_lastMouseX;
    m_tilt += m_mouseY - m_lastMouseY;
    Render();
  }
  // This runs on every event, so a drag starts from where the button was pressed.
  m_lastMouseX = m_mouseX;
  m_lastMouseY = m_mouseY;
}
