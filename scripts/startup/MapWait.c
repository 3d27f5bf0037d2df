/* Starts a program and prints, in milliseconds, how long it took until the X server
 * mapped a top-level window of the given name, and how much processor time the program's
 * threads had used by then (steadier than the first on a loaded machine). One X
 * connection, made before the program starts, and no polling: the time is that of the
 * map event. Exits non-zero when the program ends first or nothing is mapped within 60 s.
 * Usage: mapwait <window name> <program> [arguments...] */
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* Processor time of every thread of the process so far, in milliseconds. */
static double CpuMs(pid_t pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
  DIR* tasks = opendir(path);
  if (!tasks) return -1;
  double ns = 0;
  struct dirent* task;
  while ((task = readdir(tasks))) {
    if (task->d_name[0] == '.') continue;
    char file[400];
    snprintf(file, sizeof file, "%s/%s/schedstat", path, task->d_name);
    FILE* f = fopen(file, "r");
    unsigned long long onCpu = 0;
    if (f && fscanf(f, "%llu", &onCpu) == 1) ns += (double)onCpu;
    if (f) fclose(f);
  }
  closedir(tasks);
  return ns / 1e6;
}

static int HasName(Display* display, Window window, const char* name) {
  char* title = NULL;
  int same = XFetchName(display, window, &title) && title && strcmp(title, name) == 0;
  if (title) XFree(title);
  return same;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s <window name> <program> [arguments...]\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "no X display\n");
    return 2;
  }
  /* Top-level windows are children of the root: their maps are reported here. */
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const double start = Now();
  const pid_t child = fork();
  if (child == 0) {
    close(ConnectionNumber(display));
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  int status = 1;
  for (;;) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && HasName(display, event.xmap.window, argv[1])) {
        printf("%.1f %.1f\n", Now() - start, CpuMs(child));
        status = 0;
        goto done;
      }
      /* A window may get its name only after it is mapped. */
      if (event.type == MapNotify) XSelectInput(display, event.xmap.window, PropertyChangeMask);
      if (event.type == PropertyNotify && event.xproperty.atom == XA_WM_NAME &&
          HasName(display, event.xproperty.window, argv[1])) {
        printf("%.1f %.1f\n", Now() - start, CpuMs(child));
        status = 0;
        goto done;
      }
    }
    if (waitpid(child, NULL, WNOHANG) == child) {
      fprintf(stderr, "%s ended before its window was mapped\n", argv[2]);
      return 1;
    }
    if (Now() - start > 60000) {
      fprintf(stderr, "no window named %s within 60 s\n", argv[1]);
      goto done;
    }
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(ConnectionNumber(display), &fds);
    struct timeval wait = {0, 20000};
    select(ConnectionNumber(display) + 1, &fds, NULL, NULL, &wait);
  }
done:
  kill(child, SIGTERM);
  waitpid(child, NULL, 0);
  XCloseDisplay(display);
  return status;
}
