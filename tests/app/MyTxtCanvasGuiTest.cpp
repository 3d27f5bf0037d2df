#include "support/GuiTest.h"

#include "executable_folder/ExecutableFolder.h"
#include "app/MyTxtCanvas.h"
#include "settings/Settings.h"
#include "widgets/ApplyButton.h"
#include "widgets/SkinImages.h"

#include <gtk/gtk.h>
#include <wx/uiaction.h>

namespace {

using namespace guitest;

wxArrayString Lines(std::initializer_list<const char*> lines) {
  wxArrayString result;
  for (const char* line : lines) result.Add(line);
  return result;
}

std::vector<std::string> Plain(const wxArrayString& lines) {
  std::vector<std::string> result;
  for (const wxString& line : lines) result.push_back(line.ToStdString());
  return result;
}

class MyTxtCanvasTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { LoadSkinImages(GetExecutableFolder()); }
  static void TearDownTestSuite() { FreeSkinImages(); }

  void SetUp() override {
    SetDefaultInterfaceColours();
    // As the configuration dialog creates it.
    m_list = new MyTxtCanvas(m_frame.get(), wxID_ANY, wxPoint(50, 60), wxSize(350, 100));
    m_list->SetScrollbars(0, 20, 0, 1);
    m_list->Show();
    PumpEvents();
  }

  // A press (or double-click) at a point in unscrolled coordinates of an unscrolled list.
  void Press(wxEventType type, wxPoint at) { SendMouse(m_list, type, at); }

  TestFrame m_frame{wxSize(500, 300)};
  ScriptedDialogs m_dialogs;
  MyTxtCanvas* m_list = nullptr;
};

TEST_F(MyTxtCanvasTest, StartsWithNoSelectionAndNoPaintWidth) {
  EXPECT_EQ(m_list->m_selection, -1);
  EXPECT_EQ(m_list->m_rowHeight, 17);
  EXPECT_TRUE(m_list->m_lines.empty());
  ASSERT_NE(m_list->m_editField, nullptr);
  EXPECT_EQ(m_list->m_editField->GetId(), 190);
  EXPECT_FALSE(m_list->m_editField->IsShown());
  EXPECT_EQ(m_list->m_editField->GetSize(), wxSize(290, 15));
  EXPECT_EQ(m_list->GetName(), "test canvas");
  EXPECT_TRUE(m_list->HasFlag(wxBORDER_SIMPLE));
}

// Every sequence starts from the lines "a", "b", "c" and no selection. Positions are
// (x, y) in the list; row i spans y 17 i .. 17 i + 16, the marks x 2..19.
TEST_F(MyTxtCanvasTest, PressSequencesOnRowsAndMarks) {
  const wxEventType D = wxEVT_LEFT_DOWN, U = wxEVT_LEFT_UP, DC = wxEVT_LEFT_DCLICK;
  struct Step {
    wxEventType type;
    wxPoint at;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::string> lines;
    int selection;
    bool fieldShown;
    const char* fieldText;
  } cases[] = {
      {"press on a line selects it and opens the field on it",
       {{D, {100, 20}}}, {"a", "b", "c"}, 1, true, "b"},
      {"remove mark of an unselected line only selects",
       {{D, {10, 20}}}, {"a", "b", "c"}, 1, true, "b"},
      {"second press on the remove mark removes, field hidden, selection kept",
       {{D, {10, 20}}, {U, {10, 20}}, {D, {10, 20}}}, {"a", "c"}, 1, false, nullptr},
      {"remove zone edges 2 and 19", {{D, {2, 0}}, {D, {19, 0}}}, {"b", "c"}, 0, false, nullptr},
      {"x 1 and 20 are outside the remove zone", {{D, {1, 0}}, {D, {20, 0}}},
       {"a", "b", "c"}, 0, true, "a"},
      {"double click removes at once", {{D, {10, 20}}, {U, {10, 20}}, {DC, {10, 20}}},
       {"a", "c"}, 1, false, nullptr},
      {"double click with GTK's extra press removes one line only",
       {{D, {10, 20}}, {U, {10, 20}}, {D, {10, 20}}, {DC, {10, 20}}, {U, {10, 20}}},
       {"a", "c"}, 1, false, nullptr},
      {"removing the last line leaves the selection on the add row",
       {{D, {10, 40}}, {D, {10, 40}}}, {"a", "b"}, 2, false, nullptr},
      {"press on the add mark appends an empty line and edits it", {{D, {10, 55}}},
       {"a", "b", "c", ""}, 3, true, ""},
      {"double click on the add mark appends and removes again",
       {{D, {10, 55}}, {U, {10, 55}}, {DC, {10, 55}}}, {"a", "b", "c"}, 3, false, nullptr},
      {"press on the add row beside the mark does nothing", {{D, {100, 55}}},
       {"a", "b", "c"}, 3, false, nullptr},
      {"press below the add row highlights nothing", {{D, {100, 20}}, {D, {100, 90}}},
       {"a", "b", "c"}, 5, false, nullptr},
      {"right, middle and wheel are ignored",
       {{wxEVT_RIGHT_DOWN, {10, 20}}, {wxEVT_MIDDLE_DOWN, {10, 20}},
        {wxEVT_MOUSEWHEEL, {10, 20}}, {wxEVT_MOTION, {10, 20}}},
       {"a", "b", "c"}, -1, false, nullptr},
      {"a right double click counts as a press", {{wxEVT_RIGHT_DCLICK, {100, 37}}},
       {"a", "b", "c"}, 2, true, "c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_list->m_lines = Lines({"a", "b", "c"});
    m_list->m_selection = -1;
    m_list->m_editField->Hide();
    for (const Step& step : c.steps) Press(step.type, step.at);
    EXPECT_EQ(Plain(m_list->m_lines), c.lines);
    EXPECT_EQ(m_list->m_selection, c.selection);
    EXPECT_EQ(m_list->m_editField->IsShown(), c.fieldShown);
    if (c.fieldText) {
      EXPECT_EQ(m_list->m_editField->GetValue(), c.fieldText);
      EXPECT_EQ(m_list->m_editField->GetPosition(), wxPoint(20, 17 * c.selection + 2));
    }
  }
}

TEST_F(MyTxtCanvasTest, EmptyListAddsOnTheFirstRow) {
  Press(wxEVT_LEFT_DOWN, {10, 8});
  EXPECT_EQ(Plain(m_list->m_lines), std::vector<std::string>{""});
  EXPECT_EQ(m_list->m_selection, 0);
  EXPECT_TRUE(m_list->m_editField->IsShown());
  EXPECT_EQ(m_list->m_editField->GetPosition(), wxPoint(20, 2));
}

// Typing follows the selected line keystroke by keystroke; after a removal the field
// is gone, so nothing typed can overwrite the line that moved up into its place.
TEST_F(MyTxtCanvasTest, TypingEditsTheSelectedLineOnly) {
  m_list->m_lines = Lines({"/sets/one", "/sets/two"});
  Press(wxEVT_LEFT_DOWN, {100, 20});
  m_list->m_editField->SetValue("/sets/tw");
  EXPECT_EQ(Plain(m_list->m_lines), (std::vector<std::string>{"/sets/one", "/sets/tw"}));
  m_list->m_editField->AppendText("o2");
  EXPECT_EQ(m_list->m_lines[1], "/sets/two2");

  Press(wxEVT_LEFT_DOWN, {100, 3});
  Press(wxEVT_LEFT_DOWN, {10, 3});  // remove the first line
  EXPECT_EQ(Plain(m_list->m_lines), std::vector<std::string>{"/sets/two2"});
  EXPECT_FALSE(m_list->m_editField->IsShown());

  // With the selection on the add row the field's text goes nowhere.
  m_list->m_lines = Lines({"x"});
  Press(wxEVT_LEFT_DOWN, {100, 25});
  m_list->m_editField->SetValue("typed");
  EXPECT_EQ(Plain(m_list->m_lines), std::vector<std::string>{"x"});
}

TEST_F(MyTxtCanvasTest, FolderZoneOfTheSelectedLineAsksForAFolder) {
  {
    // Before the first paint the zone has no width. The shown list may have had its
    // first expose already, so this uses one that is hidden before any event runs.
    MyTxtCanvas* unpainted =
        new MyTxtCanvas(m_frame.get(), wxID_ANY, wxPoint(50, 60), wxSize(350, 100));
    unpainted->Hide();
    unpainted->m_lines = Lines({"/a", "/b"});
    SendMouse(unpainted, wxEVT_LEFT_DOWN, {340, 20});
    SendMouse(unpainted, wxEVT_LEFT_DOWN, {340, 20});
    EXPECT_EQ(unpainted->m_selection, 1);
    EXPECT_TRUE(m_dialogs.folders.empty());
    unpainted->Destroy();
    PumpEvents();
  }

  m_list->m_lines = Lines({"/a", "/b"});
  Press(wxEVT_LEFT_DOWN, {340, 20});  // selects the line

  RenderDraw(*m_list, wxSize(348, 98));
  ASSERT_EQ(m_list->m_paintWidth, 348);
  m_dialogs.folderAnswers = {"/chosen/sets"};
  Press(wxEVT_LEFT_DOWN, {347, 20});  // right edge, selected already
  ASSERT_EQ(m_dialogs.folders.size(), 1u);
  EXPECT_EQ(m_dialogs.folders[0].title, "Plugin path");
  EXPECT_EQ(m_dialogs.folders[0].defaultPath, "/b");
  EXPECT_EQ(Plain(m_list->m_lines), (std::vector<std::string>{"/a", "/chosen/sets"}));
  EXPECT_EQ(m_list->m_editField->GetValue(), "/chosen/sets");
  EXPECT_TRUE(m_list->m_editField->IsShown());

  Press(wxEVT_LEFT_DOWN, {327, 20});  // 348 - 22 + 1 is the zone's first column
  EXPECT_EQ(m_dialogs.folders.size(), 2u);  // cancelled: the line stays
  EXPECT_EQ(m_list->m_lines[1], "/chosen/sets");

  Press(wxEVT_LEFT_DOWN, {326, 20});  // just outside: no dialog
  Press(wxEVT_LEFT_DOWN, {340, 3});   // an unselected line: selects only
  EXPECT_EQ(m_dialogs.folders.size(), 2u);
  EXPECT_EQ(m_list->m_selection, 0);
}

TEST_F(MyTxtCanvasTest, PressesUseUnscrolledRows) {
  for (int i = 0; i < 10; ++i) m_list->m_lines.Add(wxString::Format("line %d", i));
  RenderDraw(*m_list, wxSize(348, 98));  // the paint makes room for every row
  m_list->Scroll(0, 2);                  // 40 pixels down
  PumpEvents();
  ASSERT_EQ(m_list->CalcUnscrolledPosition(wxPoint(0, 0)).y, 40);
  SendMouse(m_list, wxEVT_LEFT_DOWN, {100, 12});  // unscrolled y 52: row 3
  EXPECT_EQ(m_list->m_selection, 3);
  EXPECT_EQ(m_list->m_editField->GetValue(), "line 3");
  EXPECT_EQ(m_list->m_editField->GetPosition(), wxPoint(20, 17 * 3 + 2 - 40));
}

TEST_F(MyTxtCanvasTest, PressAsksForARepaintThatReachesTheOwner) {
  EventRecorder owner(m_frame.get(), wxEVT_BUTTON);
  m_list->m_lines = Lines({"a"});
  Press(wxEVT_LEFT_DOWN, {100, 3});
  EXPECT_EQ(owner.count(), 0u);  // posted, not sent
  PumpEvents();
  ASSERT_EQ(owner.count(), 1u);
  EXPECT_EQ(owner.entries[0].id, 7267);
  EXPECT_EQ(owner.entries[0].object, m_list);
}

// The marks are buttons too, for the keyboard and assistive technology: laid over the
// painted marks, each does what a press on its mark does.
TEST_F(MyTxtCanvasTest, MarksAreButtonsThatActAsTheirMarks) {
  struct Case {
    const char* what;
    ApplyButton* MyTxtCanvas::*mark;
    std::vector<std::string> lines;
    int selection;
    bool fieldShown;
  } cases[] = {
      {"remove", &MyTxtCanvas::m_removeMark, {"a", "c"}, 1, false},
      {"add", &MyTxtCanvas::m_addMark, {"a", "b", "c", ""}, 3, true},
      {"choose", &MyTxtCanvas::m_chooseMark, {"a", "/chosen", "c"}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_list->m_lines = Lines({"a", "b", "c"});
    m_list->m_selection = -1;
    m_list->m_editField->Hide();
    m_list->Refresh();  // the owner changed the lines: the paint places the buttons
    EXPECT_TRUE(WaitUntil([&] { return m_list->m_addMark->GetPosition() == wxPoint(2, 52); }));
    EXPECT_TRUE(m_list->m_addMark->IsShown());
    EXPECT_FALSE(m_list->m_removeMark->IsShown());
    EXPECT_FALSE(m_list->m_chooseMark->IsShown());

    Press(wxEVT_LEFT_DOWN, {100, 20});  // selects "b"
    PumpEvents();
    ASSERT_TRUE(m_list->m_removeMark->IsShown());
    EXPECT_EQ(m_list->m_removeMark->GetPosition(), wxPoint(2, 18));
    ASSERT_TRUE(m_list->m_chooseMark->IsShown());
    EXPECT_EQ(m_list->m_chooseMark->GetPosition(), wxPoint(m_list->m_paintWidth - 21, 18));

    m_dialogs.folderAnswers = {"/chosen"};
    Click(m_list->*c.mark, wxPoint(7, 7));
    PumpEvents();
    EXPECT_EQ(Plain(m_list->m_lines), c.lines);
    EXPECT_EQ(m_list->m_selection, c.selection);
    EXPECT_EQ(m_list->m_editField->IsShown(), c.fieldShown);
    m_dialogs.folderAnswers.clear();
  }
  ASSERT_EQ(m_dialogs.folders.size(), 1u);
  EXPECT_EQ(m_dialogs.folders[0].defaultPath, "b");
}

// The pointer's presses on the marks' buttons are the list's: it acts on them itself, on
// the press, as the painted marks do.
TEST_F(MyTxtCanvasTest, RealPressesOnTheMarksReachTheList) {
  ScopedSingleClicks single;
  m_list->m_lines = Lines({"a", "b", "c"});
  Press(wxEVT_LEFT_DOWN, {100, 20});  // selects "b"
  PumpEvents();
  ASSERT_TRUE(m_list->m_removeMark->IsShown());
  // GTK moves and shows a child's window at its next frame; only then does a press land
  // on the button.
  ASSERT_TRUE(WaitUntil([&] {
    GdkWindow* window = gtk_widget_get_window(m_list->m_removeMark->GetHandle());
    int x = 0, y = 0;
    if (window) gdk_window_get_position(window, &x, &y);
    return window && gdk_window_is_visible(window) && wxPoint(x, y) == wxPoint(2, 18);
  }));
  gdk_display_sync(gdk_display_get_default());
  ASSERT_TRUE(MovePointer(m_list->ClientToScreen(wxPoint(10, 25))));
  // The press removes, as on the painted mark; a button would wait for the release.
  wxUIActionSimulator pointer;
  pointer.MouseDown();
  EXPECT_TRUE(WaitUntil([&] { return m_list->m_lines.size() == 2; }));
  pointer.MouseUp();
  PumpEvents();
  EXPECT_EQ(Plain(m_list->m_lines), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(m_list->m_selection, 1);
}

TEST_F(MyTxtCanvasTest, PaintsRowsMarksAndText) {
  g_colourElement1Bg = wxColour(10, 20, 30);
  g_colourElement2Bg = wxColour(40, 50, 60);
  g_colourInputSel = wxColour(200, 100, 0);
  g_colourWindowBg = wxColour(5, 5, 90);
  g_colourInputFg = wxColour(255, 255, 255);
  m_list->m_lines = Lines({"WWWW", "", "WWWW", "x"});
  m_list->m_selection = 1;
  const int w = 340;
  wxImage image = RenderDraw(*m_list, wxSize(w, 100));
  EXPECT_EQ(m_list->m_paintWidth, w);

  struct Probe {
    const char* what;
    wxPoint at;
    wxColour colour;
  } probes[] = {
      {"row 0", {200, 8}, g_colourElement1Bg},
      {"row 0 right end", {w - 2, 8}, g_colourElement1Bg},
      {"selected row 1", {200, 25}, g_colourInputSel},
      {"row 2", {200, 42}, g_colourElement1Bg},
      {"row 3", {200, 59}, g_colourElement2Bg},
      {"row 3 right end", {w - 2, 59}, g_colourElement2Bg},
      {"left of the remove mark", {0, 25}, g_colourWindowBg},
      {"right of the remove mark", {18, 25}, g_colourWindowBg},
      {"left of the folder mark", {w - 22, 25}, g_colourWindowBg},
      {"left of the add mark", {0, 76}, g_colourWindowBg},
      {"right of the add mark", {18, 76}, g_colourWindowBg},
      {"add row beside the mark is not painted", {100, 76}, *wxBLACK},
      {"below the add row", {100, 90}, *wxBLACK},
  };
  for (const Probe& p : probes)
    EXPECT_EQ(PixelAt(image, p.at.x, p.at.y), p.colour) << p.what;

  // The marks are the skins, drawn at (2, 17 i + 1) and (w - 21, 17 i + 1).
  const struct {
    const wxBitmap* skin;
    wxPoint origin;
  } marks[] = {{g_skinCboxNeg, {2, 18}}, {g_skinFileButtonMo, {w - 21, 18}},
               {g_skinCboxPos, {2, 69}}};
  for (const auto& mark : marks) {
    wxImage skin = mark.skin->ConvertToImage();
    ASSERT_TRUE(skin.IsOk());
    const int cx = skin.GetWidth() / 2, cy = skin.GetHeight() / 2;
    ASSERT_TRUE(!skin.HasAlpha() || skin.GetAlpha(cx, cy) == 255);
    EXPECT_EQ(PixelAt(image, mark.origin.x + cx, mark.origin.y + cy), PixelAt(skin, cx, cy));
  }

  // White text at (23, 17 i + 2) on rows 0 and 2, none on the empty selected row.
  auto inkIn = [&](int top) {
    int ink = 0;
    for (int y = top; y < top + 15; ++y)
      for (int x = 23; x < 70; ++x)
        if (image.GetRed(x, y) > 150 && image.GetBlue(x, y) > 150) ++ink;
    return ink;
  };
  EXPECT_GT(inkIn(2), 20);
  EXPECT_EQ(inkIn(19), 0);
  EXPECT_GT(inkIn(36), 20);
  for (int x = 0; x < 23; ++x) EXPECT_NE(PixelAt(image, x, 8), *wxWHITE) << x;
}

TEST_F(MyTxtCanvasTest, EmptyListShowsOnlyTheAddMark) {
  wxImage image = RenderDraw(*m_list, wxSize(340, 100));
  EXPECT_EQ(PixelAt(image, 0, 8), g_colourWindowBg);
  EXPECT_EQ(PixelAt(image, 100, 8), *wxBLACK);
  EXPECT_EQ(PixelAt(image, 0, 25), *wxBLACK);
}

}  // namespace

// Up and Down select a line as a first press on it does: the field opens on it and the
// remove and folder marks come to it; nothing is removed or asked. From the add row Up
// goes to the last line.
TEST_F(MyTxtCanvasTest, KeysSelectLinesAsAPressDoes) {
  struct Case {
    const char* what;
    int from;
    int key;
    int selection;
  } cases[] = {
      {"Down from none", -1, WXK_DOWN, 0},   {"Up from none", -1, WXK_UP, 0},
      {"Down", 0, WXK_DOWN, 1},              {"Up", 2, WXK_UP, 1},
      {"Down at the last line", 2, WXK_DOWN, 2}, {"Up from the add row", 3, WXK_UP, 2},
      {"End", 0, WXK_END, 2},                {"Home", 2, WXK_HOME, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_list->m_lines = Lines({"a", "b", "c"});
    m_list->m_selection = c.from;
    m_list->m_editField->Hide();
    m_list->Refresh();
    PumpEvents();
    SendKey(m_list, c.key);
    PumpEvents();
    EXPECT_EQ(Plain(m_list->m_lines), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(m_list->m_selection, c.selection);
    ASSERT_TRUE(m_list->m_editField->IsShown());
    EXPECT_EQ(m_list->m_editField->GetValue(), m_list->m_lines[c.selection]);
    EXPECT_EQ(m_list->m_editField->GetPosition(), wxPoint(20, 17 * c.selection + 2));
    ASSERT_TRUE(m_list->m_removeMark->IsShown());
    EXPECT_EQ(m_list->m_removeMark->GetPosition(), wxPoint(2, 17 * c.selection + 1));
    EXPECT_TRUE(m_list->m_chooseMark->IsShown());
  }
  EXPECT_TRUE(m_dialogs.folders.empty());

  // An empty list has no line to select.
  m_list->m_lines.Clear();
  m_list->m_selection = -1;
  m_list->m_editField->Hide();
  SendKey(m_list, WXK_DOWN);
  EXPECT_EQ(m_list->m_selection, -1);
  EXPECT_FALSE(m_list->m_editField->IsShown());
}

// A line the keys select below the shown rows is scrolled into view, with its field.
TEST_F(MyTxtCanvasTest, KeysScrollTheSelectedLineIntoView) {
  // A frame sizes a sole child to its client area; with a second one the list keeps its
  // size of the dialog, six rows.
  new wxWindow(m_frame.get(), wxID_ANY, wxPoint(450, 0), wxSize(10, 10));
  m_list->SetSize(wxSize(350, 100));
  PumpEvents();
  ASSERT_LT(m_list->GetClientSize().y, 17 * 7);
  for (int i = 0; i < 12; ++i) m_list->m_lines.Add(wxString::Format("/folder%d", i));
  m_list->Refresh();
  PumpEvents();
  SendKey(m_list, WXK_END);
  PumpEvents();
  ASSERT_EQ(m_list->m_selection, 11);
  const int top = m_list->CalcUnscrolledPosition(wxPoint(0, 0)).y;
  EXPECT_LE(top, 17 * 11);
  EXPECT_GE(top + m_list->GetClientSize().y, 17 * 12);
  EXPECT_EQ(m_list->m_editField->GetPosition(), wxPoint(20, 17 * 11 + 2 - top));
  SendKey(m_list, WXK_HOME);
  PumpEvents();
  EXPECT_EQ(m_list->CalcUnscrolledPosition(wxPoint(0, 0)).y, 0);
}
