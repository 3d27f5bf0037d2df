#include "whitepoint/WhitepointFixture.h"

namespace {

using namespace guitest;

class MyWBCanvasTest : public WhitepointTest {
 protected:
  void SetUp() override {
    WhitepointTest::SetUp();
    AddChannel(g_workingLight, "Red", 1);
    AddChannel(g_workingLight, "Green", 2);
    AddWhitepoint(g_workingLight, "A", 5000, {1, 0});
    AddWhitepoint(g_workingLight, "B", 6000, {0, 1});
  }
  MyWBCanvas* NewList() {
    auto* list = new MyWBCanvas(Owner(), 304, wxPoint(0, 0), wxSize(300, 250));
    list->SetScrollRate(1, 1);
    WaitUntil([list] { return list->IsShownOnScreen(); });
    return list;
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& wp : g_workingLight.whitepoints) names.push_back(wp->name.ToStdString());
    return names;
  }
};

TEST_F(MyWBCanvasTest, APressSelectsDeletesOrAddsByWhereItLands) {
  struct Case {
    const char* what;
    wxPoint at;
    int selection;
    std::vector<std::string> names;  // afterwards; "" is the added one
  } cases[] = {
      {"first block", {100, 30}, 0, {"A", "B"}},
      {"second block", {10, 73}, 1, {"A", "B"}},
      {"minus of the first", {261, 1}, -1, {"B"}},
      {"minus, right edge", {274, 14}, -1, {"B"}},
      {"minus of the second", {267, 72 + 5}, -1, {"A"}},
      {"left of the minus", {260, 5}, 0, {"A", "B"}},
      {"right of the minus", {275, 5}, 0, {"A", "B"}},
      {"below the minus", {267, 15}, 0, {"A", "B"}},
      {"line between blocks", {100, 72}, -1, {"A", "B", ""}},
      {"top line", {100, 0}, -1, {"A", "B", ""}},
      {"Add row", {30, 150}, -1, {"A", "B", ""}},
      {"below everything", {30, 280}, -1, {"A", "B", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();  // fresh whitepoints for each case
    MyWBCanvas* list = NewList();
    list->m_selection = 1;
    EventRecorder changes(Owner(), EVT_WHITEPOINT_CHANGED);
    PressList(list, c.at);
    EXPECT_EQ(list->m_selection, c.selection);
    EXPECT_EQ(Names(), c.names);
    ASSERT_EQ(changes.count(), 1u);
    EXPECT_EQ(changes.entries[0].id, 304);
    EXPECT_EQ(changes.entries[0].object, list);
    list->Destroy();
    PumpEvents();
  }
}

TEST_F(MyWBCanvasTest, AnAddedWhitepointHasOneZeroLevelPerChannelAndTheListGrows) {
  g_workingLight.whitepoints.clear();
  MyWBCanvas* list = NewList();
  PressList(list, wxPoint(30, 5));  // the Add row is the top row now
  ASSERT_EQ(g_workingLight.whitepoints.size(), 1u);
  const WPArray& wp = *g_workingLight.whitepoints[0];
  EXPECT_EQ(wp.kelvin, 5400);
  EXPECT_TRUE(wp.camera.empty() && wp.lut.empty() && wp.name.empty());
  EXPECT_EQ(wp.levels, (std::vector<double>{0.0, 0.0}));
  EXPECT_EQ(wp.channelIndices, (std::vector<int>{0, 1}));
  // Other mouse events and other buttons do nothing.
  SendMouse(list, wxEVT_MOTION, wxPoint(30, 100));
  SendMouse(list, wxEVT_RIGHT_DOWN, wxPoint(30, 100));
  EXPECT_EQ(g_workingLight.whitepoints.size(), 1u);
  list->Destroy();
}

TEST_F(MyWBCanvasTest, DrawsEachBlockWithItsFieldsAndTheSelectedOneInElement2) {
  AddWhitepoint(g_workingLight, "C", 7000, {0, 0});
  MyWBCanvas* list = NewList();
  list->m_selection = 1;
  wxImage shot = GrabWindow(list);
  ASSERT_TRUE(shot.IsOk());
  struct Probe {
    wxPoint at;
    wxColour colour;
  } probes[] = {
      {{200, 45}, g_colourElement1Bg},         // block 0, right of its texts
      {{200, 72 + 45}, g_colourElement2Bg},    // block 1, selected
      {{200, 144 + 45}, g_colourElement1Bg},   // block 2
      {{200, 71}, g_colourWindowBg},           // the 2-pixel gap
      {{200, 216 + 10}, g_colourElement1Bg},   // the Add row
      {{200, 216 + 25}, g_colourWindowBg},     // below it
      {{290, 45}, g_colourWindowBg},           // right of the 280-pixel blocks
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << p.at.x << "," << p.at.y);
    EXPECT_EQ(PixelAt(shot, p.at.x, p.at.y), p.colour);
  }
  // Text lands in the value column: some pixel of the Kelvin line differs from the block.
  bool text = false;
  for (int x = 80; x < 160 && !text; ++x)
    for (int y = 72 + 20; y < 72 + 34 && !text; ++y)
      text = PixelAt(shot, x, y) != g_colourElement2Bg;
  EXPECT_TRUE(text);
  list->Destroy();
}

TEST_F(MyWBCanvasTest, HitsAndDrawingFollowTheScrollPosition) {
  for (int i = 0; i < 6; ++i) AddWhitepoint(g_workingLight, "more", 4000, {0, 0});
  MyWBCanvas* list = NewList();
  ASSERT_EQ(list->GetVirtualSize().y, 72 * 8 + 20);
  PressList(list, wxPoint(30, 72 * 8 + 5));  // an addition makes room for one more block
  EXPECT_EQ(list->GetVirtualSize().y, 72 * 9 + 20);
  list->Scroll(0, 144);
  ASSERT_TRUE(WaitUntil([list] { return list->GetViewStart().y == 144; }));
  PressList(list, wxPoint(100, 30));  // client y 30 is list y 174: block 2
  EXPECT_EQ(list->m_selection, 2);
  list->Destroy();
}

}  // namespace
