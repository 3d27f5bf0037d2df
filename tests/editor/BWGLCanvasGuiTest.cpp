#include <wx/wx.h>

#include "editor/BWGLCanvas.h"

#include "settings/Settings.h"
#include "editor/AreaMesh.h"
#include "editor/FixtureImages.h"
#include "editor/ObjReader.h"
#include "model/CurrentSet.h"
#include "support/GuiTest.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <memory>
#include <vector>

#include <GL/gl.h>

namespace {

using guitest::PixelAt;

constexpr int kSide = 700;  // the main window's view size
const wxColour kBackground(72, 72, 72);  // the default Element1 background

// Screen pixel of the model point (x, 0, z) seen from the start position: 2 units
// away through a 45 degree field of view.
wxPoint Project(double x, double z) {
  const double focal = 1.0 / std::tan(22.5 * 3.141592653589793 / 180);
  const double half = kSide / 2.0;
  return wxPoint(int(std::lround(half + half * focal * x / 2)),
                 int(std::lround(half - half * focal * z / 2)));
}

bool Close(const wxColour& a, const wxColour& b, int tolerance) {
  return std::abs(a.Red() - b.Red()) <= tolerance && std::abs(a.Green() - b.Green()) <= tolerance &&
         std::abs(a.Blue() - b.Blue()) <= tolerance;
}

// True when some pixel within radius of p has the colour (lines are 1-2 pixels wide
// and land on either side of a projected coordinate).
bool SeenNear(const wxImage& image, wxPoint p, const wxColour& colour, int radius = 3,
              int tolerance = 3) {
  for (int y = p.y - radius; y <= p.y + radius; ++y)
    for (int x = p.x - radius; x <= p.x + radius; ++x)
      if (x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight() &&
          Close(PixelAt(image, wxPoint(x, y)), colour, tolerance))
        return true;
  return false;
}

// What the view shows: it draws one frame (as a paint would) and the front buffer is
// read back. The screen DC of the test helpers does not see a GL child window's later frames.
wxImage Grab(BWGLCanvas* view) {
  guitest::PumpEvents();
  view->Render();
  EXPECT_TRUE(view->m_context->SetCurrent(*view));
  const int w = view->m_viewportWidth, h = view->m_viewportHeight;
  std::vector<unsigned char> pixels(size_t(w) * h * 3);
  glFinish();
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  wxImage image(w, h);
  for (int y = 0; y < h; ++y)  // GL counts rows from the bottom
    memcpy(image.GetData() + size_t(y) * w * 3, pixels.data() + size_t(h - 1 - y) * w * 3,
           size_t(w) * 3);
  return image;
}

int CountColour(const wxImage& image, const wxColour& colour) {
  int n = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      if (PixelAt(image, wxPoint(x, y)) == colour) ++n;
  return n;
}

// A 24-bit bitmap whose pixel (col, row from the bottom) is fn(col, row).
FreeImagePtr ByteImage(int w, int h, const std::function<wxColour(int, int)>& fn) {
  FreeImagePtr b(FreeImage_Allocate(w, h, 24));
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) {
      const wxColour c = fn(col, row);
      RGBQUAD q{};
      q.rgbRed = c.Red();
      q.rgbGreen = c.Green();
      q.rgbBlue = c.Blue();
      FreeImage_SetPixelColor(b.get(), col, row, &q);
    }
  return b;
}

FreeImagePtr Uniform(const wxColour& c) {
  return ByteImage(16, 16, [&](int, int) { return c; });
}

const wxColour kImageColour(102, 153, 204);

// The picture under the object where the mask lets the background through: a fifth
// of it, plus the image.
wxColour OverDarkenedBackground(const wxColour& image) {
  auto add = [](int a, int b) { return std::min(255, a + b / 5); };
  return wxColour(add(image.Red(), kBackground.Red()), add(image.Green(), kBackground.Green()),
                  add(image.Blue(), kBackground.Blue()));
}

class BWGLCanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDefaultInterfaceColours();
    g_currentSet.Clear();
    g_currentSet.AddLight();
    // The fixture as New leaves it.
    sIBLLamp& l = Light();
    l.width = l.height = l.areaWidth = l.areaHeight = 1;
    l.color[0] = l.color[1] = l.color[2] = 1;
    l.scale = 1;
    l.shape = 0;
  }
  void TearDown() override {
    if (m_frame) {
      m_frame->Destroy();
      guitest::PumpEvents();
    }
    g_currentSet.Clear();
  }
  static sIBLLamp& Light() { return *g_currentSet.lights[0]; }

  // A frame with the view where the main window puts it. The panel keeps the frame
  // from stretching its only child over the whole client area.
  BWGLCanvas* MakeView(bool show = true, wxPoint pos = wxPoint(20, 20),
                       wxSize size = wxSize(kSide, kSide)) {
    if (!m_frame) {
      m_frame = new wxFrame(nullptr, wxID_ANY, "preview", wxPoint(0, 0), wxSize(1500, 760));
      m_frame->SetClientSize(1500, 760);
      m_panel = new wxPanel(m_frame, wxID_ANY, wxPoint(0, 0), m_frame->GetClientSize());
      if (show) m_frame->Show();
      guitest::PumpEvents();
    }
    auto* view =
        new BWGLCanvas(m_panel, wxID_ANY, nullptr, pos, size, wxFULL_REPAINT_ON_RESIZE, "3DView");
    guitest::PumpEvents();
    return view;
  }
  wxFrame* Frame() { return m_frame; }

  wxFrame* m_frame = nullptr;
  wxPanel* m_panel = nullptr;
};

TEST_F(BWGLCanvasTest, EmptyFixtureShowsGridEdgeOnAndWhiteAreaOverBlackSize) {
  BWGLCanvas* view = MakeView();
  EXPECT_EQ(view->GetName(), "3DView");
  EXPECT_EQ(view->m_zoom, 1.0f);
  EXPECT_EQ(view->m_yaw, 0.0f);
  EXPECT_EQ(view->m_pitch, 0.0f);
  const wxImage shot = Grab(view);
  ASSERT_EQ(shot.GetSize(), wxSize(kSide, kSide));
  EXPECT_EQ(view->m_viewportWidth, kSide);
  EXPECT_EQ(view->m_viewportHeight, kSide);

  for (wxPoint corner : {wxPoint(0, 0), wxPoint(699, 0), wxPoint(0, 699), wxPoint(699, 699)})
    EXPECT_EQ(PixelAt(shot, corner), kBackground) << corner.x << "," << corner.y;

  // The floor is seen edge-on: one darker line across the middle, nothing above or below.
  bool horizon = false;
  for (int y = 345; y <= 355; ++y)
    horizon |= PixelAt(shot, wxPoint(60, y)).Red() < kBackground.Red();
  EXPECT_TRUE(horizon);
  for (int y : {60, 300, 400, 640}) EXPECT_EQ(PixelAt(shot, wxPoint(60, y)), kBackground) << y;

  // Area and size are both 1 x 1: the white area outline covers the black one,
  // centred, edges at +-0.5.
  for (wxPoint edge : {Project(-0.5, 0.25), Project(0.5, 0.25), Project(0.25, 0.5),
                       Project(0.25, -0.5), Project(-0.25, -0.5)})
    EXPECT_TRUE(SeenNear(shot, edge, *wxWHITE, 2, 0)) << edge.x << "," << edge.y;
  EXPECT_EQ(CountColour(shot, *wxBLACK), 0);
  EXPECT_EQ(PixelAt(shot, Project(0.25, 0.25)), kBackground);
  EXPECT_EQ(PixelAt(shot, Project(0.6, 0.25)), kBackground);
}

TEST_F(BWGLCanvasTest, AreaOutlineFollowsShapeSizeAndColour) {
  struct Case {
    const char* what;
    int shape;
    double areaWidth, areaHeight;
    wxColour colour;
    wxPoint areaPoint;   // on the area outline
    wxPoint sizePoint;   // on the size outline and off the area
    wxPoint emptyPoint;  // inside both, on neither
  } cases[] = {
      {"half-height rectangle", 0, 1, 0.5, *wxRED, Project(0.25, 0.25), Project(0.25, 0.5),
       Project(0.25, 0.4)},
      {"circle", 1, 1, 1, *wxGREEN, Project(0.3536, 0.3536), Project(0.5, 0.4),
       Project(0.45, 0.45)},
      {"wide ellipse", 1, 2, 1, *wxBLUE, Project(0.8, 0.3), Project(0.25, 0.5),
       Project(0, 0.25)},
      {"no area outline for shape 2", 2, 1, 1, *wxRED, wxPoint(-1, -1), Project(0.25, 0.5),
       Project(0.25, 0.25)},
  };
  BWGLCanvas* view = MakeView();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sIBLLamp& l = Light();
    l.shape = c.shape;
    l.areaWidth = c.areaWidth;
    l.areaHeight = c.areaHeight;
    l.color[0] = c.colour.Red() / 255.0;
    l.color[1] = c.colour.Green() / 255.0;
    l.color[2] = c.colour.Blue() / 255.0;
    const wxImage shot = Grab(view);
    if (c.areaPoint.x >= 0) EXPECT_TRUE(SeenNear(shot, c.areaPoint, c.colour, 3, 0));
    else EXPECT_EQ(CountColour(shot, c.colour), 0);
    EXPECT_TRUE(SeenNear(shot, c.sizePoint, *wxBLACK, 2, 0));
    EXPECT_EQ(PixelAt(shot, c.emptyPoint), kBackground);
  }
}

TEST_F(BWGLCanvasTest, ImageIsAddedWhereTheMaskCutsTheObjectOut) {
  struct Case {
    const char* what;
    bool whiteMask;
    wxColour expected;
  } cases[] = {
      {"white mask: the image alone", true, kImageColour},
      {"no mask: the image over a fifth of the background", false,
       OverDarkenedBackground(kImageColour)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BWGLCanvas* view = MakeView();
    BuildAreaMesh(0, 1, 1, view->m_objectMesh);
    view->SetImage(Uniform(kImageColour));
    if (c.whiteMask) {
      view->SetMask(Uniform(*wxWHITE));
    }
    const wxImage shot = Grab(view);
    for (wxPoint p : {Project(0.2, 0.2), Project(-0.3, -0.1), Project(0, -0.4)})
      EXPECT_TRUE(Close(PixelAt(shot, p), c.expected, 2))
          << p.x << "," << p.y << " shows " << PixelAt(shot, p).GetAsString().utf8_str();
    // Outside the object only the background.
    EXPECT_EQ(PixelAt(shot, Project(0.7, 0.2)), kBackground);
    view->Destroy();
  }
}

TEST_F(BWGLCanvasTest, ImageAndMaskShareOneOrientation) {
  BWGLCanvas* view = MakeView();
  BuildAreaMesh(0, 1, 1, view->m_objectMesh);
  // Image: left half red, right half blue. Mask: upper half white.
  view->SetImage(ByteImage(64, 64, [](int col, int) { return col < 32 ? *wxRED : *wxBLUE; }));
  view->SetMask(ByteImage(64, 64, [](int, int row) { return row >= 32 ? *wxWHITE : *wxBLACK; }));
  const wxImage shot = Grab(view);
  // Seen from the start position the picture stands upright and is mirrored left to
  // right: the texture rows are mirrored, and both u and the object's x are negated.
  EXPECT_TRUE(Close(PixelAt(shot, Project(-0.25, 0.25)), *wxBLUE, 2));
  EXPECT_TRUE(Close(PixelAt(shot, Project(0.25, 0.25)), *wxRED, 2));
  EXPECT_TRUE(Close(PixelAt(shot, Project(-0.25, -0.25)), OverDarkenedBackground(*wxBLUE), 2));
  EXPECT_TRUE(Close(PixelAt(shot, Project(0.25, -0.25)), OverDarkenedBackground(*wxRED), 2));
}

TEST_F(BWGLCanvasTest, FrameMeshIsLitSolidWithAWireframeInTheFrameColour) {
  BWGLCanvas* view = MakeView();
  BuildAreaMesh(0, 1.6, 1.6, view->m_frameMesh);
  Light().frameColor[0] = 1;  // red, stored 0..1
  const wxImage shot = Grab(view);
  // Inside the frame: shaded grey, not the frame colour.
  const wxColour solid = PixelAt(shot, Project(0.65, 0.65));
  EXPECT_EQ(solid.Red(), solid.Green());
  EXPECT_EQ(solid.Green(), solid.Blue());
  EXPECT_NE(solid, kBackground);
  // Its edge: half red over what is behind.
  bool redEdge = false;
  const wxPoint edge = Project(0.8, 0.4);
  for (int x = edge.x - 3; x <= edge.x + 3; ++x) {
    const wxColour c = PixelAt(shot, wxPoint(x, edge.y));
    redEdge |= c.Red() >= 120 && c.Green() < 60 && c.Blue() < 60;
  }
  EXPECT_TRUE(redEdge);
}

TEST_F(BWGLCanvasTest, MeshesWithUnusableIndicesDrawWithoutReadingOutside) {
  BWGLCanvas* view = MakeView();
  MeshArray& m = view->m_objectMesh;
  BuildAreaMesh(0, 1, 1, m);
  m.faceTex[1][0] = -1;
  m.faceTex[2][0] = 99;
  // A second face with a vertex past the end is left out.
  for (int k = 0; k < 4; ++k) {
    m.faceVertex[k].push_back(k == 2 ? 4 : k);
    m.faceTex[k].push_back(k);
  }
  view->m_frameMesh = m;
  view->SetImage(Uniform(kImageColour));
  const wxImage shot = Grab(view);
  EXPECT_NE(PixelAt(shot, Project(0.2, 0.2)), kBackground);
}

TEST_F(BWGLCanvasTest, WheelZoomsInStepsAndNeverBelowZero) {
  BWGLCanvas* view = MakeView();
  guitest::SendMouse(view, wxEVT_MOUSEWHEEL, wxPoint(350, 350), 0, false, 120);
  EXPECT_FLOAT_EQ(view->m_zoom, 1.2f);
  EXPECT_TRUE(view->m_initialised);  // the step drew at once, set-up included
  const wxImage zoomed = Grab(view);
  EXPECT_TRUE(SeenNear(zoomed, Project(0.6, 0.3), *wxWHITE, 2, 0));
  EXPECT_EQ(PixelAt(zoomed, Project(0.5, 0.3)), kBackground);

  for (int i = 0; i < 7; ++i)
    guitest::SendMouse(view, wxEVT_MOUSEWHEEL, wxPoint(350, 350), 0, false, -120);
  EXPECT_EQ(view->m_zoom, 0.0f);
  guitest::SendMouse(view, wxEVT_MOUSEWHEEL, wxPoint(350, 350), 0, false, 120);
  EXPECT_FLOAT_EQ(view->m_zoom, 0.2f);
  // Plain moves do not zoom.
  guitest::SendMouse(view, wxEVT_MOTION, wxPoint(10, 10));
  EXPECT_FLOAT_EQ(view->m_zoom, 0.2f);
}

TEST_F(BWGLCanvasTest, DragWithAnyButtonTurnsOneDegreePerPixel) {
  BWGLCanvas* view = MakeView();
  auto move = [&](wxPoint pos, int button) {
    wxMouseEvent e(wxEVT_MOTION);
    e.SetEventObject(view);
    e.SetPosition(pos);
    e.SetLeftDown(button == 1);
    e.SetMiddleDown(button == 2);
    e.SetRightDown(button == 3);
    view->GetEventHandler()->ProcessEvent(e);
  };
  float yaw = 0, pitch = 0;
  for (int button : {1, 2, 3}) {
    SCOPED_TRACE(button);
    move(wxPoint(100, 200), 0);  // no button: nothing turns
    EXPECT_EQ(view->m_yaw, yaw);
    EXPECT_EQ(view->m_pitch, pitch);
    move(wxPoint(130, 110), button);
    yaw += 30;
    pitch -= 90;
    EXPECT_EQ(view->m_yaw, yaw);
    EXPECT_EQ(view->m_pitch, pitch);
  }

  // Dragging 90 pixels down from the start looks straight down on the floor grid.
  BWGLCanvas* fresh = MakeView(true, wxPoint(760, 20));
  const wxImage before = Grab(fresh);
  EXPECT_EQ(CountColour(before.GetSubImage(wxRect(0, 100, kSide, 1)), kBackground), kSide);
  view = fresh;
  move(wxPoint(300, 200), 0);
  move(wxPoint(300, 290), 1);
  EXPECT_EQ(fresh->m_pitch, 90.0f);
  const wxImage after = Grab(fresh);
  EXPECT_LT(CountColour(after.GetSubImage(wxRect(0, 100, kSide, 1)), kBackground), kSide - 5);
}

TEST_F(BWGLCanvasTest, NothingIsDrawnOrUploadedBeforeTheWindowIsRealised) {
  int assertions = 0;
  static int* counter = nullptr;
  counter = &assertions;
  wxAssertHandler_t previous = wxSetAssertHandler(
      [](const wxString&, int, const wxString&, const wxString&, const wxString&) { ++*counter; });

  BWGLCanvas* view = MakeView(false);
  BuildAreaMesh(0, 1, 1, view->m_objectMesh);
  view->SetImage(Uniform(kImageColour));
  view->Render();
  EXPECT_FALSE(view->m_initialised);
  EXPECT_EQ(view->m_textures[1], 0u);

  // The first paint sets up and uploads the image, and only the image.
  Frame()->Show();
  // The expose comes from the X server, late on a loaded machine.
  EXPECT_TRUE(guitest::WaitUntil([&] { return view->m_initialised; }, 10000));
  const wxImage shot = Grab(view);
  EXPECT_NE(view->m_textures[1], 0u);
  EXPECT_EQ(view->m_textures[0], 0u);
  EXPECT_TRUE(Close(PixelAt(shot, Project(0.2, 0.2)), OverDarkenedBackground(kImageColour), 2));
  EXPECT_EQ(assertions, 0);
  wxSetAssertHandler(previous);
}

// Making a context costs start-up time; none is made before the view can show anything.
TEST_F(BWGLCanvasTest, TheContextIsMadeAtTheFirstPaint) {
  BWGLCanvas* view = MakeView(false);
  view->SetImage(Uniform(kImageColour));
  view->Render();
  EXPECT_EQ(view->m_context, nullptr);
  Frame()->Show();
  // Showing sizes the view before anything is painted: that must not make one either.
  wxSizeEvent size(view->GetSize(), view->GetId());
  size.SetEventObject(view);
  view->ProcessWindowEvent(size);
  EXPECT_EQ(view->m_context, nullptr);
  EXPECT_TRUE(guitest::WaitUntil([&] { return view->m_initialised; }, 10000));
  EXPECT_NE(view->m_context, nullptr);
}

TEST_F(BWGLCanvasTest, UploadGoesIntoTheViewsOwnContext) {
  BWGLCanvas* first = MakeView(true, wxPoint(20, 20));
  BWGLCanvas* second = MakeView(true, wxPoint(760, 20));
  BuildAreaMesh(0, 1, 1, first->m_objectMesh);
  BuildAreaMesh(0, 1, 1, second->m_objectMesh);
  second->Render();  // another view's context current, as that view leaves it
  ASSERT_NE(second->m_context, nullptr);
  first->SetImage(Uniform(kImageColour));

  const wxImage a = Grab(first);
  const wxImage b = Grab(second);
  EXPECT_TRUE(Close(PixelAt(a, Project(0.2, 0.2)), OverDarkenedBackground(kImageColour), 2));
  // Without a texture the image pass adds plain white.
  EXPECT_EQ(PixelAt(b, Project(0.2, 0.2)), *wxWHITE);
}

TEST_F(BWGLCanvasTest, PicturesReplaceTheirPredecessorsAndRemovingOneDropsItsTexture) {
  BWGLCanvas* view = MakeView();
  BuildAreaMesh(0, 1, 1, view->m_objectMesh);
  view->SetImage(Uniform(*wxRED));
  view->SetImage(Uniform(kImageColour));  // the red one is released (ASan)
  view->SetMask(Uniform(*wxWHITE));
  view->SetIcon(NewBlackIcon());
  view->SetIcon(NewBlackIcon());
  EXPECT_NE(view->Icon(), nullptr);
  EXPECT_TRUE(Close(PixelAt(Grab(view), Project(0.2, 0.2)), kImageColour, 2));

  view->SetMask(nullptr);
  EXPECT_EQ(view->Mask(), nullptr);
  EXPECT_EQ(view->m_textures[0], 0u);
  EXPECT_TRUE(Close(PixelAt(Grab(view), Project(0.2, 0.2)),
                    OverDarkenedBackground(kImageColour), 2));

  view->SetImage(nullptr);
  EXPECT_EQ(view->Image(), nullptr);
  EXPECT_EQ(view->m_textures[1], 0u);
  EXPECT_EQ(PixelAt(Grab(view), Project(0.2, 0.2)), *wxWHITE);

  view->SetIcon(nullptr);
  EXPECT_EQ(view->Icon(), nullptr);
  // Removing again is harmless; a null upload drops the slot as well.
  view->SetImage(nullptr);
  view->SetImage(Uniform(kImageColour));
  ASSERT_NE(view->m_textures[1], 0u);
  view->UploadTexture(1, nullptr, 0);
  EXPECT_EQ(view->m_textures[1], 0u);
}

TEST_F(BWGLCanvasTest, MeshMembersReadAppendAndClear) {
  TempDir dir;
  const std::string path = dir.Write("quad.obj", "v 1 2 3\nv 0 0 0\nv 1 1 1\nf 1 2 3\n");
  BWGLCanvas* view = MakeView();
  ReadObjFile(wxString::FromUTF8(path), view->m_objectMesh);
  ReadObjFile(wxString::FromUTF8(path), view->m_objectMesh);  // appends
  EXPECT_EQ(view->m_objectMesh.VertexCount(), 6u);
  EXPECT_EQ(view->m_objectMesh.FaceCount(), 2u);
  EXPECT_EQ(view->m_objectMesh.z[0], 2);  // the file's y
  ReadObjFile(wxString::FromUTF8(dir.File("missing.obj")), view->m_frameMesh);
  EXPECT_EQ(view->m_frameMesh.VertexCount(), 0u);

  view->m_frameMesh = view->m_objectMesh;
  view->ClearObjectMesh();
  EXPECT_EQ(view->m_objectMesh.VertexCount(), 0u);
  EXPECT_EQ(view->m_objectMesh.FaceCount(), 0u);
  EXPECT_EQ(view->m_frameMesh.FaceCount(), 2u);
  view->ClearFrameMesh();
  EXPECT_EQ(view->m_frameMesh.FaceCount(), 0u);
}

}  // namespace
