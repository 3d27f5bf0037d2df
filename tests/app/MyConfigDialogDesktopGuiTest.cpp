// The configuration dialog on a desktop: a window manager frames it, and the first start
// shows it before any other window of the program, so GTK learns the frame's size only
// after the dialog was built. Its buttons must still lie inside what the user sees, answer
// real clicks, and the first-start dialog must be on the screen.
#include "support/GuiTest.h"
#include "support/WindowManager.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <wx/display.h>
#include <wx/timer.h>

#include "app/FrameFixture.h"
#include "app/MyConfigDialog.h"
#include "app/MyFrame.h"
#include "support/TempDir.h"
#include "widgets/ApplyButton.h"

namespace {

using namespace guitest;
using namespace frametest;

constexpr int kStuck = 4242;  // the run's result when the click did not end the dialog

// The client area as the X server has it: the dialog's own window inside the frame.
wxRect ClientOnScreen(wxDialog& dialog) {
  GdkWindow* window = gtk_widget_get_window(dialog.GetHandle());
  int x = 0, y = 0;
  gdk_window_get_origin(window, &x, &y);
  return wxRect(x, y, gdk_window_get_width(window), gdk_window_get_height(window));
}

struct Seen {
  bool framed = false;   // the window manager's frame was accounted for
  wxRect client;         // the client area on screen
  wxRect display;        // the screen it is on
  wxRect ok, cancel;     // the buttons on screen
  wxRect outer;          // the dialog with its frame, once the window manager placed it
  int result = kStuck;
};

// Runs the dialog modally; once it is framed, notes where everything is and clicks the
// button at its lowest row of pixels with the real pointer.
Seen RunAndClick(MyConfigDialog& dialog, bool ok) {
  Seen seen;
  wxTimer start, guard;
  guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (dialog.IsModal()) dialog.EndModal(kStuck);
  });
  start.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    WaitUntil([&] { return dialog.IsShownOnScreen(); });
    // Framed: the client is smaller than the 450 x 580 asked for, on both sides.
    seen.framed = WaitUntil(
        [&] {
          const wxRect client = ClientOnScreen(dialog);
          return client.height < 580 && dialog.GetClientSize() == client.GetSize();
        },
        5000);
    seen.outer = WaitUntilPlaced(dialog);  // buttons are read where the user finds them
    seen.client = ClientOnScreen(dialog);
    seen.display = wxDisplay(static_cast<unsigned>(std::max(0, wxDisplay::GetFromWindow(&dialog))))
                       .GetGeometry();
    seen.ok = wxRect(dialog.m_okButton->GetScreenPosition(), dialog.m_okButton->GetSize());
    seen.cancel =
        wxRect(dialog.m_cancelButton->GetScreenPosition(), dialog.m_cancelButton->GetSize());
    if (const char* file = std::getenv("LUMAVAR_CONFIG_DESKTOP_SCREENSHOT"))
      GrabWindow(&dialog).SaveFile(file, wxBITMAP_TYPE_PNG);
    ClickLowestRow(ok ? seen.ok : seen.cancel);
    guard.StartOnce(3000);
  });
  start.StartOnce(50);
  seen.result = dialog.ShowModal();
  return seen;
}

void ExpectWhole(const Seen& seen) {
  EXPECT_TRUE(seen.framed) << "the window manager's frame never showed in the client size";
  EXPECT_TRUE(seen.client.Contains(seen.ok)) << "OK at " << seen.ok.y << "+" << seen.ok.height
                                             << ", client ends at " << seen.client.GetBottom();
  EXPECT_TRUE(seen.client.Contains(seen.cancel))
      << "Cancel at " << seen.cancel.y << "+" << seen.cancel.height << ", client ends at "
      << seen.client.GetBottom();
  EXPECT_TRUE(seen.display.Contains(seen.client))
      << "client " << seen.client.x << "," << seen.client.y << " " << seen.client.width << "x"
      << seen.client.height;
}

TEST(ConfigDialogOnADesktop, FirstStartOkThenConfigurationCancel) {
  ScopedWindowManager manager;  // before any window, as on a desktop
  ASSERT_TRUE(manager.Running()) << "openbox is needed (scripts/install-deps.sh)";
  ResetProgramState();
  ExeFolder exe{false};
  ScriptedDialogs dialogs;
  bool okNext = true;
  Seen seen;
  dialogs.onModal = [&](wxDialog& dialog) {
    seen = RunAndClick(static_cast<MyConfigDialog&>(dialog), okNext);
    return seen.result;
  };

  auto* frame = new MyFrame("Lumavar");
  {
    SCOPED_TRACE("first start, OK");
    EXPECT_EQ(seen.result, wxID_OK);
    ExpectWhole(seen);
    // Centred on the screen, not merely somewhere on it.
    const wxPoint centre(seen.client.x + seen.client.width / 2,
                         seen.client.y + seen.client.height / 2);
    const wxPoint screenCentre(seen.display.x + seen.display.width / 2,
                               seen.display.y + seen.display.height / 2);
    EXPECT_LE(std::abs(centre.x - screenCentre.x), 40);
    EXPECT_LE(std::abs(centre.y - screenCentre.y), 40);
    EXPECT_TRUE(std::filesystem::exists(exe.SettingsPath()));
  }
  const std::string written = TempDir::Read(exe.SettingsPath());

  frame->Show();
  WaitUntilPlaced(*frame);
  okNext = false;
  {
    SCOPED_TRACE("Configuration command, Cancel");
    wxCommandEvent menu(wxEVT_MENU, kIdConfiguration);
    frame->GetEventHandler()->ProcessEvent(menu);
    EXPECT_EQ(seen.result, wxID_CANCEL);
    ExpectWhole(seen);
    // Centred on the main window now that it is on the screen.
    const wxRect main = OuterOnScreen(*frame);
    EXPECT_LE(std::abs(seen.outer.GetLeft() + seen.outer.GetRight() - main.GetLeft() -
                       main.GetRight()) / 2, 4);
    EXPECT_LE(std::abs(seen.outer.GetTop() + seen.outer.GetBottom() - main.GetTop() -
                       main.GetBottom()) / 2, 4)
        << "dialog " << seen.outer.y << "+" << seen.outer.height << ", main window "
        << main.y << "+" << main.height;
    EXPECT_EQ(TempDir::Read(exe.SettingsPath()), written);
  }
  frame->Destroy();
  PumpEvents();
}

}  // namespace
