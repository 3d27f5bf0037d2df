#include "support/GuiTest.h"

#include <wx/textctrl.h>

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

}  // namespace
