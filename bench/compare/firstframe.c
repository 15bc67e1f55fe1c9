/* Start to first coloured frame: starts a program and watches the X screen
 * until a pixel on the screen's middle row or middle column turns from what
 * it was before the start to something that is not black, then prints the
 * milliseconds from the start (before fork) to that moment and ends the
 * program. What it sees is what the X server shows, so the time covers
 * everything up to a frame presented in a real window.
 *
 *   firstframe CPUS TIMEOUT_MS -- PROGRAM [ARGS...]
 *
 * CPUS (a taskset list such as 0-4 or 1,3) pins the program; the watcher
 * runs where it was started. Prints "N.N" (ms) on stdout, or exits 1 when no
 * coloured frame came within TIMEOUT_MS or the program ended first.
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int ParseCpus(const char* list, cpu_set_t* set) {
  CPU_ZERO(set);
  const char* p = list;
  while (*p) {
    char* end;
    long a = strtol(p, &end, 10), b = a;
    if (end == p || a < 0) return 0;
    if (*end == '-') {
      p = end + 1;
      b = strtol(p, &end, 10);
      if (end == p || b < a) return 0;
    }
    for (long c = a; c <= b && c < CPU_SETSIZE; ++c) CPU_SET((int)c, set);
    p = *end == ',' ? end + 1 : end;
    if (*end && *end != ',') return 0;
  }
  return CPU_COUNT(set) > 0;
}

/* The middle row and the middle column of the screen, as pixel values. */
typedef struct {
  unsigned long* px;
  int n;
} Lines;

static void Grab(Display* d, Window root, int w, int h, Lines* out) {
  int k = 0;
  XImage* row = XGetImage(d, root, 0, h / 2, (unsigned)w, 1, AllPlanes, ZPixmap);
  XImage* col = XGetImage(d, root, w / 2, 0, 1, (unsigned)h, AllPlanes, ZPixmap);
  for (int x = 0; row && x < w; ++x) out->px[k++] = XGetPixel(row, x, 0);
  for (int y = 0; col && y < h; ++y) out->px[k++] = XGetPixel(col, 0, y);
  out->n = k;
  if (row) XDestroyImage(row);
  if (col) XDestroyImage(col);
}

int main(int argc, char** argv) {
  if (argc < 5 || strcmp(argv[3], "--") != 0) {
    fprintf(stderr, "usage: firstframe CPUS TIMEOUT_MS -- PROGRAM [ARGS...]\n");
    return 2;
  }
  cpu_set_t cpus;
  if (!ParseCpus(argv[1], &cpus)) {
    fprintf(stderr, "firstframe: bad CPU list '%s'\n", argv[1]);
    return 2;
  }
  double timeout = atof(argv[2]);
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "firstframe: no X display\n");
    return 2;
  }
  Window root = DefaultRootWindow(d);
  int w = DisplayWidth(d, DefaultScreen(d)), h = DisplayHeight(d, DefaultScreen(d));
  Lines before = {calloc((size_t)(w + h), sizeof(unsigned long)), 0};
  Lines now = {calloc((size_t)(w + h), sizeof(unsigned long)), 0};
  Grab(d, root, w, h, &before);

  double start = Now();
  pid_t child = fork();
  if (child == 0) {
    sched_setaffinity(0, sizeof cpus, &cpus);
    execvp(argv[4], argv + 4);
    fprintf(stderr, "firstframe: cannot run %s: %s\n", argv[4], strerror(errno));
    _exit(127);
  }
  double seen = -1;
  while (Now() - start < timeout) {
    Grab(d, root, w, h, &now);
    for (int i = 0; i < now.n && i < before.n; ++i)
      if (now.px[i] != before.px[i] && (now.px[i] & 0xffffff) != 0) {
        seen = Now() - start;
        break;
      }
    if (seen >= 0) break;
    if (waitpid(child, NULL, WNOHANG) == child) {
      child = 0;
      break;
    }
    usleep(200);
  }
  if (child > 0) {
    kill(child, SIGTERM);
    int gone = 0;
    for (int i = 0; i < 200 && !gone; ++i) {
      gone = waitpid(child, NULL, WNOHANG) == child;
      if (!gone) usleep(10000);
    }
    if (!gone) {
      kill(child, SIGKILL);
      waitpid(child, NULL, 0);
    }
  }
  XCloseDisplay(d);
  if (seen < 0) {
    fprintf(stderr, "firstframe: no coloured frame\n");
    return 1;
  }
  printf("%.1f\n", seen);
  return 0;
}
