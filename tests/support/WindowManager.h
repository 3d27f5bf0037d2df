#pragma once
// A real window manager on the test's X server, for behaviour that only shows when
// one decorates, places, stacks and focuses the windows.

#include <wx/gdicmn.h>

class wxWindow;

namespace guitest {

/// Starts openbox on the program's display and waits until it manages the screen;
/// stops it at the end of the scope. Running() says whether it came up.
class ScopedWindowManager {
 public:
  ScopedWindowManager();
  ~ScopedWindowManager();
  ScopedWindowManager(const ScopedWindowManager&) = delete;
  ScopedWindowManager& operator=(const ScopedWindowManager&) = delete;
  bool Running() const { return m_running; }

 private:
  int m_pid = -1;
  bool m_running = false;
};

/// The whole top-level window on screen as the X server has it: the window manager's
/// frame around it when one frames it, else the window itself. Empty before it is mapped.
wxRect OuterOnScreen(wxWindow& window);

/// Waits (up to 5 s) until a shown top-level window has its size and has stayed in one
/// place for 300 ms: a window manager may still place it after it was mapped, and a
/// position read before then is not where the user finds it. Returns OuterOnScreen.
wxRect WaitUntilPlaced(wxWindow& window);

/// True while this program holds a pointer grab on the X server.
bool PointerGrabbed();

}  // namespace guitest
