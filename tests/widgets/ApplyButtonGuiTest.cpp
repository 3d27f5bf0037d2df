/*
 * Tests the skinned ApplyButton and ApplySwitchButton: hover state driven by mouse events,
 * painting of the normal and hover bitmaps over the owner's background, clicks reported as
 * wxEVT_BUTTON, sizing, and real pointer input through the X server. kKinds lists four ways to
 * construct them, each wrapped in Counting so Refresh calls can be counted, and most tests run
 * every case against each kind. Events are injected with SendMouse or wxUIActionSimulator, painted
 * output is read with RenderDraw or a screen grab, and clicks are collected by an EventRecorder
 * bound on the frame.
 */
#include "support/GuiTest.h"

#include <functional>
#include <string>
#include <vector>

#include <wx/uiaction.h>

#include "widgets/ApplyButton.h"
#include "settings/Settings.h"

namespace {

using namespace guitest;

// A 10 x 10 skin: a 6 x 6 opaque square of one colour on a transparent margin.
wxBitmap Square(const wxColour& colour) {
  wxImage image(10, 10);
  // Must come before the loop: the per-pixel SetAlpha calls need the alpha channel to exist.
  image.SetAlpha();
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      image.SetRGB(x, y, colour.Red(), colour.Green(), colour.Blue());
      // Opaque only where x and y lie in [2, 8): (5, 5) is opaque, while (0, 0) and (9, 9) are
      // fully transparent.
      image.SetAlpha(x, y, (x >= 2 && x < 8 && y >= 2 && y < 8) ? 255 : 0);
    }
  return wxBitmap(image);
}

// Counts repaint requests, to show a hover change repaints once.
template <class Base>
class Counting : public Base {
 public:
  using Base::Base;
  // Refresh is virtual in wxWindow, so this sees every repaint request the button makes on itself,
  // then forwards it so drawing still happens.
  void Refresh(bool erase = true, const wxRect* rect = nullptr) override {
    ++refreshes;
    Base::Refresh(erase, rect);
  }
  int refreshes = 0;
};

using Factory = std::function<SkinBitmapButton*(wxWindow*, wxWindowID, const wxBitmap&,
                                                const wxBitmap&)>;
// Each factory takes the parent, id and the normal and hover bitmaps in that order and places the
// button at (20, 20); the "with mode" entries use the longer constructors with 0 as the extra
// argument.
const std::vector<std::pair<const char*, Factory>> kKinds = {
    {"ApplyButton", [](wxWindow* p, wxWindowID id, const wxBitmap& a, const wxBitmap& b) {
       return new Counting<ApplyButton>(p, id, a, b, wxPoint(20, 20));
     }},
    {"ApplyButton with mode", [](wxWindow* p, wxWindowID id, const wxBitmap& a, const wxBitmap& b) {
       return new Counting<ApplyButton>(p, id, a, b, 0, wxPoint(20, 20), wxDefaultSize,
                                        wxBORDER_NONE, wxDefaultValidator, wxEmptyString);
     }},
    {"ApplySwitchButton", [](wxWindow* p, wxWindowID id, const wxBitmap& a, const wxBitmap& b) {
       return new Counting<ApplySwitchButton>(p, id, a, b, wxPoint(20, 20));
     }},
    {"ApplySwitchButton with mode",
     [](wxWindow* p, wxWindowID id, const wxBitmap& a, const wxBitmap& b) {
       return new Counting<ApplySwitchButton>(p, id, a, b, 0, wxPoint(20, 20));
     }},
};

// Requires a button made by a kKinds factory; any other type leaves the second cast null.
int Refreshes(SkinBitmapButton* button) {
  if (auto* a = dynamic_cast<Counting<ApplyButton>*>(button)) return a->refreshes;
  return dynamic_cast<Counting<ApplySwitchButton>*>(button)->refreshes;
}

TEST(ApplyButton, HoverFollowsEnterLeaveAndButtonlessMotion) {
  struct Step {
    wxEventType type;
    bool leftHeld;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    // hovered is the expected GetHovered value after all steps; refreshes is the number of Refresh
    // calls the steps cause.
    int hovered;
    int refreshes;
  };
  const std::vector<Case> cases = {
      {"enter", {{wxEVT_ENTER_WINDOW, false}}, 1, 1},
      {"enter, then motion", {{wxEVT_ENTER_WINDOW, false}, {wxEVT_MOTION, false}}, 1, 1},
      {"motion makes up for a missed enter", {{wxEVT_MOTION, false}}, 1, 1},
      {"motion with the button held", {{wxEVT_MOTION, true}}, 0, 0},
      {"enter with the button held", {{wxEVT_ENTER_WINDOW, true}}, 1, 1},
      {"enter, leave", {{wxEVT_ENTER_WINDOW, false}, {wxEVT_LEAVE_WINDOW, false}}, 0, 2},
      {"leave while not hovered", {{wxEVT_LEAVE_WINDOW, false}}, 0, 0},
      {"press and release", {{wxEVT_LEFT_DOWN, false}, {wxEVT_LEFT_UP, false}}, 0, 0},
  };
  TestFrame frame;
  for (const auto& [kind, make] : kKinds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind) + ": " + c.name);
      SkinBitmapButton* button = make(frame.get(), 4025, Square(*wxRED), Square(*wxGREEN));
      // Pumping first folds the repaints from creation and showing into before, so only those the
      // steps cause are compared.
      PumpEvents();
      const int before = Refreshes(button);
      // Every step lands at (5, 5), inside the opaque square; leftHeld marks the left button as
      // down in the event.
      for (const Step& step : c.steps) SendMouse(button, step.type, wxPoint(5, 5), 0, step.leftHeld);
      EXPECT_EQ(button->GetHovered(), c.hovered);
      EXPECT_EQ(Refreshes(button) - before, c.refreshes);
      button->Destroy();
    }
  }
}

TEST(ApplyButton, DrawsTheImageOfItsStateOverTheOwnersColour) {
  TestFrame frame;
  const wxColour owner(79, 79, 79);
  for (const auto& [kind, make] : kKinds) {
    SCOPED_TRACE(kind);
    SkinBitmapButton* button = make(frame.get(), 246, Square(*wxRED), Square(*wxGREEN));
    // At 14 x 12 the button is wider and taller than the 10 x 10 skin, so (12, 10) lies outside
    // the bitmap.
    button->SetSize(14, 12);  // larger than the skin: the rest is background
    button->SetBackgroundColour(owner);
    wxImage normal = RenderDraw(*button, wxSize(14, 12));
    EXPECT_EQ(PixelAt(normal, 5, 5), *wxRED);
    EXPECT_EQ(PixelAt(normal, 0, 0), owner);    // transparent margin
    EXPECT_EQ(PixelAt(normal, 12, 10), owner);  // beyond the bitmap
    // Entering switches the drawing to the green hover bitmap; the transparent margin still shows
    // the owner's colour.
    SendMouse(button, wxEVT_ENTER_WINDOW, wxPoint(5, 5));
    wxImage hovered = RenderDraw(*button, wxSize(14, 12));
    EXPECT_EQ(PixelAt(hovered, 5, 5), *wxGREEN);
    EXPECT_EQ(PixelAt(hovered, 0, 0), owner);
    button->Destroy();
  }

  // One image for both states (the configuration dialog's folder button) looks the same
  // hovered or not; an owner without a colour of its own lends the parent's.
  ApplyButton same(frame.get(), 302, Square(*wxBLUE), Square(*wxBLUE));
  wxImage before = RenderDraw(same, wxSize(10, 10));
  SendMouse(&same, wxEVT_ENTER_WINDOW, wxPoint(5, 5));
  wxImage after = RenderDraw(same, wxSize(10, 10));
  EXPECT_EQ(PixelAt(before, 5, 5), *wxBLUE);
  EXPECT_EQ(PixelAt(after, 5, 5), *wxBLUE);
  // The expected 62, 62, 62 must match the frame's background, since this button sets no colour of
  // its own.
  EXPECT_EQ(PixelAt(before, 0, 0), wxColour(62, 62, 62));
}

TEST(ApplyButton, ShowsTheOwnersBackgroundOnScreen) {
  TestFrame frame(wxSize(200, 100), wxColour(62, 62, 62));
  auto* panel = new wxPanel(frame.get(), wxID_ANY, wxPoint(0, 0), wxSize(200, 100));
  panel->SetBackgroundColour(wxColour(23, 23, 23));
  auto* button = new ApplyButton(panel, 304, Square(*wxRED), Square(*wxGREEN), wxPoint(30, 30));
  button->SetBackgroundColour(wxColour(23, 23, 23));
  PumpEvents();
  // The button sits at (30, 30), so its pixel (5, 5) is the frame's (35, 35); (30, 30) and (39,
  // 39) are its transparent corners and show the panel's 23, 23, 23 rather than the frame's 62,
  // 62, 62.
  wxImage shot = GrabWindow(frame.get());
  EXPECT_EQ(PixelAt(shot, 35, 35), *wxRED);
  EXPECT_EQ(PixelAt(shot, 30, 30), wxColour(23, 23, 23));
  EXPECT_EQ(PixelAt(shot, 39, 39), wxColour(23, 23, 23));
}

TEST(ApplyButton, ClickIsAPressAndAReleaseInside) {
  struct Step {
    wxEventType type;
    wxPoint pos;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    size_t clicks;
  };
  // edge (9, 9) is the button's last pixel, inside the transparent margin, so a release there
  // still counts as inside; out (30, 5) is past the right edge.
  const wxPoint in(5, 5), out(30, 5), edge(9, 9);
  const std::vector<Case> cases = {
      {"press and release inside", {{wxEVT_LEFT_DOWN, in}, {wxEVT_LEFT_UP, in}}, 1},
      {"release on the last pixel", {{wxEVT_LEFT_DOWN, in}, {wxEVT_LEFT_UP, edge}}, 1},
      {"press inside, release outside", {{wxEVT_LEFT_DOWN, in}, {wxEVT_LEFT_UP, out}}, 0},
      {"release without a press", {{wxEVT_LEFT_UP, in}}, 0},
      {"a press alone", {{wxEVT_LEFT_DOWN, in}}, 0},
      {"out and back before the release",
       {{wxEVT_LEFT_DOWN, in}, {wxEVT_LEAVE_WINDOW, out}, {wxEVT_ENTER_WINDOW, in}, {wxEVT_LEFT_UP, in}},
       1},
      {"right and middle buttons",
       {{wxEVT_RIGHT_DOWN, in}, {wxEVT_RIGHT_UP, in}, {wxEVT_MIDDLE_DOWN, in}, {wxEVT_MIDDLE_UP, in}},
       0},
      {"double click is two clicks",
       {{wxEVT_LEFT_DOWN, in}, {wxEVT_LEFT_UP, in}, {wxEVT_LEFT_DOWN, in}, {wxEVT_LEFT_DCLICK, in},
        {wxEVT_LEFT_UP, in}},
       2},
      {"a second release clicks no more",
       {{wxEVT_LEFT_DOWN, in}, {wxEVT_LEFT_UP, in}, {wxEVT_LEFT_UP, in}}, 1},
  };
  TestFrame frame;
  // The owner is a panel's parent: the click propagates up to it.
  auto* panel = new wxPanel(frame.get(), wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
  // The recorder is on the frame while the buttons are made on the panel, so every recorded click
  // has propagated up through the panel.
  EventRecorder recorder(frame.get(), wxEVT_BUTTON);
  for (const auto& [kind, make] : kKinds) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind) + ": " + c.name);
      // Cleared per case, so each case counts only its own clicks.
      recorder.entries.clear();
      SkinBitmapButton* button = make(panel, 4024, Square(*wxRED), Square(*wxGREEN));
      for (const Step& step : c.steps) {
        // The handlers never consume the mouse, so native handling goes on.
        EXPECT_FALSE(SendMouse(button, step.type, step.pos));
      }
      PumpEvents();
      // ASSERT stops the case here, so the entry checks never run against a wrong count.
      ASSERT_EQ(recorder.count(), c.clicks);
      for (const auto& entry : recorder.entries) {
        EXPECT_EQ(entry.id, 4024);
        EXPECT_EQ(entry.object, button);
      }
      button->Destroy();
      // Pumping after Destroy drains whatever is pending for this button before the next case
      // makes another with the same id.
      PumpEvents();
    }
  }
}

TEST(ApplyButton, AClickQueuedForADestroyedButtonGoesWithIt) {
  TestFrame frame;
  EventRecorder recorder(frame.get(), wxEVT_BUTTON);
  for (const auto& [kind, make] : kKinds) {
    SCOPED_TRACE(kind);
    recorder.entries.clear();
    SkinBitmapButton* button = make(frame.get(), 4024, Square(*wxRED), Square(*wxGREEN));
    // The click's report is still pending when the button is destroyed; pumping afterwards must
    // deliver nothing.
    Click(button, wxPoint(5, 5));
    button->Destroy();
    PumpEvents();
    EXPECT_EQ(recorder.count(), 0u);
  }
}

TEST(ApplyButton, SizeComesFromTheNormalImageUnlessGiven) {
  TestFrame frame;
  ApplyButton fromImage(frame.get(), 304, Square(*wxRED), Square(*wxGREEN));
  // With no size given, the size is the normal bitmap's 10 x 10.
  EXPECT_EQ(fromImage.GetSize(), wxSize(10, 10));
  ApplySwitchButton given(frame.get(), 391, Square(*wxRED), Square(*wxGREEN), wxPoint(380, 510),
                          wxSize(56, 22));
  EXPECT_EQ(given.GetSize(), wxSize(56, 22));
  EXPECT_EQ(given.GetPosition(), wxPoint(380, 510));
  // Sets g_colourInputBg before the empty button is made and drawn, since its fill is compared to
  // that colour.
  SetDefaultInterfaceColours();
  // Without a picture: a plain framed box of a small skin's size, to be seen and clicked.
  ApplyButton empty(frame.get(), 304, wxBitmap(), wxBitmap());
  EXPECT_EQ(empty.GetSize(), wxSize(15, 15));
  wxImage standIn = RenderDraw(empty, wxSize(15, 15));
  EXPECT_EQ(PixelAt(standIn, 7, 7), g_colourInputBg);
}

// Through the X server: real pointer motion and GTK's own press and release.
TEST(ApplyButton, RealPointerHoversAndClicks) {
  TestFrame frame(wxSize(300, 200));
  auto* button = new ApplyButton(frame.get(), 267, Square(*wxRED), Square(*wxGREEN),
                                 wxPoint(40, 40), wxSize(20, 20));
  EventRecorder recorder(frame.get(), wxEVT_BUTTON);
  int releases = 0;
  // Skip lets the button's own release handling run after the count.
  button->Bind(wxEVT_LEFT_UP, [&releases](wxMouseEvent& event) {
    ++releases;
    event.Skip();
  });
  PumpEvents();
  wxUIActionSimulator sim;
  // Each step waits for what the X server sends back, which a loaded machine delays.
  auto moveTo = [&](wxPoint client) { ASSERT_TRUE(MovePointer(button->ClientToScreen(client))); };
  // Starting outside, at (-20, -20) from the button's corner, makes the next move a real entry.
  moveTo(wxPoint(-20, -20));
  ASSERT_EQ(button->GetHovered(), 0);
  moveTo(wxPoint(10, 10));
  EXPECT_TRUE(WaitUntil([&] { return button->GetHovered() == 1; }));

  // Press inside, drag out, release outside: the release still reaches the button, hover clears,
  // and no click is reported.
  ASSERT_TRUE(sim.MouseDown());
  moveTo(wxPoint(80, 10));  // leave with the button held
  ASSERT_TRUE(sim.MouseUp());
  EXPECT_TRUE(WaitUntil([&] { return releases == 1; }));  // the grab sends it to the button
  EXPECT_TRUE(WaitUntil([&] { return button->GetHovered() == 0; }));
  EXPECT_EQ(recorder.count(), 0u);

  moveTo(wxPoint(10, 10));
  EXPECT_TRUE(WaitUntil([&] { return button->GetHovered() == 1; }));
  ASSERT_TRUE(sim.MouseClick());
  // Waiting for both the second release and a click, then pumping and asserting exactly one, also
  // catches a duplicate report.
  EXPECT_TRUE(WaitUntil([&] { return releases == 2 && recorder.count() > 0; }));
  PumpEvents();
  ASSERT_EQ(recorder.count(), 1u);
  EXPECT_EQ(recorder.entries[0].id, 267);
}

}  // namespace
