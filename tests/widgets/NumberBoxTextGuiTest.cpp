// Numbers in boxes too narrow for "%f": shown rounded to what fits, the value kept whole.
#include "widgets/NumberBoxText.h"

#include "support/GuiTest.h"

#include "settings/Settings.h"
#include "widgets/MySliderNew.h"
#include "widgets/ProgramFont.h"
#include "widgets/TextFieldStyle.h"

namespace {

using namespace guitest;

TEST(NumberBoxText, ShownRoundedToWhatFits) {
  TestFrame frame;
  ApplyTextFieldStyle();
  struct Case {
    int width;
    double value;
  } cases[] = {{10, 1.0}, {40, 1.0}, {40, 0.1}, {50, 0.0}, {90, 3.25}, {40, 1234.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    auto* box = new wxTextCtrl(frame.get(), wxID_ANY, "", wxPoint(0, 0), wxSize(c.width, 15),
                               wxBORDER_NONE);
    box->SetFont(ProgramFont());
    box->SetValue(FitNumberText(*box, c.value));
    ExpectShowsRounded(box, {c.value});
    box->Destroy();
  }
  // A wide box shows every digit.
  auto* wide = new wxTextCtrl(frame.get(), wxID_ANY, "", wxPoint(0, 0), wxSize(200, 15));
  wide->SetFont(ProgramFont());
  EXPECT_EQ(FitNumberText(*wide, 1.0), "1.000000");
}

// The editor's Width and Scale boxes and the calibration's DMX Offset: the box shows
// what fits, the slider keeps the number's six decimals and reports as before.
TEST(NumberBoxText, SliderBoxKeepsTheValueWhole) {
  SetDefaultInterfaceColours();
  TestFrame frame;
  for (int boxWidth : {10, 40, 50}) {
    SCOPED_TRACE(boxWidth);
    auto* slider = new MySliderNew(frame.get(), wxID_ANY, wxNullBitmap, 1.234567, boxWidth,
                                   wxPoint(0, 0), wxSize(200, 15));
    slider->FitBoxText(true);
    ExpectShowsRounded(slider->m_text, {1.234567});
    EXPECT_DOUBLE_EQ(slider->m_value, 1.234567);
    slider->SetValue(0.000001);
    EXPECT_DOUBLE_EQ(slider->m_value, 0.000001);
    // What the user types is taken as typed.
    slider->m_text->SetValue("2.5");
    EXPECT_DOUBLE_EQ(slider->m_value, 2.5);
    slider->Destroy();
  }
}

}  // namespace
