// The whitepoint list's level boxes as the screen shows them: every level's digits stand
// inside its box, none cut by the box's right edge, however long the number.
#include "whitepoint/WhitepointFixture.h"

namespace {

using namespace guitest;

class LevelBoxes : public WhitepointTest {};

TEST_F(LevelBoxes, ShowTheirDigitsInsideTheBox) {
  const std::vector<double> levels = {0.123456, 12.345678, -0.5, 1, -0.123456};
  for (size_t i = 0; i < levels.size(); ++i)
    AddChannel(g_workingLight, "ch", 10 + static_cast<int>(i));
  AddWhitepoint(g_workingLight, "full", 5400, {0.123456, 12.345678, -0.5, 1, -0.123456});
  auto* list = new MyWChanCanvas(Owner(), 305, wxPoint(0, 0), wxSize(300, 400));
  list->m_whitepointIndex = 0;
  WaitUntil([&] { return list->IsShownOnScreen(); });
  const wxImage shown = GrabWindow(list);
  KeepScreenshot(shown, "level-boxes.png");
  const int right = 100;  // the box ends where the bar starts
  for (size_t j = 0; j < levels.size(); ++j) {
    SCOPED_TRACE(levels[j]);
    const int top = list->m_rowHeight * static_cast<int>(j) + 17;
    // The box begins where its plain bottom row does, right of the "Intensity:" label.
    int left = right;
    while (left > 0 && PixelAt(shown, left - 1, top + 14) == g_colourInputBg) --left;
    ASSERT_LT(left, right - 20);
    int inked = 0;
    for (int y = top; y < top + 15; ++y) {
      for (int x = left; x < right; ++x) {
        if (PixelAt(shown, x, y) == g_colourInputBg) continue;
        ++inked;
        // Text that ran to the edge would be cut there: the last columns stay clear.
        EXPECT_LT(x, right - 2) << "ink at " << x << "," << y;
      }
    }
    EXPECT_GT(inked, 10) << "no digits drawn";
  }
  list->Destroy();
}

}  // namespace
