#include "support/GuiTest.h"

#include <gtk/gtk.h>
#include <wx/stattext.h>

#include "widgets/ProgramFont.h"
#include "widgets/ProgramLabel.h"

namespace {

using namespace guitest;

// The label the program draws must look exactly like a native label with the same font and
// colours, and be as large as a native label asks to be for its text in that font (not in
// the theme's), also one of two lines, and under a parent whose underlined font a label
// would otherwise inherit (the main window's).
TEST(ProgramLabel, DrawsAndSizesLikeANativeLabel) {
  TestFrame frame(wxSize(500, 400));
  frame->SetFont(wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, true));
  const struct Case {
    const char* text;
    int points;
    wxColour foreground, background;
  } cases[] = {
      {"Name", 8, wxColour(180, 180, 180), wxColour(62, 62, 62)},
      {"sIBLHeader", 12, wxColour(230, 230, 230), wxColour(72, 72, 72)},
      {"Preview File", 8, wxColour(20, 20, 20), wxColour(240, 170, 30)},
      {"Applied whole\nat next start", 6, wxColour(200, 200, 200), wxColour(30, 30, 30)},
      {"Configuration", 14, wxColour(0, 0, 0), wxColour(168, 168, 168)},
  };
  struct Pair {
    wxStaticText* native;
    ProgramLabel* drawn;
  };
  std::vector<Pair> pairs;
  int y = 10;
  for (const Case& c : cases) {
    auto* native = new wxStaticText(frame.get(), wxID_ANY, c.text, wxPoint(10, y));
    native->SetFont(ProgramFont(c.points));
    native->SetForegroundColour(c.foreground);
    native->SetBackgroundColour(c.background);
    FitLabelToText(native);
    auto* drawn = new ProgramLabel(frame.get(), c.text, wxPoint(250, y), ProgramFont(c.points),
                                   c.foreground, c.background);
    pairs.push_back({native, drawn});
    y += 60;
  }
  PumpEvents();
  const wxImage shot = GrabWindow(frame.get());

  for (size_t i = 0; i < pairs.size(); ++i) {
    SCOPED_TRACE(cases[i].text);
    const Pair& p = pairs[i];
    EXPECT_EQ(p.drawn->GetLabel(), cases[i].text);
    EXPECT_EQ(p.drawn->GetName(), "staticText");
    EXPECT_FALSE(p.drawn->GetFont().GetUnderlined());
    EXPECT_EQ(p.drawn->GetFont().GetPointSize(), cases[i].points);
    EXPECT_EQ(p.drawn->GetForegroundColour(), cases[i].foreground);
    EXPECT_EQ(p.drawn->GetBackgroundColour(), cases[i].background);
    EXPECT_FALSE(p.drawn->AcceptsFocusFromKeyboard());

    // The room the native label's own layout of the text takes in that font (GTK's
    // request, which the framework widens by a pixel; the size a native label keeps is
    // the larger one it got from the theme's font).
    PangoRectangle logical{};
    pango_layout_get_pixel_extents(gtk_label_get_layout(GTK_LABEL(p.native->GetHandle())),
                                   nullptr, &logical);
    const wxSize size = p.drawn->GetSize();
    EXPECT_EQ(size, wxSize(logical.width + 1, logical.height));
    EXPECT_EQ(p.drawn->GetBestSize(), size);

    // The text's room alike pixel for pixel (a native label fitted here after its font
    // changed may lack the extra pixel); the extra pixel is background.
    const wxImage a = shot.GetSubImage(wxRect(p.native->GetPosition(), size));
    const wxImage b = shot.GetSubImage(wxRect(p.drawn->GetPosition(), size));
    int differing = 0, text = 0, lastColumn = 0;
    for (int py = 0; py < size.y; ++py) {
      for (int px = 0; px + 1 < size.x; ++px) {
        if (PixelAt(a, px, py) != PixelAt(b, px, py)) ++differing;
        if (PixelAt(b, px, py) != cases[i].background) ++text;
      }
      if (PixelAt(b, size.x - 1, py) != cases[i].background) ++lastColumn;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(lastColumn, 0);
    EXPECT_GT(text, 10);  // the text is there, not just the background
  }
}

// Later changes: a new text or font resizes the label to it and is drawn; colours are drawn.
// A font of a fractional size (a label shrunk to fit its column) keeps that size.
TEST(ProgramLabel, FollowsANewTextFontAndColours) {
  TestFrame frame(wxSize(400, 200));
  wxFont six = ProgramFont(6), sixAndAHalf = ProgramFont(6);
  sixAndAHalf.SetFractionalPointSize(6.5);
  const auto* small6 = new ProgramLabel(frame.get(), "Camera Kelvin", wxPoint(10, 100), six,
                                        *wxWHITE, *wxBLACK);
  const auto* small65 = new ProgramLabel(frame.get(), "Camera Kelvin", wxPoint(10, 120),
                                         sixAndAHalf, *wxWHITE, *wxBLACK);
  EXPECT_GT(small65->GetSize().x, small6->GetSize().x);

  auto* label = new ProgramLabel(frame.get(), "Width", wxPoint(10, 10), ProgramFont(8),
                                 wxColour(180, 180, 180), wxColour(62, 62, 62));
  const wxSize small = label->GetSize();
  label->SetLabel("Width and some more");
  EXPECT_EQ(label->GetLabel(), "Width and some more");
  EXPECT_GT(label->GetSize().x, small.x);
  EXPECT_EQ(label->GetSize().y, small.y);
  const wxSize longer = label->GetSize();
  label->SetFont(ProgramFont(14));
  EXPECT_GT(label->GetSize().x, longer.x);
  EXPECT_GT(label->GetSize().y, longer.y);
  label->SetForegroundColour(wxColour(255, 0, 0));
  label->SetBackgroundColour(wxColour(0, 0, 255));
  const wxImage shot = GrabWindow(label);
  int red = 0, blue = 0;
  for (int py = 0; py < shot.GetHeight(); ++py)
    for (int px = 0; px < shot.GetWidth(); ++px) {
      const wxColour c = PixelAt(shot, px, py);
      if (c == wxColour(0, 0, 255)) ++blue;
      if (c.Red() > 200 && c.Blue() < 60) ++red;
    }
  EXPECT_GT(red, 10);
  EXPECT_GT(blue, shot.GetWidth() * shot.GetHeight() / 2);
}

// As over a native label, which has no window: a real click and a real wheel turn on the
// label reach the window beneath it, at the point under the pointer.
TEST(ProgramLabel, ThePointerReachesTheWindowBeneath) {
  TestFrame frame(wxSize(400, 200));
  auto* beneath = new wxWindow(frame.get(), wxID_ANY, wxPoint(0, 0), wxSize(400, 200));
  auto* label = new ProgramLabel(beneath, "Interface Color:", wxPoint(40, 30), ProgramFont(8),
                                 wxColour(180, 180, 180), wxColour(62, 62, 62));
  std::vector<wxPoint> presses;
  int wheels = 0;
  beneath->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& e) { presses.push_back(e.GetPosition()); });
  beneath->Bind(wxEVT_MOUSEWHEEL, [&](wxMouseEvent&) { ++wheels; });
  label->Bind(wxEVT_LEFT_DOWN, [](wxMouseEvent& e) {
    ADD_FAILURE() << "the label took it";
    e.Skip();
  });
  PumpEvents();
  ASSERT_TRUE(WaitUntil([&] { return label->IsShownOnScreen(); }));

  const wxRect onScreen = label->GetScreenRect();
  ClickLowestRow(onScreen);
  ASSERT_TRUE(WaitUntil([&] { return !presses.empty(); }));
  EXPECT_EQ(presses.front(), wxPoint(40 + onScreen.width / 2, 30 + onScreen.height - 1));
  ASSERT_TRUE(TurnWheel(5));
  EXPECT_TRUE(WaitUntil([&] { return wheels > 0; }));
}

}  // namespace
