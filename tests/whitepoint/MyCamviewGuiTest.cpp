#include "support/GuiTest.h"

#include <memory>

#include <wx/uiaction.h>

#include "FakeCamera.h"
#include "whitepoint/MyCamview.h"

namespace {

using guitest::EventRecorder;
using guitest::GrabWindow;
using guitest::PixelAt;
using guitest::PumpEvents;
using guitest::TestFrame;
using guitest::WaitUntil;

class CamviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_view = new MyCamview(m_frame.get(), 389, wxPoint(10, 20), wxSize(640, 480));
    m_frame->Show();
    m_frame->Raise();
    ASSERT_TRUE(WaitUntil([&] { return m_view->IsShownOnScreen(); }));
    PumpEvents();
  }

  FakeCameras m_cameras;
  TestFrame m_frame{wxSize(700, 560)};
  MyCamview* m_view = nullptr;
};

TEST_F(CamviewTest, StartsWithAnUnopenedCaptureASmallBitmapAndTheCentredSquare) {
  ASSERT_NE(m_view->m_capture, nullptr);
  EXPECT_FALSE(m_view->m_capture->IsOpened());
  EXPECT_EQ(m_view->m_bitmap.GetSize(), wxSize(10, 10));
  EXPECT_EQ(m_view->m_bitmap.GetDepth(), 24);
  EXPECT_EQ(m_view->m_pickX, 0.5f);
  EXPECT_EQ(m_view->m_pickY, 0.5f);
  EXPECT_EQ(m_view->m_pickHalfSize, 30.0f);
}

TEST_F(CamviewTest, LeftDragMovesAndResizesTheSquareAndReportsEveryStep) {
  EventRecorder reports(m_frame.get(), wxEVT_BUTTON);
  wxUIActionSimulator sim;
  auto at = [&](int x, int y) { return m_view->ClientToScreen(wxPoint(x, y)); };

  // Without the button nothing changes and nothing is reported.
  sim.MouseMove(at(100, 100));
  PumpEvents();
  wxMilliSleep(100);
  PumpEvents();
  EXPECT_EQ(reports.count(), 0u);
  EXPECT_EQ(m_view->m_pickX, 0.5f);

  // A press far from the corner moves the centre there.
  sim.MouseDown();
  ASSERT_TRUE(WaitUntil([&] { return reports.count() >= 1; }, 5000));
  EXPECT_FLOAT_EQ(m_view->m_pickX, 0.15625f);
  EXPECT_FLOAT_EQ(m_view->m_pickY, 100.0f / 480);
  EXPECT_EQ(reports.entries[0].id, 389);
  EXPECT_EQ(reports.entries[0].object, m_view);
  sim.MouseUp();
  PumpEvents();
  wxMilliSleep(600);  // no double click with the next press

  // Back at the centre, a press within 10 pixels of the corner (350, 270) resizes.
  m_view->m_pickX = m_view->m_pickY = 0.5f;
  sim.MouseMove(at(355, 268));
  PumpEvents();
  size_t before = reports.count();
  sim.MouseDown();
  ASSERT_TRUE(WaitUntil([&] { return reports.count() > before; }, 5000));
  EXPECT_EQ(m_view->m_pickHalfSize, 28.0f);
  EXPECT_EQ(m_view->m_pickX, 0.5f);

  // Dragging the corner in past the centre leaves a square of one pixel, each step
  // reported while the button is held.
  for (int d = 4; d <= 36; d += 4) {
    before = reports.count();
    sim.MouseMove(at(348 - d, 268 - d));
    ASSERT_TRUE(WaitUntil([&] { return reports.count() > before; }, 5000)) << d;
    if (d == 4) {
      EXPECT_EQ(m_view->m_pickHalfSize, 24.0f);
    }
  }
  EXPECT_EQ(m_view->m_pickHalfSize, 1.0f);
  EXPECT_EQ(m_view->m_pickX, 0.5f);
  for (const auto& entry : reports.entries) EXPECT_EQ(entry.id, 389);
  sim.MouseUp();
  PumpEvents();
}

TEST_F(CamviewTest, FrameFillsTheViewUnderAHalfTransparentSquare) {
  // A quarter-size frame is stretched over the whole view; the square is drawn in frame
  // pixels, so it doubles too: frame (130..190, 90..150) is view (260..380, 180..300).
  m_view->m_bitmap = guitest::SolidBitmap(320, 240, wxColour(0, 0, 200));
  const wxImage shown = GrabWindow(m_view);
  ASSERT_EQ(shown.GetSize(), wxSize(640, 480));
  for (wxPoint p : {wxPoint(2, 2), wxPoint(637, 477), wxPoint(320, 240), wxPoint(320, 170)})
    EXPECT_EQ(PixelAt(shown, p.x, p.y), wxColour(0, 0, 200)) << p.x << "," << p.y;

  // Along the top edge the line is white blended half into the blue.
  int lineAt = -1;
  for (int y = 175; y < 186 && lineAt < 0; ++y)
    if (PixelAt(shown, 320, y) != wxColour(0, 0, 200)) lineAt = y;
  ASSERT_GE(lineAt, 178);
  EXPECT_LE(lineAt, 182);
  const wxColour line = PixelAt(shown, 320, lineAt);
  EXPECT_GT(line.Red(), 90);
  EXPECT_LT(line.Red(), 170);
  EXPECT_GT(line.Blue(), 200);
  // The left edge, and the handle around the lower-right corner (380, 300).
  EXPECT_NE(PixelAt(shown, 260, 240), wxColour(0, 0, 200));
  EXPECT_NE(PixelAt(shown, 380 - 8, 300 - 8), wxColour(0, 0, 200));
  EXPECT_EQ(PixelAt(shown, 380 - 14, 300 - 14), wxColour(0, 0, 200));
}

TEST(Camview, DestroyingTheViewClosesItsCamera) {
  FakeCameras cameras;
  cameras.present = {0};
  TestFrame frame;
  auto* view = new MyCamview(frame.get(), 389, wxPoint(0, 0), wxSize(64, 48));
  ASSERT_TRUE(view->m_capture->Open(0));
  EXPECT_EQ(cameras.live, 1);
  view->Destroy();
  PumpEvents();
  EXPECT_EQ(cameras.live, 0);
}

}  // namespace
