#include "support/GuiTest.h"

#include <clocale>
#include <cmath>
#include <limits>
#include <memory>

#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "settings/Settings.h"
#include "widgets/MySlider.h"
#include "widgets/MySliderNew.h"
#include "support/ScopedCommaLocale.h"

namespace {

using namespace guitest;

const wxColour kBackground(79, 79, 79);
const wxColour kBar(60, 110, 60);

// An owner panel in a frame, with a second text box that holds the focus so
// that the sliders' own boxes do not.
class SliderTest : public testing::Test {
 protected:
  void SetUp() override {
    SetDefaultInterfaceColours();
    frame = std::make_unique<TestFrame>(wxSize(500, 200));
    owner = new wxPanel(frame->get(), wxID_ANY, wxPoint(0, 0), wxSize(500, 200));
    elsewhere = new wxTextCtrl(owner, wxID_ANY, "", wxPoint(0, 150), wxSize(100, 30));
    elsewhere->SetFocus();
    PumpEvents();
  }
  void TearDown() override { frame.reset(); }

  // A hidden slider is never exposed, so it stays as it was before its first paint.
  MySliderNew* MakeSlider(double minimum, double range, int style = 0, int id = 258,
                          bool shown = true) {
    auto* slider = new MySliderNew(owner, id, wxNullBitmap, 1.0, 40, wxPoint(10, 10),
                                   wxSize(200, 15));
    if (!shown) slider->Hide();
    slider->m_min = minimum;
    slider->m_range = range;
    slider->m_style = style;
    slider->m_barRed = kBar.Red();
    slider->m_barGreen = kBar.Green();
    slider->m_barBlue = kBar.Blue();
    slider->SetBackgroundColour(kBackground);
    PumpEvents();
    return slider;
  }

  std::unique_ptr<TestFrame> frame;
  wxPanel* owner = nullptr;
  wxTextCtrl* elsewhere = nullptr;
};

// Columns of the middle row that differ from the background: the drawn shape.
std::pair<int, int> ShapeColumns(const wxImage& image) {
  int y = image.GetHeight() / 2, first = -1, last = -1;
  for (int x = 0; x < image.GetWidth(); ++x) {
    wxColour c(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    if (c != kBackground) {
      if (first < 0) first = x;
      last = x;
    }
  }
  return {first, last};
}

TEST_F(SliderTest, NewSliderShowsItsInitialValueWithoutReporting) {
  EventRecorder changed(owner, EVT_SLIDER_CHANGED);
  MySliderNew* slider = MakeSlider(0, 10);
  EXPECT_EQ(slider->m_text->GetValue(), "1.000000");
  EXPECT_EQ(slider->m_value, 1.0);
  EXPECT_EQ(slider->m_text->GetId(), 190);
  EXPECT_EQ(slider->m_text->GetParent(), slider);
  EXPECT_EQ(slider->m_text->GetSize().x, 40);
  EXPECT_EQ(slider->m_pointerOutside, 1);
  EXPECT_EQ(changed.count(), 0u);
}

// Track 52 .. 188 for a 200-pixel slider with a 40-pixel box.
TEST_F(SliderTest, EachDragStepSetsTheValueAndReportsOnce) {
  MySliderNew* slider = MakeSlider(2, 10);
  EventRecorder changed(owner, EVT_SLIDER_CHANGED);
  double seen = 0;
  changed.onEvent = [&](wxCommandEvent&) { seen = slider->m_value; };
  SendMouse(slider, wxEVT_ENTER_WINDOW, wxPoint(100, 7));
  EXPECT_EQ(slider->m_pointerOutside, 0);

  struct Step {
    wxEventType type;
    int x;
    const char* text;
  };
  const Step steps[] = {
      {wxEVT_LEFT_DOWN, 52, "2.000000"},  {wxEVT_MOTION, 188, "12.000000"},
      {wxEVT_MOTION, 400, "12.000000"},   {wxEVT_MOTION, 120, "7.000000"},
      {wxEVT_MOTION, 0, "2.000000"},      {wxEVT_RIGHT_DOWN, 86, "4.500000"},
  };
  size_t expected = 0;
  for (const Step& s : steps) {
    SendMouse(slider, s.type, wxPoint(s.x, 7), 0, s.type == wxEVT_MOTION);
    ++expected;
    EXPECT_EQ(slider->m_text->GetValue(), s.text) << s.x;
    ASSERT_EQ(changed.count(), expected) << s.x;
    EXPECT_EQ(changed.entries.back().id, 258);
    EXPECT_EQ(changed.entries.back().object, slider);
    EXPECT_EQ(seen, slider->m_value);  // the owner reads the new value in its handler
  }
  EXPECT_DOUBLE_EQ(slider->m_value, 4.5);

  // Neither a release nor a plain motion is a drag step.
  SendMouse(slider, wxEVT_LEFT_UP, wxPoint(150, 7));
  SendMouse(slider, wxEVT_MOTION, wxPoint(150, 7));
  EXPECT_EQ(changed.count(), expected);
  EXPECT_DOUBLE_EQ(slider->m_value, 4.5);
}

TEST_F(SliderTest, DragValuesAreSinglePrecisionAndSetValueIsDouble) {
  MySliderNew* slider = MakeSlider(1234.5678, 10);
  SendMouse(slider, wxEVT_ENTER_WINDOW, wxPoint(52, 7));
  SendMouse(slider, wxEVT_LEFT_DOWN, wxPoint(52, 7));
  EXPECT_EQ(slider->m_text->GetValue(), "1234.567749");
  EXPECT_EQ(slider->m_value, 1234.567749);
  SendMouse(slider, wxEVT_LEFT_UP, wxPoint(52, 7));
  SendMouse(slider, wxEVT_LEAVE_WINDOW, wxPoint(300, 7));

  struct Case {
    double value;
    const char* text;
    double result;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {1234.5678, "1234.567800", 1234.5678},
      {0.1234567, "0.123457", 0.123457},
      {nan, "0.123457", 0.123457},  // ignored
      {-0.5, "-0.500000", -0.5},    // outside the range is allowed
  };
  for (const Case& c : cases) {
    slider->SetValue(c.value);
    EXPECT_EQ(slider->m_text->GetValue(), c.text) << c.value;
    EXPECT_EQ(slider->m_value, c.result) << c.value;
  }
}

TEST_F(SliderTest, SetValueReportsOnlyWhileThePointerIsOverOrTheBoxHasFocus) {
  MySliderNew* slider = MakeSlider(0, 10);
  EventRecorder changed(owner, EVT_SLIDER_CHANGED);
  EventRecorder text(owner, wxEVT_TEXT);
  ASSERT_NE(wxWindow::FindFocus(), slider->m_text);

  slider->SetValue(3);
  EXPECT_EQ(changed.count(), 0u);
  ASSERT_EQ(text.count(), 1u);  // the box's own text event reaches the owner
  EXPECT_EQ(text.entries[0].id, 190);

  SendMouse(slider, wxEVT_ENTER_WINDOW, wxPoint(100, 7));
  slider->SetValue(4);
  EXPECT_EQ(changed.count(), 1u);
  SendMouse(slider, wxEVT_LEAVE_WINDOW, wxPoint(300, 7));
  slider->SetValue(5);
  EXPECT_EQ(changed.count(), 1u);

  slider->m_text->SetFocus();
  // The focus arrives with the X server's answer.
  if (!WaitUntil([&] { return wxWindow::FindFocus() == slider->m_text; }))
    GTEST_SKIP() << "the display gives no focus";
  slider->SetValue(6);
  EXPECT_EQ(changed.count(), 2u);
  EXPECT_EQ(slider->m_value, 6.0);
}

// Typing into the box: each change of the text that begins with a number sets
// the value and is reported; anything else changes nothing.
TEST_F(SliderTest, TypedTextSetsTheValue) {
  MySliderNew* slider = MakeSlider(0, 10);
  EventRecorder changed(owner, EVT_SLIDER_CHANGED);
  SendMouse(slider, wxEVT_ENTER_WINDOW, wxPoint(20, 7));  // pointer over the box

  slider->m_text->SetValue("");
  EXPECT_EQ(changed.count(), 0u);
  EXPECT_EQ(slider->m_value, 1.0);
  for (const char* key : {"2", ".", "5"}) slider->m_text->AppendText(key);
  EXPECT_EQ(changed.count(), 3u);
  EXPECT_EQ(slider->m_value, 2.5);

  wxImage image = RenderDraw(*slider, slider->GetClientSize());
  EXPECT_EQ(ShapeColumns(image), std::make_pair(52, 52 + 34 - 1));  // a quarter of 136
  EXPECT_EQ(PixelAt(image, 60, 7), kBar);

  struct Case {
    const char* text;
    double value;
    bool reported;
  };
  const Case cases[] = {
      {"-", 2.5, false},  {"abc", 2.5, false},  {"nan", 2.5, false}, {"1e999", 2.5, false},
      {"3.5xyz", 3.5, true}, {"  4", 4.0, true}, {"1e1", 10.0, true}, {"-0.25", -0.25, true},
  };
  for (const Case& c : cases) {
    size_t before = changed.count();
    slider->m_text->SetValue(c.text);
    EXPECT_EQ(slider->m_value, c.value) << c.text;
    EXPECT_EQ(changed.count(), before + (c.reported ? 1 : 0)) << c.text;
  }
}

TEST_F(SliderTest, ACommaLocaleKeepsFractions) {
  ScopedCommaLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "no comma locale installed";
  MySliderNew* slider = MakeSlider(0, 10);
  slider->SetValue(0.5);
  EXPECT_EQ(slider->m_text->GetValue(), "0.500000");
  slider->m_text->SetValue("2.75");
  EXPECT_EQ(slider->m_value, 2.75);
}

TEST_F(SliderTest, RangeZeroIsRepairedAtPaint) {
  // Hidden: a shown one may have had its first expose already on a loaded machine.
  MySliderNew* slider = MakeSlider(3, 0, 0, 258, false);
  SendMouse(slider, wxEVT_ENTER_WINDOW, wxPoint(100, 7));
  SendMouse(slider, wxEVT_LEFT_DOWN, wxPoint(188, 7));
  EXPECT_EQ(slider->m_value, 3.0);  // before the paint: the minimum
  EXPECT_EQ(slider->m_range, 0.0);
  RenderDraw(*slider, slider->GetClientSize());
  EXPECT_EQ(slider->m_range, 1.0);
  SendMouse(slider, wxEVT_LEFT_DOWN, wxPoint(188, 7));
  EXPECT_EQ(slider->m_value, 4.0);
}

TEST_F(SliderTest, MarkerPositions) {
  MySliderNew* slider = MakeSlider(0, 10, 1);
  struct Case {
    double value;
    int first;
  };
  const Case cases[] = {{0, 51}, {5, 119}, {10, 187}, {-4, 51}, {25, 187}};
  for (const Case& c : cases) {
    slider->m_value = c.value;
    wxImage image = RenderDraw(*slider, slider->GetClientSize());
    EXPECT_EQ(ShapeColumns(image), std::make_pair(c.first, c.first + 2)) << c.value;
    EXPECT_EQ(PixelAt(image, c.first + 1, 7), kBar) << c.value;
    EXPECT_EQ(PixelAt(image, c.first, 7), *wxBLACK) << c.value;  // outline
  }
  slider->m_style = 2;  // unknown styles draw nothing
  EXPECT_EQ(ShapeColumns(RenderDraw(*slider, slider->GetClientSize())).first, -1);
}

TEST_F(SliderTest, AltDragBrightensTheBarUntilTheRelease) {
  MySliderNew* slider = MakeSlider(0, 10);
  slider->m_barRed = 250;  // wraps past 0
  EventRecorder changed(owner, EVT_SLIDER_CHANGED);
  int altInHandler = -1;
  changed.onEvent = [&](wxCommandEvent&) { altInHandler = slider->m_altDrag; };
  SendMouse(slider, wxEVT_ENTER_WINDOW, wxPoint(100, 7));

  SendMouse(slider, wxEVT_LEFT_DOWN, wxPoint(188, 7), wxMOD_ALT);
  EXPECT_EQ(altInHandler, 1);
  EXPECT_EQ(PixelAt(RenderDraw(*slider, slider->GetClientSize()), 100, 7), wxColour(14, 130, 80));
  SendMouse(slider, wxEVT_MOTION, wxPoint(150, 7), 0, true);  // Alt let go mid-drag
  EXPECT_EQ(altInHandler, 0);
  SendMouse(slider, wxEVT_MOTION, wxPoint(160, 7), wxMOD_ALT, true);
  EXPECT_EQ(slider->m_altDrag, 1);
  SendMouse(slider, wxEVT_LEFT_UP, wxPoint(160, 7), wxMOD_ALT);
  EXPECT_EQ(slider->m_altDrag, 0);
  EXPECT_EQ(PixelAt(RenderDraw(*slider, slider->GetClientSize()), 100, 7), wxColour(250, 110, 60));
}

// GTK keeps sending a drag's motion to the pressed window after the pointer
// left it; the owner must keep hearing about what the box shows.
TEST_F(SliderTest, ADragThatLeavesTheSliderKeepsReportingUntilRelease) {
  MySliderNew* slider = MakeSlider(0, 10);
  EventRecorder changed(owner, EVT_SLIDER_CHANGED);
  SendMouse(slider, wxEVT_ENTER_WINDOW, wxPoint(100, 7));
  SendMouse(slider, wxEVT_LEFT_DOWN, wxPoint(100, 7));
  SendMouse(slider, wxEVT_LEAVE_WINDOW, wxPoint(200, 7), 0, true);
  SendMouse(slider, wxEVT_MOTION, wxPoint(260, 30), 0, true);
  EXPECT_EQ(changed.count(), 2u);
  EXPECT_EQ(slider->m_value, 10.0);
  SendMouse(slider, wxEVT_LEFT_UP, wxPoint(260, 30));
  slider->SetValue(2);
  EXPECT_EQ(changed.count(), 2u);  // the drag is over
}

// An owner that writes the slider from its own report (here the same text)
// gets one report per step and no endless chain.
TEST_F(SliderTest, OwnerSettingTheSliderFromItsReportStartsNoLoop) {
  MySliderNew* slider = MakeSlider(0, 10);
  EventRecorder changed(owner, EVT_SLIDER_CHANGED);
  changed.onEvent = [&](wxCommandEvent&) { slider->SetValue(slider->m_value); };
  SendMouse(slider, wxEVT_ENTER_WINDOW, wxPoint(100, 7));
  SendMouse(slider, wxEVT_LEFT_DOWN, wxPoint(120, 7));
  SendMouse(slider, wxEVT_MOTION, wxPoint(86, 7), 0, true);
  EXPECT_EQ(changed.count(), 2u);
  EXPECT_EQ(slider->m_text->GetValue(), "2.500000");
}

// The older slider: 150 x 15, track 12 .. 138, writes into its owner's box.
class OldSliderTest : public SliderTest {
 protected:
  void SetUp() override {
    SliderTest::SetUp();
    buddy = new wxTextCtrl(owner, 12034, "", wxPoint(200, 50), wxSize(80, 30));
    slider = new MySlider(owner, 12035, wxPoint(10, 50), wxSize(150, 15), wxBORDER_NONE, "button");
    slider->m_buddyText = buddy;
    slider->m_barRed = kBar.Red();
    slider->m_barGreen = kBar.Green();
    slider->m_barBlue = kBar.Blue();
    slider->SetBackgroundColour(kBackground);
    PumpEvents();
  }
  wxTextCtrl* buddy = nullptr;
  MySlider* slider = nullptr;
};

TEST_F(OldSliderTest, DragWritesIntoTheOwnersBoxAndTheMouseEventReachesTheOwner) {
  EventRecorder text(owner, wxEVT_TEXT);
  wxString seen;
  text.onEvent = [&](wxCommandEvent&) { seen = buddy->GetValue(); };
  int ownerMouse = 0;
  auto countMouse = [&](wxMouseEvent& e) { ++ownerMouse; e.Skip(); };
  owner->Bind(wxEVT_LEFT_DOWN, countMouse);
  owner->Bind(wxEVT_MOTION, countMouse);
  owner->Bind(wxEVT_LEFT_UP, countMouse);

  struct Step {
    wxEventType type;
    int x;
    const char* text;
  };
  const Step steps[] = {
      {wxEVT_LEFT_DOWN, 75, "0.500000"}, {wxEVT_MOTION, 12, "0.000000"},
      {wxEVT_MOTION, 500, "1.000000"},   {wxEVT_MOTION, -20, "0.000000"},
  };
  size_t expected = 0;
  for (const Step& s : steps) {
    SendMouse(slider, s.type, wxPoint(s.x, 7), 0, s.type == wxEVT_MOTION);
    ++expected;
    ASSERT_EQ(text.count(), expected) << s.x;  // the owner's handler runs once per step
    EXPECT_EQ(text.entries.back().id, 12034);
    EXPECT_EQ(seen, s.text);
    EXPECT_EQ(ownerMouse, static_cast<int>(expected));
  }
  // A release is no drag step: it stays with the slider.
  SendMouse(slider, wxEVT_LEFT_UP, wxPoint(40, 7));
  EXPECT_EQ(text.count(), expected);
  EXPECT_EQ(ownerMouse, static_cast<int>(expected));
}

TEST_F(OldSliderTest, DragValuesAreSinglePrecisionAndAltIsTracked) {
  slider->m_min = 1234.5678;
  slider->m_range = 10;
  SendMouse(slider, wxEVT_LEFT_DOWN, wxPoint(12, 7), wxMOD_ALT);
  EXPECT_EQ(buddy->GetValue(), "1234.567749");
  EXPECT_EQ(slider->m_altDrag, 1);
  SendMouse(slider, wxEVT_LEFT_UP, wxPoint(12, 7));
  EXPECT_EQ(slider->m_altDrag, 0);

  slider->m_buddyText = nullptr;  // not set yet: the drag still moves the value
  SendMouse(slider, wxEVT_LEFT_DOWN, wxPoint(138, 7));
  EXPECT_DOUBLE_EQ(slider->m_value, 1244.5678);
}

TEST_F(OldSliderTest, BarMarkerAndRangeRepair) {
  slider->m_range = 0;
  slider->m_value = 0.5;
  wxImage bar = RenderDraw(*slider, slider->GetClientSize());
  EXPECT_EQ(slider->m_range, 1.0);
  EXPECT_EQ(ShapeColumns(bar), std::make_pair(12, 12 + 63 - 1));

  slider->m_style = 1;
  slider->m_range = 10;
  struct Case {
    double value;
    int first;
  };
  const Case cases[] = {{0, 10}, {3, 47}, {10, 136}};
  for (const Case& c : cases) {
    slider->m_value = c.value;
    wxImage image = RenderDraw(*slider, slider->GetClientSize());
    EXPECT_EQ(ShapeColumns(image), std::make_pair(c.first, c.first + 3)) << c.value;
    EXPECT_EQ(PixelAt(image, c.first + 1, 7), kBar) << c.value;
  }
}


// The same drag with the real pointer: GTK's own enter, leave and grab.
TEST_F(SliderTest, ARealPointerDragOutsideTheSliderIsReported) {
  MySliderNew* slider = MakeSlider(0, 10);
  EventRecorder changed(owner, EVT_SLIDER_CHANGED);
  wxUIActionSimulator sim;
  wxPoint origin = slider->ClientToScreen(wxPoint(0, 0));
  // Each step waits for what the X server sends back, which a loaded machine delays.
  sim.MouseMove(origin + wxPoint(100, 7));
  WaitUntil([&] { return slider->m_pointerOutside == 0; });
  int releases = 0;
  auto onRelease = [&releases](wxMouseEvent& event) {
    ++releases;
    event.Skip();
  };
  slider->Bind(wxEVT_LEFT_UP, onRelease);
  sim.MouseDown();
  WaitUntil([&] { return changed.count() >= 1; });  // the press sets a value
  sim.MouseMove(origin + wxPoint(260, 60));  // below and right of the slider
  WaitUntil([&] { return slider->m_value == 10.0 && slider->m_pointerOutside == 1; });
  size_t during = changed.count();
  double value = slider->m_value;
  sim.MouseUp();
  WaitUntil([&] { return releases > 0; });
  PumpEvents();
  slider->Unbind(wxEVT_LEFT_UP, onRelease);
  EXPECT_EQ(slider->m_pointerOutside, 1);
  EXPECT_GE(during, 2u);
  EXPECT_EQ(value, 10.0);
  EXPECT_EQ(slider->m_text->GetValue(), "10.000000");
}

}  // namespace
