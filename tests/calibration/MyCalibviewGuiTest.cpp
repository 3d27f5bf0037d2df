#include "calibration/MyCalibview.h"
#include "calibration/MyChecker.h"

#include <cmath>

#include <wx/uiaction.h>

#include "CheckerPhotos.h"
#include "support/GuiTest.h"

/// Presses and releases a pointer button through XTest (4 wheel up, 5 wheel down);
/// false without an X display. Defined at the end: Xlib's macros clash with gtest's names.

namespace {
using guitest::EventRecorder;
using guitest::PixelAt;
using guitest::PumpEvents;
using guitest::SendMouse;
using guitest::WaitUntil;

class CalibviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_owner = new wxPanel(m_frame.get(), wxID_ANY, wxPoint(0, 0), m_frame->GetClientSize());
    m_view = new MyCalibview(m_owner, 100, wxPoint(10, 10), wxSize(512, 350));
    m_frame->SendSizeEvent();
    // The panel takes the frame's client size only when the X server answers.
    WaitUntil([this] {
      return m_view->IsShownOnScreen() && m_owner->GetSize() == m_frame->GetClientSize();
    });
  }
  void TearDown() override { m_owner->Destroy(); }

  void Press(wxPoint pos) { SendMouse(m_view, wxEVT_LEFT_DOWN, pos); }
  void Drag(wxPoint pos) { SendMouse(m_view, wxEVT_MOTION, pos, 0, true); }
  void Release(wxPoint pos) { SendMouse(m_view, wxEVT_LEFT_UP, pos); }
  void Wheel(int rotation) {
    SendMouse(m_view, wxEVT_MOUSEWHEEL, wxPoint(100, 100), 0, false, rotation);
  }

  guitest::TestFrame m_frame{wxSize(600, 420)};
  wxPanel* m_owner = nullptr;
  MyCalibview* m_view = nullptr;
};

TEST_F(CalibviewTest, StartsWithTheDefaultOutlineAndNoPhoto) {
  EXPECT_EQ(m_view->GetName(), "test canvas");
  const wxPoint expected[4] = {{100, 20}, {400, 20}, {400, 300}, {100, 300}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(m_view->m_corners[i], expected[i]);
  EXPECT_EQ(m_view->m_heldCorner, -1);
  EXPECT_EQ(m_view->m_zoom, 1.0);
  EXPECT_EQ(m_view->m_gamma, 1.0);
  EXPECT_EQ(m_view->m_bitmap.GetSize(), wxSize(10, 10));
  int rateX = 0, rateY = 0;
  m_view->GetScrollPixelsPerUnit(&rateX, &rateY);
  EXPECT_EQ(rateX, 10);
  EXPECT_EQ(rateY, 10);

  // Without a photo neither the rebuild nor the sampling changes anything.
  m_view->m_patchColors[5][1] = 0.75;
  m_view->m_zoom = 0.5;
  m_view->RebuildBitmap();
  m_view->SamplePatches();
  EXPECT_EQ(m_view->m_bitmap.GetSize(), wxSize(10, 10));
  EXPECT_EQ(m_view->m_patchColors[5][1], 0.75);
}

// Which corner a left press takes, at zoom 0.5: the reach is 10 pixels either side,
// exclusive, around the corner's scaled place.
TEST_F(CalibviewTest, CornerHitTest) {
  struct Case {
    wxPoint corners[4];
    double zoom;
    wxPoint press;
    int held;
  };
  const wxPoint normal[4] = {{100, 20}, {400, 20}, {400, 300}, {100, 300}};
  const wxPoint close[4] = {{100, 20}, {110, 24}, {400, 300}, {104, 40}};
  const Case cases[] = {
      {{normal[0], normal[1], normal[2], normal[3]}, 0.5, {41, 1}, 1},
      {{normal[0], normal[1], normal[2], normal[3]}, 0.5, {59, 19}, 1},
      {{normal[0], normal[1], normal[2], normal[3]}, 0.5, {40, 10}, -1},
      {{normal[0], normal[1], normal[2], normal[3]}, 0.5, {60, 10}, -1},
      {{normal[0], normal[1], normal[2], normal[3]}, 0.5, {50, 20}, -1},
      {{normal[0], normal[1], normal[2], normal[3]}, 0.5, {200, 150}, 3},
      {{normal[0], normal[1], normal[2], normal[3]}, 1.0, {100, 300}, 4},
      {{normal[0], normal[1], normal[2], normal[3]}, 1.0, {250, 150}, -1},
      // Overlapping reaches: the corner later in the order wins.
      {{close[0], close[1], close[2], close[3]}, 1.0, {104, 22}, 2},
      {{close[0], close[1], close[2], close[3]}, 1.0, {103, 33}, 4},
  };
  for (const Case& c : cases) {
    std::copy(c.corners, c.corners + 4, m_view->m_corners);
    m_view->m_zoom = c.zoom;
    Press(c.press);
    EXPECT_EQ(m_view->m_heldCorner, c.held) << c.press.x << "," << c.press.y;
    Release(c.press);
    EXPECT_EQ(m_view->m_heldCorner, -1);
  }
}

// Through the X server: GTK's own press, motion and release drag a corner, and each
// release reports once.
TEST_F(CalibviewTest, RealPointerDragsACorner) {
  m_view->m_zoom = 0.5;
  EventRecorder changed(m_frame.get(), EVT_CALIBVIEW_CHANGED);
  wxUIActionSimulator sim;
  const auto moveTo = [&](wxPoint client) {
    ASSERT_TRUE(sim.MouseMove(m_view->ClientToScreen(client)));
    PumpEvents();
  };
  moveTo(wxPoint(45, 5));
  ASSERT_TRUE(sim.MouseDown());
  ASSERT_TRUE(WaitUntil([&] { return m_view->m_heldCorner == 1; }));
  moveTo(wxPoint(48, 5));  // 3 pixels at zoom 0.5 are 6 photo pixels
  ASSERT_TRUE(WaitUntil([&] { return m_view->m_corners[0].x == 106; }));
  moveTo(wxPoint(48, 15));
  ASSERT_TRUE(WaitUntil([&] { return m_view->m_corners[0].y == 40; }));
  ASSERT_TRUE(sim.MouseUp());
  ASSERT_TRUE(WaitUntil([&] { return changed.count() > 0; }));
  PumpEvents();
  EXPECT_EQ(m_view->m_corners[0], wxPoint(106, 40));
  EXPECT_EQ(m_view->m_heldCorner, -1);
  ASSERT_EQ(changed.count(), 1u);
  EXPECT_EQ(changed.entries[0].id, 100);
  EXPECT_EQ(changed.entries[0].object, m_view);
  const wxPoint others[3] = {{400, 20}, {400, 300}, {100, 300}};
  for (int i = 1; i < 4; ++i) EXPECT_EQ(m_view->m_corners[i], others[i - 1]);

  // A click on no corner moves nothing, still samples and still reports.
  FreeImagePtr photo = checkerphotos::FloatChart(
      512, 350, {100, 20, 400, 300}, [](int) { return FIRGBF{0.5f, 0.5f, 0.5f}; });
  m_view->m_photo = std::move(photo);
  m_view->m_corners[0] = wxPoint(100, 20);
  moveTo(wxPoint(150, 100));
  ASSERT_TRUE(sim.MouseClick());
  ASSERT_TRUE(WaitUntil([&] { return changed.count() == 2; }));
  EXPECT_EQ(m_view->m_corners[0], wxPoint(100, 20));
  EXPECT_DOUBLE_EQ(m_view->m_patchColors[21][0], 1.0);
  EXPECT_DOUBLE_EQ(m_view->m_patchMax, 0.5);
}

// Scrolled, the mouse is taken in photo coordinates of the whole view.
TEST_F(CalibviewTest, ScrolledViewHitsAndDragsInUnscrolledCoordinates) {
  m_view->m_photo = checkerphotos::FloatChart(1600, 1200, {100, 20, 1400, 1100},
                                              checkerphotos::ReferenceFloat);
  m_view->m_corners[2] = wxPoint(1400, 1100);
  m_view->RebuildBitmap();
  EXPECT_EQ(m_view->GetVirtualSize(), wxSize(1600, 1200));
  m_view->Scroll(100, 80);  // 1000, 800 pixels
  ASSERT_TRUE(WaitUntil([&] { return m_view->GetViewStart() == wxPoint(100, 80); }));
  Press(wxPoint(402, 302));
  EXPECT_EQ(m_view->m_heldCorner, 3);
  Drag(wxPoint(412, 297));
  Release(wxPoint(412, 297));
  EXPECT_EQ(m_view->m_corners[2], wxPoint(1410, 1095));
}

TEST_F(CalibviewTest, WheelZoomStaysWithinItsLimits) {
  m_view->m_photo = checkerphotos::FloatChart(400, 300, {100, 20, 380, 280},
                                              checkerphotos::ReferenceFloat);
  struct Case {
    double from;
    int rotation;
    double to;
  };
  const Case cases[] = {{0.15, -120, 0.1}, {0.1, -120, 0.1}, {0.5, -120, 0.4},
                        {0.95, 120, 1.0},  {1.0, 120, 1.0},  {0.5, 120, 0.6},
                        {2.0, -120, 1.9},  {2.0, 120, 1.0}};
  for (const Case& c : cases) {
    m_view->m_zoom = c.from;
    Wheel(c.rotation);
    EXPECT_NEAR(m_view->m_zoom, c.to, 1e-12) << c.from << " " << c.rotation;
  }
  // The display follows the zoom.
  m_view->m_zoom = 0.6;
  Wheel(-120);
  EXPECT_EQ(m_view->m_bitmap.GetSize(), wxSize(200, 150));
  // Other events leave the zoom.
  SendMouse(m_view, wxEVT_MOTION, wxPoint(5, 5));
  EXPECT_NEAR(m_view->m_zoom, 0.5, 1e-12);
}

// Through the X server: wheel buttons 4 (up) and 5 (down) over the view.
TEST_F(CalibviewTest, RealWheelZooms) {
  m_view->m_photo = checkerphotos::FloatChart(400, 300, {100, 20, 380, 280},
                                              checkerphotos::ReferenceFloat);
  m_view->m_zoom = 0.5;
  wxUIActionSimulator sim;
  ASSERT_TRUE(sim.MouseMove(m_view->ClientToScreen(wxPoint(200, 150))));
  PumpEvents();
  const auto turn = [](unsigned button) { ASSERT_TRUE(guitest::TurnWheel(button)); };
  turn(5);
  ASSERT_TRUE(WaitUntil([&] { return std::fabs(m_view->m_zoom - 0.4) < 1e-9; }));
  EXPECT_EQ(m_view->m_bitmap.GetSize(), wxSize(160, 120));
  for (int i = 0; i < 8; ++i) turn(4);
  ASSERT_TRUE(WaitUntil([&] { return m_view->m_zoom == 1.0; }));
  PumpEvents();
  EXPECT_EQ(m_view->m_zoom, 1.0);
  EXPECT_EQ(m_view->m_bitmap.GetSize(), wxSize(400, 300));
}

TEST_F(CalibviewTest, ShowsThePhotoTheOutlineAndTheBoxes) {
  m_view->m_photo = checkerphotos::FloatChart(480, 330, {100, 20, 400, 300},
                                              checkerphotos::ReferenceFloat,
                                              FIRGBF{0.2f, 0.2f, 0.2f});
  m_view->RebuildBitmap();
  m_view->SamplePatches();
  const wxImage shot = guitest::GrabWindow(m_view);
  guitest::KeepScreenshot(shot, "calibration-view.png");
  // Inside patch 0's box: its colour as stored; a box edge and the outline white; right
  // of and below the photo black.
  const RGBQUAD dark = checkerphotos::ReferenceBytes(0);
  EXPECT_EQ(PixelAt(shot, 127, 50), wxColour(dark.rgbRed, dark.rgbGreen, dark.rgbBlue));
  EXPECT_EQ(PixelAt(shot, 112, 50), *wxWHITE);   // left edge of box 0
  EXPECT_EQ(PixelAt(shot, 250, 20), *wxWHITE);   // top side of the outline
  EXPECT_EQ(PixelAt(shot, 250, 10), wxColour(51, 51, 51));  // the photo's separators
  EXPECT_EQ(PixelAt(shot, 500, 100), *wxBLACK);
  EXPECT_EQ(PixelAt(shot, 200, 340), *wxBLACK);
}

// The checker display: reference box left, measured box right, in 50 x 25 cells.
TEST(Checker, DrawsReferenceAndMeasuredBoxes) {
  guitest::TestFrame frame(wxSize(400, 200));
  auto* checker = new MyChecker(frame.get(), wxID_ANY, wxNullBitmap, wxPoint(20, 20),
                                wxSize(300, 100));
  for (int k = 0; k < 24; ++k) {
    checker->m_measuredColors[k][0] = 1.0;
    checker->m_measuredColors[k][1] = k / 23.0;
    checker->m_measuredColors[k][2] = 0.0;
  }
  const wxImage image = guitest::RenderDraw(*checker, wxSize(300, 100));
  const auto reference = [](int k) {
    const RGBQUAD q = checkerphotos::ReferenceBytes(k);
    return wxColour(q.rgbRed, q.rgbGreen, q.rgbBlue);
  };
  EXPECT_EQ(PixelAt(image, 5, 2), reference(0));
  EXPECT_EQ(PixelAt(image, 24, 21), reference(0));
  EXPECT_EQ(PixelAt(image, 25, 2), wxColour(255, 0, 0));
  EXPECT_EQ(PixelAt(image, 44, 21), wxColour(255, 0, 0));
  EXPECT_EQ(PixelAt(image, 45, 10), *wxBLACK);  // between the cells
  EXPECT_EQ(PixelAt(image, 4, 10), *wxBLACK);
  EXPECT_EQ(PixelAt(image, 5, 22), *wxBLACK);
  EXPECT_EQ(PixelAt(image, 255, 77), reference(23));
  EXPECT_EQ(PixelAt(image, 275, 77), wxColour(255, 255, 0));
  EXPECT_EQ(PixelAt(image, 105, 52), reference(14));
  EXPECT_EQ(PixelAt(image, 125, 52), wxColour(255, int(14 / 23.0 * 255), 0));

  // It ignores clicks.
  EventRecorder buttons(frame.get(), wxEVT_BUTTON);
  guitest::Click(checker, wxPoint(10, 10));
  PumpEvents();
  EXPECT_EQ(buttons.count(), 0u);
  checker->SetBackgroundColour(wxColour(62, 62, 62));
  guitest::KeepScreenshot(guitest::GrabWindow(frame.get()), "calibration-checker.png");
}

}  // namespace
