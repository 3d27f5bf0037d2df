/*
 * Tests the colour-editor canvas: eleven swatches tied to the interface colour globals, eight
 * labels and a theme popup. SetUp gives every global its own distinct value before building the
 * canvas, so a swatch's colour can be matched to exactly one global. ChooseTheme sends the popup
 * the same event its list window sends when a row is chosen. The tests then check that themes and
 * picked colours change only what the swatches show, while the globals keep their values.
 */
#include "support/GuiTest.h"

#include "executable_folder/ExecutableFolder.h"
#include "app/MyColorButCanvas.h"
#include "settings/Settings.h"
#include "widgets/SkinImages.h"

namespace {

using namespace guitest;

// The swatch column: id, position and the interface colour it stands for.
struct SwatchRow {
  // Window id of the swatch; FindWindow on the canvas finds it by this.
  int id;
  // Position inside the canvas.
  wxPoint pos;
  // Address of the global this swatch mirrors; the tests read it and write through it.
  wxColour* colour;
};
// Rows are in swatch order, so row i matches m_swatches[i] and SwatchColour(i); the ids run from
// 337 to 347 without gaps.
const SwatchRow kSwatchRows[] = {
    {337, {90, 20}, &g_colourWindowFg},    {338, {105, 20}, &g_colourWindowBg},
    {339, {205, 20}, &g_colourInputFg},    {340, {220, 20}, &g_colourInputBg},
    {341, {320, 20}, &g_colourInputSel},   {342, {90, 37}, &g_colourElement1Fg},
    {343, {105, 37}, &g_colourElement1Bg}, {344, {205, 37}, &g_colourElement2Fg},
    {345, {220, 37}, &g_colourElement2Bg}, {346, {320, 37}, &g_colourTitleBar},
    {347, {90, 54}, &g_colourImageBg},
};

// Eleven colours that differ from each other and from every theme.
void SetDistinctColours() {
  // Swatch i gets (11+i, 101+i, 201+i): i=0 gives (11, 101, 201) and i=10 gives (21, 111, 211).
  // The three ranges never overlap, and no triple equals any row of kExpectedThemes.
  for (int i = 0; i < 11; ++i) *kSwatchRows[i].colour = wxColour(11 + i, 101 + i, 201 + i);
}

// Rebuilt from red, green and blue alone, so the result is opaque and comparisons against
// three-component colours ignore any alpha held in m_colour.
wxColour SwatchShows(const MyColorButton* swatch) {
  return wxColour(swatch->m_colour.Red(), swatch->m_colour.Green(), swatch->m_colour.Blue());
}

class MyColorButCanvasTest : public testing::Test {
 protected:
  // Skin images are loaded once for the whole suite and freed after its last test.
  static void SetUpTestSuite() { LoadSkinImages(GetExecutableFolder()); }
  static void TearDownTestSuite() { FreeSkinImages(); }

  // The colours must be distinct before the canvas exists, because
  // EachSwatchShowsItsInterfaceColour expects every swatch to show its own global's value from the
  // start.
  void SetUp() override {
    SetDistinctColours();
    m_canvas = new MyColorButCanvas(m_frame.get(), wxID_ANY, wxPoint(20, 328), wxSize(400, 70),
                                    wxBORDER_NONE);
    PumpEvents();
  }

  // Entry 0 is "Current" and entries 1 to 3 are the three themes, in the order the popup lists
  // them.
  void ChooseTheme(int entry) {
    // What the list window does when a row is chosen.
    MyPopup* popup = m_canvas->m_themePopup;
    // The selection is set first because the popup's handler reads m_selection when the event
    // arrives.
    popup->m_selection = entry;
    wxCommandEvent choice(wxEVT_BUTTON, kPopupTextId);
    // The list is the event's source, as it would be after a real click on a row.
    choice.SetEventObject(popup->m_list);
    popup->GetEventHandler()->ProcessEvent(choice);
    PumpEvents();
  }

  // A 450 x 450 frame holds the 400 x 70 canvas placed at (20, 328).
  TestFrame m_frame{wxSize(450, 450)};
  // Gives scripted answers to the colour dialog through colourAnswers.
  ScriptedDialogs m_dialogs;
  MyColorButCanvas* m_canvas = nullptr;
};

TEST_F(MyColorButCanvasTest, EachSwatchShowsItsInterfaceColour) {
  for (int i = 0; i < 11; ++i) {
    const SwatchRow& row = kSwatchRows[i];
    SCOPED_TRACE(row.id);
    auto* swatch = dynamic_cast<MyColorButton*>(m_canvas->FindWindow(row.id));
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch, m_canvas->m_swatches[i]);
    EXPECT_EQ(swatch->GetPosition(), row.pos);
    EXPECT_EQ(swatch->GetSize(), wxSize(15, 15));
    EXPECT_EQ(swatch->m_mode, 0);
    // Holds because SetUp set the distinct colours before the canvas was built.
    EXPECT_EQ(SwatchShows(swatch), *row.colour);
    EXPECT_EQ(swatch->GetBackgroundColour(), g_colourWindowBg);
    // SwatchColour(i) must return the global itself, not a copy, so the address is compared.
    EXPECT_EQ(&MyColorButCanvas::SwatchColour(i), row.colour);
  }
}

TEST_F(MyColorButCanvasTest, LabelsAndThemeChoice) {
  const struct {
    ProgramLabel* label;
    const char* text;
    wxPoint pos;
  } labels[] = {
      {m_canvas->m_labelHeading, "Interface Color:", {0, 0}},
      {m_canvas->m_labelWindow, "Window", {30, 20}},
      {m_canvas->m_labelInput, "Input", {145, 20}},
      {m_canvas->m_labelSelect, "Select", {260, 20}},
      {m_canvas->m_labelElement1, "Element1", {30, 37}},
      {m_canvas->m_labelElement2, "Element2", {145, 37}},
      {m_canvas->m_labelTitleBar, "Title Bar", {260, 37}},
      {m_canvas->m_labelImageBg, "Image BG", {30, 54}},
  };
  for (const auto& l : labels) {
    SCOPED_TRACE(l.text);
    ASSERT_NE(l.label, nullptr);
    EXPECT_EQ(l.label->GetLabel(), l.text);
    EXPECT_EQ(l.label->GetPosition(), l.pos);
    EXPECT_EQ(l.label->GetName(), "staticText");
    EXPECT_EQ(l.label->GetFont().GetPointSize(), 8);
    EXPECT_EQ(l.label->GetForegroundColour(), g_colourWindowFg);
  }
  // The popup takes its text, background and selection colours from the three input globals.
  MyPopup* popup = m_canvas->m_themePopup;
  EXPECT_EQ(popup->GetId(), 348);
  EXPECT_EQ(popup->GetPosition(), wxPoint(190, 54));
  EXPECT_EQ(popup->GetSize(), wxSize(100, 15));
  EXPECT_EQ(popup->m_editable, 0);
  EXPECT_EQ(popup->m_selection, 0);
  ASSERT_EQ(popup->m_count, 4);
  EXPECT_EQ(popup->ItemText(0), "Current");
  EXPECT_EQ(popup->ItemText(1), "Ordevo new");
  EXPECT_EQ(popup->ItemText(2), "Ordevo old");
  EXPECT_EQ(popup->ItemText(3), "Ordevo bright");
  EXPECT_EQ(popup->m_fgColour, g_colourInputFg);
  EXPECT_EQ(popup->m_bgColour, g_colourInputBg);
  EXPECT_EQ(popup->m_selColour, g_colourInputSel);
  EXPECT_EQ(m_canvas->GetName(), "test canvas");
}

// The themes as the dialog's users know them, in swatch order 337..347.
const unsigned char kExpectedThemes[3][11][3] = {
    {{180, 180, 180}, {62, 62, 62}, {230, 230, 230}, {79, 79, 79}, {240, 170, 30},
     {200, 200, 200}, {72, 72, 72}, {200, 200, 200}, {90, 90, 90}, {23, 23, 23}, {30, 30, 30}},
    {{180, 180, 180}, {0, 0, 0}, {200, 200, 200}, {29, 29, 29}, {240, 170, 30},
     {200, 200, 200}, {15, 15, 15}, {200, 200, 200}, {40, 40, 40}, {23, 23, 23}, {30, 30, 30}},
    {{0, 0, 0}, {168, 168, 168}, {0, 0, 0}, {192, 192, 192}, {104, 121, 166}, {72, 72, 72},
     {177, 177, 177}, {72, 72, 72}, {218, 218, 218}, {130, 130, 130}, {158, 158, 158}},
};

TEST_F(MyColorButCanvasTest, ThemesFillTheSwatchesAndLeaveTheColoursAlone) {
  for (int theme = 0; theme < 3; ++theme) {
    // The trace shows the theme's list text, so a failure names the theme.
    SCOPED_TRACE(m_canvas->m_themePopup->ItemText(theme + 1));
    ChooseTheme(theme + 1);
    for (int i = 0; i < 11; ++i) {
      const auto& rgb = kExpectedThemes[theme][i];
      EXPECT_EQ(SwatchShows(m_canvas->m_swatches[i]), wxColour(rgb[0], rgb[1], rgb[2]))
          << kSwatchRows[i].id;
      EXPECT_EQ(m_canvas->m_swatches[i]->m_colour.Alpha(), 255);
      // Choosing a theme only fills the swatches; the globals keep their distinct values until the
      // dialog commits them.
      EXPECT_EQ(*kSwatchRows[i].colour, wxColour(11 + i, 101 + i, 201 + i));  // untouched
    }
  }
  // "Ordevo new" is what start-up gives.
  SetDefaultInterfaceColours();
  // SetDefaultInterfaceColours writes the first theme's values straight into the globals.
  for (int i = 0; i < 11; ++i) {
    const auto& rgb = kExpectedThemes[0][i];
    EXPECT_EQ(*kSwatchRows[i].colour, wxColour(rgb[0], rgb[1], rgb[2]));
  }
}

TEST_F(MyColorButCanvasTest, CurrentPutsBackTheColoursInUse) {
  // Theme 3 first, so that entry 0 has something to undo.
  ChooseTheme(3);
  ChooseTheme(0);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(SwatchShows(m_canvas->m_swatches[i]), *kSwatchRows[i].colour);

  // A colour picked in the dialog stays until a theme entry is chosen again, even the
  // entry that is already selected.
  m_dialogs.colourAnswers = {wxColour(1, 2, 3)};
  // A left press on swatch 9, the title bar, opens the colour dialog; the scripted answer (1, 2,
  // 3) becomes what the swatch shows.
  SendMouse(m_canvas->m_swatches[9], wxEVT_LEFT_DOWN, {7, 7});
  EXPECT_EQ(SwatchShows(m_canvas->m_swatches[9]), wxColour(1, 2, 3));
  // A repaint does not reload the swatch from its global.
  m_canvas->Refresh();
  PumpEvents();
  EXPECT_EQ(SwatchShows(m_canvas->m_swatches[9]), wxColour(1, 2, 3));
  // Choosing entry 0 again, even though it is already selected, reloads every swatch from its
  // global.
  ChooseTheme(0);
  EXPECT_EQ(SwatchShows(m_canvas->m_swatches[9]), g_colourTitleBar);
}

TEST_F(MyColorButCanvasTest, RenderClearsToTheWindowBackground) {
  // Changed after the canvas was built, so the check proves the canvas clears with the global as
  // it stands at draw time.
  g_colourWindowBg = wxColour(9, 99, 199);
  wxImage image = RenderDraw(*m_canvas, wxSize(400, 70));
  // Two opposite corners and a point in between must all show the new background.
  for (wxPoint p : {wxPoint(0, 0), wxPoint(399, 69), wxPoint(200, 30)})
    EXPECT_EQ(wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y)),
              g_colourWindowBg);
}

}  // namespace
