// The window of the browser build: a WebGL2 context on the page's canvas, input from the DOM
// events of emscripten's HTML5 API, frame timing. The page sizes the canvas; the browser presents
// each animation frame. Under node there is no page: only the GL-free run exists there.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstring>

#include "platform/gl.h"
#include "platform/platform.h"

void GfxInit(int windowW, int windowH);
void GfxShutdown();
void GfxWindowResized(int w, int h);
void BatchFlush();
// Pads (web_pad.cpp) are sampled with the keyboard.
void PadFrameBegin();
void PadFrameEnd();
bool PadKeyPressed(Key k);
void PadOtherInput(float mouseMotion);  // a key, click or wheel (-1), or this much motion

namespace {

constexpr int KEYS = (int)Key::Count;
constexpr int BUTTONS = (int)MouseButton::Count;
constexpr const char *CANVAS = "#canvas";

char sError[256] = "";
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE sCtx = 0;
bool sOpen = false;
bool sNoGl = false;
int sNoGlW = 0, sNoGlH = 0;
bool sFullscreen = false;
bool sCaptured = false;      // the game wants the pointer locked
bool sLocked = false;        // the browser has it locked
double sEscapeAt = -1e9;     // when the page last saw ESC go down (ms)
int sGlMajor = 0, sGlMinor = 0;
char sRenderer[128] = "";
int sShownW = 0, sShownH = 0;

bool sKeyDown[KEYS], sKeyPressed[KEYS], sKeyReleased[KEYS];
int sPressQueue[KEY_PRESS_QUEUE];
int sPressCount = 0;
int sPressOnly = -1;
bool sBtnDown[BUTTONS], sBtnPressed[BUTTONS], sBtnReleased[BUTTONS];
float sMouseX = 0, sMouseY = 0, sDeltaX = 0, sDeltaY = 0, sWheel = 0;

double sStartMs = 0, sFrameStartMs = 0;
float sFrameTime = 0;
int sFps = 0, sFpsFrames = 0;
double sFpsClock = 0;

// DOM events arrive between frames; they wait here for the next PollInput, as SDL's queue does.
enum class Ev : unsigned char { KeyDown, KeyUp, ButtonDown, ButtonUp, Motion, Wheel, Blur };
struct Event { Ev type; int code; float x, y, dx, dy; };
constexpr int QUEUE = 512;
Event sQueue[QUEUE];
int sQueued = 0;

bool Queue(const Event &e) {
  if (sQueued >= QUEUE) return false;
  sQueue[sQueued++] = e;
  return true;
}

// Game keys by physical position (KeyboardEvent.code), so WASD stays WASD on any layout.
int KeyFromCode(const char *code) {
  if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && !code[4])
    return (int)Key::A + (code[3] - 'A');
  if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && !code[6])
    return (int)Key::Num0 + (code[5] - '0');
  if (code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
    int n = code[1] - '0';
    if (code[2] >= '0' && code[2] <= '9' && !code[3]) n = n * 10 + (code[2] - '0');
    else if (code[2]) return -1;
    return n >= 1 && n <= 12 ? (int)Key::F1 + n - 1 : -1;
  }
  static const struct { const char *code; Key key; } named[] = {
      {"ArrowUp", Key::Up},           {"ArrowDown", Key::Down},        {"ArrowLeft", Key::Left},
      {"ArrowRight", Key::Right},     {"Escape", Key::Escape},         {"Enter", Key::Enter},
      {"NumpadEnter", Key::Enter},    {"Space", Key::Space},           {"Tab", Key::Tab},
      {"Backspace", Key::Backspace},  {"ShiftLeft", Key::LeftShift},   {"ShiftRight", Key::RightShift},
      {"ControlLeft", Key::LeftCtrl}, {"ControlRight", Key::RightCtrl}, {"AltLeft", Key::LeftAlt},
      {"AltRight", Key::RightAlt},
  };
  for (const auto &n : named)
    if (std::strcmp(code, n.code) == 0) return (int)n.key;
  return -1;
}

int ButtonFromDom(unsigned short b) {
  switch (b) {
    case 0: return (int)MouseButton::Left;
    case 1: return (int)MouseButton::Middle;
    case 2: return (int)MouseButton::Right;
    default: return -1;
  }
}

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
  sQueued = 0;
}

// Canvas pixels per CSS pixel: DOM positions come in CSS pixels, the game counts drawable ones.
void CssScale(float *sx, float *sy) {
  double cw = 0, ch = 0;
  *sx = *sy = 1;
  if (emscripten_get_element_css_size(CANVAS, &cw, &ch) == EMSCRIPTEN_RESULT_SUCCESS && cw > 0 && ch > 0) {
    *sx = (float)(sShownW / cw);
    *sy = (float)(sShownH / ch);
  }
}

void RequestLock() {
  // Allowed only while the page has a user gesture; a refused request is retried by emscripten
  // in the next event handler (the next click or key).
  if (!sLocked) emscripten_request_pointerlock(CANVAS, EM_TRUE);
}

// The page's own keys (reload, developer tools) are left to the browser; the game's are kept
// from scrolling the page or moving the focus.
EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent *e, void *) {
  int k = KeyFromCode(e->code);
  if (k < 0) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
    if (k == (int)Key::Escape) sEscapeAt = emscripten_get_now();
    if (!e->repeat) Queue(Event{Ev::KeyDown, k, 0, 0, 0, 0});
    if (sCaptured) RequestLock();
  } else {
    Queue(Event{Ev::KeyUp, k, 0, 0, 0, 0});
  }
  return k != (int)Key::F5 && k != (int)Key::F12;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent *e, void *) {
  float sx, sy;
  CssScale(&sx, &sy);
  float x = (float)e->targetX * sx, y = (float)e->targetY * sy;
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (sCaptured) RequestLock();
      Queue(Event{Ev::ButtonDown, ButtonFromDom(e->button), x, y, 0, 0});
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      Queue(Event{Ev::ButtonUp, ButtonFromDom(e->button), x, y, 0, 0});
      return EM_FALSE;
    default:
      // While locked the pointer has no place, only motion.
      Queue(Event{Ev::Motion, 0, x, y, (float)e->movementX * sx, (float)e->movementY * sy});
      return EM_FALSE;
  }
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent *e, void *) {
  // One notch is about 100 pixels (or 3 lines) in every browser; up is positive, as on the desktop.
  double d = e->deltaY;
  if (e->deltaMode == DOM_DELTA_LINE) d *= 100.0 / 3.0;
  else if (e->deltaMode == DOM_DELTA_PAGE) d *= 800.0;
  Queue(Event{Ev::Wheel, 0, 0, 0, 0, (float)(-d / 100.0)});
  return EM_TRUE;
}

EM_BOOL OnPointerLock(int, const EmscriptenPointerlockChangeEvent *e, void *) {
  bool was = sLocked;
  sLocked = e->isActive;
  // The browser takes ESC for itself to end the lock, and may not pass the key on: the game is
  // told of an ESC press, so leaving the lock pauses as ESC does on the desktop.
  if (was && !sLocked && sCaptured && emscripten_get_now() - sEscapeAt > 250) {
    Queue(Event{Ev::KeyDown, (int)Key::Escape, 0, 0, 0, 0});
    Queue(Event{Ev::KeyUp, (int)Key::Escape, 0, 0, 0, 0});
  }
  return EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent *, void *) {
  Queue(Event{Ev::Blur, 0, 0, 0, 0, 0});
  return EM_FALSE;
}

EM_BOOL OnFullscreen(int, const EmscriptenFullscreenChangeEvent *e, void *) {
  sFullscreen = e->isFullscreen;
  return EM_FALSE;
}

void Listen() {
  const char *win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(win, nullptr, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(win, nullptr, EM_TRUE, OnKey);
  emscripten_set_mousedown_callback(CANVAS, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mouseup_callback(win, nullptr, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(win, nullptr, EM_TRUE, OnMouse);
  emscripten_set_wheel_callback(CANVAS, nullptr, EM_TRUE, OnWheel);
  emscripten_set_pointerlockchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnPointerLock);
  emscripten_set_blur_callback(win, nullptr, EM_TRUE, OnBlur);
  emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnFullscreen);
}

void Unlisten() {
  const char *win = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(win, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(win, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousedown_callback(CANVAS, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(win, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(win, nullptr, EM_TRUE, nullptr);
  emscripten_set_wheel_callback(CANVAS, nullptr, EM_TRUE, nullptr);
  emscripten_set_pointerlockchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
  emscripten_set_blur_callback(win, nullptr, EM_TRUE, nullptr);
  emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
}

void CanvasSize(int *w, int *h) {
  if (emscripten_get_canvas_element_size(CANVAS, w, h) != EMSCRIPTEN_RESULT_SUCCESS) *w = *h = 0;
}

void StartClock() {
  sStartMs = sFrameStartMs = emscripten_get_now();
  sFpsClock = 0;
  sFpsFrames = 0;
  sFrameTime = 0;
}

}  // namespace

void PlatformSetError(const char *msg) { std::snprintf(sError, sizeof(sError), "%s", msg); }
const char *PlatformError() { return sError; }

bool WindowOpen(int width, int height, const char *, unsigned) {
  if (sOpen) return true;
  sError[0] = 0;
  if (!EM_ASM_INT(return typeof document !== 'undefined' && !!document.querySelector('#canvas'))) {
    PlatformSetError("no page with a canvas to draw on");
    return false;
  }
  // The page decides the canvas's size; a page that left it unset gets the asked one.
  int cw = 0, ch = 0;
  CanvasSize(&cw, &ch);
  if (cw <= 0 || ch <= 0) emscripten_set_canvas_element_size(CANVAS, width, height);
  EmscriptenWebGLContextAttributes a;
  emscripten_webgl_init_context_attributes(&a);
  a.majorVersion = 2;
  a.minorVersion = 0;
  a.alpha = EM_FALSE;
  a.depth = EM_TRUE;
  a.stencil = EM_FALSE;
  a.antialias = EM_FALSE;
  a.premultipliedAlpha = EM_FALSE;
  a.preserveDrawingBuffer = EM_FALSE;
  a.enableExtensionsByDefault = EM_TRUE;
  sCtx = emscripten_webgl_create_context(CANVAS, &a);
  if (sCtx <= 0) {
    PlatformSetError("this browser gives no WebGL2");
    sCtx = 0;
    return false;
  }
  emscripten_webgl_make_context_current(sCtx);
  if (const char *missing = GlLoad([](const char *name) { return emscripten_webgl_get_proc_address(name); })) {
    std::snprintf(sError, sizeof(sError), "WebGL2 lacks %s", missing);
    WindowClose();
    return false;
  }
  sGlMajor = 3;  // WebGL2 is OpenGL ES 3.0
  sGlMinor = 0;
  // WebGL names only itself ("WebKit WebGL"); the device under it, where the browser tells, says
  // whether a software rasteriser draws, which the texture setup asks.
  const char *r = nullptr;
  if (emscripten_webgl_enable_extension(sCtx, "WEBGL_debug_renderer_info"))
    r = (const char *)glGetString(0x9246);  // UNMASKED_RENDERER_WEBGL
  if (!r || !*r) r = (const char *)glGetString(GL_RENDERER);
  std::snprintf(sRenderer, sizeof(sRenderer), "%s", r ? r : "");
  sOpen = true;
  CanvasSize(&sShownW, &sShownH);
  GfxInit(sShownW, sShownH);
  ResetInput();
  Listen();
  StartClock();
  PollInput();
  return true;
}

void WindowOnDisplayLost(void (*)()) {}  // a page has no display to lose
// A page ends with its tab, at any moment: the player's files are kept as they are written (and
// synced to IndexedDB then and when the tab is hidden), so nothing waits for the end.
void WindowOnSessionEnd(void (*)()) {}

void WindowClose() {
  sNoGl = false;
  if (!sOpen) return;
  Unlisten();
  if (sLocked) emscripten_exit_pointerlock();
  GfxShutdown();
  emscripten_webgl_destroy_context(sCtx);
  sCtx = 0;
  sOpen = false;
  sCaptured = false;
}

// A page is closed by the browser, never by the game's own close button.
bool WindowCloseRequested() { return false; }
bool WindowSetIconPng(const unsigned char *, size_t) { return false; }  // the page's favicon serves
bool WindowIsOpen() { return sOpen; }

// A file of the page's folder becomes a browser download: a link to its bytes, clicked.
EM_JS(int, WebDownload, (const char *path, const char *name), {
  try {
    var bytes = FS.readFile(UTF8ToString(path));
    var a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytes], {type : 'application/octet-stream'}));
    a.download = UTF8ToString(name);
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function() { URL.revokeObjectURL(a.href); }, 60000);
    return 1;
  } catch (e) {
    return 0;
  }
});

bool WindowOffersDownloads() { return sOpen; }
bool WindowDownloadFile(const char *path, const char *name) { return sOpen && WebDownload(path, name); }
bool WindowHeadless() { return false; }

void WindowOpenWithoutGl(int width, int height) {
  if (sOpen) return;
  sNoGl = true;
  sNoGlW = width;
  sNoGlH = height;
  GfxWindowResized(width, height);
  ResetInput();
  StartClock();
}

bool WindowWithoutGl() { return sNoGl; }
int WindowWidth() { return sOpen ? sShownW : sNoGl ? sNoGlW : 0; }
int WindowHeight() { return sOpen ? sShownH : sNoGl ? sNoGlH : 0; }

// The page owns the canvas's size and place.
void WindowSetSize(int, int) {}
void WindowSetPosition(int, int) {}

void WindowToggleBorderless() { WindowSetBorderless(!sFullscreen); }

// Full screen is the browser's: asked for here (it needs a recent key press or click, which F11
// and the options menu are), left with ESC or F11.
void WindowSetBorderless(bool on) {
  if (!sOpen || on == sFullscreen) return;
  if (on) {
    EM_ASM({
      var el = document.getElementById('stage') || document.documentElement;
      if (el.requestFullscreen) el.requestFullscreen().catch(function() {});
    });
  } else {
    emscripten_exit_fullscreen();
  }
}

bool WindowIsBorderless() { return sFullscreen; }
bool WindowPlacement(int *, int *, int *, int *) { return false; }  // nothing worth remembering
int WindowMonitor() { return -1; }
bool WindowSetVsync(bool on) { return on; }  // every frame is an animation frame
bool WindowBorders(int *, int *, int *, int *) { return false; }

void GfxFinish() {
  if (!sOpen) return;
  BatchFlush();
  glFinish();
}

const char *GlRendererName() { return sRenderer; }
int GlVersionMajor() { return sGlMajor; }
int GlVersionMinor() { return sGlMinor; }

int MonitorCount() { return 0; }
MonitorRect MonitorBounds(int) { return MonitorRect{0, 0, 0, 0}; }
MonitorRect MonitorUsable(int) { return MonitorRect{0, 0, 0, 0}; }

void CursorCapture() {
  if (!sOpen) return;
  sCaptured = true;
  RequestLock();
}

void CursorRelease() {
  if (!sOpen) return;
  sCaptured = false;
  if (sLocked) emscripten_exit_pointerlock();
}

bool CursorCaptured() { return sCaptured; }

void PollInput() {
  std::memset(sKeyPressed, 0, sizeof(sKeyPressed));
  std::memset(sKeyReleased, 0, sizeof(sKeyReleased));
  sPressCount = 0;
  sPressOnly = -1;
  std::memset(sBtnPressed, 0, sizeof(sBtnPressed));
  std::memset(sBtnReleased, 0, sizeof(sBtnReleased));
  sDeltaX = sDeltaY = sWheel = 0;
  PadFrameBegin();
  if (!sOpen) {
    PadFrameEnd();
    return;
  }
  int w = 0, h = 0;
  CanvasSize(&w, &h);
  if (w > 0 && h > 0 && (w != sShownW || h != sShownH)) {
    sShownW = w;
    sShownH = h;
    GfxWindowResized(w, h);
  }
  for (int i = 0; i < sQueued; i++) {
    const Event &e = sQueue[i];
    switch (e.type) {
      case Ev::KeyDown:
        PadOtherInput(-1);
        if (!sKeyDown[e.code]) {
          sKeyPressed[e.code] = true;
          if (sPressCount < KEY_PRESS_QUEUE) sPressQueue[sPressCount++] = e.code;
        }
        sKeyDown[e.code] = true;
        break;
      case Ev::KeyUp:
        if (sKeyDown[e.code]) sKeyReleased[e.code] = true;
        sKeyDown[e.code] = false;
        break;
      case Ev::ButtonDown:
        PadOtherInput(-1);
        if (e.code < 0) break;
        if (!sBtnDown[e.code]) sBtnPressed[e.code] = true;
        sBtnDown[e.code] = true;
        sMouseX = e.x;
        sMouseY = e.y;
        break;
      case Ev::ButtonUp:
        if (e.code < 0) break;
        if (sBtnDown[e.code]) sBtnReleased[e.code] = true;
        sBtnDown[e.code] = false;
        break;
      case Ev::Motion:
        sMouseX = e.x;
        sMouseY = e.y;
        sDeltaX += e.dx;
        sDeltaY += e.dy;
        PadOtherInput(e.dx * (e.dx < 0 ? -1 : 1) + e.dy * (e.dy < 0 ? -1 : 1));
        break;
      case Ev::Wheel:
        PadOtherInput(-1);
        sWheel += e.dy;
        break;
      case Ev::Blur:
        // Keys released while the page had no focus would otherwise stay held forever.
        for (int k = 0; k < KEYS; k++)
          if (sKeyDown[k]) { sKeyDown[k] = false; sKeyReleased[k] = true; }
        for (int b = 0; b < BUTTONS; b++)
          if (sBtnDown[b]) { sBtnDown[b] = false; sBtnReleased[b] = true; }
        break;
    }
  }
  sQueued = 0;
  PadFrameEnd();
}

bool KeyDown(Key k) { int i = (int)k; return i >= 0 && i < KEYS && sKeyDown[i]; }
bool KeyPressed(Key k) {
  int i = (int)k;
  if (i < 0 || i >= KEYS) return false;
  if (sPressOnly >= 0) return (sPressOnly < sPressCount && sPressQueue[sPressOnly] == i) || (sPressOnly == 0 && PadKeyPressed(k));
  return sKeyPressed[i] || PadKeyPressed(k);
}
int KeyPressCount() { return sPressCount; }
void KeyPressOnly(int index) { sPressOnly = index < 0 ? -1 : index; }
bool KeyReleased(Key k) { int i = (int)k; return i >= 0 && i < KEYS && sKeyReleased[i]; }
bool MouseDown(MouseButton b) { int i = (int)b; return i >= 0 && i < BUTTONS && sBtnDown[i]; }
bool MousePressed(MouseButton b) { int i = (int)b; return i >= 0 && i < BUTTONS && sBtnPressed[i] && sPressOnly <= 0; }
bool MouseReleased(MouseButton b) { int i = (int)b; return i >= 0 && i < BUTTONS && sBtnReleased[i]; }
Vector2 MousePosition() { return Vector2{sMouseX, sMouseY}; }
Vector2 MouseDelta() { return Vector2{sDeltaX, sDeltaY}; }
float MouseWheel() { return sWheel; }

bool PushKeyEvent(Key k, bool down) {
  int i = (int)k;
  if (!sOpen || i < 0 || i >= KEYS) return false;
  return Queue(Event{down ? Ev::KeyDown : Ev::KeyUp, i, 0, 0, 0, 0});
}

bool PushMouseButtonEvent(MouseButton b, bool down, float x, float y) {
  int i = (int)b;
  if (!sOpen || i < 0 || i >= BUTTONS) return false;
  return Queue(Event{down ? Ev::ButtonDown : Ev::ButtonUp, i, x, y, 0, 0});
}

bool PushMouseMotionEvent(float x, float y, float dx, float dy) {
  if (!sOpen) return false;
  return Queue(Event{Ev::Motion, 0, x, y, dx, dy});
}

float FrameTime() { return sFrameTime; }
int FrameRate() { return sFps; }
// The browser paces the frames (one per animation frame); there is no wait of our own.
void SetTargetFrameRate(int) {}

double SecondsSinceStart() {
  if (sStartMs == 0) return 0;
  return (emscripten_get_now() - sStartMs) / 1000.0;
}

void PresentFrame() {
  if (!sOpen && !sNoGl) return;
  BatchFlush();  // the browser shows the canvas once the animation frame returns
  double now = emscripten_get_now();
  sFrameTime = (float)((now - sFrameStartMs) / 1000.0);
  sFrameStartMs = now;
  sFpsFrames++;
  sFpsClock += sFrameTime;
  if (sFpsClock >= 0.5) {
    sFps = (int)(sFpsFrames / sFpsClock + 0.5);
    sFpsFrames = 0;
    sFpsClock = 0;
  }
}
