#include "support/GuiTest.h"

#include <gtk/gtk.h>

#include "widgets/TextFieldStyle.h"

namespace {

using namespace guitest;

int MinimumHeight(wxWindow* window) {
  int minimum = 0, natural = 0;
  gtk_widget_get_preferred_height(GTK_WIDGET(window->GetHandle()), &minimum, &natural);
  return minimum;
}

TEST(TextFieldStyle, FifteenPixelFieldsAreFifteenPixelsHigh) {
  const wxColour background(62, 62, 62);
  TestFrame frame(wxSize(300, 200), background);

  // The theme alone makes a field taller than 15 pixels, whatever it was created with.
  auto* plain = new wxTextCtrl(frame.get(), wxID_ANY, "1.000000", wxPoint(10, 100), wxSize(80, 15));
  PumpEvents();
  EXPECT_GT(MinimumHeight(plain), 15);

  ApplyTextFieldStyle();
  ApplyTextFieldStyle();  // a second window calling it again changes nothing
  auto* field = new wxTextCtrl(frame.get(), wxID_ANY, "0.500000", wxPoint(10, 10), wxSize(80, 15));
  auto* tall = new wxTextCtrl(frame.get(), wxID_ANY, "tall", wxPoint(120, 10), wxSize(80, 26));
  // The fields' text is 8-point sans-serif, as everywhere in the program.
  const wxFont font(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
  for (wxTextCtrl* text : {plain, field, tall}) text->SetFont(font);
  field->SetBackgroundColour(wxColour(79, 79, 79));
  // GTK restyles and lays the fields out on its frame clock, a frame or more later.
  auto allocated = [](wxWindow* w) {
    return gtk_widget_get_allocated_height(GTK_WIDGET(w->GetHandle()));
  };
  WaitUntil([&] {
    return MinimumHeight(field) <= 15 && allocated(field) == 15 && allocated(tall) == 26;
  });
  wxImage shot = GrabWindow(frame.get());

  EXPECT_LE(MinimumHeight(field), 15);
  EXPECT_EQ(field->GetSize().y, 15);
  EXPECT_EQ(allocated(field), 15);
  EXPECT_EQ(allocated(tall), 26);

  // On screen: the field covers rows 10..24 and nothing below.
  EXPECT_NE(wxColour(shot.GetRed(40, 17), shot.GetGreen(40, 17), shot.GetBlue(40, 17)),
            background);
  for (int y : {25, 27, 30})
    EXPECT_EQ(wxColour(shot.GetRed(40, y), shot.GetGreen(40, y), shot.GetBlue(40, y)), background)
        << "row " << y;
}

}  // namespace
