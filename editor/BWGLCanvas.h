#pragma once
#include <wx/wx.h>
#include <wx/glcanvas.h>

#include "model/MeshArray.h"
#include "editor/imageio/FreeImageHeader.h"

/// The OpenGL preview of the current fixture: floor grid, frame and object meshes,
/// the image cut out by its mask, and the size and area outlines. It also holds the
/// fixture's bitmaps and meshes, which the main window and the editor page fill.
/// Every entry point that issues OpenGL calls makes the view's own context current
/// first; before the window is realised nothing is drawn or uploaded, and the first
/// paint does the set-up (uploading m_image and m_mask).
class BWGLCanvas : public wxGLCanvas {
 public:
  BWGLCanvas(wxWindow* parent, wxWindowID id, const int* attribList, const wxPoint& pos,
             const wxSize& size, long style, const wxString& name);
  ~BWGLCanvas() override;

  /// Draws one frame of the current fixture.
  void Render();
  /// Replaces texture slot (0 mask, 1 image) by the bitmap, inverted when invert is
  /// non-zero. A bitmap with nothing to upload (null, or no float form) drops the slot.
  void UploadTexture(int slot, FIBITMAP* bitmap, int invert);
  /// Deletes the texture of a slot; the slot then shows no texture.
  void DropTexture(int slot);

  /// Release a bitmap and leave its member null. Image and mask also drop their
  /// texture, so the next set never shows this one's pictures.
  void ReleaseImage();
  void ReleaseMask();
  void ReleaseIcon();

  void DrawFrameMesh(int wire);   ///< wire: 0 solid, 1 wireframe
  void DrawObjectMesh(int wire);  ///< wire: 0 solid, 1 wireframe
  void DrawSizeOutline();
  void DrawAreaOutline();

  void ClearObjectMesh();
  void ClearFrameMesh();
  /// Appends the OBJ file's vertices, texture coordinates and faces to mesh.
  void ReadObjFile(const wxString& path, MeshArray& mesh);
  /// Reads a "v" line's three numbers into m_scratch.
  void ParseVertexLine(const wxString& line);

  FIBITMAP* m_image = nullptr;  ///< the fixture's image (texture slot 1)
  FIBITMAP* m_icon = nullptr;   ///< the set's icon
  FIBITMAP* m_mask = nullptr;   ///< the fixture's mask (texture slot 0, inverted)
  MeshArray m_objectMesh;
  MeshArray m_frameMesh;
  int m_viewportWidth = 0;
  int m_viewportHeight = 0;
  float m_zoom = 1.0f;
  double m_scratch[3] = {0, 0, 0};
  float m_lastMouseX = 0, m_lastMouseY = 0;
  float m_mouseX = 0, m_mouseY = 0;
  GLuint m_textures[2] = {0, 0};  ///< [0] mask (inverted), [1] image
  wxGLContext* m_context = nullptr;
  bool m_initialised = false;
  float m_yaw = 0;    ///< degrees about the model's vertical axis
  float m_pitch = 0;  ///< degrees; the model is drawn turned by m_pitch - 90 about x
  float m_textureGain = 1.0f;

  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnEraseBackground(wxEraseEvent& event);

 private:
  /// Makes m_context current; false (and nothing done) while the window has no
  /// native drawable yet.
  bool MakeCurrent();
  /// m_zoom times the fixture's scale.
  double MeshFactor() const;
  void DrawMesh(const MeshArray& mesh, bool objectMesh, int wire);

  wxDECLARE_EVENT_TABLE();
};
