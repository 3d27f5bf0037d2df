// Where a dialog goes when it is centred on its parent: on the parent's centre, but never
// with its title bar off the screen's usable area.
#include "widgets/DialogPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogPlacement, CentredOnTheParentAndKeptOnTheScreen) {
  const wxRect screen(0, 30, 1600, 1170);  // below a panel
  const struct {
    const char* what;
    wxRect parent;
    wxSize dialog;
    wxPoint expected;
  } cases[] = {
      {"inside", {100, 100, 1300, 1000}, {450, 580}, {525, 310}},
      {"odd remainder", {0, 30, 1281, 801}, {450, 580}, {415, 140}},
      {"parent over the left and top edges", {-800, -500, 1000, 800}, {450, 580}, {0, 30}},
      {"parent over the right and bottom edges", {1400, 1000, 1000, 800}, {450, 580}, {1150, 620}},
      {"dialog larger than the screen", {0, 30, 1600, 1170}, {1800, 1300}, {0, 30}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DialogPlacement::CentredPosition(c.parent, c.dialog, screen), c.expected) << c.what;
  }
}

// A borderless box can be viewable before its window has its size: centring by that
// placeholder put its corner, not its centre, on the parent's centre.
TEST(DialogPlacement, CentredByTheSizeAskedForUntilTheFrameHasOne) {
  const wxSize asked(350, 450);
  const struct {
    wxSize framed, expected;
  } cases[] = {
      {{0, 0}, asked},        // not framed yet
      {{1, 1}, asked},        // GTK's placeholder
      {{2, 2}, asked},
      {{350, 2}, asked},
      {{350, 450}, {350, 450}},
      {{360, 480}, {360, 480}},  // a frame drawn around it
  };
  for (const auto& c : cases)
    EXPECT_EQ(DialogPlacement::SizeToCentre(c.framed, asked), c.expected)
        << c.framed.x << "x" << c.framed.y;
}

}  // namespace
