// The window and the render targets as the player's display settings ask.
#include "app/shell.h"
#include "app/files.h"
#include <cmath>
#include <cstdio>

bool gDisplayLive = false;

namespace {
int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
int Overlap(int a0, int a1, int b0, int b1) {
  int lo = a0 > b0 ? a0 : b0, hi = a1 < b1 ? a1 : b1;
  return hi > lo ? hi - lo : 0;
}
MonitorRect Inside(MonitorRect u, WindowEdges e) {
  return MonitorRect{u.x + e.left, u.y + e.top, u.width - e.left - e.right, u.height - e.top - e.bottom};
}
bool sVsyncKnown = false, sVsyncOn = false, sVsyncWarned = false;
}  // namespace

MonitorRect FitWindow(MonitorRect usable, WindowEdges e) {
  MonitorRect a = Inside(usable, e);
  int w = a.width < 1600 ? a.width : 1600;
  int h = w * 9 / 16;
  if (h > a.height) {  // a wide, short area: the height decides
    h = a.height;
    w = h * 16 / 9;
  }
  w = w < 16 ? 16 : w;
  h = h < 9 ? 9 : h;
  return MonitorRect{a.x + (a.width - w) / 2, a.y + (a.height - h) / 2, w, h};
}

int MonitorOfWindow(MonitorRect win, const Screens &sc) {
  int best = -1, bestArea = 0;
  for (int i = 0; i < sc.count && i < 16; i++) {
    const MonitorRect &u = sc.usable[i];
    int ow = Overlap(win.x, win.x + win.width, u.x, u.x + u.width);
    int oh = Overlap(win.y, win.y + win.height, u.y, u.y + u.height);
    // Enough of it must show to be seen and dragged back.
    if (ow < 64 || oh < 32) continue;
    if (ow * oh > bestArea) {
      bestArea = ow * oh;
      best = i;
    }
  }
  return best;
}

WindowPlace PlaceWindow(const RunOpts &o, const Settings &s, const Screens &sc) {
  int count = sc.count < 16 ? sc.count : 16;
  int m;
  if (o.monitorSet) m = ChooseMonitor(o, count);
  else if (s.monitor >= 0 && s.monitor < count) m = s.monitor;
  else m = ChooseMonitor(o, count);
  if (m < 0) m = (sc.current >= 0 && sc.current < count) ? sc.current : (count > 0 ? 0 : -1);
  if (m < 0) return WindowPlace{-1, MonitorRect{0, 0, 0, 0}};
  const MonitorRect &u = sc.usable[m];
  bool remembered = s.windowW > 0 && s.windowH > 0;
  if (!remembered) return WindowPlace{m, FitWindow(u, sc.edges)};
  MonitorRect win = {s.windowX, s.windowY, s.windowW, s.windowH};
  if (MonitorOfWindow(win, sc) == m) {
    // Back where it was; a screen that became smaller only shrinks it.
    win.width = Clamp(win.width, 16, u.width > 16 ? u.width : 16);
    win.height = Clamp(win.height, 9, u.height > 9 ? u.height : 9);
    return WindowPlace{m, win};
  }
  // Its size, centred on the chosen monitor.
  MonitorRect a = Inside(u, sc.edges);
  int w = Clamp(s.windowW, 16, a.width > 16 ? a.width : 16);
  int h = Clamp(s.windowH, 9, a.height > 9 ? a.height : 9);
  return WindowPlace{m, MonitorRect{a.x + (a.width - w) / 2, a.y + (a.height - h) / 2, w, h}};
}

MonitorRect FrameRect(int windowW, int windowH) {
  float s = std::fmin(windowW / 1920.0f, windowH / 1080.0f);
  int w = (int)std::lround(1920 * s), h = (int)std::lround(1080 * s);
  w = w > windowW ? windowW : w;
  h = h > windowH ? windowH : h;
  return MonitorRect{(windowW - w) / 2, (windowH - h) / 2, w, h};
}

bool TargetSizeFor(int renderScale, int windowW, int windowH, int *w, int *h) {
  switch (renderScale) {
    case RENDER_75: *w = 1440, *h = 810; return true;
    case RENDER_50: *w = 960, *h = 540; return true;
    case RENDER_WINDOW: {
      if (windowW < 16 || windowH < 16) return false;
      MonitorRect f = FrameRect(windowW, windowH);
      // Past 8K the GPU may refuse the texture; nothing shows more detail anyway.
      *w = Clamp(f.width, 16, 7680);
      *h = Clamp(f.height, 16, 4320);
      return true;
    }
    default: *w = 1920, *h = 1080; return true;
  }
}

// ---------------------------------------------------------------- the live window

static Screens ScreensNow() {
  Screens sc = {};
  sc.count = MonitorCount();
  if (sc.count > 16) sc.count = 16;
  for (int i = 0; i < sc.count; i++) sc.usable[i] = MonitorUsable(i);
  sc.current = WindowMonitor();
  WindowEdges e = {0, 0, 0, 0};
  if (!WindowBorders(&e.top, &e.left, &e.bottom, &e.right) || e.top <= 0) e = GUESSED_EDGES;
  sc.edges = e;
  return sc;
}

static void PutWindow(MonitorRect r) {
  WindowSetSize(r.width, r.height);
  WindowSetPosition(r.x, r.y);
}

void PlaceStartWindow(const RunOpts &o) {
  Screens sc = ScreensNow();
  WindowPlace p = PlaceWindow(o, gSettings, sc);
  if (p.monitor >= 0) PutWindow(p.rect);
  gDisplayLive = true;
  // --monitor or a fallback may have chosen another monitor than the remembered one.
  int m = WindowMonitor();
  if (m >= 0) gSettings.monitor = m;
  ApplyDisplaySettings();
  TrackWindow();
}

void ApplyDisplaySettings() {
  if (!gDisplayLive) return;
  Settings &s = gSettings;
  int count = MonitorCount();
  if (s.monitor >= 0 && s.monitor < count && s.monitor != WindowMonitor()) {
    // A borderless window leaves its monitor as a normal window and covers the new one after.
    WindowSetBorderless(false);
    Screens sc = ScreensNow();
    RunOpts none;
    Settings there = s;
    there.windowW = 0;  // the remembered rectangle lies on the old monitor
    int x, y, w, h;
    if (WindowPlacement(&x, &y, &w, &h)) there.windowW = w, there.windowH = h;
    PutWindow(PlaceWindow(none, there, sc).rect);
  }
  WindowSetBorderless(s.displayMode == DISPLAY_BORDERLESS);
  if (!sVsyncKnown || sVsyncOn != s.vsync) {
    // Start-up with vsync on is what the game always asked for: a driver that ignores it
    // (software GL, some remote displays) is not worth a line then.
    bool quiet = !sVsyncKnown && s.vsync;
    sVsyncKnown = true;
    sVsyncOn = s.vsync;
    // The setting is kept either way: another driver or machine may honour it.
    if (!WindowSetVsync(s.vsync) && !quiet && !sVsyncWarned) {
      sVsyncWarned = true;
      std::fprintf(stderr, "gromby: the graphics driver does not let vertical sync be turned %s; frames stay paced at 60 a second\n",
                   s.vsync ? "on" : "off");
    }
  }
}

void TrackWindow() {
  if (!gDisplayLive) return;
  Settings &s = gSettings;
  int x, y, w, h;
  if (WindowPlacement(&x, &y, &w, &h)) s.windowX = x, s.windowY = y, s.windowW = w, s.windowH = h;
  int m = WindowMonitor();
  if (m >= 0) s.monitor = m;
  s.displayMode = WindowIsBorderless() ? DISPLAY_BORDERLESS : DISPLAY_WINDOWED;
}

void ToggleDisplayMode() {
  if (!gDisplayLive) {
    WindowToggleBorderless();
    return;
  }
  gSettings.displayMode = gSettings.displayMode == DISPLAY_BORDERLESS ? DISPLAY_WINDOWED : DISPLAY_BORDERLESS;
  ApplyDisplaySettings();
}
