/*
 * Tests how the MyXIcns button draws and how it handles the mouse. The fixture sets the input
 * colours to pure blue background, green text and red selection, so a text pixel can be told from
 * the panel by a single channel. Each test builds a button on a TestFrame, then either renders it
 * with RenderDraw and inspects pixels, or feeds events through SendMouse and checks m_hovered or
 * the recorded wxEVT_BUTTON events. TearDown restores the default colours so later tests see the
 * normal palette.
 */
#include "support/GuiTest.h"

#include "settings/Settings.h"
#include "widgets/MyXIcns.h"

namespace {

using namespace guitest;

// Leftmost column at or right of `from` holding a pixel of the text: with a blue
// panel, green text pixels have green, red (hover) text pixels have red.
int LeftmostText(const wxImage& image, int from, bool hoverColour) {
  // Scans whole columns left to right and returns the first column with any channel value above
  // 60, or -1 if none has one. The blue panel has zero red and green, so only text pixels pass the
  // threshold.
  for (int x = from; x < image.GetWidth(); ++x)
    for (int y = 0; y < image.GetHeight(); ++y)
      if ((hoverColour ? image.GetRed(x, y) : image.GetGreen(x, y)) > 60) return x;
  return -1;
}

class MyXIcnsTest : public testing::Test {
 protected:
  void SetUp() override {
    SetDefaultInterfaceColours();
    g_colourInputBg = wxColour(0, 0, 255);
    g_colourInputFg = wxColour(0, 255, 0);
    g_colourInputSel = wxColour(255, 0, 0);
  }
  void TearDown() override { SetDefaultInterfaceColours(); }
  TestFrame m_frame{wxSize(400, 200)};
  // The icon has no red or green, so LeftmostText never mistakes it for text.
  wxBitmap m_icon = SolidBitmap(15, 12, wxColour(0, 0, 80));
};

TEST_F(MyXIcnsTest, TextStartsFiveRightOfTheIcon) {
  struct Case {
    wxBitmap icon;
    int start;
  } cases[] = {{SolidBitmap(15, 12, wxColour(0, 0, 80)), 20},
               {wxNullBitmap, 5},
               {SolidBitmap(32, 18, wxColour(0, 0, 80)), 37}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "text start " << c.start);
    MyXIcns button(m_frame.get(), 1, c.icon, "Hi there", wxPoint(0, 0), wxSize(140, 20));
    wxImage image = RenderDraw(button, wxSize(140, 20));
    const int left = LeftmostText(image, 0, false);
    EXPECT_GE(left, c.start);
    EXPECT_LE(left, c.start + 1);  // at most the glyph's side bearing
    // The text is drawn from the top edge: ink in the upper half.
    bool inkUpTop = false;
    // Looks in the first five columns of the text, rows 0 to 5 of the 20-pixel-high button.
    for (int x = left; x < left + 5; ++x)
      for (int y = 0; y < 6; ++y) inkUpTop |= image.GetGreen(x, y) > 60;
    EXPECT_TRUE(inkUpTop);
  }
}

TEST_F(MyXIcnsTest, PanelInInputBgWithRoundedCornersAndIconUnmasked) {
  wxBitmap icon = SolidBitmap(15, 12, wxColour(200, 0, 200));
  // The mask colour is every pixel of the icon, so magenta at (5,5) shows the mask was not
  // applied.
  icon.SetMask(new wxMask(icon, wxColour(200, 0, 200)));  // all transparent, were a mask applied
  MyXIcns button(m_frame.get(), 1, icon, "", wxPoint(0, 0), wxSize(60, 20));
  wxImage image = RenderDraw(button, wxSize(60, 20));
  EXPECT_EQ(PixelAt(image, 5, 5), wxColour(200, 0, 200));
  EXPECT_EQ(PixelAt(image, 30, 10), wxColour(0, 0, 255));
  EXPECT_EQ(PixelAt(image, 59, 10), wxColour(0, 0, 255));  // no outline
  EXPECT_EQ(PixelAt(image, 30, 19), wxColour(0, 0, 255));
  // Rounded: the corners keep most of what was there before (RenderDraw's black).
  EXPECT_LT(image.GetBlue(59, 19), 128);
  EXPECT_LT(image.GetBlue(0, 19), 128);
}

TEST_F(MyXIcnsTest, InterfaceColoursAreReadLiveButTheHoverColourIsACopy) {
  MyXIcns button(m_frame.get(), 1, m_icon, "Auto Light", wxPoint(0, 0), wxSize(140, 20));
  // These colours are set after construction, and the render shows the new background and green
  // text, so both are read at draw time.
  g_colourInputBg = wxColour(0, 0, 200);
  g_colourInputFg = wxColour(0, 180, 0);
  // Black selection would leave no red, yet the hovered text below is red.
  g_colourInputSel = wxColour(0, 0, 0);
  wxImage image = RenderDraw(button, wxSize(140, 20));
  EXPECT_EQ(PixelAt(image, 130, 15), wxColour(0, 0, 200));
  EXPECT_NE(LeftmostText(image, 15, false), -1);
  EXPECT_EQ(LeftmostText(image, 15, true), -1);

  SendMouse(&button, wxEVT_ENTER_WINDOW, wxPoint(3, 3));
  image = RenderDraw(button, wxSize(140, 20));
  EXPECT_NE(LeftmostText(image, 15, true), -1);  // the red copied at construction
  EXPECT_EQ(LeftmostText(image, 15, false), -1);
}

TEST_F(MyXIcnsTest, HoverLastsUntilAnyOtherMouseEvent) {
  MyXIcns button(m_frame.get(), 1, m_icon, "Generate Mask", wxPoint(0, 0), wxSize(140, 20));
  EXPECT_EQ(button.m_hovered, 0);
  struct Step {
    wxEventType type;
    bool leftHeld;
    int hovered;
  } steps[] = {
      {wxEVT_ENTER_WINDOW, false, 1}, {wxEVT_LEAVE_WINDOW, false, 0}, {wxEVT_MOTION, false, 1},
      {wxEVT_MOTION, false, 1},       {wxEVT_LEFT_DOWN, false, 0},    {wxEVT_MOTION, true, 0},
      {wxEVT_LEFT_UP, false, 0},      {wxEVT_MOTION, false, 1},       {wxEVT_MOUSEWHEEL, false, 0},
      {wxEVT_MOTION, false, 1},       {wxEVT_RIGHT_UP, false, 0},
  };
  int i = 0;
  // Hover is set by enter or by motion with the left button up, and any other event clears it.
  for (const Step& s : steps) {
    SendMouse(&button, s.type, wxPoint(4, 4), 0, s.leftHeld);
    EXPECT_EQ(button.m_hovered, s.hovered) << "step " << i;
    ++i;
  }
}

TEST_F(MyXIcnsTest, LeftPressReportsOnceAndShowsTheNormalColourAfterwards) {
  MyXIcns button(m_frame.get(), 250, m_icon, "Generate Icon", wxPoint(0, 0), wxSize(140, 20));
  EventRecorder recorder(m_frame.get(), wxEVT_BUTTON);
  int hoveredInHandler = -1;
  recorder.onEvent = [&](wxCommandEvent&) { hoveredInHandler = button.m_hovered; };
  SendMouse(&button, wxEVT_MOTION, wxPoint(4, 4));
  // Press, release, double-click and release yield a single wxEVT_BUTTON event.
  for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP})
    SendMouse(&button, type, wxPoint(4, 4));
  ASSERT_EQ(recorder.count(), 1u);
  EXPECT_EQ(recorder.entries[0].id, 250);
  EXPECT_EQ(recorder.entries[0].object, &button);
  // The handler already sees hover cleared, so the next draw uses the normal colour.
  EXPECT_EQ(hoveredInHandler, 0);
  EXPECT_EQ(LeftmostText(RenderDraw(button, wxSize(140, 20)), 15, true), -1);

  // Presses of any other mouse button send no further event.
  for (wxEventType type : {wxEVT_MIDDLE_DOWN, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_DCLICK,
                           wxEVT_AUX1_DOWN, wxEVT_AUX2_DOWN})
    SendMouse(&button, type, wxPoint(4, 4));
  EXPECT_EQ(recorder.count(), 1u);
}

}  // namespace
