/*
 * Shows the image held in g_viewImage in a resizable window: mode 1 draws it flat into a
 * MyPictureWindow, and any other mode hands it to a BrowseGLCanvas. RunImageViewer loads the
 * image, builds the dialog, applies the image's multiplier and gamma, runs it modally, deletes it
 * and then releases the image. The Multiply and Gamma sliders feed either the canvas, which
 * uploads its texture again, or RenderPreviewImage, which rescales the image to the window and
 * converts it to 8-bit RGB. The canvas reports its own changes back so the sliders follow.
 */
#include "browser/MyBrowseViewGL.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/filename.h>

#include "settings/Settings.h"
#include "browser/BrowseGLCanvas.h"
#include "browser/ViewImage.h"
#include "widgets/AccessibleRoles.h"
#include "widgets/DialogKeys.h"
#include "widgets/DialogPlacement.h"
#include "widgets/ModalDialogs.h"
#include "widgets/MySliderNew.h"
#include "widgets/ProgramFont.h"

wxBEGIN_EVENT_TABLE(MyPictureWindow, wxWindow)
  EVT_PAINT(MyPictureWindow::OnPaint)
wxEND_EVENT_TABLE()

MyPictureWindow::MyPictureWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                 const wxSize& size, long style, const wxString& name)
    : wxWindow(parent, id, pos, size, style, name) {
  // The paint handler fills the whole window itself, and wxAutoBufferedPaintDC needs this
  // background style.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
}

// Repaints without erasing, since Draw clears to the background colour itself.
void MyPictureWindow::SetBitmapLabel(const wxBitmap& bitmap) {
  m_bitmap = bitmap;
  Refresh(false);
}

void MyPictureWindow::Draw(wxDC& dc) {
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  if (!m_bitmap.IsOk()) return;
  // The picture sits at the left, centred vertically, as a button's left-placed bitmap.
  const int y = (GetClientSize().y - m_bitmap.GetHeight()) / 2;
  dc.DrawBitmap(m_bitmap, 0, std::max(0, y));
}

void MyPictureWindow::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  Draw(dc);
}

// The sliders notify through EVT_SLIDER_CHANGED, and the GL canvas through a button event with
// kCanvasId.
wxBEGIN_EVENT_TABLE(MyBrowseViewGL, wxDialog)
  EVT_LEFT_DOWN(MyBrowseViewGL::OnLeftDown)
  EVT_PAINT(MyBrowseViewGL::OnPaint)
  EVT_SIZE(MyBrowseViewGL::OnSize)
  EVT_BUTTON(MyBrowseViewGL::kCanvasId, MyBrowseViewGL::OnCanvasChanged)
  EVT_COMMAND(MyBrowseViewGL::kMultiplyId, EVT_SLIDER_CHANGED, MyBrowseViewGL::OnMultiplyChanged)
  EVT_COMMAND(MyBrowseViewGL::kGammaId, EVT_SLIDER_CHANGED, MyBrowseViewGL::OnGammaChanged)
wxEND_EVENT_TABLE()

namespace {

wxStaticText* MakeLabel(wxWindow* parent, const wxString& text, wxPoint pos) {
  auto* label = new wxStaticText(parent, wxID_ANY, text, pos, wxDefaultSize, wxBORDER_NONE,
                                 "staticText");
  label->SetFont(ProgramFont());
  label->SetForegroundColour(g_colourWindowFg);
  label->SetBackgroundColour(g_colourWindowBg);
  FitLabelToText(label);
  return label;
}

// Both sliders start at 2.0 with m_range 10 from the given minimum; the gamma slider gets a
// minimum above zero.
MySliderNew* MakeSlider(wxWindow* parent, wxWindowID id, wxPoint pos, double minimum) {
  auto* slider = new MySliderNew(parent, id, wxNullBitmap, 1.0, 50, pos, wxSize(200, 15),
                                 wxBORDER_NONE, wxDefaultValidator, "button");
  slider->SetBackgroundColour(g_colourInputBg);
  slider->FitBoxText(true);  // "%f" does not fit the 50-pixel box
  slider->SetValue(2.0);
  slider->m_min = minimum;
  slider->m_range = 10;
  slider->m_style = 0;
  slider->m_barRed = 60;
  slider->m_barGreen = 110;
  slider->m_barBlue = 60;
  slider->Show();
  return slider;
}

}  // namespace

MyBrowseViewGL::MyBrowseViewGL(wxWindow* parent, wxWindowID id, int mode, const wxString& title,
                               const wxPoint& pos, const wxSize& size, long style,
                               const wxString& name)
    : wxDialog(parent, id, title, pos, size, style, name) {
  SetBackgroundColour(g_colourWindowBg);
  m_multiplyLabel = MakeLabel(this, "Multiply", wxPoint(50, 2));
  m_gammaLabel = MakeLabel(this, "Gamma", wxPoint(350, 2));
  m_multiplySlider = MakeSlider(this, kMultiplyId, wxPoint(100, 2), 0);
  m_gammaSlider = MakeSlider(this, kGammaId, wxPoint(400, 2), 0.0001);
  LabelFields(this, {{m_multiplySlider, m_multiplyLabel}, {m_gammaSlider, m_gammaLabel}});

  // The top 20 pixels hold the labels and sliders, and the picture or canvas fills the rest of the
  // requested size.
  const wxSize dialog = size;
  m_pictureButton = new MyPictureWindow(this, kPictureId, wxPoint(0, 20),
                                        wxSize(dialog.x, dialog.y - 20), wxBORDER_NONE, "button");
  m_pictureButton->SetForegroundColour(g_colourTitleBar);
  m_pictureButton->SetBackgroundColour(g_colourTitleBar);
  m_pictureButton->Hide();

  // Mode 1 renders the flat picture once here; any other mode makes the GL canvas, and the picture
  // window stays hidden.
  if (mode == 1) {
    int w, h, bpp;
    RenderPreviewImage(dialog.x, dialog.y - 20, static_cast<float>(m_multiplySlider->m_value),
                       static_cast<float>(m_gammaSlider->m_value), w, h, bpp, 1);
    m_pictureButton->SetBitmapLabel(m_previewBitmap);
    m_pictureButton->Show();
  } else {
    m_canvas = new BrowseGLCanvas(this, kCanvasId, nullptr, wxPoint(0, 20),
                                  wxSize(dialog.x, dialog.y - 20), wxFULL_REPAINT_ON_RESIZE,
                                  "3DView");
    m_canvas->Render();
    m_canvas->SetSize(dialog.x, dialog.y - 20);
    m_canvas->Refresh();
  }
  m_placement = std::make_unique<DialogPlacement>(this);  // centred on the browser
  TakeDialogKeys(*this, nullptr, nullptr);  // Escape closes it as its close box does
}

MyBrowseViewGL::~MyBrowseViewGL() {
  // The children go with the dialog; the canvas frees its GL objects in its own context.
  m_previewBitmap = wxNullBitmap;
  m_previewImage.Destroy();
}

// Turns g_viewImage into m_previewBitmap at width by height, returning 1, or 0 with the old bitmap
// kept. The out sizes are the source image's, zeroed first so a missing image reports 0, 0 and 0;
// outBpp is the scaled image's depth. With keepAspect, FlatPictureSize gets the image size and the
// box before the box is checked for being empty.
int MyBrowseViewGL::RenderPreviewImage(int width, int height, float multiply, float gamma,
                                       int& outWidth, int& outHeight, int& outBpp,
                                       int keepAspect) {
  outWidth = outHeight = outBpp = 0;
  FIBITMAP* image = g_viewImage.get();
  if (!image) return 0;
  outWidth = static_cast<int>(FreeImage_GetWidth(image));
  outHeight = static_cast<int>(FreeImage_GetHeight(image));
  if (keepAspect) FlatPictureSize(outWidth, outHeight, width, height);
  if (width <= 0 || height <= 0) return 0;

  // Rescaled straight to the final box, so the loop below reads exactly width by height pixels.
  FreeImagePtr scaled(FreeImage_Rescale(image, width, height, FILTER_CATMULLROM));
  m_previewImage.Create(width, height, true);
  if (!scaled) return 0;
  outBpp = static_cast<int>(FreeImage_GetBPP(scaled.get()));
  // Pixels are read as float RGB: an image already of that type is used as is, anything else is
  // converted, and a failed conversion returns 0.
  FreeImagePtr floats(FreeImage_GetImageType(scaled.get()) == FIT_RGBF
                          ? nullptr
                          : FreeImage_ConvertToRGBF(scaled.get()));
  FIBITMAP* pixels = floats ? floats.get() : scaled.get();
  if (FreeImage_GetImageType(pixels) != FIT_RGBF) return 0;

  // A gamma of 0 is chosen from the depth: 24 or 32 bits give 1.0, and 96-bit float RGB gives 2.2.
  if (gamma == 0) gamma = outBpp < 96 ? 1.0f : 2.2f;
  if (multiply <= 0) multiply = 1;
  // wxImage data is packed RGB, three bytes per pixel from the top row down, so the loop writes
  // width*height*3 bytes in order.
  unsigned char* out = m_previewImage.GetData();
  for (int i = 0; i < height; ++i) {
    // FreeImage keeps rows bottom-up; the picture's top row comes first.
    const FIRGBF* row =
        reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(pixels, height - 1 - i));
    for (int j = 0; j < width; ++j) {
      *out++ = ViewPixelByte(row[j].red, gamma, multiply);
      *out++ = ViewPixelByte(row[j].green, gamma, multiply);
      *out++ = ViewPixelByte(row[j].blue, gamma, multiply);
    }
  }
  m_previewBitmap = wxBitmap(m_previewImage);
  return 1;
}

// Renders the flat picture again with the current multiplier and the given gamma; a failed render
// leaves the previous bitmap in the window.
void MyBrowseViewGL::ShowFlatPicture(int width, int height, float gamma) {
  int w, h, bpp;
  RenderPreviewImage(width, height, static_cast<float>(m_multiplySlider->m_value), gamma, w, h,
                     bpp, 1);
  m_pictureButton->SetBitmapLabel(m_previewBitmap);
}

// With a canvas, the multiplier goes to it and its texture is rebuilt; otherwise the flat picture
// is rendered again at the client size minus the slider row.
void MyBrowseViewGL::OnMultiplyChanged(wxCommandEvent&) {
  if (m_canvas) {
    m_canvas->m_multiply = static_cast<float>(m_multiplySlider->m_value);
    m_canvas->UploadTexture();
    m_canvas->Refresh(false);
    return;
  }
  const wxSize client = GetClientSize();
  ShowFlatPicture(client.x, client.y - 20, static_cast<float>(m_gammaSlider->m_value));
}

void MyBrowseViewGL::OnGammaChanged(wxCommandEvent&) {
  // Gamma is kept at 0.001 or more, so a slider at 0 does not reach the 0-means-automatic rule in
  // RenderPreviewImage.
  const float gamma = std::max(0.001f, static_cast<float>(m_gammaSlider->m_value));
  if (m_canvas) {
    m_canvas->m_gamma = gamma;
    m_canvas->UploadTexture();
    m_canvas->Refresh(false);
    return;
  }
  const wxSize client = GetClientSize();
  ShowFlatPicture(client.x, client.y - 20, gamma);
}

// The canvas changes its own multiplier and gamma and then sends this event; the sliders are set
// to match.
void MyBrowseViewGL::OnCanvasChanged(wxCommandEvent&) {
  if (!m_canvas) return;
  m_multiplySlider->SetValue(m_canvas->m_multiply);
  m_gammaSlider->SetValue(m_canvas->m_gamma);
}

// The canvas gets the new size in its fields as well as its window size, while the flat view
// renders again to fit.
void MyBrowseViewGL::OnSize(wxSizeEvent& event) {
  const wxSize size = event.GetSize();
  if (m_canvas) {
    m_canvas->m_width = size.x;
    m_canvas->m_height = size.y - 20;
    m_canvas->SetSize(size.x, size.y - 20);
    m_canvas->Refresh(false);
    return;
  }
  if (!m_pictureButton) return;
  m_pictureButton->SetSize(size);
  ShowFlatPicture(size.x, size.y - 20, static_cast<float>(m_gammaSlider->m_value));
}

// A paint handler must create a wxPaintDC even when it draws nothing, or the window keeps being
// asked to repaint.
void MyBrowseViewGL::OnPaint(wxPaintEvent&) { wxPaintDC dc(this); }

void MyBrowseViewGL::OnLeftDown(wxMouseEvent&) {}

bool RunImageViewer(wxWindow* parent, const wxString& path, int mode, double multi,
                    double gamma) {
  // Returns false without opening a window when the image does not load; the second argument is
  // true only for the sphere view.
  if (!LoadViewImage(path, mode == 0)) return false;
  {
    // Opened beside the browser with no parent, the window needs a title of its own.
    const wxString title = wxString(mode == 1 ? "Flat View - " : "Spherical View - ") +
                           wxFileName(path).GetFullName();
    auto* dialog = new MyBrowseViewGL(
        parent, wxID_ANY, mode, title, wxDefaultPosition, wxSize(1200, 780),
        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxRESIZE_BORDER |
            wxDIALOG_NO_PARENT,
        "Browse");
    if (dialog->m_canvas) {
      // Only a positive multiplier or gamma replaces the canvas's own values.
      if (multi > 0) dialog->m_canvas->m_multiply = static_cast<float>(multi);
      if (gamma > 0) dialog->m_canvas->m_gamma = static_cast<float>(gamma);
      dialog->m_canvas->UploadTexture();
      dialog->m_canvas->Refresh(false);
    }
    dialog->m_multiplySlider->SetValue(multi);
    dialog->m_gammaSlider->SetValue(gamma);
    GetModalDialogs().RunModal(*dialog);
    // Deleted now, not at the next idle time: its view frees its GL objects while the
    // window still exists.
    delete dialog;
  }
  // Released after the dialog is deleted; the next call loads its image anew.
  g_viewImage.reset();
  return true;
}
