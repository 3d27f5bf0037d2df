// Every dialog, under a window manager and on a bare X server: opened first in a fresh
// process, after the configuration dialog, and twice in a row, it must open centred on its
// parent, its buttons must lie whole inside the client area the X server shows and answer
// a real click on their lowest row of pixels, and the dialog must lie on the screen.
// Each case is its own test process (tests/CMakeLists.txt), so "first" is really first.
#include "support/GuiTest.h"
#include "support/WindowManager.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <wx/display.h>
#include <wx/timer.h>

#include "app/FrameFixture.h"
#include "app/MyConfigDialog.h"
#include "browser/MyBrowseDialog.h"
#include "browser/MyBrowseViewGL.h"
#include "calibration/MyCalibDialog.h"
#include "whitepoint/Mywpdlg.h"
#include "widgets/ApplyButton.h"
#include "widgets/MyAboutDialog.h"

namespace {

using namespace guitest;

constexpr int kStuck = 4242;  // the run's result when the click did not end the dialog
constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;

wxRect ClientOnScreen(wxDialog& dialog) {
  GdkWindow* window = gtk_widget_get_window(dialog.GetHandle());
  int x = 0, y = 0;
  gdk_window_get_origin(window, &x, &y);
  return wxRect(x, y, gdk_window_get_width(window), gdk_window_get_height(window));
}

wxRect OnScreen(wxWindow* window) {
  return wxRect(window->GetScreenPosition(), window->GetSize());
}

// A dialog as its command makes it, and what the test needs of it. Without buttons it is
// closed by a click anywhere (the about box) or through its title bar's close box.
struct Opened {
  std::unique_ptr<wxDialog> dialog;
  ApplyButton* ok = nullptr;
  ApplyButton* cancel = nullptr;
  const int* accepted = nullptr;
  bool closesOnClick = false;
};

template <class D>
Opened Take(D* dialog) {
  Opened o;
  o.dialog.reset(dialog);
  o.ok = dialog->m_okButton;
  o.cancel = dialog->m_cancelButton;
  o.accepted = &dialog->m_accepted;
  return o;
}

struct DialogCase {
  const char* name;
  std::function<Opened(wxWindow* parent)> open;
};

const DialogCase kDialogs[] = {
    {"configuration",
     [](wxWindow* p) {
       return Take(new MyConfigDialog(p, wxID_ANY, "Lumavar Config", wxDefaultPosition,
                                      wxSize(450, 580), kStyle, "ConfigDialog"));
     }},
    {"calibration",
     [](wxWindow* p) {
       return Take(new MyCalibDialog(p, wxID_ANY, "Calibrate Channel", wxDefaultPosition,
                                     wxSize(1200, 880), kStyle, "Calin"));
     }},
    {"whitepoint",
     [](wxWindow* p) {
       return Take(new Mywpdlg(p, wxID_ANY, "Calibrate Whitepoint", wxDefaultPosition,
                               wxSize(1000, 880), kStyle, "Calin"));
     }},
    {"browser",
     [](wxWindow* p) {
       return Take(new MyBrowseDialog(p, wxID_ANY, "Browse Light", wxDefaultPosition,
                                      wxSize(900, 780), kStyle, "Browse"));
     }},
    {"about",
     [](wxWindow* p) {
       Opened o;
       o.dialog = std::make_unique<MyAboutDialog>(p);
       o.closesOnClick = true;
       return o;
     }},
    {"viewer",
     [](wxWindow* p) {
       Opened o;  // the flat view, with no picture loaded
       o.dialog = std::make_unique<MyBrowseViewGL>(
           p, wxID_ANY, 1, wxEmptyString, wxDefaultPosition, wxSize(1200, 780),
           kStyle | wxMINIMIZE_BOX | wxRESIZE_BORDER | wxDIALOG_NO_PARENT, "Browse");
       return o;
     }},
};

struct Seen {
  wxRect client, ok, cancel, display, outer, parentOuter;
  int result = kStuck;
  int accepted = -1;
};

// Runs the dialog modally; once the window manager (if any) has framed and placed it,
// notes where everything is and ends it as a user would: OK or Cancel clicked at its
// lowest row of pixels with the real pointer, a click on its lowest row, or its close box.
Seen RunAndClose(Opened& o, wxWindow* parent, bool framed, bool ok) {
  Seen seen;
  wxDialog& dialog = *o.dialog;
  const wxSize asked = dialog.GetSize();
  wxTimer start, guard;
  guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (dialog.IsModal()) dialog.EndModal(kStuck);
  });
  start.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    WaitUntil([&] { return dialog.IsShownOnScreen(); });
    if (framed && dialog.HasFlag(wxCAPTION)) {
      WaitUntil(
          [&] {
            const wxRect client = ClientOnScreen(dialog);
            return dialog.GetClientSize() == client.GetSize() && client.height < asked.y;
          },
          5000);
    }
    seen.outer = WaitUntilPlaced(dialog);
    seen.parentOuter = OuterOnScreen(*parent);
    seen.client = ClientOnScreen(dialog);
    if (o.ok) seen.ok = OnScreen(o.ok);
    if (o.cancel) seen.cancel = OnScreen(o.cancel);
    seen.display =
        wxDisplay(static_cast<unsigned>(std::max(0, wxDisplay::GetFromWindow(&dialog))))
            .GetGeometry();
    KeepScreenshot(GrabWindow(&dialog), wxString(dialog.GetName()) + ".png");
    if (o.ok) {
      ClickLowestRow(ok ? seen.ok : seen.cancel);
    } else if (o.closesOnClick) {
      ClickLowestRow(seen.client);
    } else {
      dialog.Close();
    }
    guard.StartOnce(3000);
  });
  start.StartOnce(50);
  seen.result = dialog.ShowModal();
  if (o.accepted) seen.accepted = *o.accepted;
  return seen;
}

void Expect(const Opened& o, const Seen& seen, bool ok) {
  EXPECT_NE(seen.result, kStuck) << "the dialog did not end";
  const wxPoint centre(seen.outer.x + seen.outer.width / 2, seen.outer.y + seen.outer.height / 2);
  const wxPoint parentCentre(seen.parentOuter.x + seen.parentOuter.width / 2,
                             seen.parentOuter.y + seen.parentOuter.height / 2);
  // A few pixels for a frame the window manager drew other than GTK guessed.
  EXPECT_LE(std::abs(centre.x - parentCentre.x), 4)
      << "dialog " << seen.outer.x << "," << seen.outer.y << " " << seen.outer.width << "x"
      << seen.outer.height << ", parent " << seen.parentOuter.x << "," << seen.parentOuter.y
      << " " << seen.parentOuter.width << "x" << seen.parentOuter.height;
  EXPECT_LE(std::abs(centre.y - parentCentre.y), 4)
      << "dialog " << seen.outer.x << "," << seen.outer.y << " " << seen.outer.width << "x"
      << seen.outer.height << ", parent " << seen.parentOuter.x << "," << seen.parentOuter.y
      << " " << seen.parentOuter.width << "x" << seen.parentOuter.height;
  EXPECT_TRUE(seen.display.Contains(seen.client));
  if (o.closesOnClick) {
    // The about box is its picture, whole: no frame, and a client area of the picture's size.
    EXPECT_EQ(seen.client.GetSize(), wxSize(350, 450))
        << "client " << seen.client.width << "x" << seen.client.height;
    EXPECT_EQ(seen.outer.GetSize(), wxSize(350, 450))
        << "outer " << seen.outer.width << "x" << seen.outer.height;
  }
  if (!o.ok) return;
  EXPECT_EQ(seen.accepted, ok ? 1 : 0);
  for (const wxRect* button : {&seen.ok, &seen.cancel}) {
    EXPECT_GT(button->width, 0);
    EXPECT_TRUE(seen.client.Contains(*button))
        << "button " << button->x << "," << button->y << " " << button->width << "x"
        << button->height << ", client " << seen.client.x << "," << seen.client.y << " "
        << seen.client.width << "x" << seen.client.height;
  }
}

struct TableCase {
  const DialogCase* dialog;
  bool framed;  // under openbox, else on the bare server
};

class DialogButtons : public testing::TestWithParam<TableCase> {};

TEST_P(DialogButtons, OpenCentredAndEndOnTheirButtons) {
  const DialogCase& c = *GetParam().dialog;
  const bool framed = GetParam().framed;
  std::unique_ptr<ScopedWindowManager> manager;
  if (framed) {
    manager = std::make_unique<ScopedWindowManager>();  // before any window, as on a desktop
    ASSERT_TRUE(manager->Running()) << "openbox is needed (scripts/install-deps.sh)";
  }
  frametest::ResetProgramState();
  // The parent the commands give their dialogs: a window as large as the main one, off
  // the screen's centre so that centring on the screen would not pass for it.
  TestFrame frame(wxSize(1300, 1000));
  frame->Move(60, 40);
  WaitUntilPlaced(*frame.get());
  // First in this process, then after the configuration dialog, then again at once.
  const char* steps[] = {"first", "after configuration", "twice in a row"};
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(steps[step]);
    if (step == 1) {
      Opened config = kDialogs[0].open(frame.get());
      RunAndClose(config, frame.get(), framed, true);
    }
    for (bool ok : {true, false}) {
      SCOPED_TRACE(ok ? "OK" : "Cancel");
      Opened o = c.open(frame.get());
      const Seen seen = RunAndClose(o, frame.get(), framed, ok);
      Expect(o, seen, ok);
      o.dialog.reset();
      PumpEvents();
    }
  }
}

std::vector<TableCase> AllCases() {
  std::vector<TableCase> cases;
  for (const DialogCase& d : kDialogs)
    for (bool framed : {false, true}) cases.push_back({&d, framed});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Desktop, DialogButtons, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<TableCase>& info) {
                           return std::string(info.param.dialog->name) +
                                  (info.param.framed ? "_openbox" : "_bare");
                         });

}  // namespace
