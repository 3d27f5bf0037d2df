#include "support/GuiTest.h"

#include <wx/textctrl.h>

#include <vector>

#include "widgets/ProgramFont.h"

namespace {

using namespace guitest;

// A text field styled before it is made looks and answers like one styled after: drawn
// alike, with the same flags (Enter sends its event) and default style.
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

// The fitting rule, with text measured as one pixel per character and point across and
// two pixels per point down: the largest size, in half points, at which every text of the
// group fits; never below 4 points; the font itself when all fit.
TEST(FitFontToRoom, TheLargestHalfPointSizeAtWhichTheWholeGroupFits) {
  const auto extent = [](const wxString& text, const wxFont& font) {
    const double points = font.GetFractionalPointSize();
    return wxSize(static_cast<int>(text.length() * points), static_cast<int>(2 * points));
  };
  const struct {
    std::vector<wxString> texts;
    wxSize room;
    double points;
  } cases[] = {
      {{"abcd"}, {40, 0}, 8},              // fits as it is
      {{"abcd", "abcdefghij"}, {75, 0}, 7.5},  // the longest decides for both
      {{"abcdefghij", "abcd"}, {75, 0}, 7.5},
      {{"abcdefghij"}, {71, 0}, 7},
      {{"abcd"}, {40, 12}, 6},             // down, too: 2 x 6 = 12 rows
      {{"a very long text indeed"}, {10, 0}, 4},  // never below 4 points
      {{}, {1, 1}, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texts.empty() ? wxString("none") : c.texts.back());
    wxFont font = ProgramFont(8);
    font.SetFractionalPointSize(8);
    EXPECT_EQ(FitFontToRoom(font, c.texts, c.room, extent).GetFractionalPointSize(), c.points);
  }
}

}  // namespace
