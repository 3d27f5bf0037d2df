/*
 * Draws the current fixture in an OpenGL view: a grid, the frame mesh solid and as wires, the
 * object mesh as wires, the mask and image passes over the object, and the size and area outlines,
 * all scaled by zoom times the fixture's scale. The context is made only once the canvas has a
 * drawable. Clearing m_initialised makes the next Render repeat its one-time set-up, and that
 * set-up uploads any textures that could not bind a context earlier. Wheel events zoom and drags
 * rotate.
 */
#include "editor/BWGLCanvas.h"
#include "editor/GLContextCurrent.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <wx/dcclient.h>

#include "settings/Settings.h"
#include "editor/FixtureImages.h"
#include "editor/PreviewGeometry.h"
#include "model/CurrentSet.h"

#include <vector>

wxBEGIN_EVENT_TABLE(BWGLCanvas, wxGLCanvas)
  EVT_PAINT(BWGLCanvas::OnPaint)
  EVT_SIZE(BWGLCanvas::OnSize)
  EVT_ERASE_BACKGROUND(BWGLCanvas::OnEraseBackground)
  EVT_MOUSE_EVENTS(BWGLCanvas::OnMouse)
wxEND_EVENT_TABLE()

namespace {
void LineLoop(const std::vector<PreviewPoint>& points) {
  if (points.empty()) return;
  glBegin(GL_LINE_LOOP);
  for (const PreviewPoint& p : points) glVertex3d(p.x, p.y, p.z);
  glEnd();
}
}  // namespace

BWGLCanvas::BWGLCanvas(wxWindow* parent, wxWindowID id, const int* attribList,
                       const wxPoint& pos, const wxSize& size, long style,
                       const wxString& name)
    : wxGLCanvas(parent, id, attribList, pos, size, style, name) {
  // Draws nothing while the canvas has no native drawable, since MakeCurrent then fails; the first
  // real frame comes with the first paint.
  Render();
}

BWGLCanvas::~BWGLCanvas() {
  // Textures are freed before the context is deleted below, and only while that context can be
  // bound.
  if (m_context && MakeCurrent()) glDeleteTextures(2, m_textures);
  m_image.reset();
  m_icon.reset();
  m_mask.reset();
  m_objectMesh.Clear();
  m_frameMesh.Clear();
  delete m_context;
  m_context = nullptr;
}

bool BWGLCanvas::MakeCurrent() {
  // The context is made when it can first be bound, at the first paint: making it at
  // construction cost start-up time before anything could be drawn.
  if (m_context == nullptr && HasDrawable(*this)) m_context = new wxGLContext(this);
  return MakeContextCurrent(*this, m_context);
}

bool BWGLCanvas::MakeContextBeforeFirstPaint() { return MakeCurrent(); }

// Every mesh and outline is scaled by this: zoom 1.2 and fixture scale 0.5 give 0.6.
double BWGLCanvas::MeshFactor() const { return m_zoom * CurrentLight().scale; }

void BWGLCanvas::Render() {
  if (!MakeCurrent()) return;
  const wxSize client = GetClientSize();
  const double contentScale = GetContentScaleFactor();
  // The viewport is in physical pixels: a 400 x 300 client at content scale 2 gives 800 x 600.
  m_viewportWidth = wxRound(client.x * contentScale);
  m_viewportHeight = wxRound(client.y * contentScale);
  glViewport(0, 0, m_viewportWidth, m_viewportHeight);

  if (!m_initialised) {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // The image goes to slot 1 as it is and the mask to slot 0 inverted, as SetImage and SetMask
    // send them.
    if (m_image) UploadTexture(1, m_image.get(), 0);
    if (m_mask) UploadTexture(0, m_mask.get(), 1);
    m_initialised = true;
  }

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  const double aspect =
      m_viewportHeight > 0 ? double(m_viewportWidth) / m_viewportHeight : 1.0;
  gluPerspective(45.0, aspect, 1.0, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_TEXTURE_2D);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_DEPTH_TEST);

  const wxColour bg = g_colourElement1Bg.IsOk() ? g_colourElement1Bg : *wxBLACK;
  glClearColor(bg.Red() / 255.0f, bg.Green() / 255.0f, bg.Blue() / 255.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const GLfloat diffuse[] = {1, 1, 1, 1};
  const GLfloat position[] = {-10, -10, -10, 1};
  glLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT1, GL_POSITION, position);
  // The modelview matrix is still identity here, so this light's position is fixed in eye space
  // and does not turn with the model.
  glEnable(GL_LIGHT1);

  glTranslatef(0, 0, -2);
  // At pitch 0 the -90 degree turn about x maps model z to screen up and model y into the screen;
  // yaw then spins the model about its z axis.
  glRotatef(m_pitch - 90, 1, 0, 0);
  glRotatef(m_yaw, 0, 0, 1);

  glBindTexture(GL_TEXTURE_2D, 0);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  // The frame colour is stored 0..1.
  const double* frame = CurrentLight().frameColor;
  glColor4d(frame[0], frame[1], frame[2], 1);
  DrawFrameMesh(0);

  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  DrawObjectMesh(1);
  DrawFrameMesh(1);

  glBindTexture(GL_TEXTURE_2D, 0);
  glColor4f(0.2f, 0.2f, 0.2f, 0.4f);
  glLineWidth(1);
  const double z = m_zoom;
  // The grid lies in the plane z = 0, spans 10 times the zoom each way and ignores the fixture's
  // scale. w steps down from 10 by 0.2 (i = 50 gives 0), and every fifth line is twice as opaque.
  // The last line, i = 99, leaves the colour at grey 0.2 with alpha 0.2.
  for (int i = 0; i < 100; ++i) {
    glColor4f(0.2f, 0.2f, 0.2f, i % 5 == 0 ? 0.4f : 0.2f);
    const double w = (1 - i / 50.0) * 10;
    glBegin(GL_LINES);
    glVertex3d(w * z, 10 * z, 0);
    glVertex3d(w * z, -10 * z, 0);
    glVertex3d(10 * z, w * z, 0);
    glVertex3d(-10 * z, w * z, 0);
    glEnd();
  }

  // Mask pass: the grid's last colour, modulated by the inverted mask, multiplies
  // the picture, so the mask's white cuts the object's area out to black.
  glBlendFunc(GL_DST_COLOR, GL_ZERO);
  glBindTexture(GL_TEXTURE_2D, m_textures[0]);
  DrawObjectMesh(0);

  // Image pass: the image is added onto the cut-out.
  glBlendFunc(GL_ONE, GL_ONE);
  // Both passes draw the same faces at the same depths, and with depth testing on the default
  // less-than test would reject the second.
  glDisable(GL_DEPTH_TEST);
  glBindTexture(GL_TEXTURE_2D, m_textures[1]);
  glColor4f(1, 1, 1, 1);
  DrawObjectMesh(0);

  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Depth testing stays off from the image pass on, so both outlines draw over everything; the
  // next Render enables it again.
  DrawSizeOutline();
  DrawAreaOutline();

  glLoadIdentity();
  glDisable(GL_BLEND);
  glFlush();
  SwapBuffers();
}

void BWGLCanvas::DrawMesh(const MeshArray& mesh, bool objectMesh, int wire) {
  const double factor = MeshFactor();
  PreviewCorner corners[4];
  for (size_t face = 0; face < mesh.FaceCount(); ++face) {
    const int count = FaceCorners(mesh, face, objectMesh, factor, corners);
    if (count == 0) continue;
    // Faces that FaceCorners rejects are skipped; wire mode outlines every face, otherwise four
    // corners make a quad and three a triangle.
    glBegin(wire ? GL_LINE_LOOP : (count == 4 ? GL_QUADS : GL_TRIANGLES));
    for (int k = 0; k < count; ++k) {
      const PreviewCorner& c = corners[k];
      if (c.hasTexCoord) glTexCoord2d(c.s, c.t);
      glVertex3d(c.point.x, c.point.y, c.point.z);
    }
    glEnd();
  }
}

// Only wire mode sets its own colour and texture. Solid draws use the caller's, which is how the
// mask and image passes texture the object.
void BWGLCanvas::DrawObjectMesh(int wire) {
  if (wire) {
    glColor4f(0.6f, 0.6f, 0.9f, 0.9f);
    glBindTexture(GL_TEXTURE_2D, 0);
    glLineWidth(1);
  }
  DrawMesh(m_objectMesh, true, wire);
}

void BWGLCanvas::DrawFrameMesh(int wire) {
  if (wire) {
    const double* frame = CurrentLight().frameColor;
    glColor4d(frame[0], frame[1], frame[2], 0.5);
    glBindTexture(GL_TEXTURE_2D, 0);
    glLineWidth(1);
  }
  DrawMesh(m_frameMesh, false, wire);
}

void BWGLCanvas::DrawSizeOutline() {
  const sIBLLamp& light = CurrentLight();
  glBindTexture(GL_TEXTURE_2D, 0);
  glLineWidth(2);
  glColor4f(0, 0, 0, 1);
  LineLoop(RectangleOutline(light.width, light.height, MeshFactor()));
}

void BWGLCanvas::DrawAreaOutline() {
  const sIBLLamp& light = CurrentLight();
  glBindTexture(GL_TEXTURE_2D, 0);
  glLineWidth(2);
  glColor4d(light.color[0], light.color[1], light.color[2], 1);
  LineLoop(AreaOutline(light.shape, light.areaWidth, light.areaHeight, MeshFactor()));
}

// Replaces the texture in slot 0 (mask) or 1 (image) with MakeTextureBytes' resampling of bitmap,
// inverted when invert is non-zero and scaled by m_textureGain. When no bytes come back, the slot
// is dropped.
void BWGLCanvas::UploadTexture(int slot, FIBITMAP* bitmap, int invert) {
  if (slot < 0 || slot > 1) return;
  // Uploads come from image loading, often while another view's context is current.
  if (!MakeCurrent()) {
    m_initialised = false;  // the first draw uploads m_image and m_mask
    return;
  }
  const std::vector<unsigned char> bytes = MakeTextureBytes(bitmap, invert != 0, m_textureGain);
  if (bytes.empty()) {
    DropTexture(slot);
    return;
  }
  glDeleteTextures(1, &m_textures[slot]);
  glGenTextures(1, &m_textures[slot]);
  glBindTexture(GL_TEXTURE_2D, m_textures[slot]);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, 3, kTextureSize, kTextureSize, 0, GL_RGB, GL_UNSIGNED_BYTE,
               bytes.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

void BWGLCanvas::DropTexture(int slot) {
  if (slot < 0 || slot > 1 || m_textures[slot] == 0) return;
  if (MakeCurrent()) glDeleteTextures(1, &m_textures[slot]);
  m_textures[slot] = 0;
}

// member takes ownership of picture; a null picture also removes that slot's texture.
void BWGLCanvas::ShowPicture(FreeImagePtr& member, FreeImagePtr picture, int slot, int invert) {
  member = std::move(picture);
  if (member)
    UploadTexture(slot, member.get(), invert);
  else
    DropTexture(slot);
}

void BWGLCanvas::SetImage(FreeImagePtr image) { ShowPicture(m_image, std::move(image), 1, 0); }

void BWGLCanvas::SetMask(FreeImagePtr mask) { ShowPicture(m_mask, std::move(mask), 0, 1); }

void BWGLCanvas::SetIcon(FreeImagePtr icon) {
  m_icon = std::move(icon);
  m_blackIconAsked = false;
}

void BWGLCanvas::SetBlackIconWhenAsked() {
  m_icon.reset();
  m_blackIconAsked = true;
}

// The black icon is made on the first ask after SetBlackIconWhenAsked and then kept, so later
// calls return the same bitmap.
FIBITMAP* BWGLCanvas::Icon() const {
  if (m_blackIconAsked) {
    m_icon = NewBlackIcon();
    m_blackIconAsked = false;
  }
  return m_icon.get();
}

void BWGLCanvas::ClearObjectMesh() { m_objectMesh.Clear(); }

void BWGLCanvas::ClearFrameMesh() { m_frameMesh.Clear(); }

void BWGLCanvas::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Render();
}

void BWGLCanvas::OnSize(wxSizeEvent& event) {
  // Only a context already made: showing the window sizes the view before its first
  // paint, and making one there would cost start-up time again.
  MakeContextCurrent(*this, m_context);
  event.Skip();
}

void BWGLCanvas::OnEraseBackground(wxEraseEvent&) {}

// Positions are client pixels and the turns are in degrees: a drag of 10 pixels right adds 10 to
// yaw. The last position is stored on every event, so a drag step measures from the previous mouse
// event of any kind.
void BWGLCanvas::OnMouse(wxMouseEvent& event) {
  const wxPoint pos = event.GetPosition();
  m_mouseX = pos.x;
  m_mouseY = pos.y;
  MakeCurrent();
  const int rotation = event.GetWheelRotation();
  if (rotation != 0) {
    // Each step repeats the set-up, textures included.
    m_zoom = ZoomAfterWheel(m_zoom, rotation);
    m_initialised = false;
    Render();
  }
  if (event.Dragging()) {
    m_yaw += m_mouseX - m_lastMouseX;
    m_pitch += m_mouseY - m_lastMouseY;
    Render();
  }
  m_lastMouseX = m_mouseX;
  m_lastMouseY = m_mouseY;
}
