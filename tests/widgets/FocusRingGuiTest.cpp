// The controls the program draws, driven with real keys through the X server: Tab stops
// at each one that acts, a ring in the theme's colours shows where the focus is, and
// Space (and Return on a button) does what a click does. A control only the pointer
// works takes no stop; the text box inside a slider or a drop-down takes it instead.
#include "support/GuiTest.h"
#include "support/KeyboardDriving.h"

#include <functional>
#include <vector>

#include "settings/Settings.h"
#include "widgets/ApplyButton.h"
#include "widgets/FocusRing.h"
#include "widgets/MyCheckbox.h"
#include "widgets/MyColorButton.h"
#include "widgets/MyPopup.h"
#include "widgets/MySlider.h"
#include "widgets/MySliderNew.h"
#include "widgets/MyXIcns.h"
#include "widgets/ReadableColour.h"

namespace {

using namespace guitest;

constexpr int kControlId = 4711;

class FocusRingTest : public testing::Test {
 protected:
  void SetUp() override {
    SetDefaultInterfaceColours();
    m_frame = std::make_unique<TestFrame>(wxSize(500, 300));
    m_start = new wxTextCtrl(m_frame->get(), wxID_ANY, "start", wxPoint(10, 10), wxSize(80, 20));
  }
  void TearDown() override { m_frame.reset(); }

  wxWindow* frame() const { return m_frame->get(); }
  // The keys start in the text box before the controls.
  void StartAtTheTextBox() {
    m_start->SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == m_start; }));
  }

  std::unique_ptr<TestFrame> m_frame;
  wxTextCtrl* m_start = nullptr;
};

TEST(FocusRingColour, StandsOutFromAnyBackgroundByThreeToOne) {
  SetDefaultInterfaceColours();
  const wxColour selection = g_colourInputSel;
  for (const wxColour& background :
       {g_colourInputBg, g_colourWindowBg, g_colourTitleBar, g_colourElement1Bg, selection,
        wxColour(255, 255, 255), wxColour(0, 0, 0), wxColour(128, 128, 128)}) {
    SCOPED_TRACE(background.GetAsString().ToStdString());
    EXPECT_GE(ContrastRatio(FocusRingColour(background), background), 3.0);
  }
  // On the default input background the theme's own selection colour already shows.
  EXPECT_EQ(FocusRingColour(g_colourInputBg), selection);
}

// A control of any colour on any ground: each of the ring's rows stands out from the
// side it borders, in one colour wherever one colour does for both.
TEST(FocusRingColour, StandsOutFromTheControlAndWhatIsAroundIt) {
  SetDefaultInterfaceColours();
  const wxColour selection = g_colourInputSel;
  const wxColour black(0, 0, 0), white(255, 255, 255), grey(128, 128, 128);
  struct Case {
    wxColour inside, around;
    bool oneColour;
  };
  const Case cases[] = {
      // The selection swatch and an orange mark on the dark window: nothing stands out
      // from orange and the dark grey both.
      {selection, g_colourWindowBg, false},
      {selection, g_colourInputBg, false},
      {wxColour(240, 170, 30), g_colourWindowBg, false},
      {g_colourInputBg, g_colourInputBg, true},
      {black, white, true},  // a mid grey stands out from both
      {wxColour(50, 50, 50), wxColour(190, 190, 190), false},
      {wxColour(190, 190, 190), wxColour(50, 50, 50), false},
      {grey, grey, true},
      {white, white, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inside.GetAsString().ToStdString() + " on " +
                 c.around.GetAsString().ToStdString());
    const FocusRingColours ring = FocusRingColoursOn(c.inside, c.around);
    EXPECT_GE(ContrastRatio(ring.outer, c.around), 3.0);
    EXPECT_GE(ContrastRatio(ring.inner, c.inside), 3.0);
    EXPECT_EQ(ring.outer == ring.inner, c.oneColour);
  }
}

// An element at the edge of a strip of its own colour borders both the strip and what lies
// around the strip: the outer row stands out from each of them.
TEST(FocusRingColour, StandsOutFromEveryColourAroundIt) {
  SetDefaultInterfaceColours();
  const wxColour light(246, 245, 244), dark(40, 50, 60), black(0, 0, 0), white(255, 255, 255);
  struct Case {
    wxColour inside;
    std::vector<wxColour> around;
    bool oneColour;
  };
  const Case cases[] = {
      {wxColour(114, 133, 148), {dark, light}, false},
      {dark, {light}, true},
      {dark, {dark, light}, true},
      {black, {white, wxColour(128, 128, 128)}, false},
      {g_colourInputSel, {g_colourWindowBg, light}, false},
      {light, {light, wxColour(), dark}, true},  // a colour not known counts for none
  };
  for (const Case& c : cases) {
    std::string grounds;
    for (const wxColour& g : c.around) grounds += " " + g.GetAsString().ToStdString();
    SCOPED_TRACE(c.inside.GetAsString().ToStdString() + " on" + grounds);
    const FocusRingColours ring = FocusRingColoursOn(c.inside, c.around);
    for (const wxColour& g : c.around)
      if (g.IsOk()) EXPECT_GE(ContrastRatio(ring.outer, g), 3.0);
    EXPECT_GE(ContrastRatio(ring.inner, c.inside), 3.0);
    EXPECT_EQ(ring.outer == ring.inner, c.oneColour);
  }
  // One colour around is the same as the pair.
  const FocusRingColours one = FocusRingColoursOn(dark, std::vector<wxColour>{light});
  const FocusRingColours pair = FocusRingColoursOn(dark, light);
  EXPECT_EQ(one.outer, pair.outer);
  EXPECT_EQ(one.inner, pair.inner);
}

struct ButtonCase {
  const char* name;
  std::function<wxWindow*(wxWindow* parent)> make;
  bool returnClicks;
  /// Where the ring goes, from the control's size.
  std::function<wxRect(wxWindow*)> ring;
  /// The colour the ring lies on where that is not the background (a skin's).
  wxColour face = wxColour();
};

wxRect Whole(wxWindow* w) { return wxRect(w->GetClientSize()); }

const ButtonCase kButtons[] = {
    {"file button",
     [](wxWindow* p) {
       auto* b = new ApplyButton(p, kControlId, SolidBitmap(15, 15, wxColour(20, 90, 160)),
                                 SolidBitmap(15, 15, wxColour(30, 120, 200)), wxPoint(120, 10),
                                 wxSize(15, 15));
       b->SetBackgroundColour(g_colourInputBg);
       return b;
     },
     true, Whole},
    {"OK on the title bar colour",
     [](wxWindow* p) {
       auto* b = new ApplyButton(p, kControlId, SolidBitmap(60, 20, wxColour(200, 200, 200)),
                                 SolidBitmap(60, 20, wxColour(230, 230, 230)), wxPoint(120, 10));
       b->SetBackgroundColour(g_colourTitleBar);
       return b;
     },
     true, Whole, wxColour(200, 200, 200)},
    {"switch button",
     [](wxWindow* p) {
       auto* b = new ApplySwitchButton(p, kControlId, SolidBitmap(15, 15, wxColour(90, 90, 90)),
                                       SolidBitmap(15, 15, wxColour(120, 120, 120)),
                                       wxPoint(120, 10), wxSize(15, 15));
       b->SetBackgroundColour(g_colourWindowBg);
       return b;
     },
     true, Whole},
    {"icon-and-text button",
     [](wxWindow* p) {
       auto* b = new MyXIcns(p, kControlId, SolidBitmap(15, 15, wxColour(10, 10, 10)),
                             "Generate Icon", wxPoint(120, 10), wxSize(130, 15));
       b->SetBackgroundColour(g_colourInputBg);
       return b;
     },
     true, Whole},
    {"colour swatch reporting at once",
     [](wxWindow* p) {
       auto* b = new MyColorButton(p, kControlId, 0, 0, 255, 1, wxPoint(120, 10), wxSize(40, 15));
       b->SetBackgroundColour(g_colourInputBg);
       return b;
     },
     true, Whole},
    {"check box",
     [](wxWindow* p) {
       auto* b = new MyCheckbox(p, kControlId, SolidBitmap(13, 13, wxColour(10, 10, 10)),
                                "Show", wxPoint(120, 10), wxSize(-1, 16));
       b->SetBackgroundColour(g_colourInputBg);
       return b;
     },
     // Return is the dialog's; the ring goes round the box left of the label.
     false, [](wxWindow* w) { return wxRect(0, 0, 16, w->GetClientSize().y); }},
};

class ButtonKeys : public FocusRingTest, public testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonKeys, TabShowsTheRingAndSpaceOrReturnClicks) {
  const ButtonCase& c = GetParam();
  wxWindow* control = c.make(frame());
  EventRecorder clicks(frame(), wxEVT_BUTTON);
  StartAtTheTextBox();
  const wxImage unfocused = GrabWindow(control);

  EXPECT_EQ(TabThrough(1), std::vector<wxWindow*>{control});
  const wxColour background = control->GetBackgroundColour();
  // A skin of its own colour to its edge takes a ring that stands out from that colour too.
  const wxColour ring =
      FocusRingColoursOn(c.face.IsOk() ? c.face : background, background).outer;
  const wxRect at = c.ring(control);
  EXPECT_TRUE(WaitUntil([&] {
    const wxImage shot = GrabWindow(control);
    const int midX = at.x + at.width / 2, midY = at.y + at.height / 2;
    return PixelAt(shot, midX, at.y) == ring && PixelAt(shot, midX, at.GetBottom()) == ring &&
           PixelAt(shot, at.x, midY) == ring && PixelAt(shot, at.GetRight(), midY) == ring;
  }, 3000));

  PressKey(WXK_SPACE);
  EXPECT_TRUE(WaitUntil([&] { return clicks.count() == 1; }, 1000));
  PressKey(WXK_RETURN);
  PumpEvents();
  ASSERT_EQ(clicks.count(), c.returnClicks ? 2u : 1u);
  for (const auto& click : clicks.entries) {
    EXPECT_EQ(click.id, kControlId);
    EXPECT_EQ(click.object, control);
  }
  // Ctrl+Space is not a press.
  PressKey(WXK_SPACE, wxMOD_CONTROL);
  EXPECT_EQ(clicks.count(), c.returnClicks ? 2u : 1u);

  // Gone with the focus: the control looks as it did before.
  EXPECT_EQ(TabThrough(1, true), std::vector<wxWindow*>{m_start});
  EXPECT_TRUE(WaitUntil([&] {
    const wxImage now = GrabWindow(control);
    return now.GetSize() == unfocused.GetSize() &&
           std::equal(now.GetData(), now.GetData() + now.GetWidth() * now.GetHeight() * 3,
                      unfocused.GetData());
  }));
}

INSTANTIATE_TEST_SUITE_P(Controls, ButtonKeys, testing::ValuesIn(kButtons),
                         [](const testing::TestParamInfo<ButtonCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             if (isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

// A native button on a ground far from its face: its ring's outer row stands out from the
// ground and its inner one from the face, read from the screen.
TEST_F(FocusRingTest, NativeButtonRingStandsOutFromItsFaceAndItsGround) {
  const wxColour light(246, 245, 244);
  for (const wxColour& face : {wxColour(60, 70, 80), g_colourInputBg, light}) {
    SCOPED_TRACE(face.GetAsString().ToStdString());
    auto* ground = new wxPanel(frame(), wxID_ANY, wxPoint(100, 0), wxSize(300, 100));
    ground->SetBackgroundColour(light);
    auto* button = new wxButton();
    button->wxWindowBase::SetForegroundColour(ReadableOn(face, g_colourInputFg));
    button->wxWindowBase::SetBackgroundColour(face);
    button->Create(ground, kControlId, "Measure", wxPoint(20, 20), wxSize(100, -1),
                   wxBORDER_NONE);
    ShowTextBoxFocus(button, face, ground->GetBackgroundColour());
    StartAtTheTextBox();
    ASSERT_EQ(TabThrough(1), std::vector<wxWindow*>{button});
    std::string seen;
    EXPECT_GE(FocusRingContrastOnScreen(button, wxRect(button->GetClientSize()),
                                        {kRingTop | kRingBottom, face}, &seen),
              3.0)
        << "outside, ring, inside: " << seen;
    ground->Destroy();
    PumpEvents();
  }
}

TEST_F(FocusRingTest, FocusFromAClickShowsNoRingUntilTheKeyboardIsUsed) {
  auto* button = new ApplyButton(frame(), kControlId, SolidBitmap(15, 15, wxColour(20, 90, 160)),
                                 SolidBitmap(15, 15, wxColour(30, 120, 200)), wxPoint(120, 10),
                                 wxSize(15, 15));
  button->SetBackgroundColour(g_colourInputBg);
  const wxImage before = GrabWindow(button);
  button->SetFocus();  // where a click puts it
  ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == button; }));
  EXPECT_FALSE(ShowsFocusRing(*button));
  const wxImage focused = GrabWindow(button);
  EXPECT_TRUE(std::equal(focused.GetData(), focused.GetData() + 15 * 15 * 3, before.GetData()));
}

TEST_F(FocusRingTest, SwatchAsksForTheColourOnSpaceAsOnAClick) {
  ScriptedDialogs dialogs;
  dialogs.colourAnswers.push_back(wxColour(10, 200, 30));
  auto* swatch = new MyColorButton(frame(), kControlId, 0, 0, 255, 0, wxPoint(120, 10),
                                   wxSize(40, 15));
  EventRecorder clicks(frame(), wxEVT_BUTTON);
  StartAtTheTextBox();
  ASSERT_EQ(TabThrough(1), std::vector<wxWindow*>{swatch});
  PressKey(WXK_SPACE);
  ASSERT_EQ(dialogs.colours.size(), 1u);
  EXPECT_EQ(dialogs.colours[0].title, "Choose Color");
  EXPECT_EQ(clicks.count(), 1u);
  EXPECT_EQ(swatch->m_colour, wxColour(10, 200, 30));
  PressKey(WXK_RETURN);  // cancelled this time: nothing is reported
  EXPECT_EQ(dialogs.colours.size(), 2u);
  EXPECT_EQ(clicks.count(), 1u);
}

TEST_F(FocusRingTest, SlidersAndDropDownsStopInTheirTextBoxes) {
  auto* slider = new MySliderNew(frame(), 1, wxNullBitmap, 0.5, 100, wxPoint(10, 40),
                                 wxSize(200, 15));
  slider->SetBackgroundColour(g_colourInputBg);
  auto* buddy = new MySlider(frame(), 2, wxPoint(10, 60), wxSize(200, 15), wxBORDER_NONE,
                             "button");
  const wxString items[] = {"Square", "Circular"};
  auto* field = new MyPopupNew(frame(), 3, wxNullBitmap, 0, 8, 2, items, wxPoint(10, 80),
                               wxSize(120, 15));
  auto* end = new wxTextCtrl(frame(), 4, "end", wxPoint(10, 110), wxSize(80, 20));
  StartAtTheTextBox();

  EXPECT_EQ(TabThrough(4), (std::vector<wxWindow*>{slider->m_text, field->m_text, end, m_start}));
  EXPECT_EQ(TabThrough(2, true), (std::vector<wxWindow*>{end, field->m_text}));
  // The box shows the ring of the control it belongs to (its text may cover the left).
  EXPECT_TRUE(ShowsFocusRingOnScreen(field->m_text, wxRect(field->m_text->GetClientSize()),
                                     g_colourInputBg, kRingTop | kRingRight));
  EXPECT_EQ(TabThrough(1, true), std::vector<wxWindow*>{slider->m_text});
  EXPECT_TRUE(ShowsFocusRingOnScreen(slider->m_text, wxRect(slider->m_text->GetClientSize()),
                                     g_colourInputBg, kRingRight));

  // A click on a track leaves the focus where it was.
  end->SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == end; }));
  for (wxWindow* track : {static_cast<wxWindow*>(slider), static_cast<wxWindow*>(buddy)}) {
    ClickLowestRow(wxRect(track->ClientToScreen(wxPoint(150, 0)), wxSize(10, 10)));
    EXPECT_EQ(wxWindow::FindFocus(), end);
  }
}

struct DropDownCase {
  const char* name;
  int editable;
  int key, modifiers;  // opens the list
};

class DropDownKeys : public FocusRingTest, public testing::WithParamInterface<DropDownCase> {};

TEST_P(DropDownKeys, OpenChooseWithArrowsAndReturnOrCloseWithEscape) {
  const DropDownCase& c = GetParam();
  const wxString items[] = {"None", "Mono", "BiColor"};
  auto* field = new MyPopup(frame(), kControlId, wxNullBitmap, c.editable, 8, 3, items,
                            wxPoint(120, 10), wxSize(150, 15));
  EventRecorder choices(frame(), wxEVT_COMBOBOX);
  StartAtTheTextBox();
  ASSERT_EQ(TabThrough(1), std::vector<wxWindow*>{field->m_text});
  const size_t typed = choices.count();  // an editable field reports its text too

  PressKey(c.key, c.modifiers);
  ASSERT_TRUE(WaitUntil([&] { return field->m_list->IsShown(); }));
  PressKey(WXK_DOWN);
  PressKey(WXK_DOWN);
  PressKey(WXK_DOWN);  // stays on the last row
  PressKey(WXK_UP);
  PressKey(WXK_RETURN);
  EXPECT_TRUE(WaitUntil([&] { return !field->m_list->IsShown(); }));
  EXPECT_EQ(field->m_selection, 1);
  EXPECT_EQ(field->m_text->GetValue(), "Mono");
  ASSERT_GT(choices.count(), typed);
  EXPECT_EQ(choices.entries.back().id, kControlId);
  const size_t chosen = choices.count();

  PressKey(c.key, c.modifiers);
  ASSERT_TRUE(WaitUntil([&] { return field->m_list->IsShown(); }));
  PressKey(WXK_DOWN);
  PressKey(WXK_ESCAPE);
  EXPECT_TRUE(WaitUntil([&] { return !field->m_list->IsShown(); }));
  EXPECT_EQ(field->m_selection, 1);
  EXPECT_EQ(choices.count(), chosen);
  EXPECT_EQ(wxWindow::FindFocus(), field->m_text);
}

const DropDownCase kDropDowns[] = {
    {"SpaceOnAFieldThatCannotBeTypedInto", 0, WXK_SPACE, wxMOD_NONE},
    {"AltDown", 1, WXK_DOWN, wxMOD_ALT},
    {"F4", 1, WXK_F4, wxMOD_NONE},
};
INSTANTIATE_TEST_SUITE_P(Fields, DropDownKeys, testing::ValuesIn(kDropDowns),
                         [](const testing::TestParamInfo<DropDownCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(FocusRingTest, SpaceTypesIntoAnEditableDropDown) {
  const wxString items[] = {"None", "Mono"};
  auto* field = new MyPopup(frame(), kControlId, wxNullBitmap, 1, 8, 2, items, wxPoint(120, 10),
                            wxSize(150, 15));
  StartAtTheTextBox();
  ASSERT_EQ(TabThrough(1), std::vector<wxWindow*>{field->m_text});
  PressKey(WXK_END);
  PressKey(WXK_SPACE);
  EXPECT_FALSE(field->m_list->IsShown());
  EXPECT_EQ(field->m_text->GetValue(), "None ");
}

}  // namespace
