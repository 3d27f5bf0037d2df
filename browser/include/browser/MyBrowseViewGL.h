#pragma once
#include <wx/wx.h>
#include <wx/dialog.h>

#include <memory>

class BrowseGLCanvas;
class DialogPlacement;
class MySliderNew;

/// Shows one picture painted by code: the bitmap at the left, the rest in the background
/// colour. GTK's own button would draw its frame and padding over it.
class MyPictureWindow : public wxWindow {
 public:
  // Only the pointer works it, so the keyboard focus passes it by.
  bool AcceptsFocus() const override { return false; }
  bool AcceptsFocusFromKeyboard() const override { return false; }
  MyPictureWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                  long style, const wxString& name);
  void SetBitmapLabel(const wxBitmap& bitmap);
  const wxBitmap& GetBitmapLabel() const { return m_bitmap; }
  void Draw(wxDC& dc);

 private:
  void OnPaint(wxPaintEvent& event);
  wxBitmap m_bitmap;
  wxDECLARE_EVENT_TABLE();
};

/// The browser's image viewer: g_viewImage flat (mode 1) or on the inside of a sphere
/// (mode 0), under a Multiply and a Gamma slider that change it live.
class MyBrowseViewGL : public wxDialog {
 public:
  enum { kMultiplyId = 1300, kGammaId = 1301, kCanvasId = 1302, kPictureId = 1303 };

  MyBrowseViewGL(wxWindow* parent, wxWindowID id, int mode, const wxString& title,
                 const wxPoint& pos, const wxSize& size, long style, const wxString& name);
  ~MyBrowseViewGL() override;

  /// Renders g_viewImage into m_previewBitmap within width x height; 1 when it rendered,
  /// 0 without an image. The outputs are the image's width, height and bits per pixel.
  int RenderPreviewImage(int width, int height, float multiply, float gamma, int& outWidth,
                         int& outHeight, int& outBpp, int keepAspect);

  MySliderNew* m_multiplySlider = nullptr;
  MySliderNew* m_gammaSlider = nullptr;
  BrowseGLCanvas* m_canvas = nullptr;  ///< the sphere; none in the flat mode
  MyPictureWindow* m_pictureButton = nullptr;
  wxStaticText* m_multiplyLabel = nullptr;
  wxStaticText* m_gammaLabel = nullptr;
  wxBitmap m_previewBitmap;
  wxImage m_previewImage;

 private:
  std::unique_ptr<DialogPlacement> m_placement;  // centred on the browser when shown

  void OnMultiplyChanged(wxCommandEvent& event);
  void OnGammaChanged(wxCommandEvent& event);
  void OnCanvasChanged(wxCommandEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  /// Re-renders the flat picture for width x height with the sliders' values (gamma as
  /// given) and puts it on the picture window.
  void ShowFlatPicture(int width, int height, float gamma);

  wxDECLARE_EVENT_TABLE();
};

/// Opens the viewer on an image file: loads it into g_viewImage (flat when mode is 1,
/// the sphere's square when 0), runs the dialog modally with the image entry's multiply
/// and gamma, then destroys it and empties g_viewImage. A file that does not open or
/// whose type is unknown opens nothing; returns whether the dialog ran.
bool RunImageViewer(wxWindow* parent, const wxString& path, int mode, double multi,
                    double gamma);
