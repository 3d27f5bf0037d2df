#pragma once
#include <wx/wx.h>
#include <wx/glcanvas.h>

#include "model/MeshArray.h"
#include "imageloader/FreeImagePtr.h"

/// The OpenGL preview of the current fixture: floor grid, frame and object meshes,
/// the image cut out by its mask, and the size and area outlines. It owns the
/// fixture's image and mask and the set's icon, and holds the meshes, which the main
/// window and the editor page fill. Every entry point that issues OpenGL calls makes
/// the view's own context current first; before the window is realised nothing is
/// drawn or uploaded, and the first paint does the set-up (uploading image and mask).
class BWGLCanvas : public wxGLCanvas {
 public:
  // Only the pointer works it, so the keyboard focus passes it by.
  bool AcceptsFocus() const override { return false; }
  bool AcceptsFocusFromKeyboard() const override { return false; }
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

  /// The view's pictures, each null when absent; they stay the view's.
  FIBITMAP* Image() const { return m_image.get(); }
  FIBITMAP* Mask() const { return m_mask.get(); }
  /// A black icon asked for by SetBlackIconWhenAsked is made here, on the first call.
  FIBITMAP* Icon() const;
  /// The icon as made so far: null while a black one waits to be made (it shows black).
  FIBITMAP* MadeIcon() const { return m_icon.get(); }
  /// A black icon, made when first asked for: at start-up FreeImage, which makes it,
  /// waits for the first picture. Setting an icon drops the request.
  void SetBlackIconWhenAsked();

  /// Each takes the picture, releasing the one held before; null removes it. The image
  /// is shown as texture slot 1, the mask inverted as slot 0; removing either drops its
  /// texture, so the next set never shows this one's pictures.
  void SetImage(FreeImagePtr image);
  void SetMask(FreeImagePtr mask);
  void SetIcon(FreeImagePtr icon);

  void DrawFrameMesh(int wire);   ///< wire: 0 solid, 1 wireframe
  void DrawObjectMesh(int wire);  ///< wire: 0 solid, 1 wireframe
  void DrawSizeOutline();
  void DrawAreaOutline();

  void ClearObjectMesh();
  void ClearFrameMesh();

  MeshArray m_objectMesh;
  MeshArray m_frameMesh;
  int m_viewportWidth = 0;
  int m_viewportHeight = 0;
  float m_zoom = 1.0f;
  float m_lastMouseX = 0, m_lastMouseY = 0;
  float m_mouseX = 0, m_mouseY = 0;
  GLuint m_textures[2] = {0, 0};  ///< [0] mask (inverted), [1] image
  wxGLContext* m_context = nullptr;  ///< made when the view can first be drawn
  bool m_initialised = false;
  float m_yaw = 0;    ///< degrees about the model's vertical axis
  float m_pitch = 0;  ///< degrees; the model is drawn turned by m_pitch - 90 about x
  float m_textureGain = 1.0f;

  /// Makes the view's context now, when the window is realised but not yet painted, so
  /// that it is there before any window of the frame paints; false before that.
  bool MakeContextBeforeFirstPaint();

  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnEraseBackground(wxEraseEvent& event);

 private:
  /// Makes m_context current, making it first when there is none; false (and nothing
  /// done) while the window has no native drawable yet.
  bool MakeCurrent();
  /// Keeps a picture in its member and shows it in its texture slot, or drops the slot.
  void ShowPicture(FreeImagePtr& member, FreeImagePtr picture, int slot, int invert);
  /// m_zoom times the fixture's scale.
  double MeshFactor() const;
  void DrawMesh(const MeshArray& mesh, bool objectMesh, int wire);

  FreeImagePtr m_image;  ///< the fixture's image (texture slot 1)
  mutable FreeImagePtr m_icon;   ///< the set's icon
  mutable bool m_blackIconAsked = false;
  FreeImagePtr m_mask;   ///< the fixture's mask (texture slot 0, inverted)

  wxDECLARE_EVENT_TABLE();
};
