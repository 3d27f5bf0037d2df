#include "support/WindowManager.h"
// Before Xlib, whose macros (None, Status) clash with the test framework.
#include "support/GuiTest.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/stopwatch.h>

#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <gdk/gdkx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace guitest {

namespace {

// A window manager announces itself with this property on the root window.
bool ScreenIsManaged() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return false;
  Display* x = GDK_DISPLAY_XDISPLAY(display);
  const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW,
                                        &type, &format, &items, &after, &data);
  const bool managed = status == Success && type == XA_WINDOW && items == 1;
  if (data) XFree(data);
  return managed;
}

}  // namespace

ScopedWindowManager::ScopedWindowManager() {
  m_pid = fork();
  if (m_pid == 0) {
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
      dup2(quiet, 1);
      dup2(quiet, 2);
    }
    execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
    _exit(127);
  }
  if (m_pid < 0) return;
  m_running = WaitUntil(
      [this] {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
          m_pid = -1;  // it ended (not installed, or another one runs)
          return true;
        }
        return ScreenIsManaged();
      },
      10000) &&
              m_pid > 0;
  // Let it take over the windows that are already there.
  if (m_running) WaitUntil([] { return false; }, 300);
}

ScopedWindowManager::~ScopedWindowManager() {
  if (m_pid <= 0) return;
  kill(m_pid, SIGTERM);
  int status = 0;
  waitpid(m_pid, &status, 0);
  PumpEvents();
}

wxRect OuterOnScreen(wxWindow& window) {
  GdkDisplay* display = gdk_display_get_default();
  GdkWindow* gdkWindow = gtk_widget_get_window(window.GetHandle());
  if (!display || !GDK_IS_X11_DISPLAY(display) || !gdkWindow) return wxRect();
  Display* x = GDK_DISPLAY_XDISPLAY(display);
  XSync(x, False);
  // Up the tree to the root's child: the frame a window manager reparented the window into.
  Window outer = GDK_WINDOW_XID(gdkWindow);
  for (;;) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x, outer, &root, &parent, &children, &count)) return wxRect();
    if (children) XFree(children);
    if (parent == root || parent == 0) break;
    outer = parent;
  }
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(x, outer, &attributes) || attributes.map_state != IsViewable)
    return wxRect();
  return wxRect(attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
                attributes.height + 2 * attributes.border_width);
}

wxRect WaitUntilPlaced(wxWindow& window) {
  WaitUntil([&] { return window.IsShownOnScreen(); });
  wxRect last = OuterOnScreen(window);
  wxStopWatch still;
  WaitUntil(
      [&] {
        const wxRect now = OuterOnScreen(window);
        // GTK's placeholder allocation while the frame extents are awaited is no size.
        const wxSize client = window.GetClientSize();
        if (now != last || now.IsEmpty() || client.x <= 2 || client.y <= 2) {
          last = now;
          still.Start();
        }
        return still.Time() >= 300;
      },
      5000);
  return last;
}

bool PointerGrabbed() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return false;
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  return pointer && gdk_display_device_is_grabbed(display, pointer);
}

}  // namespace guitest
