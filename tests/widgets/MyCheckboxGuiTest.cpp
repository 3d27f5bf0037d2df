/*
 * Drives MyCheckbox through rendering, construction and mouse input to pin down how it draws,
 * sizes itself and reports presses. Before each test the fixture points the global checkbox and
 * set-button skin pointers at its own solid 15-by-15 bitmaps, each a different colour, and puts
 * the saved pointers back afterwards. Every test can then tell the drawn skin from a single pixel.
 * Reports are counted by an EventRecorder bound on the frame for wxEVT_BUTTON. Most input is
 * synthetic through SendMouse; one test sends real clicks through the X server and waits for each
 * one to come back.
 */
#include "support/GuiTest.h"

#include <wx/uiaction.h>

#include "settings/Settings.h"
#include "widgets/MyCheckbox.h"
#include "widgets/SkinImages.h"

namespace {

using namespace guitest;

// Each skin a colour of its own, so a rendered pixel names the skin that was drawn.
class MyCheckboxTest : public testing::Test {
 protected:
  void SetUp() override {
    SetDefaultInterfaceColours();
    // Saved in this order so TearDown can restore each pointer by index, which undoes any test
    // that points a skin at another bitmap or at null.
    m_saved = {g_skinCboxOn, g_skinCboxOff, g_skinCboxPos, g_skinCboxNeg, g_skinSetButton};
    g_skinCboxOn = &m_on;
    g_skinCboxOff = &m_off;
    g_skinCboxPos = &m_pos;
    g_skinCboxNeg = &m_neg;
    g_skinSetButton = &m_set;
  }
  void TearDown() override {
    g_skinCboxOn = m_saved[0];
    g_skinCboxOff = m_saved[1];
    g_skinCboxPos = m_saved[2];
    g_skinCboxNeg = m_saved[3];
    g_skinSetButton = m_saved[4];
    // Also resets the interface colours, because the hover test overwrites the input colours that
    // later checkboxes copy when they are constructed.
    SetDefaultInterfaceColours();
  }

  // Member initialisers run before SetUp, so the pointers taken there refer to finished bitmaps
  // that live as long as the fixture.
  wxBitmap m_on = SolidBitmap(15, 15, wxColour(0, 200, 0));
  wxBitmap m_off = SolidBitmap(15, 15, wxColour(200, 0, 0));
  wxBitmap m_pos = SolidBitmap(15, 15, wxColour(0, 0, 200));
  wxBitmap m_neg = SolidBitmap(15, 15, wxColour(200, 200, 0));
  wxBitmap m_set = SolidBitmap(15, 15, wxColour(0, 200, 200));
  std::vector<wxBitmap*> m_saved;
  TestFrame m_frame{wxSize(400, 200)};
};

TEST_F(MyCheckboxTest, DrawsTheSkinOfItsModeAndState) {
  const wxColour background(10, 20, 30);
  // An expected value of none means no skin is drawn, so the sampled pixel shows only the cleared
  // background.
  const wxColour none = background;
  struct Case {
    int mode, state;
    wxColour expected;
  } cases[] = {
      {0, 1, wxColour(0, 200, 0)},    {0, 0, wxColour(200, 0, 0)},   {0, 2, wxColour(200, 0, 0)},
      {0, -1, wxColour(200, 0, 0)},   {1, 0, wxColour(200, 0, 0)},   {1, -4, wxColour(200, 0, 0)},
      {1, 1, wxColour(0, 0, 200)},    {1, 2, wxColour(200, 200, 0)}, {1, 3, none},
      {1, 9, none},                   {2, 0, wxColour(0, 200, 200)}, {2, 7, wxColour(0, 200, 200)},
      {5, 0, none},                   {-1, 1, none},
  };
  // The table reads: mode 0 draws the on skin for state 1 and the off skin for any other state.
  // Mode 1 draws off for state 0 or below, pos for 1, neg for 2 and nothing from 3 up. Mode 2
  // draws the set button whatever the state, and modes 5 and -1 draw nothing. One box is reused,
  // with m_mode and m_state rewritten before each render.
  MyCheckbox box(m_frame.get(), 387, m_off, "Live View", wxPoint(10, 10), wxSize(100, 20));
  box.SetBackgroundColour(background);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " state " << c.state);
    box.m_mode = c.mode;
    box.m_state = c.state;
    // Rendered at 40 by 20 regardless of the box's own size, so a skin at (0, 0) covers pixels 0
    // to 14 and the samples at 15 fall just outside it.
    wxImage image = RenderDraw(box, wxSize(40, 20));
    EXPECT_EQ(PixelAt(image, 7, 7), c.expected);
    EXPECT_EQ(PixelAt(image, 14, 14), c.expected);  // the whole skin, at (0, 0)
    EXPECT_EQ(PixelAt(image, 15, 5), background);   // cleared beside it
    EXPECT_EQ(PixelAt(image, 5, 15), background);
  }
}

TEST_F(MyCheckboxTest, EmptySkinShowsOnlyTheBackground) {
  wxBitmap empty;
  // A new box is in mode 0, state 0, so it draws whatever g_skinCboxOff points at.
  g_skinCboxOff = &empty;
  MyCheckbox box(m_frame.get(), 1, m_off, "x", wxPoint(0, 0), wxSize(50, 20));
  box.SetBackgroundColour(wxColour(1, 2, 3));
  wxImage image = RenderDraw(box, wxSize(30, 20));
  EXPECT_EQ(PixelAt(image, 5, 5), wxColour(1, 2, 3));
  g_skinCboxOff = nullptr;  // not loaded at all: the same
  image = RenderDraw(box, wxSize(30, 20));
  EXPECT_EQ(PixelAt(image, 5, 5), wxColour(1, 2, 3));
}

TEST_F(MyCheckboxTest, WidthIsBitmapPlusTwentyPlusLabel) {
  MyCheckbox box(m_frame.get(), 1, m_on, "Live View with a longer label", wxPoint(12, 34),
                 wxSize(5, 17));
  const int labelWidth = box.m_label->GetSize().x;
  EXPECT_GT(labelWidth, 60);
  // The width is the constructor's bitmap (15 wide), a gap of 20 and the label's own width; the
  // requested width of 5 is dropped, but the requested height of 17 is kept.
  EXPECT_EQ(box.GetSize(), wxSize(15 + 20 + labelWidth, 17));
  EXPECT_EQ(box.GetPosition(), wxPoint(12, 34));

  MyCheckbox noBitmap(m_frame.get(), 2, wxNullBitmap, "Live View with a longer label",
                      wxPoint(0, 60), wxSize(5, 17));
  // With wxNullBitmap the bitmap term is zero, leaving the gap of 20 plus the label.
  EXPECT_EQ(noBitmap.GetSize().x, 20 + noBitmap.m_label->GetSize().x);
}

TEST_F(MyCheckboxTest, LabelIsAnEightPointChildAtSixteenOne) {
  MyCheckbox box(m_frame.get(), 1, m_on, "Live View", wxPoint(0, 0), wxSize(5, 20));
  ASSERT_NE(box.m_label, nullptr);
  EXPECT_EQ(box.m_label->GetParent(), &box);
  EXPECT_EQ(box.m_label->GetLabel(), "Live View");
  // One pixel past the 15-wide skin, with the input colours that are current at construction.
  EXPECT_EQ(box.m_label->GetPosition(), wxPoint(16, 1));
  EXPECT_EQ(box.m_label->GetName(), "staticText");
  EXPECT_EQ(box.m_label->GetFont().GetPointSize(), 8);
  EXPECT_EQ(box.m_label->GetFont().GetFamily(), wxFONTFAMILY_SWISS);
  EXPECT_EQ(box.m_label->GetForegroundColour(), g_colourInputFg);
  EXPECT_EQ(box.m_label->GetBackgroundColour(), g_colourInputBg);
  EXPECT_EQ(box.m_hovered, 0);
  EXPECT_EQ(box.m_mode, 0);
  EXPECT_EQ(box.m_state, 0);
}

TEST_F(MyCheckboxTest, ZeroHeightStaysZero) {
  // The given height is used as it is, even though the eight-point label would not fit in it.
  MyCheckbox box(m_frame.get(), 1, m_on, "Live View", wxPoint(0, 0), wxSize(50, 0));
  EXPECT_EQ(box.GetSize().y, 0);
}

TEST_F(MyCheckboxTest, LeftPressOnImageOrLabelReportsOnceAndKeepsTheState) {
  MyCheckbox box(m_frame.get(), 387, m_on, "Live View", wxPoint(10, 10), wxSize(5, 20));
  EventRecorder recorder(m_frame.get(), wxEVT_BUTTON);
  int stateSeenByOwner = -1;
  // Reading m_state inside the handler shows the press has not flipped the state by the time the
  // owner is told, and the later check shows the box never flips it.
  recorder.onEvent = [&](wxCommandEvent&) { stateSeenByOwner = box.m_state; };

  box.m_state = 1;
  SendMouse(&box, wxEVT_LEFT_DOWN, wxPoint(5, 5));
  ASSERT_EQ(recorder.count(), 1u);  // synchronous: the owner ran inside the press
  EXPECT_EQ(recorder.entries[0].id, 387);
  EXPECT_EQ(recorder.entries[0].object, &box);
  EXPECT_EQ(stateSeenByOwner, 1);

  // A press on the label child is reported with the box's id and the box as the event object,
  // never the label.
  SendMouse(box.m_label, wxEVT_LEFT_DOWN, wxPoint(2, 2));
  ASSERT_EQ(recorder.count(), 2u);
  EXPECT_EQ(recorder.entries[1].id, 387);
  EXPECT_EQ(recorder.entries[1].object, &box);
  EXPECT_EQ(box.m_state, 1);
}

TEST_F(MyCheckboxTest, OnlyALeftPressReports) {
  MyCheckbox box(m_frame.get(), 5, m_on, "Live View", wxPoint(10, 10), wxSize(5, 20));
  EventRecorder recorder(m_frame.get(), wxEVT_BUTTON);
  // A double click arrives as down, up, double-click, up: one report.
  for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP})
    SendMouse(&box, type, wxPoint(5, 5));
  // The double-click event is not treated as a second press.
  EXPECT_EQ(recorder.count(), 1u);
  // Each other button and the wheel go both to the box and to its label, and neither path reports.
  for (wxEventType type : {wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN,
                           wxEVT_RIGHT_DCLICK, wxEVT_AUX1_DOWN, wxEVT_AUX2_DOWN, wxEVT_MOUSEWHEEL}) {
    SendMouse(&box, type, wxPoint(5, 5));
    SendMouse(box.m_label, type, wxPoint(2, 2));
  }
  EXPECT_EQ(recorder.count(), 1u);
}

// Real pointer clicks through the X server: on GTK the label has no window of its
// own, so the press may reach the box directly. Either way one press, one report.
TEST_F(MyCheckboxTest, RealClicksOnImageAndLabelReportOnceEach) {
  MyCheckbox box(m_frame.get(), 9, m_on, "Live View", wxPoint(20, 20), wxSize(5, 20));
  EventRecorder recorder(m_frame.get(), wxEVT_BUTTON);
  // Raised and pumped so the frame is on top and mapped before the pointer moves over it.
  m_frame->Raise();
  PumpEvents();
  wxUIActionSimulator sim;
  ScopedSingleClicks singleClicks;  // the second click follows the first at once
  // One target on the skin and one inside the label, both converted to screen coordinates.
  const wxPoint targets[] = {box.ClientToScreen(wxPoint(5, 8)),
                             box.m_label->ClientToScreen(wxPoint(4, 5))};
  size_t expected = 0;
  for (wxPoint target : targets) {
    ASSERT_TRUE(MovePointer(target));
    sim.MouseClick();
    // The press comes back from the X server; a loaded one takes its time.
    EXPECT_TRUE(WaitUntil([&] { return recorder.count() > expected; }, 5000));
    ++expected;
    // Whatever else the click sent has arrived once the pointer is reported again.
    ASSERT_TRUE(MovePointer(target));
    // The count matches the clicks made so far, so no press was reported by both the label and the
    // box.
    EXPECT_EQ(recorder.count(), expected);
  }
}

TEST_F(MyCheckboxTest, HoverColoursTheLabelUntilTheLeave) {
  g_colourInputFg = wxColour(1, 1, 1);
  g_colourInputSel = wxColour(2, 2, 2);
  g_colourInputBg = wxColour(3, 3, 3);
  MyCheckbox box(m_frame.get(), 1, m_on, "Live View", wxPoint(0, 0), wxSize(5, 20));
  // Copies: later changes of the interface colours do not reach it.
  g_colourInputFg = wxColour(100, 100, 100);
  g_colourInputSel = wxColour(110, 110, 110);

  // The leftDown argument marks the left button as held, which turns this motion into a drag.
  SendMouse(&box, wxEVT_MOTION, wxPoint(3, 3), 0, /*leftDown=*/true);
  EXPECT_EQ(box.m_hovered, 0);  // a drag is no hover
  SendMouse(&box, wxEVT_MOTION, wxPoint(3, 3));
  EXPECT_EQ(box.m_hovered, 1);
  // Hover uses the selection colour copied at construction, (2, 2, 2), not the later (110, 110,
  // 110).
  EXPECT_EQ(box.m_label->GetForegroundColour(), wxColour(2, 2, 2));
  SendMouse(&box, wxEVT_LEFT_DOWN, wxPoint(3, 3));
  EXPECT_EQ(box.m_hovered, 1);  // only leaving ends it
  SendMouse(&box, wxEVT_LEAVE_WINDOW, wxPoint(-1, 3));
  EXPECT_EQ(box.m_hovered, 0);
  // Leaving restores the foreground copied at construction, (1, 1, 1).
  EXPECT_EQ(box.m_label->GetForegroundColour(), wxColour(1, 1, 1));
  SendMouse(&box, wxEVT_ENTER_WINDOW, wxPoint(0, 3));
  EXPECT_EQ(box.m_hovered, 1);
  // Entering hovers again without any motion, and the background stays the copied (3, 3, 3)
  // throughout.
  EXPECT_EQ(box.m_label->GetBackgroundColour(), wxColour(3, 3, 3));
}

}  // namespace
