#include "support/GuiTest.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "widgets/ProgramFont.h"

namespace {

using namespace guitest;

// A label styled before it is made must look exactly like one made first and styled
// after, also under a parent whose underlined font labels would otherwise inherit (the
// main window's).
TEST(NewStyledLabel, LooksLikeALabelStyledAfterItWasMade) {
  int assertions = 0;
  static int* counter = nullptr;
  counter = &assertions;
  const wxAssertHandler_t previous = wxSetAssertHandler(
      [](const wxString&, int, const wxString&, const wxString&, const wxString&) { ++*counter; });

  TestFrame frame(wxSize(400, 300));
  frame->SetFont(wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, true));
  const struct Case {
    const char* text;
    int points;
    wxColour foreground, background;
  } cases[] = {
      {"Name", 8, wxColour(180, 180, 180), wxColour(62, 62, 62)},
      {"sIBLHeader", 12, wxColour(230, 230, 230), wxColour(72, 72, 72)},
      {"Preview File", 8, wxColour(20, 20, 20), wxColour(240, 170, 30)},
  };
  struct Pair {
    wxStaticText* before;
    wxStaticText* styled;
  };
  std::vector<Pair> pairs;
  int y = 10;
  for (const Case& c : cases) {
    auto* before = new wxStaticText(frame.get(), wxID_ANY, c.text, wxPoint(10, y),
                                    wxDefaultSize, wxBORDER_NONE, "staticText");
    before->SetFont(ProgramFont(c.points));
    before->SetForegroundColour(c.foreground);
    before->SetBackgroundColour(c.background);
    FitLabelToText(before);
    wxStaticText* styled = NewStyledLabel(frame.get(), c.text, wxPoint(200, y),
                                          ProgramFont(c.points), c.foreground, c.background);
    FitLabelToText(styled);
    pairs.push_back({before, styled});
    y += 40;
  }
  PumpEvents();
  const wxImage shot = GrabWindow(frame.get());

  for (size_t i = 0; i < pairs.size(); ++i) {
    SCOPED_TRACE(cases[i].text);
    const Pair& p = pairs[i];
    EXPECT_EQ(p.styled->GetLabel(), cases[i].text);
    EXPECT_EQ(p.styled->GetName(), "staticText");
    EXPECT_FALSE(p.styled->GetFont().GetUnderlined());
    EXPECT_EQ(p.styled->GetFont().GetPointSize(), cases[i].points);
    EXPECT_EQ(p.styled->GetForegroundColour(), cases[i].foreground);
    EXPECT_EQ(p.styled->GetBackgroundColour(), cases[i].background);
    ASSERT_EQ(p.styled->GetSize(), p.before->GetSize());
    const wxSize size = p.before->GetSize();
    const wxImage a = shot.GetSubImage(wxRect(p.before->GetPosition(), size));
    const wxImage b = shot.GetSubImage(wxRect(p.styled->GetPosition(), size));
    int differing = 0, text = 0;
    for (int py = 0; py < size.y; ++py)
      for (int px = 0; px < size.x; ++px) {
        if (PixelAt(a, px, py) != PixelAt(b, px, py)) ++differing;
        if (PixelAt(b, px, py) != cases[i].background) ++text;
      }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(text, 10);  // the text is there, not just the background
  }
  EXPECT_EQ(assertions, 0);
  wxSetAssertHandler(previous);
}

// The same for a text field: styled before it is made, it looks and answers like one styled
// after: drawn alike, with the same flags (Enter sends its event) and default style.
TEST(NewStyledTextField, LooksLikeAFieldStyledAfterItWasMade) {
  TestFrame frame(wxSize(400, 200));
  frame->SetFont(wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, true));
  const wxColour foreground(20, 20, 20), background(200, 200, 200);
  auto* before = new wxTextCtrl(frame.get(), wxID_ANY, "1.0000", wxPoint(10, 10),
                                wxSize(120, 15), wxBORDER_NONE | wxTE_PROCESS_ENTER);
  before->SetFont(ProgramFont(8));
  before->SetForegroundColour(foreground);
  before->SetBackgroundColour(background);
  wxTextCtrl* styled = NewStyledTextField(frame.get(), wxID_ANY, "1.0000", wxPoint(200, 10),
                                          wxSize(120, 15), ProgramFont(8), foreground, background);
  PumpEvents();
  const wxImage shot = GrabWindow(frame.get());

  EXPECT_EQ(styled->GetValue(), "1.0000");
  EXPECT_EQ(styled->GetName(), before->GetName());
  EXPECT_EQ(styled->GetWindowStyleFlag(), before->GetWindowStyleFlag());
  EXPECT_FALSE(styled->GetFont().GetUnderlined());
  EXPECT_EQ(styled->GetFont(), before->GetFont());
  EXPECT_EQ(styled->GetForegroundColour(), foreground);
  EXPECT_EQ(styled->GetBackgroundColour(), background);
  EXPECT_EQ(styled->GetDefaultStyle().GetTextColour(), before->GetDefaultStyle().GetTextColour());
  EXPECT_EQ(styled->GetDefaultStyle().GetBackgroundColour(),
            before->GetDefaultStyle().GetBackgroundColour());
  ASSERT_EQ(styled->GetSize(), before->GetSize());
  const wxSize size = before->GetSize();
  const wxImage a = shot.GetSubImage(wxRect(before->GetPosition(), size));
  const wxImage b = shot.GetSubImage(wxRect(styled->GetPosition(), size));
  int differing = 0, text = 0;
  for (int py = 0; py < size.y; ++py)
    for (int px = 0; px < size.x; ++px) {
      if (PixelAt(a, px, py) != PixelAt(b, px, py)) ++differing;
      if (PixelAt(b, px, py) != background) ++text;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(text, 10);
}

}  // namespace
