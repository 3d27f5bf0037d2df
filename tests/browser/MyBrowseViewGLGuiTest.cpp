/*
 * Exercises MyBrowseViewGL, which shows the global g_viewImage in one of two ways. In mode 1 it
 * shows a flat picture, rendered by RenderPreviewImage into a bitmap on a picture button. In mode
 * 0 it shows the image around the viewer on a sphere, drawn by a BrowseGLCanvas. Each test sets
 * g_viewImage before Open builds the dialog, then checks layout, rendered pixels, and how the
 * sliders, wheel, drag and resize change the view. RunViewerTest covers RunImageViewer, which
 * loads a file into g_viewImage, runs the viewer modally and clears it afterwards.
 */
#include <wx/wx.h>

#include "browser/MyBrowseViewGL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include <GL/gl.h>

#include "settings/Settings.h"
#include "browser/BrowseGLCanvas.h"
#include "browser/ViewImage.h"
#include "support/GuiTest.h"
#include "support/TempDir.h"
#include "support/TestImages.h"
#include "widgets/MySliderNew.h"

namespace {

constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX |
                        wxRESIZE_BORDER | wxDIALOG_NO_PARENT;

class ViewerTest : public testing::Test {
 protected:
  void SetUp() override { SetDefaultInterfaceColours(); }
  void TearDown() override {
    if (m_dialog) m_dialog->Destroy();
    guitest::PumpEvents();
    g_viewImage.reset();
  }
  // g_viewImage takes ownership of the released FreeImage bitmap.
  static void SetImage(int w, int h, float r, float g, float b) {
    g_viewImage.reset(testimages::FloatImage(w, h, r, g, b).release());
  }
  // With show false the dialog is built but not shown, enough for tests that only read bitmaps and
  // positions.
  MyBrowseViewGL* Open(int mode, bool show = true) {
    m_dialog = new MyBrowseViewGL(nullptr, wxID_ANY, mode, "", wxDefaultPosition,
                                  wxSize(1200, 780), kStyle, "Browse");
    if (show) {
      m_dialog->Show();
      guitest::WaitUntil([&] { return m_dialog->IsShownOnScreen(); });
    }
    return m_dialog;
  }
  // Moves a slider as a drag would: its value, then its report to the dialog.
  static void Slide(MySliderNew* slider, double value) {
    // Set first, since the dialog reads m_value when it handles the report.
    slider->m_value = value;
    wxCommandEvent changed(EVT_SLIDER_CHANGED, slider->GetId());
    changed.SetEventObject(slider);
    slider->GetEventHandler()->ProcessEvent(changed);
  }
  MyBrowseViewGL* m_dialog = nullptr;
};

TEST_F(ViewerTest, FlatPictureFitsTheDialog) {
  const struct {
    int w, h, shownW, shownH;
  } cases[] = {{2000, 1000, 1200, 600}, {1000, 1000, 760, 760}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    SetImage(c.w, c.h, 0.25f, 0.25f, 0.25f);
    auto* dialog = Open(1, false);
    EXPECT_EQ(dialog->m_previewBitmap.GetWidth(), c.shownW);
    EXPECT_EQ(dialog->m_previewBitmap.GetHeight(), c.shownH);
    EXPECT_EQ(dialog->m_pictureButton->GetBitmapLabel().GetWidth(), c.shownW);
    EXPECT_EQ(dialog->m_canvas, nullptr);
    EXPECT_TRUE(dialog->m_pictureButton->IsShown());
    int w, h, bpp;
    // Returns 1 and reports the source's own size, with 96 bits per pixel for three 32-bit float
    // channels.
    EXPECT_EQ(dialog->RenderPreviewImage(1200, 760, 1, 1, w, h, bpp, 1), 1);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    EXPECT_EQ(bpp, 96);
    // Destroyed per case, because the next Open replaces m_dialog.
    m_dialog->Destroy();
    m_dialog = nullptr;
    guitest::PumpEvents();
  }
}

TEST_F(ViewerTest, ControlsSitWhereTheyBelong) {
  SetImage(200, 100, 0.25f, 0.25f, 0.25f);
  auto* dialog = Open(1, false);
  EXPECT_EQ(dialog->GetName(), "Browse");
  EXPECT_EQ(dialog->m_multiplyLabel->GetLabel(), "Multiply");
  EXPECT_EQ(dialog->m_multiplyLabel->GetPosition(), wxPoint(50, 2));
  EXPECT_EQ(dialog->m_gammaLabel->GetLabel(), "Gamma");
  EXPECT_EQ(dialog->m_gammaLabel->GetPosition(), wxPoint(350, 2));
  EXPECT_EQ(dialog->m_multiplySlider->GetRect(), wxRect(100, 2, 200, 15));
  EXPECT_EQ(dialog->m_gammaSlider->GetRect(), wxRect(400, 2, 200, 15));
  EXPECT_EQ(dialog->m_multiplySlider->m_min, 0);
  EXPECT_EQ(dialog->m_gammaSlider->m_min, 0.0001);
  EXPECT_EQ(dialog->m_pictureButton->GetPosition(), wxPoint(0, 20));
  EXPECT_EQ(dialog->GetBackgroundColour(), g_colourWindowBg);
}

TEST_F(ViewerTest, SlidersChangeTheFlatPicture) {
  // 0.25 at gamma 2 is 0.5; the constructor renders with both sliders at 2.
  SetImage(400, 400, 0.25f, 0.25f, 0.25f);
  auto* dialog = Open(1);
  auto shown = [&] {
    return guitest::PixelAt(guitest::GrabWindow(dialog->m_pictureButton), 100, 300).Red();
  };
  // 0.25 at gamma 2 is 0.5, and times multiply 2 is 1.0, full 255.
  EXPECT_EQ(guitest::PixelAt(dialog->m_previewImage, 10, 10).Red(), 255);
  Slide(dialog->m_multiplySlider, 1.0);
  // Multiply 1 leaves 0.5, which is 127 after truncation.
  EXPECT_EQ(guitest::PixelAt(dialog->m_previewImage, 10, 10).Red(), 127);
  EXPECT_EQ(shown(), 127);
  Slide(dialog->m_gammaSlider, 1.0);
  // Gamma 1 leaves 0.25, and 0.25 x 255 = 63.75 is stored as 63.
  EXPECT_EQ(guitest::PixelAt(dialog->m_previewImage, 10, 10).Red(), 63);
  EXPECT_EQ(shown(), 63);
  // The slider's left end is a gamma of 0.001: everything below 1 goes black.
  Slide(dialog->m_gammaSlider, 0.0001);
  EXPECT_EQ(guitest::PixelAt(dialog->m_previewImage, 10, 10).Red(), 0);
}

TEST_F(ViewerTest, FlatGammaZeroMeansTwoPointTwo) {
  SetImage(100, 100, 0.5f, 0.5f, 0.5f);
  auto* dialog = Open(1, false);
  int w, h, bpp;
  // A gamma argument of 0 renders with 2.2: 0.5 to the power 1 / 2.2 is about 0.73, so the pixel
  // is 186.
  ASSERT_EQ(dialog->RenderPreviewImage(100, 100, 1, 0, w, h, bpp, 0), 1);
  EXPECT_EQ(guitest::PixelAt(dialog->m_previewImage, 5, 5).Red(),
            int(std::pow(0.5, 1 / 2.2) * 255));
  EXPECT_EQ(dialog->m_previewImage.GetWidth(), 100);
}

TEST_F(ViewerTest, FlatPictureRowsRunTopDown) {
  // Bright in FreeImage's last row: the top of the picture.
  g_viewImage.reset(testimages::FloatImage(100, 100, [](int, int row) {
                      // The bright half is rows 50 to 99, the last rows in FreeImage's order.
                      return row >= 50 ? FIRGBF{1, 1, 1} : FIRGBF{0, 0, 0};
                    }).release());
  auto* dialog = Open(1, false);
  int w, h, bpp;
  dialog->RenderPreviewImage(100, 100, 1, 1, w, h, bpp, 0);
  EXPECT_EQ(guitest::PixelAt(dialog->m_previewImage, 50, 10).Red(), 255);
  EXPECT_EQ(guitest::PixelAt(dialog->m_previewImage, 50, 90).Red(), 0);
}

TEST_F(ViewerTest, NoImageRendersNothing) {
  auto* dialog = Open(1, false);
  // Preset to nonzero so the check shows that RenderPreviewImage zeroes them when there is no
  // image.
  int w = 5, h = 5, bpp = 5;
  EXPECT_EQ(dialog->RenderPreviewImage(100, 100, 1, 1, w, h, bpp, 1), 0);
  EXPECT_EQ(w + h + bpp, 0);
}

TEST_F(ViewerTest, ResizingRendersTheFlatPictureAgain) {
  SetImage(2000, 1000, 0.25f, 0.25f, 0.25f);
  auto* dialog = Open(1);
  dialog->SetSize(800, 500);
  // 2000 x 1000 fitted to an 800-wide area gives 800 x 400.
  EXPECT_TRUE(guitest::WaitUntil([&] { return dialog->m_previewBitmap.GetWidth() == 800; }));
  EXPECT_EQ(dialog->m_previewBitmap.GetHeight(), 400);
  // The button itself takes the whole new size, not just the picture's.
  EXPECT_EQ(dialog->m_pictureButton->GetSize(), wxSize(800, 500));
}

// What the sphere shows, read back from its back buffer after one frame.
wxImage Grab(BrowseGLCanvas* view) {
  guitest::PumpEvents();
  view->Render();
  // Reading the buffer needs the canvas's GL context current.
  EXPECT_TRUE(view->m_context->SetCurrent(*view));
  GLint viewport[4];
  // The read size comes from the viewport that Render left set.
  glGetIntegerv(GL_VIEWPORT, viewport);
  const int w = viewport[2], h = viewport[3];
  std::vector<unsigned char> pixels(size_t(w) * h * 3);
  glFinish();
  glReadBuffer(GL_BACK);
  // Packs rows tightly, so a width that is not a multiple of 4 gets no row padding.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  wxImage image(w, h);
  // glReadPixels fills the bottom row first, so rows are copied in reverse to get a top-down
  // wxImage.
  for (int y = 0; y < h; ++y)
    memcpy(image.GetData() + size_t(y) * w * 3, pixels.data() + size_t(h - 1 - y) * w * 3,
           size_t(w) * 3);
  return image;
}

TEST_F(ViewerTest, SphereShowsTheImageAroundTheViewer) {
  SetImage(256, 256, 1.0f, 0.0f, 0.0f);
  auto* dialog = Open(0);
  BrowseGLCanvas* view = dialog->m_canvas;
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(dialog->m_pictureButton->IsShown());
  EXPECT_EQ(view->GetId(), 1302);
  EXPECT_EQ(view->GetName(), "3DView");
  EXPECT_EQ(view->GetPosition(), wxPoint(0, 20));
  // GL setup can take a while, so this wait gets a longer limit.
  ASSERT_TRUE(guitest::WaitUntil([&] { return view->m_initialised; }, 10000));
  const wxImage image = Grab(view);
  ASSERT_GT(image.GetWidth(), 0);
  EXPECT_EQ(guitest::PixelAt(image, image.GetWidth() / 2, image.GetHeight() / 2),
            wxColour(255, 0, 0));

  // The fixed frustum, whatever the view's shape.
  GLdouble m[16];
  glGetDoublev(GL_PROJECTION_MATRIX, m);
  // Column-major glFrustum(-0.5, 0.5, -0.5, 0.5, 1, 20): 2n/(r-l) = 2, (f+n)/(n-f) = -21/19 and
  // 2fn/(n-f) = -40/19.
  const double expected[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, -21.0 / 19, -1, 0, 0, -40.0 / 19, 0};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], expected[i], 1e-6) << i;  // GL keeps floats
}

TEST_F(ViewerTest, SphereTextureIsRebuiltWithTheSlidersValues) {
  SetImage(128, 128, 0.25f, 0.25f, 0.25f);
  auto* dialog = Open(0);
  BrowseGLCanvas* view = dialog->m_canvas;
  ASSERT_TRUE(guitest::WaitUntil([&] { return view->m_initialised; }, 10000));
  // 0.25 at gamma 1 and multiply 1 is 63, as in the flat view.
  EXPECT_EQ(guitest::PixelAt(Grab(view), 300, 300).Red(), 63);  // gamma 1, multiply 1
  Slide(dialog->m_multiplySlider, 2.0);
  EXPECT_EQ(view->m_multiply, 2.0f);
  // Multiply 2 doubles this to 0.5, giving 127.
  EXPECT_EQ(guitest::PixelAt(Grab(view), 300, 300).Red(), 127);
  Slide(dialog->m_gammaSlider, 2.0);
  EXPECT_EQ(view->m_gamma, 2.0f);
  // Gamma 2 raises 0.25 to 0.5 before the multiply of 2, so 1.0 and 255.
  EXPECT_EQ(guitest::PixelAt(Grab(view), 300, 300).Red(), 255);
  Slide(dialog->m_gammaSlider, 0.0001);
  // The slider's 0.0001 end becomes a gamma of 0.001, as in the flat view.
  EXPECT_FLOAT_EQ(view->m_gamma, 0.001f);
}

TEST_F(ViewerTest, WheelStepsExposureAndGammaAndTheSlidersFollow) {
  SetImage(128, 128, 0.5f, 0.5f, 0.5f);
  auto* dialog = Open(0);
  BrowseGLCanvas* view = dialog->m_canvas;
  // Records the button events through which the canvas reports each wheel step.
  guitest::EventRecorder reports(dialog, wxEVT_BUTTON);
  const wxPoint at(100, 100);
  guitest::SendMouse(view, wxEVT_MOUSEWHEEL, at, 0, false, 120);
  // One notch up multiplies the exposure of 1 by 1.2.
  EXPECT_FLOAT_EQ(view->m_multiply, 1.2f);
  guitest::SendMouse(view, wxEVT_MOUSEWHEEL, at, 0, false, -120);
  // One notch down multiplies by 0.8, so 1.2 x 0.8 = 0.96, and the slider follows.
  EXPECT_FLOAT_EQ(view->m_multiply, 0.96f);
  EXPECT_NEAR(dialog->m_multiplySlider->m_value, 0.96, 1e-6);

  view->m_gamma = 0.05f;
  // With Alt a notch steps gamma by 0.1; 0.05 - 0.1 falls below the floor, so gamma stops at
  // 0.001.
  guitest::SendMouse(view, wxEVT_MOUSEWHEEL, at, wxMOD_ALT, false, -120);
  EXPECT_FLOAT_EQ(view->m_gamma, 0.001f);
  EXPECT_NEAR(dialog->m_gammaSlider->m_value, 0.001, 1e-6);
  guitest::SendMouse(view, wxEVT_MOUSEWHEEL, at, wxMOD_ALT, false, 120);
  // One notch up from 0.001 adds 0.1, giving 0.101.
  EXPECT_FLOAT_EQ(view->m_gamma, 0.101f);
  EXPECT_FLOAT_EQ(view->m_multiply, 0.96f);  // Alt leaves the exposure alone

  // Steps down multiply rather than subtract, so sixty notches shrink the exposure but keep it
  // positive.
  for (int i = 0; i < 60; ++i) guitest::SendMouse(view, wxEVT_MOUSEWHEEL, at, 0, false, -120);
  EXPECT_GT(view->m_multiply, 0);
  // 2 + 2 + 60 notches give one report each, sent with the canvas's id 1302.
  ASSERT_EQ(reports.count(), 64u);
  EXPECT_EQ(reports.entries.front().id, 1302);
}

TEST_F(ViewerTest, DragTurnsOneDegreePerPixel) {
  SetImage(128, 128, 0.5f, 0.5f, 0.5f);
  auto* dialog = Open(0);
  BrowseGLCanvas* view = dialog->m_canvas;
  // The motion and press set the drag's start point.
  guitest::SendMouse(view, wxEVT_MOTION, wxPoint(100, 100));
  guitest::SendMouse(view, wxEVT_LEFT_DOWN, wxPoint(100, 100));
  // 30 pixels right and 10 up turn pan by 30 and tilt by -10 degrees.
  guitest::SendMouse(view, wxEVT_MOTION, wxPoint(130, 90), 0, true);
  EXPECT_FLOAT_EQ(view->m_pan, 30);
  EXPECT_FLOAT_EQ(view->m_tilt, -10);
  guitest::SendMouse(view, wxEVT_LEFT_UP, wxPoint(130, 90));
  guitest::SendMouse(view, wxEVT_MOTION, wxPoint(200, 200));  // no button: no turn
  EXPECT_FLOAT_EQ(view->m_pan, 30);
}

TEST_F(ViewerTest, GammaZeroBuildsWithOne) {
  SetImage(128, 128, 0.5f, 0.5f, 0.5f);
  auto* dialog = Open(0);
  BrowseGLCanvas* view = dialog->m_canvas;
  // A gamma of 0 is replaced by 1 when the texture is built.
  view->m_gamma = 0;
  view->UploadTexture();
  EXPECT_EQ(view->m_gamma, 1.0f);
}

TEST_F(ViewerTest, ResizingTheSphereDialogResizesTheView) {
  SetImage(128, 128, 0.5f, 0.5f, 0.5f);
  auto* dialog = Open(0);
  dialog->SetSize(900, 600);
  // A 900 x 600 dialog gives a 900 x 580 canvas, which loses the 20 pixels above its y of 20.
  EXPECT_TRUE(guitest::WaitUntil([&] { return dialog->m_canvas->m_width == 900; }));
  EXPECT_EQ(dialog->m_canvas->m_height, 580);
  EXPECT_TRUE(guitest::WaitUntil([&] { return dialog->m_canvas->GetSize() == wxSize(900, 580); }));
}

class RunViewerTest : public testing::Test {
 protected:
  void SetUp() override { SetDefaultInterfaceColours(); }
  TempDir dir;
  guitest::ScriptedDialogs dialogs;
};

TEST_F(RunViewerTest, OpensTheImageWithItsEntrysValuesAndForgetsItAfterwards) {
  auto image = testimages::FloatImage(600, 300, 0.5f, 0.5f, 0.5f);
  const std::string path = dir.File("pano.exr");
  ASSERT_TRUE(FreeImage_Save(FIF_EXR, image.get(), path.c_str(), 0));
  int runs = 0;
  dialogs.onModal = [&](wxDialog& d) {
    auto& viewer = dynamic_cast<MyBrowseViewGL&>(d);
    ++runs;
    EXPECT_EQ(viewer.GetSize(), wxSize(1200, 780));
    EXPECT_NE(viewer.m_canvas, nullptr);
    EXPECT_FLOAT_EQ(viewer.m_canvas->m_multiply, 1.5f);
    EXPECT_FLOAT_EQ(viewer.m_canvas->m_gamma, 1.0f);  // an entry's gamma of 0 is not taken
    EXPECT_EQ(viewer.m_multiplySlider->m_value, 1.5);
    EXPECT_EQ(viewer.m_gammaSlider->m_value, 0);
    // The sphere viewer's image is 512 wide though the file is 600; the flat viewer below keeps
    // 600.
    EXPECT_EQ(FreeImage_GetWidth(g_viewImage.get()), 512u);
    return wxID_CANCEL;
  };
  // The values after the path are mode 0, multiply 1.5 and gamma 0; the canvas shows gamma 1 while
  // the slider keeps 0.
  EXPECT_TRUE(RunImageViewer(nullptr, path, 0, 1.5, 0));
  EXPECT_EQ(runs, 1);
  // RunImageViewer clears g_viewImage once the viewer returns.
  EXPECT_FALSE(g_viewImage);

  dialogs.onModal = [&](wxDialog& d) {
    auto& viewer = dynamic_cast<MyBrowseViewGL&>(d);
    ++runs;
    EXPECT_EQ(viewer.m_canvas, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(g_viewImage.get()), 600u);
    return wxID_CANCEL;
  };
  EXPECT_TRUE(RunImageViewer(nullptr, path, 1, 1, 2.2));
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(g_viewImage);
}

TEST_F(RunViewerTest, AMissingFileOpensNoDialog) {
  int runs = 0;
  dialogs.onModal = [&](wxDialog&) {
    ++runs;
    return wxID_CANCEL;
  };
  // A file that does not exist makes RunImageViewer return false without running any dialog.
  EXPECT_FALSE(RunImageViewer(nullptr, dir.File("gone.jpg"), 1, 1, 1));
  EXPECT_EQ(runs, 0);
}

}  // namespace
