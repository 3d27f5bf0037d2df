/*
 * Tests the measure page's header: the comment field, the distance and burn-time sliders, the
 * light-type drop-down and the whitepoint and channel buttons. Each control is checked for its
 * place, id, colours and range, and for what its handler writes into the fixture that Light()
 * returns. RefreshHeader copies that fixture into the controls. Each control's event copies its
 * own value back and leaves the other fields alone. Tests that count repaints destroy the
 * fixture's page and point m_page at a CountingPage, so later calls reach the counting one.
 */
#include "MeasurePageFixture.h"
#include "support/TempDir.h"

#include "widgets/ApplyButton.h"
#include "widgets/MyPopup.h"
#include "widgets/MySliderNew.h"

namespace {

using namespace guitest;

// Counts the page's repaint requests.
class CountingPage : public MyMeasureCanvas {
 public:
  using MyMeasureCanvas::MyMeasureCanvas;
  // Counts each repaint request, then passes it on unchanged, so a test can reset the count before
  // an action and tell whether the handler asked for a repaint.
  void Refresh(bool erase = true, const wxRect* rect = nullptr) override {
    ++refreshes;
    MyMeasureCanvas::Refresh(erase, rect);
  }
  int refreshes = 0;
};

// Besides the freshly built page's empty state, this pins the header geometry. The first four
// controls are 15 high and start 17 apart (y 2, 19, 36, 53) at x 120. The two 15-square buttons
// sit at x 465.
TEST_F(MeasurePageTest, HeaderControlsStandAtTheirPlacesWithTheirItemsAndRanges) {
  EXPECT_EQ(m_page->GetName(), "test canvas");
  EXPECT_EQ(m_page->m_currentRow, -1);
  EXPECT_TRUE(m_page->m_rows.empty());

  struct Case {
    const char* what;
    wxWindow* window;
    int id;
    wxPoint pos;
    wxSize size;
  } cases[] = {
      {"comment", m_page->m_commentText, 4010, {120, 2}, {320, 15}},
      {"distance", m_page->m_measureDistanceSlider, 4011, {120, 19}, {320, 15}},
      {"burn time", m_page->m_burnTimeSlider, 4012, {120, 36}, {320, 15}},
      {"light type", m_page->m_lightTypePopup, 4022, {120, 53}, {320, 15}},
      {"edit whitepoint", m_page->m_editWhitepointButton, 4026, {465, 76}, {15, 15}},
      {"add channel", m_page->m_addChannelButton, 4025, {465, 96}, {15, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.window, nullptr);
    EXPECT_EQ(c.window->GetParent(), m_page);
    EXPECT_EQ(c.window->GetId(), c.id);
    EXPECT_EQ(c.window->GetPosition(), c.pos);
    EXPECT_EQ(c.window->GetSize(), c.size);
    EXPECT_TRUE(c.window->IsShown());
  }

  EXPECT_EQ(m_page->m_commentText->GetValue(), "");
  EXPECT_EQ(m_page->m_commentText->GetFont().GetPointSize(), 8);
  EXPECT_EQ(m_page->m_commentText->GetForegroundColour(), g_colourInputFg);
  EXPECT_EQ(m_page->m_commentText->GetBackgroundColour(), g_colourInputBg);

  // Both sliders start at 1.0 with minimum 0 and range 10, so their track spans 0 to 10 and their
  // number box is 50 wide.
  for (MySliderNew* slider : {m_page->m_measureDistanceSlider, m_page->m_burnTimeSlider}) {
    EXPECT_EQ(slider->m_value, 1.0);
    guitest::ExpectShowsRounded(slider->m_text, {1.0});  // what fits the box of 1.000000
    EXPECT_EQ(slider->m_text->GetSize().x, 50);
    EXPECT_EQ(slider->m_min, 0);
    EXPECT_EQ(slider->m_range, 10);
    EXPECT_EQ(slider->m_style, 0);
    EXPECT_EQ(wxColour(slider->m_barRed, slider->m_barGreen, slider->m_barBlue),
              wxColour(60, 110, 60));
    EXPECT_EQ(slider->GetBackgroundColour(), g_colourInputBg);
  }

  MyPopup* type = m_page->m_lightTypePopup;
  EXPECT_EQ(type->m_count, 5);
  EXPECT_EQ(type->m_editable, 1);
  EXPECT_EQ(type->m_fontSize, 8);
  ASSERT_EQ(type->m_list->m_items.GetCount(), 5u);
  const char* items[] = {"None", "Mono", "BiColor", "RGB", "HSV"};
  // The item order fixes the type numbers: "None" is 0, "RGB" is 3 and "HSV" is 4.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(type->m_list->m_items[i], items[i]);
  EXPECT_EQ(type->m_text->GetValue(), "");
  EXPECT_EQ(type->m_fgColour, g_colourInputFg);
  EXPECT_EQ(type->m_bgColour, g_colourInputBg);
  EXPECT_EQ(type->m_selColour, wxColour(240, 150, 20));
}

TEST_F(MeasurePageTest, BuildingThePageWritesNothingIntoTheFixture) {
  // The values are set before the page is built, so any default the constructor wrote back would
  // change them.
  Light().type = 3;
  Light().measureDistance = 4;
  Light().burnTime = 6;
  CountingPage page(m_owner, wxID_ANY, wxPoint(0, 0), wxSize(520, 300), wxBORDER_NONE);
  PumpEvents();
  EXPECT_EQ(Light().type, 3);
  EXPECT_EQ(Light().measureDistance, 4);
  EXPECT_EQ(Light().burnTime, 6);
}

TEST_F(MeasurePageTest, ChoosingALightTypeSetsTheFixturesTypeWithoutARepaint) {
  // The fixture's page is destroyed and replaced by a counting one, 700 high, that the rest of the
  // test uses through m_page.
  m_page->Destroy();
  auto* page = new CountingPage(m_owner, wxID_ANY, wxPoint(0, 0), wxSize(520, 700),
                                wxBORDER_NONE);
  m_page = page;
  PumpEvents();
  MyPopup* popup = page->m_lightTypePopup;

  // The list's choice: it sets the selection and tells the field.
  page->refreshes = 0;
  // This is the step the drop-down's list takes on a choice: the selection first, then a button
  // event with the text field's id. Selection 3 is "RGB".
  popup->m_selection = 3;
  wxCommandEvent choice(wxEVT_BUTTON, popup->m_text->GetId());
  popup->GetEventHandler()->ProcessEvent(choice);
  EXPECT_EQ(Light().type, 3);
  EXPECT_EQ(popup->m_text->GetValue(), "RGB");
  // Choosing a type writes the fixture but requests no repaint, unlike the sliders below.
  EXPECT_EQ(page->refreshes, 0);

  // Typing only reports; the selection, and so the type, stays.
  popup->m_text->SetValue("HSV");
  EXPECT_EQ(Light().type, 3);
}

TEST_F(MeasurePageTest, SlidersWriteMeasureDistanceAndBurnTimeAndRepaint) {
  m_page->Destroy();
  auto* page = new CountingPage(m_owner, wxID_ANY, wxPoint(0, 0), wxSize(520, 700),
                                wxBORDER_NONE);
  m_page = page;
  PumpEvents();

  // A press at the track's right end: the slider's end value.
  page->refreshes = 0;
  MySliderNew* distance = page->m_measureDistanceSlider;
  // The track is 320 wide, so x 318 is at its right end and gives min plus range, 0 + 10 = 10.
  SendMouse(distance, wxEVT_LEFT_DOWN, wxPoint(318, 7));
  SendMouse(distance, wxEVT_LEFT_UP, wxPoint(318, 7));
  EXPECT_EQ(Light().measureDistance, 10);
  EXPECT_EQ(Light().burnTime, 0);
  EXPECT_GE(page->refreshes, 1);

  // Typed into the box with the pointer over it: written as typed, also past the end.
  MySliderNew* burn = page->m_burnTimeSlider;
  // Zero marks the pointer as over the box, the case in which typed text is written. 12.5 lies
  // past the range of 10 and is stored as typed.
  burn->m_pointerOutside = 0;
  page->refreshes = 0;
  burn->m_text->SetValue("12.5");
  EXPECT_EQ(Light().burnTime, 12.5);
  EXPECT_EQ(Light().measureDistance, 10);
  EXPECT_GE(page->refreshes, 1);
}

TEST_F(MeasurePageTest, RefreshHeaderShowsTheFixture) {
  Light().type = 4;
  Light().measureDistance = 2.5;
  Light().burnTime = 4.95935;
  // Type 4 selects "HSV". Each box shows only the digits that fit it, while the slider keeps the
  // full 4.95935.
  m_page->RefreshHeader(Light());
  PumpEvents();
  EXPECT_EQ(m_page->m_lightTypePopup->m_selection, 4);
  EXPECT_EQ(m_page->m_lightTypePopup->m_text->GetValue(), "HSV");
  EXPECT_EQ(m_page->m_measureDistanceSlider->m_value, 2.5);
  // The boxes show the digits that fit them, the sliders keep the whole number.
  guitest::ExpectShowsRounded(m_page->m_measureDistanceSlider->m_text, {2.5});
  guitest::ExpectShowsRounded(m_page->m_burnTimeSlider->m_text, {4.95935});
  EXPECT_EQ(m_page->m_burnTimeSlider->m_value, 4.95935);
  // Showing the fixture wrote nothing different back.
  EXPECT_EQ(Light().type, 4);
  EXPECT_EQ(Light().measureDistance, 2.5);

  // Type 0 shows the first item, "None", and RefreshHeader also loads the comment without altering
  // the fixture's copy.
  Light().type = 0;
  Light().comment = "from the file";
  m_page->RefreshHeader(Light());
  EXPECT_EQ(m_page->m_lightTypePopup->m_text->GetValue(), "None");
  EXPECT_EQ(m_page->m_commentText->GetValue(), "from the file");
  EXPECT_EQ(Light().comment, "from the file");
}

TEST_F(MeasurePageTest, TheCommentFieldEditsTheFixturesCommentLine) {
  Light().comment = "old";
  m_page->RefreshHeader(Light());
  m_page->m_commentText->SetFocus();
  m_page->m_commentText->SetValue("warm ");
  m_page->m_commentText->AppendText("wash");  // every change lands at once
  EXPECT_EQ(Light().comment, "warm wash");
  PumpEvents();
  KeepScreenshot(GrabWindow(m_page), "measure-comment.png");

  TempDir dir;
  const wxString path = wxString::FromUTF8(dir.File("set.ibl"));
  g_currentSet.name = "set";
  ASSERT_TRUE(g_currentSet.WriteFile(path));
  // The set file holds the comment as its own line, "; " followed by the text and a CRLF. Reading
  // the file back restores the text without that prefix.
  EXPECT_NE(TempDir::Read(dir.File("set.ibl")).find("; warm wash\r\n"), std::string::npos);
  sIBLClass read;
  ASSERT_TRUE(read.ReadFile(path));
  ASSERT_EQ(read.lights.size(), 1u);
  EXPECT_EQ(read.lights[0]->comment, "warm wash");

  // Emptied, the line goes too.
  m_page->m_commentText->Clear();
  EXPECT_EQ(Light().comment, "");
}

TEST_F(MeasurePageTest, HandlersOnASetWithoutAFixtureWriteIntoTheDefaultOne) {
  // The document always has its fixture: one that lost it gets the one AddLight makes.
  g_currentSet.lights.clear();
  sIBLClass defaults;
  // A separate set's AddLight gives the default fixture to compare against field by field.
  defaults.AddLight();
  const sIBLLamp& fresh = *defaults.lights[0];

  MyPopup* popup = m_page->m_lightTypePopup;
  popup->m_selection = 2;
  wxCommandEvent choice(wxEVT_BUTTON, popup->m_text->GetId());
  popup->GetEventHandler()->ProcessEvent(choice);
  // The pointer is put over the burn-time box so that the typed "3" is written.
  m_page->m_burnTimeSlider->m_pointerOutside = 0;
  m_page->m_burnTimeSlider->m_text->SetValue("3");
  PumpEvents();

  ASSERT_EQ(g_currentSet.lights.size(), 1u);
  const sIBLLamp& made = Light();
  EXPECT_EQ(made.type, 2);
  EXPECT_EQ(made.burnTime, 3);
  // Nothing else was written: the rest is the default fixture's.
  EXPECT_EQ(made.measureDistance, fresh.measureDistance);
  EXPECT_EQ(made.name, fresh.name);
  EXPECT_EQ(made.areaWidth, fresh.areaWidth);
  EXPECT_EQ(made.wpSelect, fresh.wpSelect);
  EXPECT_TRUE(made.channels.empty());
  EXPECT_TRUE(made.whitepoints.empty());
}

}  // namespace
