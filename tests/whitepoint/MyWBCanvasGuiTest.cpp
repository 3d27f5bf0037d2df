#include "whitepoint/WhitepointFixture.h"

#include "widgets/ApplyButton.h"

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

// The keys act as the pointer does: a key moves the selection as a press on another
// block would, Delete is the press on the selected block's minus.
TEST_F(MyWBCanvasTest, KeysMoveTheSelectionAndDeleteTheSelectedWhitepoint) {
  struct Case {
    const char* what;
    int selectedBefore;
    int key;
    int modifiers;
    int selection;
    std::vector<std::string> names;
    size_t changes;
  } cases[] = {
      {"Down, none selected", -1, WXK_DOWN, wxMOD_NONE, 0, {"A", "B"}, 1},
      {"Up, none selected", -1, WXK_UP, wxMOD_NONE, 1, {"A", "B"}, 1},
      {"Down", 0, WXK_DOWN, wxMOD_NONE, 1, {"A", "B"}, 1},
      {"Down at the last", 1, WXK_DOWN, wxMOD_NONE, 1, {"A", "B"}, 0},
      {"Up", 1, WXK_UP, wxMOD_NONE, 0, {"A", "B"}, 1},
      {"Up at the first", 0, WXK_UP, wxMOD_NONE, 0, {"A", "B"}, 0},
      {"Home", 1, WXK_HOME, wxMOD_NONE, 0, {"A", "B"}, 1},
      {"End", 0, WXK_END, wxMOD_NONE, 1, {"A", "B"}, 1},
      {"keypad Down", 0, WXK_NUMPAD_DOWN, wxMOD_NONE, 1, {"A", "B"}, 1},
      {"Delete", 1, WXK_DELETE, wxMOD_NONE, -1, {"A"}, 1},
      {"Delete the first", 0, WXK_DELETE, wxMOD_NONE, -1, {"B"}, 1},
      {"Delete, none selected", -1, WXK_DELETE, wxMOD_NONE, -1, {"A", "B"}, 0},
      {"Shift+Down", 0, WXK_DOWN, wxMOD_SHIFT, 0, {"A", "B"}, 0},
      {"a letter", 0, 'A', wxMOD_NONE, 0, {"A", "B"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    MyWBCanvas* list = NewList();
    list->m_selection = c.selectedBefore;
    EventRecorder changes(Owner(), EVT_WHITEPOINT_CHANGED);
    SendKey(list, c.key, c.modifiers);
    EXPECT_EQ(list->m_selection, c.selection);
    EXPECT_EQ(Names(), c.names);
    EXPECT_EQ(changes.count(), c.changes);
    list->Destroy();
    PumpEvents();
  }
  // No whitepoints: nothing to move to.
  g_workingLight.whitepoints.clear();
  MyWBCanvas* list = NewList();
  for (int key : {WXK_DOWN, WXK_UP, WXK_END, WXK_DELETE}) {
    SendKey(list, key);
    EXPECT_EQ(list->m_selection, -1);
  }
  list->Destroy();
}

// The Add row's plus is a button: pressed from the keyboard it adds as a press on the
// row does, and a press of the pointer on it is the row's press.
TEST_F(MyWBCanvasTest, TheAddButtonStandsOnThePlusAndAddsAWhitepoint) {
  MyWBCanvas* list = NewList();
  ApplyButton* add = list->m_addButton;
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->GetPosition(), wxPoint(260, 2 * 72 + 2));
  list->m_selection = 0;
  EventRecorder changes(Owner(), EVT_WHITEPOINT_CHANGED);
  add->QueueClick();  // what Space and Return on it do
  ASSERT_TRUE(WaitUntil([&] { return changes.count() == 1; }));
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", ""}));
  EXPECT_EQ(list->m_selection, -1);
  EXPECT_EQ(add->GetPosition(), wxPoint(260, 3 * 72 + 2));  // below the new block

  // The press acts, as on the row; the release makes no click of the button's own.
  SendMouse(add, wxEVT_LEFT_DOWN, wxPoint(5, 5));
  PumpEvents();
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "", ""}));
  SendMouse(add, wxEVT_LEFT_UP, wxPoint(5, 5));
  PumpEvents();
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "", ""}));
  EXPECT_EQ(changes.count(), 2u);

  // With the list scrolled the button stays on the plus; the focus scrolls it into sight.
  list->Scroll(0, 0);
  PumpEvents();
  const int shown = list->GetClientSize().y;
  ASSERT_LT(shown, 4 * 72 + 2);
  EXPECT_EQ(add->GetPosition(), wxPoint(260, 4 * 72 + 2));  // below the rows shown
  wxFocusEvent focus(wxEVT_SET_FOCUS, add->GetId());
  focus.SetEventObject(add);
  add->GetEventHandler()->ProcessEvent(focus);
  ASSERT_TRUE(WaitUntil([&] { return list->GetViewStart().y == 4 * 72 + 19 - shown; }));
  PumpEvents();
  EXPECT_EQ(add->GetPosition(), wxPoint(260, shown - 19 + 2));  // the Add row at the bottom
  list->Destroy();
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
