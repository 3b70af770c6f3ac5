// The window, its GL context, input sampling and frame timing (SDL2).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>
#endif

#include "platform/gl.h"
#include "platform/platform.h"

// PNG decoding for the window icon only, private to this file (tests bring their own stb_image).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>
#pragma GCC diagnostic pop

// Owns one SDL window with its OpenGL 3.3 core context and turns SDL's event queue into input
// state that lasts one frame. WindowOpen starts SDL video, makes the window and context, loads the
// GL functions and then calls GfxInit; WindowClose takes it down in reverse. In between, a frame
// is PollInput, the game's queries such as KeyPressed, then PresentFrame, which flushes, swaps,
// paces and measures. They share file-level state: sWin tells whether a window exists, and sNoGl
// marks a run that is timed without one. The Push functions put events in the same queue, so they
// show up at a later PollInput.
void GfxInit(int windowW, int windowH);
void GfxShutdown();
void GfxWindowResized(int w, int h);
void BatchFlush();
// Controllers (pad.cpp) share the event loop.
void PadFrameBegin();
void PadEvent(const SDL_Event &e);
void PadFrameEnd();
void PadPumpAlone();
bool PadKeyPressed(Key k);
#if defined(__linux__)
bool X11ShownSize(SDL_Window *win, int *w, int *h);  // x11_size.cpp
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
// GCC defines the macro above, while Clang answers through __has_feature. That test sits in an #if
// of its own because a compiler without __has_feature could not parse the call.
#define GROMBY_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GROMBY_LEAK_CHECKED 1
#endif
#endif

// Under the leak checker, the GL driver stays mapped once loaded. Mesa keeps a few blocks until
// the process ends; when closing the window unloads the driver mid-run, the checker can no
// longer see who holds them and reports them as ours. The released game is unaffected.
void KeepGlDriverLoaded() {
#if defined(GROMBY_LEAK_CHECKED) && defined(__linux__)
  dl_iterate_phdr(
      [](dl_phdr_info *info, size_t, void *) {
        // The main program is listed with an empty name and needs no pinning. Returning 0 keeps
        // the walk going.
        if (!info->dlpi_name || !info->dlpi_name[0]) return 0;
        // NOLOAD yields a handle only for a library already mapped, and NODELETE marks it to stay.
        // The mark outlives the handle, so dlclose just gives back the extra reference.
        if (void *h = dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(h);
        return 0;
      },
      nullptr);
#endif
}

// Null until WindowOnDisplayLost sets it. WindowClose leaves both callbacks in place, so they
// carry over to a reopened window.
void (*sDisplayLost)() = nullptr;
void (*sSessionEnd)() = nullptr;

#if defined(_WIN32)
// Log-off and shutdown end the process once WM_ENDSESSION is answered; the game's files are
// written before that, here, on the thread that runs the frame.
constexpr unsigned WM_ENDSESSION_ID = 0x0016;
void SDLCALL OnWindowsMessage(void *, void *, unsigned int message, Uint64 wParam, Sint64) {
  // A zero wParam means the session end was called off, so nothing is written then.
  if (message == WM_ENDSESSION_ID && wParam && sSessionEnd) sSessionEnd();
}
#endif

#if defined(__linux__)
// Xlib's own answer to a lost connection is exit() from inside whatever call found it; the
// game's answer comes first and never returns there.
int OnDisplayGone(void *) {
  if (sDisplayLost) sDisplayLost();
  // Reached when no callback is set or when it returns. _exit skips exit handlers and static
  // destructors.
  _exit(1);
}

// Through the libX11 that SDL loaded: the game itself does not link it.
void WatchDisplay() {
  // NOLOAD gives null unless libX11 is already in the process, so this has to run after SDL has
  // started its x11 driver.
  void *x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!x11) return;
  using Handler = int (*)(void *);
  if (auto set = (Handler(*)(Handler))dlsym(x11, "XSetIOErrorHandler")) set(OnDisplayGone);
  dlclose(x11);  // SDL holds it still
}
#endif

// Count is the array length, so it must stay above every real key value.
constexpr int KEYS = (int)Key::Count;
constexpr int BUTTONS = (int)MouseButton::Count;

char sError[256] = "";
SDL_Window *sWin = nullptr;
SDL_GLContext sCtx = nullptr;
bool sHeadless = false;
bool sNoGl = false;            // GL-free run: no window, no context (see WindowOpenWithoutGl)
int sNoGlW = 0, sNoGlH = 0;
bool sBorderless = false;
bool sCloseAsked = false;
bool sCaptured = false;
int sGlMajor = 0, sGlMinor = 0;
char sRenderer[128] = "";

// Down holds its value across frames; Pressed and Released last from one PollInput to the next. A
// tap that starts and ends within one poll sets both edges and leaves Down false.
bool sKeyDown[KEYS], sKeyPressed[KEYS], sKeyReleased[KEYS];
int sPressQueue[KEY_PRESS_QUEUE];  // keys in the order they went down since the last poll
int sPressCount = 0;
int sPressOnly = -1;               // KeyPressOnly's press, -1 for all
bool sBtnDown[BUTTONS], sBtnPressed[BUTTONS], sBtnReleased[BUTTONS];
float sMouseX = 0, sMouseY = 0, sDeltaX = 0, sDeltaY = 0, sWheel = 0;

// Raw performance counter values; dividing a difference by sFreq gives seconds.
Uint64 sStartTicks = 0, sFrameStart = 0;
double sFreq = 1;
float sFrameTime = 0;
int sTargetFps = 0;
int sFps = 0, sFpsFrames = 0;
double sFpsClock = 0;

// Game keys by physical position (scancodes), so WASD stays WASD on any layout.
int KeyFromScancode(SDL_Scancode sc) {
  // Relies on the letters running without gaps in both enums: the scancode for D is A + 3 and
  // becomes Key::A + 3. The digit and F-key ranges below work the same way.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return (int)Key::A + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return (int)Key::Num1 + (sc - SDL_SCANCODE_1);
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return (int)Key::F1 + (sc - SDL_SCANCODE_F1);
  switch (sc) {
    // SDL places 0 after 9, outside the 1 to 9 range above, so it needs its own case.
    case SDL_SCANCODE_0: return (int)Key::Num0;
    case SDL_SCANCODE_UP: return (int)Key::Up;
    case SDL_SCANCODE_DOWN: return (int)Key::Down;
    case SDL_SCANCODE_LEFT: return (int)Key::Left;
    case SDL_SCANCODE_RIGHT: return (int)Key::Right;
    case SDL_SCANCODE_ESCAPE: return (int)Key::Escape;
    case SDL_SCANCODE_RETURN: return (int)Key::Enter;
    // Both Enter keys share one slot, so the game can't tell them apart.
    case SDL_SCANCODE_KP_ENTER: return (int)Key::Enter;
    case SDL_SCANCODE_SPACE: return (int)Key::Space;
    case SDL_SCANCODE_TAB: return (int)Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return (int)Key::Backspace;
    case SDL_SCANCODE_LSHIFT: return (int)Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return (int)Key::RightShift;
    case SDL_SCANCODE_LCTRL: return (int)Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return (int)Key::RightCtrl;
    case SDL_SCANCODE_LALT: return (int)Key::LeftAlt;
    case SDL_SCANCODE_RALT: return (int)Key::RightAlt;
    // PollInput drops keys that map to -1.
    default: return -1;
  }
}

int ButtonFromSdl(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return (int)MouseButton::Left;
    case SDL_BUTTON_RIGHT: return (int)MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return (int)MouseButton::Middle;
    default: return -1;
  }
}

void Fail(const char *what) {
  // SDL_GetError holds the latest SDL error, so call this before any cleanup that could replace
  // it.
  std::snprintf(sError, sizeof(sError), "%s: %s", what, SDL_GetError());
}

// Clears held keys and buttons as well as the edges, where PollInput clears only the edges. The
// mouse position is kept.
void ResetInput() {
  std::memset(sKeyDown, 0, sizeof(sKeyDown));
  std::memset(sKeyPressed, 0, sizeof(sKeyPressed));
  std::memset(sKeyReleased, 0, sizeof(sKeyReleased));
  sPressCount = 0;
  sPressOnly = -1;
  std::memset(sBtnDown, 0, sizeof(sBtnDown));
  std::memset(sBtnPressed, 0, sizeof(sBtnPressed));
  std::memset(sBtnReleased, 0, sizeof(sBtnReleased));
  sDeltaX = sDeltaY = sWheel = 0;
}

int sShownW = 0, sShownH = 0;  // the drawable as the window system shows it

// The window's size as shown. Without a window manager SDL takes a request for a borderless
// window covering the monitor as done and reports the monitor's size, while the X window keeps
// its own: drawing at SDL's size then crops the picture, and saving it keeps a size the window
// never had. On X the window's own attributes say what is shown.
void ShownSize(int *w, int *h, bool drawable) {
  // The drawable is measured in pixels and the window in SDL's window units; the two can differ on
  // high-density screens.
  if (drawable) SDL_GL_GetDrawableSize(sWin, w, h);
  else SDL_GetWindowSize(sWin, w, h);
#if defined(__linux__)
  // The result can be ignored: on false the sizes are untouched and SDL's answer stands.
  X11ShownSize(sWin, w, h);
#endif
}

// Refreshes the cached size behind WindowWidth and WindowHeight before passing it to the renderer,
// so both agree.
void DrawableChanged() {
  ShownSize(&sShownW, &sShownH, true);
  GfxWindowResized(sShownW, sShownH);
}

}  // namespace

void PlatformSetError(const char *msg) { std::snprintf(sError, sizeof(sError), "%s", msg); }
const char *PlatformError() { return sError; }

bool WindowOpen(int width, int height, const char *title, unsigned flags) {
  // With a window already open the call succeeds and ignores the new size, title and flags.
  if (sWin) return true;
  sError[0] = 0;
  // No display server: render off-screen (Mesa provides the GL context in software).
  // Windows never has DISPLAY, and its offscreen driver has no GL: scripted runs there open a
  // hidden window instead.
#if !defined(_WIN32)
  const char *drv = std::getenv("SDL_VIDEODRIVER");
  // An empty SDL_VIDEODRIVER counts as unset. This must come before SDL_InitSubSystem, which picks
  // the driver.
  if ((!drv || !*drv) && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    SysSetEnv("SDL_VIDEODRIVER", "offscreen");
#endif
  // SDL holds the screensaver off unless told otherwise. The hint below lets the click that
  // focuses the window reach the game too.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    Fail("cannot start video");
    return false;
  }
  const char *cur = SDL_GetCurrentVideoDriver();
  sHeadless = cur && std::strcmp(cur, "offscreen") == 0;
#if defined(__linux__)
  if (cur && std::strcmp(cur, "x11") == 0) WatchDisplay();
#endif

  // SDL reads these attributes when it creates the window and context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 wf = SDL_WINDOW_OPENGL;
  if (flags & WINDOW_HIDDEN) wf |= SDL_WINDOW_HIDDEN;
  if (flags & WINDOW_RESIZABLE) wf |= SDL_WINDOW_RESIZABLE;
  sWin = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, wf);
  if (!sWin) {
    Fail("cannot open window");
    // Each failure undoes just the steps already taken, and only after Fail has saved SDL's
    // message.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    return false;
  }
  sCtx = SDL_GL_CreateContext(sWin);
  if (!sCtx) {
    Fail("cannot create an OpenGL 3.3 core context");
    SDL_DestroyWindow(sWin);
    sWin = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    return false;
  }
  SDL_GL_MakeCurrent(sWin, sCtx);
  // GlLoad gives null on success, otherwise the name of what is missing. No gl call may come
  // before it, as it fetches the function pointers.
  if (const char *missing = GlLoad(SDL_GL_GetProcAddress)) {
    std::snprintf(sError, sizeof(sError), "the OpenGL driver lacks %s", missing);
    WindowClose();
    return false;
  }
  KeepGlDriverLoaded();
  glGetIntegerv(GL_MAJOR_VERSION, &sGlMajor);
  glGetIntegerv(GL_MINOR_VERSION, &sGlMinor);
  // 3.2 makes 32 and is refused, 3.3 makes 33 and passes, 4.0 makes 40.
  if (sGlMajor * 10 + sGlMinor < 33) {
    std::snprintf(sError, sizeof(sError), "OpenGL 3.3 needed, the driver gives %d.%d", sGlMajor, sGlMinor);
    WindowClose();
    return false;
  }
  const char *r = (const char *)glGetString(GL_RENDERER);
  // Copied because the driver owns the string; the copy stays readable after the context is gone.
  std::snprintf(sRenderer, sizeof(sRenderer), "%s", r ? r : "");
  SDL_GL_SetSwapInterval((flags & WINDOW_VSYNC) ? 1 : 0);

  // The drawable may differ from the requested size, so the renderer starts from the measured one.
  ShownSize(&sShownW, &sShownH, true);
  GfxInit(sShownW, sShownH);

  ResetInput();
  sCloseAsked = false;
  sBorderless = false;
  sFreq = (double)SDL_GetPerformanceFrequency();
  sStartTicks = sFrameStart = SDL_GetPerformanceCounter();
  sFpsClock = 0;
  sFpsFrames = 0;
  sFrameTime = 0;
  int mx = 0, my = 0;
  // Seeds the position, so MousePosition is right before the first motion event arrives.
  SDL_GetMouseState(&mx, &my);
  sMouseX = (float)mx;
  sMouseY = (float)my;
  // Takes in the events that opening the window queued. It has to follow GfxInit, as a size event
  // among them calls GfxWindowResized.
  PollInput();
  return true;
}

void WindowOnDisplayLost(void (*fn)()) { sDisplayLost = fn; }

void WindowOnSessionEnd(void (*fn)()) {
  sSessionEnd = fn;
#if defined(_WIN32)
  SDL_SetWindowsMessageHook(OnWindowsMessage, nullptr);
#endif
}

void WindowClose() {
  // Cleared before the window test, so closing ends a run without GL too.
  sNoGl = false;
  if (!sWin) return;
  if (sCtx) {
    // The renderer goes first, while the context its GL objects belong to still exists.
    GfxShutdown();
    SDL_GL_DeleteContext(sCtx);
    sCtx = nullptr;
  }
  SDL_DestroyWindow(sWin);
  sWin = nullptr;
  sCaptured = false;
  // SDL counts starts per subsystem, so these flags must match those in WindowOpen.
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

bool WindowCloseRequested() { return sCloseAsked; }

bool WindowSetIconPng(const unsigned char *png, size_t size) {
  // stb_image takes the length as an int, hence the upper limit.
  if (!sWin || !png || size == 0 || size > 0x7fffffff) return false;
  int w = 0, h = 0, n = 0;
  // The final 4 asks for RGBA whatever the PNG holds, which matches the pitch of w * 4 below.
  unsigned char *px = stbi_load_from_memory(png, (int)size, &w, &h, &n, 4);
  if (!px) return false;
  // The surface borrows px instead of copying it, so px may be freed only after the surface.
  SDL_Surface *s = SDL_CreateRGBSurfaceWithFormatFrom(px, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (s) {
    SDL_SetWindowIcon(sWin, s);  // SDL copies the pixels
    SDL_FreeSurface(s);
  }
  stbi_image_free(px);
  return s != nullptr;
}
bool WindowOffersDownloads() { return false; }
bool WindowDownloadFile(const char *, const char *) { return false; }
bool WindowIsOpen() { return sWin != nullptr; }
bool WindowHeadless() { return sHeadless; }

// Soaks only need the frames' CPU work: the batch, matrix stack and text metrics all run
// without a context, GL calls are skipped, and frames are still timed for the fps figure.
void WindowOpenWithoutGl(int width, int height) {
  // An open window wins: the call then changes nothing.
  if (sWin) return;
  sNoGl = true;
  sNoGlW = width;
  sNoGlH = height;
  GfxWindowResized(width, height);
  ResetInput();
  sCloseAsked = false;
  sFreq = (double)SDL_GetPerformanceFrequency();
  sStartTicks = sFrameStart = SDL_GetPerformanceCounter();
  sFpsClock = 0;
  sFpsFrames = 0;
  sFrameTime = 0;
}

bool WindowWithoutGl() { return sNoGl; }

// The real drawable if there is a window, the size asked for in a run without GL, otherwise 0.
int WindowWidth() { return sWin ? sShownW : sNoGl ? sNoGlW : 0; }

int WindowHeight() { return sWin ? sShownH : sNoGl ? sNoGlH : 0; }

void WindowSetSize(int width, int height) {
  if (!sWin || width <= 0 || height <= 0) return;
  SDL_SetWindowSize(sWin, width, height);
  // Updates the cached size at once, without waiting for the size event to come through PollInput.
  DrawableChanged();
}

void WindowSetPosition(int x, int y) {
  if (sWin) SDL_SetWindowPosition(sWin, x, y);
}

void WindowToggleBorderless() { WindowSetBorderless(!sBorderless); }

void WindowSetBorderless(bool on) {
  if (!sWin || on == sBorderless) return;
  sBorderless = on;
  // FULLSCREEN_DESKTOP covers the monitor at its current mode without switching resolution; 0 goes
  // back to a normal window.
  SDL_SetWindowFullscreen(sWin, sBorderless ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  DrawableChanged();
}

bool WindowPlacement(int *x, int *y, int *w, int *h) {
  if (!sWin || sBorderless) return false;
  Uint32 f = SDL_GetWindowFlags(sWin);
  // In these states the size is not the one to restore later. The outputs are untouched here, so
  // use them only on true.
  if (f & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN)) return false;
  SDL_GetWindowPosition(sWin, x, y);
  // Window units, not drawable pixels, because WindowSetSize takes the same units.
  ShownSize(w, h, false);
  return *w > 0 && *h > 0;
}

int WindowMonitor() { return sWin ? SDL_GetWindowDisplayIndex(sWin) : -1; }

// False means either no window or a driver that refused the interval.
bool WindowSetVsync(bool on) { return sWin && SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

bool WindowBorders(int *top, int *left, int *bottom, int *right) {
  return sWin && SDL_GetWindowBordersSize(sWin, top, left, bottom, right) == 0;
}

void GfxFinish() {
  if (!sCtx) return;
  // Batched draws must reach GL first, or glFinish would not wait for them.
  BatchFlush();
  glFinish();
}

bool WindowIsBorderless() { return sBorderless; }
const char *GlRendererName() { return sRenderer; }
int GlVersionMajor() { return sGlMajor; }
int GlVersionMinor() { return sGlMinor; }

int MonitorCount() {
  if (!sWin) return 0;
  int n = SDL_GetNumVideoDisplays();
  // SDL reports failure as a negative count, which becomes 0 so that loops over monitors simply
  // don't run.
  return n < 0 ? 0 : n;
}

MonitorRect MonitorBounds(int index) {
  MonitorRect m = {0, 0, 0, 0};
  SDL_Rect r;
  // An index out of range or a failed query leaves the rectangle all zero, so a width of 0 means
  // unknown.
  if (sWin && index >= 0 && index < MonitorCount() && SDL_GetDisplayBounds(index, &r) == 0)
    m = MonitorRect{r.x, r.y, r.w, r.h};
  return m;
}

MonitorRect MonitorUsable(int index) {
  MonitorRect m = {0, 0, 0, 0};
  SDL_Rect r;
  // Usable bounds leave out areas the desktop reserves, such as a taskbar.
  if (sWin && index >= 0 && index < MonitorCount() && SDL_GetDisplayUsableBounds(index, &r) == 0)
    m = MonitorRect{r.x, r.y, r.w, r.h};
  return m;
}

void CursorCapture() {
  if (!sWin) return;
  // Relative mode hides the pointer and keeps motion deltas coming when it would have hit a screen
  // edge.
  SDL_SetRelativeMouseMode(SDL_TRUE);
  sCaptured = true;
}

void CursorRelease() {
  if (!sWin) return;
  SDL_SetRelativeMouseMode(SDL_FALSE);
  sCaptured = false;
}

bool CursorCaptured() { return sCaptured; }

// Call once per frame: each call wipes the previous edges, deltas and wheel, so a second one would
// lose presses nobody has read yet.
void PollInput() {
  std::memset(sKeyPressed, 0, sizeof(sKeyPressed));
  std::memset(sKeyReleased, 0, sizeof(sKeyReleased));
  sPressCount = 0;
  sPressOnly = -1;
  std::memset(sBtnPressed, 0, sizeof(sBtnPressed));
  std::memset(sBtnReleased, 0, sizeof(sBtnReleased));
  sDeltaX = sDeltaY = sWheel = 0;
  PadFrameBegin();
  // Without a window the SDL queue is not drained here, and controllers are pumped on their own.
  if (!sWin) { PadPumpAlone(); return; }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // The pad code sees each event before the keyboard and mouse handling does.
    PadEvent(e);
    switch (e.type) {
      case SDL_QUIT: sCloseAsked = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) sCloseAsked = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) DrawableChanged();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // Keys released while unfocused would otherwise stay held forever.
          for (int k = 0; k < KEYS; k++)
            if (sKeyDown[k]) { sKeyDown[k] = false; sKeyReleased[k] = true; }
          for (int b = 0; b < BUTTONS; b++)
            if (sBtnDown[b]) { sBtnDown[b] = false; sBtnReleased[b] = true; }
        }
        break;
      case SDL_KEYDOWN: {
        int k = KeyFromScancode(e.key.keysym.scancode);
        // Auto-repeat is ignored, so holding a key counts as one press.
        if (k >= 0 && !e.key.repeat) {
          if (!sKeyDown[k]) {
            sKeyPressed[k] = true;
            // Once the queue is full, further presses still set sKeyPressed but can't be picked by
            // KeyPressOnly.
            if (sPressCount < KEY_PRESS_QUEUE) sPressQueue[sPressCount++] = k;
          }
          sKeyDown[k] = true;
        }
        break;
      }
      case SDL_KEYUP: {
        int k = KeyFromScancode(e.key.keysym.scancode);
        if (k >= 0) {
          // No release edge for a key not known to be down, such as one already let go by the
          // focus loss above.
          if (sKeyDown[k]) sKeyReleased[k] = true;
          sKeyDown[k] = false;
        }
        break;
      }
      case SDL_MOUSEBUTTONDOWN: {
        int b = ButtonFromSdl(e.button.button);
        if (b >= 0) {
          if (!sBtnDown[b]) sBtnPressed[b] = true;
          sBtnDown[b] = true;
        }
        break;
      }
      case SDL_MOUSEBUTTONUP: {
        int b = ButtonFromSdl(e.button.button);
        if (b >= 0) {
          if (sBtnDown[b]) sBtnReleased[b] = true;
          sBtnDown[b] = false;
        }
        break;
      }
      case SDL_MOUSEMOTION:
        sMouseX = (float)e.motion.x;
        sMouseY = (float)e.motion.y;
        // Motions add up within a poll: steps of 3 and 5 give a delta of 8, while the position
        // keeps the last value.
        sDeltaX += (float)e.motion.xrel;
        sDeltaY += (float)e.motion.yrel;
        break;
      case SDL_MOUSEWHEEL:
        // Flipped scrolling reports the opposite sign, so a flipped -1 adds +1.
        sWheel += (float)(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
        break;
      default: break;
    }
  }
  PadFrameEnd();
}

bool KeyDown(Key k) { int i = (int)k; return i >= 0 && i < KEYS && sKeyDown[i]; }
bool KeyPressed(Key k) {
  int i = (int)k;
  if (i < 0 || i >= KEYS) return false;
  // With A then B pressed in one poll, index 0 shows only A and index 1 only B. Controller presses
  // answer at index 0 alone, so stepping through the queue counts them once, even when no key was
  // pressed.
  if (sPressOnly >= 0) return (sPressOnly < sPressCount && sPressQueue[sPressOnly] == i) || (sPressOnly == 0 && PadKeyPressed(k));
  return sKeyPressed[i] || PadKeyPressed(k);
}
int KeyPressCount() { return sPressCount; }
// Lasts until the next PollInput; a negative index shows all presses again.
void KeyPressOnly(int index) { sPressOnly = index < 0 ? -1 : index; }
bool KeyReleased(Key k) { int i = (int)k; return i >= 0 && i < KEYS && sKeyReleased[i]; }
bool MouseDown(MouseButton b) { int i = (int)b; return i >= 0 && i < BUTTONS && sBtnDown[i]; }
// Mouse presses are not in the queue, so like the controller's they show only with no filter or at
// index 0.
bool MousePressed(MouseButton b) { int i = (int)b; return i >= 0 && i < BUTTONS && sBtnPressed[i] && sPressOnly <= 0; }
bool MouseReleased(MouseButton b) { int i = (int)b; return i >= 0 && i < BUTTONS && sBtnReleased[i]; }
Vector2 MousePosition() { return Vector2{sMouseX, sMouseY}; }
Vector2 MouseDelta() { return Vector2{sDeltaX, sDeltaY}; }
float MouseWheel() { return sWheel; }

// ------------------------------------------------------------------ queued device events

namespace {
SDL_Scancode ScancodeFromKey(Key k) {
  // Searches KeyFromScancode backwards, so there is no second table to keep in step. The lowest
  // match wins: Enter gives Return, not the keypad key.
  for (int sc = 0; sc < SDL_NUM_SCANCODES; sc++)
    if (KeyFromScancode((SDL_Scancode)sc) == (int)k) return (SDL_Scancode)sc;
  return SDL_SCANCODE_UNKNOWN;
}

Uint8 SdlFromButton(MouseButton b) {
  switch (b) {
    case MouseButton::Left: return SDL_BUTTON_LEFT;
    case MouseButton::Right: return SDL_BUTTON_RIGHT;
    case MouseButton::Middle: return SDL_BUTTON_MIDDLE;
    // SDL numbers its buttons from 1, so 0 is free to mean none.
    default: return 0;
  }
}

// SDL copies the event, so a local one will do. A result other than 1 means it was filtered out or
// failed.
bool Push(SDL_Event &e) { return SDL_PushEvent(&e) == 1; }
}  // namespace

bool PushKeyEvent(Key k, bool down) {
  SDL_Scancode sc = ScancodeFromKey(k);
  if (!sWin || sc == SDL_SCANCODE_UNKNOWN) return false;
  SDL_Event e;
  // Zeroing also leaves repeat at 0; otherwise PollInput would skip the key as auto-repeat.
  SDL_zero(e);
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = SDL_GetWindowID(sWin);
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = sc;
  e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
  return Push(e);
}

bool PushMouseButtonEvent(MouseButton b, bool down, float x, float y) {
  Uint8 sb = SdlFromButton(b);
  if (!sWin || !sb) return false;
  SDL_Event e;
  SDL_zero(e);
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = SDL_GetWindowID(sWin);
  e.button.button = sb;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  // Cut to whole pixels, so 10.9 arrives as 10. PollInput doesn't take the position from button
  // events; push a motion event first to move MousePosition.
  e.button.x = (Sint32)x;
  e.button.y = (Sint32)y;
  return Push(e);
}

bool PushMouseMotionEvent(float x, float y, float dx, float dy) {
  if (!sWin) return false;
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(sWin);
  e.motion.x = (Sint32)x;
  e.motion.y = (Sint32)y;
  // The delta is sent as given, not worked out from x and y, so the caller keeps the two
  // consistent.
  e.motion.xrel = (Sint32)dx;
  e.motion.yrel = (Sint32)dy;
  return Push(e);
}

float FrameTime() { return sFrameTime; }
int FrameRate() { return sFps; }
// 0 turns pacing off.
void SetTargetFrameRate(int fps) { sTargetFps = fps < 0 ? 0 : fps; }

double SecondsSinceStart() {
  // 0 until a window or a run without GL has been opened.
  if (!sStartTicks) return 0;
  return (double)(SDL_GetPerformanceCounter() - sStartTicks) / sFreq;
}

void PresentFrame() {
  if (!sWin && !sNoGl) return;
  // Also runs without a window, so the batch is emptied every frame.
  BatchFlush();
  if (sWin) SDL_GL_SwapWindow(sWin);
  // Frame pacing: sleep most of the remaining time, then spin the last millisecond.
  if (sTargetFps > 0) {
    double target = 1.0 / sTargetFps;
    for (;;) {
      // Measured from the end of the last present, so game work and any vsync wait in the swap
      // count towards the target.
      double spent = (double)(SDL_GetPerformanceCounter() - sFrameStart) / sFreq;
      double left = target - spent;
      if (left <= 0) break;
      // At 50 fps the target is 20 ms; with 12 ms spent, 8 are left and it sleeps 7. SDL_Delay can
      // overshoot, so the rest is spun by reading the clock again.
      if (left > 0.002) SDL_Delay((Uint32)((left - 0.001) * 1000));
    }
  }
  Uint64 now = SDL_GetPerformanceCounter();
  sFrameTime = (float)((double)(now - sFrameStart) / sFreq);
  // Reuses the same reading, so no time falls between two frames.
  sFrameStart = now;
  sFpsFrames++;
  sFpsClock += sFrameTime;
  if (sFpsClock >= 0.5) {
    // Averages over at least half a second: 31 frames in 0.51 s is 60.8, which rounds to 61.
    sFps = (int)(sFpsFrames / sFpsClock + 0.5);
    sFpsFrames = 0;
    sFpsClock = 0;
  }
}
