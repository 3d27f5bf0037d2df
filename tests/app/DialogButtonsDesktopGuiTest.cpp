// Every dialog with OK and Cancel, under a window manager and on a bare X server: opened
// first, after the configuration dialog, and twice in a row, its buttons must lie whole
// inside the client area the X server shows, answer a real click on their lowest row of
// pixels, and the dialog must lie on the screen.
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
#include "calibration/MyCalibDialog.h"
#include "whitepoint/Mywpdlg.h"
#include "widgets/ApplyButton.h"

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

// A dialog as its command makes it, and what the test needs of it.
struct Opened {
  std::unique_ptr<wxDialog> dialog;
  ApplyButton* ok = nullptr;
  ApplyButton* cancel = nullptr;
  const int* accepted = nullptr;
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
  wxSize size;  // as asked for by its command
  std::function<Opened(wxWindow* parent)> open;
};

const DialogCase kDialogs[] = {
    {"configuration", {450, 580},
     [](wxWindow* p) {
       return Take(new MyConfigDialog(p, wxID_ANY, "Lumavar Config", wxDefaultPosition,
                                      wxSize(450, 580), kStyle, "ConfigDialog"));
     }},
    {"calibration", {1200, 880},
     [](wxWindow* p) {
       return Take(new MyCalibDialog(p, wxID_ANY, "Calibrate Channel", wxDefaultPosition,
                                     wxSize(1200, 880), kStyle, "Calin"));
     }},
    {"whitepoint", {1000, 880},
     [](wxWindow* p) {
       return Take(new Mywpdlg(p, wxID_ANY, "Calibrate Whitepoint", wxDefaultPosition,
                               wxSize(1000, 880), kStyle, "Calin"));
     }},
    {"browser", {900, 780},
     [](wxWindow* p) {
       return Take(new MyBrowseDialog(p, wxID_ANY, "Browse Light", wxDefaultPosition,
                                      wxSize(900, 780), kStyle, "Browse"));
     }},
};

struct Seen {
  wxRect client, ok, cancel, parent, display;
  int result = kStuck;
  int accepted = -1;
};

// Runs the dialog modally; once the window manager (if any) has framed it and it has
// settled, clicks OK or Cancel at its lowest row of pixels with the real pointer.
Seen RunAndClick(Opened& o, wxWindow* parent, wxSize asked, bool framed, bool ok) {
  Seen seen;
  wxDialog& dialog = *o.dialog;
  wxTimer start, guard;
  guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (dialog.IsModal()) dialog.EndModal(kStuck);
  });
  start.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    WaitUntil([&] { return dialog.IsShownOnScreen(); });
    WaitUntil(
        [&] {
          const wxRect client = ClientOnScreen(dialog);
          const bool sized = dialog.GetClientSize() == client.GetSize();
          return sized && (!framed || client.height < asked.y);
        },
        5000);
    WaitUntil([] { return false; }, 300);  // let the last resize and its paint settle
    seen.client = ClientOnScreen(dialog);
    seen.ok = OnScreen(o.ok);
    seen.cancel = OnScreen(o.cancel);
    seen.parent = parent->GetScreenRect();
    seen.display =
        wxDisplay(static_cast<unsigned>(std::max(0, wxDisplay::GetFromWindow(&dialog))))
            .GetGeometry();
    if (const char* dir = std::getenv("LUMAVAR_SCREENSHOT_DIR")) {
      (void)dir;
      KeepScreenshot(GrabWindow(&dialog), wxString(dialog.GetName()) + ".png");
    }
    ClickLowestRow(ok ? seen.ok : seen.cancel);
    guard.StartOnce(3000);
  });
  start.StartOnce(50);
  seen.result = dialog.ShowModal();
  seen.accepted = *o.accepted;
  return seen;
}

void Expect(const Seen& seen, bool ok) {
  EXPECT_NE(seen.result, kStuck) << "the click on " << (ok ? "OK" : "Cancel")
                                 << " did not end the dialog";
  EXPECT_EQ(seen.accepted, ok ? 1 : 0);
  for (const wxRect* button : {&seen.ok, &seen.cancel}) {
    EXPECT_GT(button->width, 0);
    EXPECT_TRUE(seen.client.Contains(*button))
        << "button " << button->x << "," << button->y << " " << button->width << "x"
        << button->height << ", client " << seen.client.x << "," << seen.client.y << " "
        << seen.client.width << "x" << seen.client.height;
  }
  EXPECT_TRUE(seen.display.Contains(seen.client));
}

void RunTable(bool framed) {
  frametest::ResetProgramState();
  // The parent the commands give their dialogs: a window as large as the main one.
  TestFrame frame(wxSize(1300, 1000));
  frame->Centre();
  frame->Show();
  PumpEvents();
  for (const DialogCase& c : kDialogs) {
    SCOPED_TRACE(c.name);
    // First of its kind, then after the configuration dialog, then again at once.
    const char* steps[] = {"first", "after configuration", "twice in a row"};
    for (int step = 0; step < 3; ++step) {
      SCOPED_TRACE(steps[step]);
      if (step == 1) {
        Opened config = kDialogs[0].open(frame.get());
        RunAndClick(config, frame.get(), kDialogs[0].size, framed, true);
      }
      for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        Opened o = c.open(frame.get());
        Expect(RunAndClick(o, frame.get(), c.size, framed, ok), ok);
        o.dialog.reset();
        PumpEvents();
      }
    }
  }
}

TEST(DialogButtons, OnABareServer) { RunTable(false); }

TEST(DialogButtons, UnderAWindowManager) {
  ScopedWindowManager manager;
  ASSERT_TRUE(manager.Running()) << "openbox is needed (scripts/install-deps.sh)";
  RunTable(true);
}

}  // namespace
