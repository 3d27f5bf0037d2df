#include "support/GuiTest.h"

#include <gtk/gtk.h>

#include <utility>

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

// A field's text room is read from its style when its number is fitted: a style change must
// hold at once, not slide there over the theme's transition, or a fit made meanwhile is
// measured against the wrong room.
TEST(TextFieldStyle, AStyleChangeHoldsAtOnce) {
  TestFrame frame(wxSize(300, 200));
  ApplyTextFieldStyle();
  auto* field = new wxTextCtrl(frame.get(), wxID_ANY, "1.234567", wxPoint(10, 10),
                               wxSize(80, 15));
  GtkWidget* widget = GTK_WIDGET(field->GetHandle());
  ASSERT_TRUE(WaitUntil([&] { return gtk_widget_get_mapped(widget) != FALSE; }));
  PumpEvents();

  GtkCssProvider* wide = gtk_css_provider_new();
  gtk_css_provider_load_from_data(
      wide, "entry.wide { padding-left: 12px; border-left-width: 5px; }", -1, nullptr);
  GtkStyleContext* style = gtk_widget_get_style_context(widget);
  gtk_style_context_add_provider(style, GTK_STYLE_PROVIDER(wide),
                                 GTK_STYLE_PROVIDER_PRIORITY_USER);
  g_object_unref(wide);
  auto left = [&] {
    const GtkStateFlags state = gtk_style_context_get_state(style);
    GtkBorder padding{}, border{};
    gtk_style_context_get_padding(style, state, &padding);
    gtk_style_context_get_border(style, state, &border);
    return std::make_pair(int{padding.left}, int{border.left});
  };
  const std::pair<int, int> compact = left();
  EXPECT_EQ(compact.first, 2);
  for (int round = 0; round < 2; ++round) {
    gtk_style_context_add_class(style, "wide");
    EXPECT_EQ(left(), std::make_pair(12, 5)) << "round " << round;
    PumpEvents(3);
    EXPECT_EQ(left(), std::make_pair(12, 5)) << "round " << round;
    gtk_style_context_remove_class(style, "wide");
    EXPECT_EQ(left(), compact) << "round " << round;
    PumpEvents(3);
  }
}

}  // namespace
