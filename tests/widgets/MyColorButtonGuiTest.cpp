/*
 * Exercises MyColorButton, a swatch that paints a black-outlined fill with corners that round as
 * it widens and, in mode 0, opens a colour dialog on a left press. It holds its colour in two
 * forms: the double components m_red, m_green and m_blue, which painting reads, and the wxColour
 * m_colour, which seeds the dialog. The tests show where these two forms drift apart.
 * ScriptedDialogs stands in for the dialog: it records each request and answers from
 * colourAnswers. A test queues an answer, sends a press, then checks the recorded request, the
 * stored colour and the wxEVT_BUTTON reports seen by an EventRecorder on the frame.
 */
#include "support/GuiTest.h"

#include "widgets/MyColorButton.h"

namespace {

using namespace guitest;

// Holds the frame and the scripted dialogs that every press in these tests reaches; an empty
// answer queue acts as a cancelled dialog.
class MyColorButtonTest : public testing::Test {
 protected:
  TestFrame m_frame{wxSize(400, 200)};
  ScriptedDialogs m_dialogs;
};

// Which of the three the corner pixel (1, 1) shows tells the corner radius apart:
// square corners put the fill there, radius 3 the outline, radius 5 the background.
TEST_F(MyColorButtonTest, CornerRadiusFollowsTheWidth) {
  enum Kind { Fill, Outline, Background };
  struct Case {
    int width;
    Kind atOneOne;
  } cases[] = {{9, Fill}, {19, Fill}, {30, Outline}, {50, Background}, {200, Background}};
  // Square corners show up to width 19, a radius-3 corner at 30 and a radius-5 corner from 50 up;
  // only these widths are checked.
  MyColorButton swatch(m_frame.get(), 1, 255, 255, 255, 0, wxPoint(0, 0), wxSize(50, 20));
  swatch.SetBackgroundColour(wxColour(0, 0, 255));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "width " << c.width);
    wxImage image = RenderDraw(swatch, wxSize(c.width, 20));
    const wxColour p = PixelAt(image, 1, 1);
    // Classified by colour: the white fill has red over 200, the (0, 0, 255) background has blue
    // over 150 with no red, and anything else counts as the black outline.
    Kind kind = p.Red() > 200 ? Fill : (p.Blue() > 150 ? Background : Outline);
    EXPECT_EQ(kind, c.atOneOne) << p.GetAsString(wxC2S_CSS_SYNTAX);
    if (c.width < 10) {
      EXPECT_LT(image.GetBlue(0, 0), 40);  // square: the outline reaches (0, 0)
    }
    // From width 50 the rounded corner leaves even (0, 0) in the background colour.
    if (c.width >= 50) {
      EXPECT_EQ(PixelAt(image, 0, 0), wxColour(0, 0, 255));
    }
  }
}

TEST_F(MyColorButtonTest, OutlineIsBlackAllRound) {
  MyColorButton swatch(m_frame.get(), 1, 255, 255, 255, 0, wxPoint(0, 0), wxSize(60, 24));
  wxImage image = RenderDraw(swatch, wxSize(60, 24));
  for (wxPoint p : {wxPoint(30, 0), wxPoint(30, 23), wxPoint(0, 12), wxPoint(59, 12)})
    EXPECT_EQ(PixelAt(image, p.x, p.y), *wxBLACK) << p.x << "," << p.y;
  EXPECT_EQ(PixelAt(image, 30, 12), *wxWHITE);
  EXPECT_EQ(PixelAt(image, 1, 12), *wxWHITE);  // the outline is one pixel wide
}

// Components are painted as the low byte of component * 255, not clamped.
TEST_F(MyColorButtonTest, FillBytesWrapForOutOfRangeComponents) {
  struct Case {
    double component;
    int byte;
  } cases[] = {{0.0, 0},    {1.0, 255}, {0.5, 127}, {1.2, 50},
               {-0.5, 129}, {2.0, 254}, {std::nan(""), 0}};
  // Worked values: 1.2 * 255 = 306, whose low byte is 50. 2.0 * 255 = 510 gives 254. -0.5 * 255 =
  // -127.5 truncates to -127, whose low byte is 129. 0.5 * 255 = 127.5 truncates to 127, and NaN
  // paints as 0.
  MyColorButton swatch(m_frame.get(), 1, 0, 0, 0, 0, wxPoint(0, 0), wxSize(40, 20));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "component " << c.component);
    swatch.m_red = c.component;
    // Green is held at 0.2, so its expected byte, 0.2 * 255 = 51, shows that only the out-of-range
    // components wrap.
    swatch.m_green = 0.2;
    swatch.m_blue = c.component;
    wxImage image = RenderDraw(swatch, wxSize(40, 20));
    EXPECT_EQ(PixelAt(image, 20, 10), wxColour(c.byte, 51, c.byte));
  }
}

TEST_F(MyColorButtonTest, ConstructorKeepsBytesAndClampsTheDialogColour) {
  MyColorButton swatch(m_frame.get(), 1, 300, -5, 128, 0, wxPoint(0, 0), wxSize(40, 20));
  // The integer arguments are divided by 255 without clamping, so the components can fall outside
  // 0 to 1.
  EXPECT_DOUBLE_EQ(swatch.m_red, 300 / 255.0);
  EXPECT_DOUBLE_EQ(swatch.m_green, -5 / 255.0);
  EXPECT_DOUBLE_EQ(swatch.m_blue, 128 / 255.0);
  // m_colour instead clamps each byte into 0..255 with full alpha, and that clamped colour is what
  // the dialog starts from below.
  EXPECT_EQ(swatch.m_colour, wxColour(255, 0, 128, 255));
  EXPECT_EQ(swatch.m_dialogOpen, 0);
  EXPECT_EQ(swatch.m_mode, 0);
  // Painting uses the unclamped components: 300 has low byte 44 and -5 has low byte 251.
  wxImage image = RenderDraw(swatch, wxSize(40, 20));
  EXPECT_EQ(PixelAt(image, 20, 10), wxColour(44, 251, 128));  // 300 and -5 wrap when painted
  SendMouse(&swatch, wxEVT_LEFT_DOWN, wxPoint(5, 5));
  ASSERT_EQ(m_dialogs.colours.size(), 1u);
  EXPECT_EQ(m_dialogs.colours[0].initial, wxColour(255, 0, 128));
}

TEST_F(MyColorButtonTest, ConfirmedDialogTakesTheColourAndReportsOnce) {
  MyColorButton swatch(m_frame.get(), 337, 1, 2, 3, 0, wxPoint(0, 0), wxSize(40, 20));
  EventRecorder recorder(m_frame.get(), wxEVT_BUTTON);
  wxColour seenByOwner;
  recorder.onEvent = [&](wxCommandEvent&) { seenByOwner = swatch.m_colour; };
  // The queued answer is taken by the next dialog request, so exactly one press is confirmed.
  m_dialogs.colourAnswers.push_back(wxColour(10, 20, 30));
  SendMouse(&swatch, wxEVT_LEFT_DOWN, wxPoint(5, 5));

  ASSERT_EQ(m_dialogs.colours.size(), 1u);
  EXPECT_EQ(m_dialogs.colours[0].title, "Choose Color");
  EXPECT_EQ(m_dialogs.colours[0].initial, wxColour(1, 2, 3));
  ASSERT_EQ(recorder.count(), 1u);
  EXPECT_EQ(recorder.entries[0].id, 337);
  EXPECT_EQ(recorder.entries[0].object, &swatch);
  EXPECT_EQ(seenByOwner, wxColour(10, 20, 30));  // reported after the colour was taken
  EXPECT_DOUBLE_EQ(swatch.m_red, 10 / 255.0);
  EXPECT_DOUBLE_EQ(swatch.m_green, 20 / 255.0);
  EXPECT_DOUBLE_EQ(swatch.m_blue, 30 / 255.0);
  // The answer is stored with alpha 255, and the components are recomputed as byte / 255.
  EXPECT_EQ(swatch.m_colour.Alpha(), 255);
  // The open flag is cleared once the dialog returns, so a later press can open it again.
  EXPECT_EQ(swatch.m_dialogOpen, 0);

  // The colour it started from, confirmed again: stored and reported again.
  m_dialogs.colourAnswers.push_back(wxColour(10, 20, 30));
  SendMouse(&swatch, wxEVT_LEFT_DOWN, wxPoint(5, 5));
  EXPECT_EQ(m_dialogs.colours[1].initial, wxColour(10, 20, 30));
  // No comparison with the previous colour holds the report back.
  EXPECT_EQ(recorder.count(), 2u);
}

TEST_F(MyColorButtonTest, CancelledDialogChangesNothing) {
  MyColorButton swatch(m_frame.get(), 5, 100, 150, 200, 0, wxPoint(0, 0), wxSize(40, 20));
  EventRecorder recorder(m_frame.get(), wxEVT_BUTTON);
  SendMouse(&swatch, wxEVT_LEFT_DOWN, wxPoint(5, 5));  // no answer queued: Cancel
  EXPECT_EQ(m_dialogs.colours.size(), 1u);
  EXPECT_EQ(recorder.count(), 0u);
  // Both forms keep the constructor's values, and no report goes out.
  EXPECT_EQ(swatch.m_colour, wxColour(100, 150, 200));
  EXPECT_DOUBLE_EQ(swatch.m_green, 150 / 255.0);
  EXPECT_EQ(swatch.m_dialogOpen, 0);
}

TEST_F(MyColorButtonTest, OtherModesReportAtOnceWithoutDialog) {
  // Only mode 0 opens the dialog; modes 1, 2 and -1 each report the press straight away with the
  // swatch's id.
  for (int mode : {1, 2, -1}) {
    MyColorButton swatch(m_frame.get(), 4000 + mode, 1, 2, 3, mode, wxPoint(0, 0), wxSize(40, 20));
    EventRecorder recorder(m_frame.get(), wxEVT_BUTTON);
    SendMouse(&swatch, wxEVT_LEFT_DOWN, wxPoint(5, 5));
    ASSERT_EQ(recorder.count(), 1u) << "mode " << mode;
    EXPECT_EQ(recorder.entries[0].id, 4000 + mode);
  }
  EXPECT_TRUE(m_dialogs.colours.empty());
}

// Every mouse event but the left press goes on to the owner, at swatch positions.
TEST_F(MyColorButtonTest, OwnerSeesEveryMouseEventButTheLeftPress) {
  // Mode 1 keeps the dialog out of the way, so the single left press yields just a report.
  MyColorButton swatch(m_frame.get(), 5, 1, 2, 3, 1, wxPoint(50, 50), wxSize(40, 20));
  std::vector<wxEventType> seen;
  std::vector<wxPoint> positions;
  auto record = [&](wxMouseEvent& e) {
    seen.push_back(e.GetEventType());
    positions.push_back(e.GetPosition());
  };
  // Mouse events do not travel to parent windows by themselves in wxWidgets, so the frame's
  // handlers see these only because the swatch passes them on.
  m_frame->Bind(wxEVT_LEFT_DOWN, record);
  m_frame->Bind(wxEVT_LEFT_UP, record);
  m_frame->Bind(wxEVT_LEFT_DCLICK, record);
  m_frame->Bind(wxEVT_RIGHT_DOWN, record);
  m_frame->Bind(wxEVT_MOTION, record);
  EventRecorder recorder(m_frame.get(), wxEVT_BUTTON);

  for (wxEventType type :
       {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP, wxEVT_RIGHT_DOWN,
        wxEVT_MOTION})
    SendMouse(&swatch, type, wxPoint(7, 8));
  EXPECT_EQ(seen, (std::vector<wxEventType>{wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP,
                                            wxEVT_RIGHT_DOWN, wxEVT_MOTION}));
  // Positions arrive as they were sent to the swatch, not shifted by its (50, 50) offset into
  // frame coordinates.
  for (wxPoint p : positions) EXPECT_EQ(p, wxPoint(7, 8));
  EXPECT_EQ(recorder.count(), 1u);  // the double click reported nothing more
}

// A press while the swatch's own dialog runs opens no second one.
class ReentrantDialogs : public ScriptedDialogs {
 public:
  // Set by the test before the first press; the nested press inside ChooseColour goes to this
  // swatch.
  MyColorButton* swatch = nullptr;
  // On the first request only, checked before the base records it, presses the swatch again while
  // its dialog is still open, then answers as usual.
  bool ChooseColour(wxWindow* parent, const ColourRequest& request, wxColour& colour) override {
    if (colours.empty()) SendMouse(swatch, wxEVT_LEFT_DOWN, wxPoint(3, 3));
    return ScriptedDialogs::ChooseColour(parent, request, colour);
  }
};

TEST(MyColorButtonReentry, PressWhileTheDialogIsOpenIsIgnored) {
  TestFrame frame;
  ReentrantDialogs dialogs;
  MyColorButton swatch(frame.get(), 5, 1, 2, 3, 0, wxPoint(0, 0), wxSize(40, 20));
  dialogs.swatch = &swatch;
  dialogs.colourAnswers.push_back(wxColour(9, 9, 9));
  EventRecorder recorder(frame.get(), wxEVT_BUTTON);
  SendMouse(&swatch, wxEVT_LEFT_DOWN, wxPoint(5, 5));
  // One request and one report: the nested press was dropped while the dialog was open, and the
  // outer answer still went through.
  EXPECT_EQ(dialogs.colours.size(), 1u);
  EXPECT_EQ(recorder.count(), 1u);
  EXPECT_EQ(swatch.m_dialogOpen, 0);
}

TEST_F(MyColorButtonTest, SetColourWritesBothFormsAndReportsNothing) {
  MyColorButton swatch(m_frame.get(), 5, 1, 2, 3, 0, wxPoint(0, 0), wxSize(40, 20));
  EventRecorder recorder(m_frame.get(), wxEVT_BUTTON);
  // The alpha of 7 is dropped; both the components and m_colour are rewritten, with full alpha in
  // m_colour.
  swatch.SetColour(wxColour(255, 0, 128, 7));
  EXPECT_DOUBLE_EQ(swatch.m_red, 1.0);
  EXPECT_DOUBLE_EQ(swatch.m_green, 0.0);
  EXPECT_DOUBLE_EQ(swatch.m_blue, 128 / 255.0);
  EXPECT_EQ(swatch.m_colour, wxColour(255, 0, 128, 255));
  // Unlike a confirmed dialog, SetColour sends no wxEVT_BUTTON.
  EXPECT_EQ(recorder.count(), 0u);
  SendMouse(&swatch, wxEVT_LEFT_DOWN, wxPoint(5, 5));
  EXPECT_EQ(m_dialogs.colours.at(0).initial, wxColour(255, 0, 128));
}

TEST_F(MyColorButtonTest, WritingOnlyTheComponentsLeavesTheDialogColour) {
  MyColorButton swatch(m_frame.get(), 5, 1, 2, 3, 0, wxPoint(0, 0), wxSize(40, 20));
  swatch.m_red = 1.0;
  swatch.m_green = 1.0;
  swatch.m_blue = 1.0;
  // Painting reads only the components, so the white shows at once.
  EXPECT_EQ(PixelAt(RenderDraw(swatch, wxSize(40, 20)), 20, 10), *wxWHITE);
  SendMouse(&swatch, wxEVT_LEFT_DOWN, wxPoint(5, 5));
  // The dialog still starts from the constructor's (1, 2, 3), because only m_colour seeds it and
  // the component writes left it unchanged.
  EXPECT_EQ(m_dialogs.colours.at(0).initial, wxColour(1, 2, 3));
}

}  // namespace
