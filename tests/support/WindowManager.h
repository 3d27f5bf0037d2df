#pragma once
// A real window manager on the test's X server, for behaviour that only shows when
// one decorates, places, stacks and focuses the windows.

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

/// True while this program holds a pointer grab on the X server.
bool PointerGrabbed();

}  // namespace guitest
