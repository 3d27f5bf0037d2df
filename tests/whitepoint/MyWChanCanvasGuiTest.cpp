/*
 * Tests the per-channel canvas of a whitepoint, whose rows are 53 pixels high, one per channel,
 * with a level text box, a level slider and a DMX text box that move to the row under the pointer
 * or the row chosen by a key. The fixture adds four channels at DMX 10 to 13 and two whitepoints,
 * one with a level for every channel and one a level short, and shows the first. Tests drive the
 * canvas with synthetic motion, presses, keys and field commits. They check where the editors
 * stand, what they show and which entries of g_workingLight the typed values reach. The last two
 * tests draw level bars and value boxes into a memory DC and read back pixels.
 */
#include "whitepoint/WhitepointFixture.h"

#include "whitepoint/LevelDrawing.h"
#include "widgets/MySlider.h"
#include "support/TypedDmxChannels.h"

namespace {

using namespace guitest;

class MyWChanCanvasTest : public WhitepointTest {
 protected:
  void SetUp() override {
    WhitepointTest::SetUp();
    // Channel i gets DMX 10 + i, so row r shows DMX 10 + r; for example, row 1 shows "11".
    for (int i = 0; i < 4; ++i) AddChannel(g_workingLight, "ch", 10 + i);
    AddWhitepoint(g_workingLight, "full", 5400, {0.1, 0.2, 0.3, 0.4});
    // Three levels for four channels: row 3 of this whitepoint has no level, which the
    // short-whitepoint and keyboard tests rely on.
    AddWhitepoint(g_workingLight, "short", 5400, {0.7, 0.8, 0.9});  // one level short
    m_list = new MyWChanCanvas(Owner(), 305, wxPoint(0, 0), wxSize(300, 200));
    m_list->SetScrollRate(1, 1);
    // Whitepoint 0 is shown unless a test sets another index.
    m_list->m_whitepointIndex = 0;
    // Events and window grabs need the canvas on screen, so setup waits for it.
    WaitUntil([this] { return m_list->IsShownOnScreen(); });
  }
  void TearDown() override {
    m_list->Destroy();
    WhitepointTest::TearDown();
  }
  void Hover(wxPoint at) { SendMouse(m_list, wxEVT_MOTION, at); }
  // EditorsHidden is not the negation of EditorsShown: a mix of shown and hidden editors fails
  // both checks.
  bool EditorsShown() const {
    return m_list->m_levelText->IsShown() && m_list->m_levelSlider->IsShown() &&
           m_list->m_dmxText->IsShown();
  }
  bool EditorsHidden() const {
    return !m_list->m_levelText->IsShown() && !m_list->m_levelSlider->IsShown() &&
           !m_list->m_dmxText->IsShown();
  }

  MyWChanCanvas* m_list = nullptr;
};

TEST_F(MyWChanCanvasTest, EditorsStartOutOfSightAndFollowThePointer) {
  // Before any hover the editors sit at negative x, out of the visible area.
  EXPECT_EQ(m_list->m_levelText->GetPosition(), wxPoint(-220, 2));
  EXPECT_EQ(m_list->m_levelSlider->GetPosition(), wxPoint(-270, 2));
  EXPECT_EQ(m_list->m_dmxText->GetPosition(), wxPoint(-220, 2));
  EXPECT_EQ(m_list->m_levelText->GetId(), 12034);
  EXPECT_EQ(m_list->m_levelSlider->GetId(), 12035);
  EXPECT_EQ(m_list->m_dmxText->GetId(), 12036);
  EXPECT_EQ(m_list->m_levelSlider->m_buddyText, m_list->m_levelText);
  // Four rows of 53 plus 20 pixels gives a virtual height of 232.
  EXPECT_EQ(m_list->GetVirtualSize().y, 4 * 53 + 20);

  // Through the X server: the pointer over the second row.
  wxUIActionSimulator sim;
  // Client y 73 falls inside row 1, which spans y 53 to 105.
  sim.MouseMove(m_list->ClientToScreen(wxPoint(20, 53 + 20)));
  ASSERT_TRUE(WaitUntil([this] { return m_list->m_currentRow == 1; }));
  EXPECT_TRUE(EditorsShown());
  // Right of the "Intensity:" label, whatever its font makes of it, up to the bar.
  const wxPoint levelAt = m_list->m_levelText->GetPosition();
  // The level box starts right of the label drawn from x 5, so its left edge depends on the font.
  EXPECT_GE(levelAt.x, 5 + m_list->GetTextExtent("Intensity:").x);
  EXPECT_EQ(levelAt.x + m_list->m_levelText->GetSize().x, 100);
  // Row 1's top is 53: the level box and slider stand 17 pixels below it (70), and the DMX box 34
  // below it (87).
  EXPECT_EQ(levelAt.y, 70);
  EXPECT_EQ(m_list->m_levelSlider->GetPosition(), wxPoint(100, 70));
  EXPECT_EQ(m_list->m_dmxText->GetPosition(), wxPoint(50, 87));
  // Row 1 of whitepoint 0 holds the level 0.2, shown with six decimals, and channel 1 holds DMX
  // 11.
  EXPECT_EQ(m_list->m_levelText->GetValue(), "0.200000");
  EXPECT_EQ(m_list->m_levelSlider->m_value, 0.2);
  EXPECT_EQ(m_list->m_dmxText->GetValue(), "11");

  struct Case {
    const char* what;
    wxPoint at;
    int row;  // -1: editors hidden
  } cases[] = {
      {"fourth row", {20, 3 * 53 + 30}, 3},
      {"line between rows", {20, 53}, -1},
      {"below the rows", {20, 4 * 53 + 10}, -1},
      {"first row", {20, 10}, 0},
  };
  // The cases run in order on one canvas, and each hover replaces the previous row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Hover(c.at);
    EXPECT_EQ(m_list->m_currentRow, c.row);
    EXPECT_EQ(c.row >= 0 ? EditorsShown() : EditorsHidden(), true);
  }
  // The level shown went back unchanged, as its text says it.
  EXPECT_EQ(g_workingLight.whitepoints[0]->levels, (std::vector<double>{0.1, 0.2, 0.3, 0.4}));
}

TEST_F(MyWChanCanvasTest, TypedValuesGoToTheCurrentRowOfTheShownWhitepoint) {
  Hover(wxPoint(20, 53 + 20));
  ASSERT_EQ(m_list->m_currentRow, 1);
  // Each entry depends on the one before: "-0.25x" stores its leading number, and "abc" leaves the
  // -0.25 already stored.
  struct Case {
    const char* text;
    double level;
  } levels[] = {{"0.5", 0.5}, {"2", 2.0}, {"-0.25x", -0.25}, {"abc", -0.25}};
  for (const Case& c : levels) {
    SCOPED_TRACE(c.text);
    m_list->m_levelText->SetValue(c.text);
    EXPECT_EQ(g_workingLight.whitepoints[0]->levels[1], c.level);
    EXPECT_EQ(m_list->m_levelSlider->m_value, c.level);
  }
  // Rejected text ("12.9", "x", "1e20") leaves the stored channel as it was, 11 at first and -3
  // later.
  struct Dmx {
    const char* text;
    int channel;
  } numbers[] = {{"12.9", 11}, {"-3", -3}, {"x", -3}, {"1e20", -3}, {"400", 400}};
  for (const Dmx& c : numbers) {
    SCOPED_TRACE(c.text);
    m_list->m_dmxText->SetValue(c.text);
    // A level is stored as soon as its text is set, but a DMX number is stored only on a commit,
    // here Return.
    CommitField(m_list->m_dmxText, FieldCommit::Return);
    EXPECT_EQ(g_workingLight.channels[1]->dmxChannel, c.channel);
  }
  // Only whitepoint 0's level and channel 1 change; whitepoint 1 and channel 0 keep their values.
  EXPECT_EQ(g_workingLight.whitepoints[1]->levels[1], 0.8) << "other whitepoints untouched";
  EXPECT_EQ(g_workingLight.channels[0]->dmxChannel, 10);
}

TEST_F(MyWChanCanvasTest, DmxBoxKeepsTheChannelOnTheFrame) {
  Hover(wxPoint(20, 53 + 20));
  ASSERT_EQ(m_list->m_currentRow, 1);
  // Every typed case from the shared table runs twice, once committed by leaving the box and once
  // by Return.
  for (const FieldCommit how : {FieldCommit::Leave, FieldCommit::Return})
    for (const TypedDmxCase& c : kTypedDmxCases) {
      SCOPED_TRACE(testing::Message() << c.text << " base " << c.dmxBase
                                      << (how == FieldCommit::Leave ? ", left" : ", Return"));
      g_workingLight.dmxBase = c.dmxBase;
      // Each case starts from the same channel and base, so the cases don't depend on one another.
      g_workingLight.channels[1]->dmxChannel = kDmxBefore;
      m_list->m_dmxText->SetValue(c.text);
      EXPECT_EQ(g_workingLight.channels[1]->dmxChannel, kDmxBefore) << "not before the commit";
      CommitField(m_list->m_dmxText, how);
      EXPECT_EQ(m_list->m_dmxText->GetValue().ToStdString(), ShownAfterCommit(c));
      EXPECT_EQ(g_workingLight.channels[1]->dmxChannel, c.stored);
    }
  EXPECT_EQ(g_workingLight.channels[0]->dmxChannel, 10);
}

// The box follows the pointer: over the row it was typed on it keeps what is typed; taken
// to another row, the typed number goes to its own row first.
TEST_F(MyWChanCanvasTest, ATypedDmxNumberStaysWithTheRowItWasTypedOn) {
  Hover(wxPoint(20, 53 + 20));
  ASSERT_EQ(m_list->m_currentRow, 1);
  m_list->m_dmxText->SetValue("");
  // WriteText marks the box as edited, which SetValue does not; the hover handling looks at that
  // mark.
  m_list->m_dmxText->WriteText("42");  // as typed: the box is marked as edited
  // Y 83 is still row 1: the typed "42" stays in the box and is not yet stored.
  Hover(wxPoint(30, 53 + 30));
  EXPECT_EQ(m_list->m_dmxText->GetValue(), "42");
  EXPECT_EQ(g_workingLight.channels[1]->dmxChannel, 11);
  // Moving to row 2 stores 42 on channel 1 first, then loads channel 2's 12 into the box.
  Hover(wxPoint(20, 2 * 53 + 20));
  EXPECT_EQ(g_workingLight.channels[1]->dmxChannel, 42);
  EXPECT_EQ(g_workingLight.channels[2]->dmxChannel, 12);
  EXPECT_EQ(m_list->m_dmxText->GetValue(), "12");
  m_list->m_dmxText->SetValue("");
  m_list->m_dmxText->WriteText("99");
  // Leaving all rows hides the editors and commits the pending "99" to channel 2.
  Hover(wxPoint(20, 4 * 53 + 10));  // off the rows: the editors hide
  EXPECT_EQ(g_workingLight.channels[2]->dmxChannel, 99);
  EXPECT_EQ(g_workingLight.channels[0]->dmxChannel, 10);
}

TEST_F(MyWChanCanvasTest, AWhitepointShortOfLevelsOffersNoEditorForTheRest) {
  m_list->m_whitepointIndex = 1;
  Hover(wxPoint(20, 2 * 53 + 20));
  EXPECT_EQ(m_list->m_currentRow, 2);
  // Whitepoint 1 has no level for row 3, so hovering it leaves no current row.
  Hover(wxPoint(20, 3 * 53 + 20));
  EXPECT_EQ(m_list->m_currentRow, -1);
  EXPECT_TRUE(EditorsHidden());
  // With no current row, typed text reaches neither the levels nor the channel.
  m_list->m_levelText->SetValue("0.3");  // typed at no row
  m_list->m_dmxText->SetValue("99");
  EXPECT_EQ(g_workingLight.whitepoints[1]->levels, (std::vector<double>{0.7, 0.8, 0.9}));
  EXPECT_EQ(g_workingLight.channels[3]->dmxChannel, 13);

  // No whitepoint at all: nothing to edit.
  m_list->m_whitepointIndex = 5;
  // Index 5 is past both whitepoints, so no row can be chosen.
  Hover(wxPoint(20, 20));
  EXPECT_TRUE(EditorsHidden());

  // Drawing: level bars on the first three rows only.
  m_list->m_whitepointIndex = 1;
  m_list->Refresh();
  wxImage shot = GrabWindow(m_list);
  const wxColour bar(60, 110, 60);
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    // The bar colour at x 114, 24 pixels into a row, shows up only on rows 0 to 2, which have
    // levels.
    EXPECT_EQ(PixelAt(shot, 114, 53 * row + 24) == bar, row < 3);
  }
}

TEST_F(MyWChanCanvasTest, APressKeepsTheRowExceptOnTheIconCorner) {
  struct Case {
    const char* what;
    wxPoint at;
    int row;
  } cases[] = {
      {"row body", {20, 53 + 30}, 1},
      {"icon corner", {267, 53 + 5}, -1},
      {"below the corner", {267, 53 + 15}, 1},
      {"line between rows", {20, 106}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Presses run in order: the row body sets row 1, and each later case starts from the row the
    // one before it left.
    SendMouse(m_list, wxEVT_LEFT_DOWN, c.at);
    EXPECT_EQ(m_list->m_currentRow, c.row);
  }
}

// Where the editors stand and what they show.
struct EditorsState {
  wxRect level;
  wxString levelText;
  double sliderValue;
  wxPoint slider;
  wxPoint dmx;
  wxString dmxText;
  // Needed so one EXPECT_TRUE can compare the whole editor layout after a key with the layout
  // after a hover.
  bool operator==(const EditorsState& o) const {
    return level == o.level && levelText == o.levelText && sliderValue == o.sliderValue &&
           slider == o.slider && dmx == o.dmx && dmxText == o.dmxText;
  }
};

// A key chooses a row as hovering it does: the editors stand where the pointer over that
// row would put them, in sight, showing the same values.
TEST_F(MyWChanCanvasTest, KeysChooseTheRowTheEditorsStandOnAsHoveringIt) {
  struct Case {
    const char* what;
    int whitepoint;
    // For -1 the hover lands on y 53, the line between rows, which leaves no row chosen.
    int before;  // the row hovered first, -1 none
    int key;
    int modifiers;
    int row;
  } cases[] = {
      {"Down, none chosen", 0, -1, WXK_DOWN, wxMOD_NONE, 0},
      {"Up, none chosen", 0, -1, WXK_UP, wxMOD_NONE, 3},
      {"Down", 0, 1, WXK_DOWN, wxMOD_NONE, 2},
      {"Down to the row below the view", 0, 2, WXK_DOWN, wxMOD_NONE, 3},
      {"Down at the last", 0, 3, WXK_DOWN, wxMOD_NONE, 3},
      {"Up", 0, 2, WXK_UP, wxMOD_NONE, 1},
      {"Up at the first", 0, 0, WXK_UP, wxMOD_NONE, 0},
      {"Home", 0, 2, WXK_HOME, wxMOD_NONE, 0},
      {"End", 0, 0, WXK_END, wxMOD_NONE, 3},
      {"keypad Up", 0, 1, WXK_NUMPAD_UP, wxMOD_NONE, 0},
      {"End, a whitepoint short of a level", 1, 0, WXK_END, wxMOD_NONE, 2},
      {"Down from its last level", 1, 2, WXK_DOWN, wxMOD_NONE, 2},
      {"Shift+Down", 0, 1, WXK_DOWN, wxMOD_SHIFT, 1},
      {"a letter", 0, 1, 'A', wxMOD_NONE, 1},
  };
  const auto state = [this] {
    return EditorsState{m_list->m_levelText->GetRect(),   m_list->m_levelText->GetValue(),
                        m_list->m_levelSlider->m_value,   m_list->m_levelSlider->GetPosition(),
                        m_list->m_dmxText->GetPosition(), m_list->m_dmxText->GetValue()};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A key may scroll the view (row 3 spans y 159 to 212 in a 200-pixel client), so each case
    // starts from the top.
    m_list->Scroll(0, 0);
    m_list->m_whitepointIndex = c.whitepoint;
    Hover(c.before >= 0 ? wxPoint(20, 53 * c.before + 20) : wxPoint(20, 53));
    ASSERT_EQ(m_list->m_currentRow, c.before);
    SendKey(m_list, c.key, c.modifiers);
    ASSERT_EQ(m_list->m_currentRow, c.row);
    EXPECT_TRUE(EditorsShown());
    // The chosen row's top in client coordinates must lie fully within the client height, so the
    // key scrolled it into sight.
    const wxPoint top = m_list->CalcScrolledPosition(wxPoint(0, 53 * c.row));
    EXPECT_GE(top.y, 0);
    EXPECT_LE(top.y + 53, m_list->GetClientSize().y);
    const EditorsState keyed = state();
    // Hovering the same row, in scrolled coordinates, must give exactly the state the key gave.
    Hover(m_list->CalcScrolledPosition(wxPoint(20, 53 * c.row + 20)));
    ASSERT_EQ(m_list->m_currentRow, c.row);
    EXPECT_TRUE(keyed == state()) << "level box at " << keyed.level.x << "," << keyed.level.y
                                  << " " << keyed.levelText << ", DMX " << keyed.dmxText;
  }
  // What is typed then goes to the chosen row.
  m_list->m_whitepointIndex = 0;
  // Home then Down chooses row 1.
  for (int key : {WXK_HOME, WXK_DOWN}) {
    SendKey(m_list, key);
  }
  m_list->m_levelText->SetValue("0.75");
  m_list->m_dmxText->SetValue("42");
  CommitField(m_list->m_dmxText, FieldCommit::Return);
  EXPECT_EQ(g_workingLight.whitepoints[0]->levels, (std::vector<double>{0.1, 0.75, 0.3, 0.4}));
  EXPECT_EQ(g_workingLight.channels[1]->dmxChannel, 42);

  // No whitepoint shown: no row to choose.
  m_list->m_whitepointIndex = 5;
  // Hovering the line between rows clears the row before the keys are tried with no whitepoint
  // shown.
  Hover(wxPoint(20, 53));
  for (int key : {WXK_DOWN, WXK_UP, WXK_END}) {
    SendKey(m_list, key);
    EXPECT_EQ(m_list->m_currentRow, -1);
  }
}

// Mode 0 over the range 0 to 1 fills from x 12, 126 pixels at full scale: 0.5 ends at 74, values
// above 1 end at 137, and negative or NaN values draw none; mode 1 at 0.5 ends at 76.
TEST(LevelDrawing, BarAndMarkerLengthsAndTheDcComesBackAsItWas) {
  const wxColour box(20, 20, 20), barColour(200, 0, 0);
  struct Case {
    int mode;
    double value;
    int filledTo;  // last bar pixel column, -1 none
  } cases[] = {
      {0, 0.5, 12 + 63 - 1}, {0, 1.0, 12 + 126 - 1}, {0, 7.0, 12 + 126 - 1},
      {0, -1.0, -1},         {0, std::nan(""), -1},  {1, 0.5, 63 + 11 + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.value);
    wxBitmap bitmap(150, 15, 24);
    wxMemoryDC dc(bitmap);
    // Pen, brush and text colour are set first so the test can check that DrawLevelBar leaves them
    // as it found them.
    const wxPen pen(*wxGREEN, 3);
    dc.SetPen(pen);
    dc.SetBrush(*wxBLUE_BRUSH);
    dc.SetTextForeground(*wxCYAN);
    DrawLevelBar(dc, c.mode, c.value, 0, 1, wxPoint(0, 0), wxSize(150, 15), *wxWHITE, box,
                 barColour);
    EXPECT_EQ(dc.GetPen().GetColour(), *wxGREEN);
    EXPECT_EQ(dc.GetBrush().GetColour(), *wxBLUE);
    EXPECT_EQ(dc.GetTextForeground(), *wxCYAN);
    // The bitmap is deselected before ConvertToImage so the image holds what was drawn.
    dc.SelectObject(wxNullBitmap);
    wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ(PixelAt(image, 5, 1), box);
    int last = -1;
    // Scans row y 7 for the rightmost bar-coloured column.
    for (int x = 0; x < 150; ++x)
      if (PixelAt(image, x, 7) == barColour) last = x;
    EXPECT_EQ(last, c.filledTo);
  }
}

TEST(LevelDrawing, ValueBoxTextStaysInsideTheBox) {
  wxBitmap bitmap(60, 20, 24);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxBLACK_BRUSH);
  dc.Clear();
  dc.SetFont(*wxNORMAL_FONT);
  // The string is much wider than the 30-pixel box, which spans x 5 to 34.
  DrawValueBox(dc, "888888888888888", wxPoint(5, 2), wxSize(30, 15), *wxWHITE, wxColour(0, 0, 90));
  dc.SelectObject(wxNullBitmap);
  wxImage image = bitmap.ConvertToImage();
  EXPECT_EQ(PixelAt(image, 6, 3), wxColour(0, 0, 90));
  bool text = false;
  for (int x = 8; x < 35; ++x)
    for (int y = 2; y < 17; ++y) text = text || PixelAt(image, x, y) != wxColour(0, 0, 90);
  EXPECT_TRUE(text);
  // Every pixel from x 36 on must stay black: the text is clipped to the box.
  for (int x = 36; x < 60; ++x)
    for (int y = 0; y < 20; ++y) ASSERT_EQ(PixelAt(image, x, y), *wxBLACK) << x << "," << y;
}

}  // namespace
