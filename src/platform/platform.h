// Our thin layer over SDL2, OpenGL 3.3 core (our own loader, gl.h) and stb: the services the game
// expects from its window/graphics/audio library. Game code includes only this header.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>

// ======================================================================== math
// Plain records. Matrices are column-major with column vectors: p' = M * p.
// MatMul(a, b) = a * b, i.e. b is applied first, then a.

struct Vector2 { float x, y; };
struct Vector3 { float x, y, z; };
struct Color { unsigned char r, g, b, a; };
struct Matrix { float m[16]; }; // m[col*4 + row]

inline Vector3 V3(float x, float y, float z) { return Vector3{x, y, z}; }
inline Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
inline Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
inline Vector3 &operator+=(Vector3 &a, Vector3 b) { a = a + b; return a; }
inline Vector3 &operator-=(Vector3 &a, Vector3 b) { a = a - b; return a; }
inline Vector3 &operator*=(Vector3 &a, float s) { a = a * s; return a; }
inline float V3Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3 V3Cross(Vector3 a, Vector3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline Vector3 V3Mul(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; } // component-wise
inline float V3Len(Vector3 a) { return std::sqrt(V3Dot(a, a)); }
inline float V3Dist(Vector3 a, Vector3 b) { return V3Len(a - b); }
inline float V3DistXZ(Vector3 a, Vector3 b) { float dx = a.x - b.x, dz = a.z - b.z; return std::sqrt(dx * dx + dz * dz); }
// Unit vector; a vector shorter than 1e-5 becomes zero (the rule used throughout the game).
inline Vector3 V3Norm(Vector3 a) { float l = V3Len(a); return l < 1e-5f ? Vector3{0, 0, 0} : a / l; }
inline Vector3 V3Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// ---- fmath.cpp: the elementary functions of the whole game (simulation, sound, drawing).
// Built only from IEEE-754 +, -, *, / and square root, so every platform and C library
// computes the same bits and a replay made on one verifies on all. Float forms are computed
// in double and rounded once: within one ulp of the correctly rounded result. Nothing in src/
// calls the C library's transcendental functions (scripts/check_maths.py).
float Sin(float x);   double Sin(double x);
float Cos(float x);   double Cos(double x);
float Tan(float x);   double Tan(double x);
float Asin(float x);  double Asin(double x);
float Acos(float x);  double Acos(double x);
float Atan(float x);  double Atan(double x);
float Atan2(float y, float x);  double Atan2(double y, double x);
float Exp(float x);   double Exp(double x);
float Log(float x);   double Log(double x);   // natural logarithm
float Pow(float x, float y);  double Pow(double x, double y);
float Hypot(float x, float y);  double Hypot(double x, double y);

Matrix MatIdentity();
Matrix MatMul(const Matrix &a, const Matrix &b);      // a * b
Matrix MatTranslate(float x, float y, float z);
Matrix MatRotateX(float a);                            // right-handed, radians
Matrix MatRotateY(float a);
Matrix MatRotateZ(float a);
Matrix MatRotateAxis(Vector3 axis, float a);
Matrix MatPerspective(float fovyRad, float aspect, float nearZ, float farZ);
Matrix MatLookAt(Vector3 eye, Vector3 target, Vector3 up);
Vector3 MatPoint(const Matrix &m, Vector3 p);          // transform a point (w = 1)
Vector3 MatDir(const Matrix &m, Vector3 d);            // rotate/scale a direction (w = 0)

// The 3D camera handed to the scene pass.
struct Camera3D {
  Vector3 position, target, up;
  float fovy; // vertical field of view, degrees
};

// Projection of a world point into the 1920x1080 virtual screen with the camera's field
// of view and the clip planes 0.8 / 2600. Returns false when the point is behind the camera.
bool WorldToScreen(const Camera3D &cam, Vector3 p, Vector2 *out);

// Small extras used by the platform layer and handy for the game.
Matrix MatScale(float x, float y, float z);
Matrix MatOrtho(float left, float right, float bottom, float top, float nearZ, float farZ);
inline Vector2 V2(float x, float y) { return Vector2{x, y}; }
inline Color Rgba(int r, int g, int b, int a = 255) {
  return Color{(unsigned char)r, (unsigned char)g, (unsigned char)b, (unsigned char)a};
}

// ======================================================================== window
// One window with one OpenGL 3.3+ core context. With no DISPLAY and no WAYLAND_DISPLAY (or
// when SDL_VIDEODRIVER says so) SDL's "offscreen" driver is used and Mesa renders in software.

enum WindowFlag : unsigned {
  WINDOW_HIDDEN = 1u,    // test runs: never shown
  WINDOW_VSYNC = 2u,     // swap waits for the vertical blank
  WINDOW_RESIZABLE = 4u, // the player may resize it
};

// Opens the window and its GL context; false with a one-line reason in PlatformError() when
// either cannot be made. ESC never closes the window; only the close button does.
bool WindowOpen(int width, int height, const char *title, unsigned flags);
void WindowClose();
// Called, on the thread that found it, when the connection to the display is lost (the X
// server ended: a desktop crash, a logout). The window and GL are gone by then; `fn` must not
// return, and if it does the process ends with status 1.
void WindowOnDisplayLost(void (*fn)());
// Called on the frame's thread when the user's session ends under the window (Windows: log-off,
// shutdown); the process is ended once `fn` returns, so it writes what must be kept and need not return.
void WindowOnSessionEnd(void (*fn)());
// GL-free run: no window and no GL context. Drawing still runs on the CPU into the batch
// (flushes are counted and dropped), textures and targets keep their sizes with id 0,
// shaders are id 0, read-backs return no pixels, PresentFrame still times frames and
// WindowWidth/Height report the given size. WindowClose ends it.
void WindowOpenWithoutGl(int width, int height);
bool WindowWithoutGl();
const char *PlatformError();       // reason of the last failure ("" when none)
bool WindowCloseRequested();       // the user asked the window to close
bool WindowIsOpen();               // a window and GL context exist
bool WindowHeadless();             // running on the offscreen video driver
int WindowWidth();                 // drawable size in pixels (the viewport with no target bound)
int WindowHeight();
void WindowSetSize(int width, int height);
void WindowSetPosition(int x, int y);
void WindowToggleBorderless();     // borderless window covering its monitor <-> normal window
bool WindowIsBorderless();
void WindowSetBorderless(bool on); // borderless on the window's monitor, or back to the normal window
// The normal window's position (client area, desktop coordinates) and size; false while it is
// borderless, maximised or minimised, when there is nothing worth remembering.
bool WindowPlacement(int *x, int *y, int *w, int *h);
int WindowMonitor();               // monitor holding the window's centre, -1 when unknown
// Swap interval: 1 waits for the vertical blank, 0 does not. False when the driver refuses.
bool WindowSetVsync(bool on);
// Room the window manager's decorations take (title bar on top); false when it cannot say yet.
bool WindowBorders(int *top, int *left, int *bottom, int *right);
void GfxFinish();                  // waits until the GPU has drawn everything asked (timing only)
const char *GlRendererName();      // GL_RENDERER string of the context ("" when none)
int GlVersionMajor();              // version of the context actually created
int GlVersionMinor();

struct MonitorRect { int x, y, width, height; };
int MonitorCount();
MonitorRect MonitorBounds(int index); // desktop position and size; zero for a bad index
MonitorRect MonitorUsable(int index); // the same without task bars and docks; zero for a bad index

// Cursor capture: hidden and locked, MouseDelta() then reports relative motion.
void CursorCapture();
void CursorRelease();
bool CursorCaptured();

// ======================================================================== folders
// The per-user data folder of `app` (SDL's pref path: $XDG_DATA_HOME/app/, else
// ~/.local/share/app/), created when missing; written to `out` with a trailing '/'. False when
// it cannot be found or made (no HOME, a file in the way, no permission).
bool UserDataFolder(const char *app, char *out, size_t size);
bool FolderExists(const char *path);
bool FileExists(const char *path);   // a regular file
bool MakeFolder(const char *path);   // one level, mode 0700; true when it exists afterwards
// Opens an output file (a screenshot, a log) for writing, emptied: a link planted under its
// name is not followed, and anything but a regular file (a FIFO, a device, a folder) is refused
// without waiting on it. Null, with errno set, when it cannot.
FILE *OpenOutput(const char *path);
// Why OpenOutput or a write failed, from its errno, in the player's words.
const char *OutputError(int err);

// ======================================================================== the system (system_posix.cpp, system_windows.cpp)
// The few operating-system calls the kept files, their locks and the stop requests need, in one
// place, so the game's rules about them are written once for every platform. Paths are UTF-8
// (wide paths on Windows). Failures return -1 or false with errno set. Calls marked (safe) are
// async-signal-safe on POSIX: the emergency save makes them from a signal handler.
constexpr size_t SYS_PATH_MAX = 4096;  // longest path handled, in bytes
enum SysKind { SYS_FILE, SYS_FOLDER, SYS_LINK, SYS_OTHER };
struct SysInfo {
  int kind = SYS_OTHER;
  bool ours = true;           // owned by this user (Windows: always)
  unsigned mode = 0;          // permission bits (Windows: 0)
  unsigned long long device = 0, id = 0;  // the file's identity on its volume
  long long size = 0;
  long long modifiedNs = 0;   // last write, nanoseconds since 1970
};
bool SysLookAt(const char *path, SysInfo *info);     // (safe) the name itself: a link is SYS_LINK
bool SysLookThrough(const char *path, SysInfo *info);// (safe) what the name leads to
bool SysLookOpen(int fd, SysInfo *info);             // (safe)
bool SameFileState(const SysInfo &a, const SysInfo &b); // the same file, unchanged
// The absolute path with every link resolved, separators as the system writes them.
bool SysRealPath(const char *path, char *out, size_t cap);
// The last folder separator in `path` ('/'; on Windows '\\' too), null when none.
const char *SysLastSeparator(const char *path);
bool SysIsSeparator(char c);
enum SysOpenHow {
  SYS_OPEN_READ,        // read-only, never waits (a FIFO), never through a link
  SYS_OPEN_READ_ANY,    // read-only, never waits, links followed (files the player names)
  SYS_OPEN_CREATE_NEW,  // write-only, created here and now (fails when the name exists)
  SYS_OPEN_LOCK,        // a lock file, created when missing, never through a link
};
int SysOpen(const char *path, int how);              // (safe) a descriptor, or -1
long SysRead(int fd, void *buf, size_t n);           // (safe) bytes read, 0 at the end, -1
long SysWrite(int fd, const void *buf, size_t n);    // (safe)
bool SysSyncFile(int fd);                            // (safe) the bytes reach the disk
bool SysClose(int fd);                               // (safe)
void SysKeepMode(int fd, unsigned mode);             // (safe) permission bits (Windows: none)
// Puts `from` in the place of `to`, replacing it in one step and written through. (safe)
bool SysReplace(const char *from, const char *to);
void SysSyncFolderOf(const char *path);              // (safe) a rename in it reaches the disk
bool SysHardLink(const char *from, const char *to);  // (safe) a second name for the same file
bool SysRemove(const char *path);                    // (safe)
unsigned long SysProcessId();                        // (safe)
// Locks on an open file (SysOpen SYS_OPEN_LOCK), never waiting: false with errno EWOULDBLOCK
// when another process holds a conflicting one. An exclusive lock becomes shared when asked.
enum SysLockHow { SYS_LOCK_SHARED, SYS_LOCK_EXCLUSIVE };
bool SysTryLock(int fd, int how);                    // (safe)
// Held while this process runs: SYS_OPEN_LOCK on the folder's own run lock (POSIX: the folder).
int SysOpenFolderLock(const char *folder);
// Calls `each` for every name in `folder` that starts with `prefix`, in the order the folder
// lists them. False when the folder cannot be read.
bool SysFolderNames(const char *folder, const char *prefix, void (*each)(const char *name, void *ctx), void *ctx);
bool SysMakeFolder(const char *path);                 // one level, only this user may enter (POSIX 0700)
void SysSleepMs(int ms);
long long SysMonotonicNs();                          // (safe)
[[noreturn]] void SysExitNow(int code);              // (safe) ends the process, no clean-up
// Requests from outside to stop (POSIX: SIGTERM, SIGINT, SIGHUP, SIGQUIT; Windows: Ctrl-C,
// Ctrl-Break, the console closed, log-off, shutdown) call `fn` with a number that is 128 less
// than the exit status they stand for. A write past the size limit fails instead of ending the game.
// On Windows `fn` runs on a thread of its own; for a console close, log-off or shutdown the
// system ends the process once it returns, so it waits there (up to `holdSeconds`) for the game to end.
void SysOnStopRequest(void (*fn)(int), float holdSeconds);
// Delivers a stop request as the system does (tests): POSIX raise(sig); Windows the console
// event standing for it (2 Ctrl-C, 3 Ctrl-Break, 1 the console closed, 15 shutdown) on a thread
// of its own, as Windows does, returning once it was taken.
void SysRaiseStop(int sig);
// Starts a thread that stop requests are never delivered to (the watchdog); null when it cannot.
void *SysStartQuietThread(void (*fn)());
void SysJoinThread(void *thread);
// The process's start: the arguments as UTF-8 (Windows hands them over in its own code page),
// and, for a windowed Windows program started from a console, that console for its output.
void SysStartProcess(int *argc, char ***argv);
// Sets an environment variable for this process.
void SysSetEnv(const char *name, const char *value);

// The window icon (task bar, window switcher) from a PNG held in memory; false when it
// cannot be decoded or no window is open.
bool WindowSetIconPng(const unsigned char *png, size_t size);
// Hands a kept file to the player outside the game as `name` (the browser: a download). The
// desktop's files already lie in the player's folder: false there, and nothing is offered.
bool WindowOffersDownloads();
bool WindowDownloadFile(const char *path, const char *name);

// ======================================================================== input
// Sampled once per frame by PollInput() at the start of the frame (and once by WindowOpen). "Pressed" and
// "released" are true for exactly the frame after the change.

enum class Key : int {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Up, Down, Left, Right,
  Escape, Enter, Space, Tab, Backspace,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};
enum class MouseButton : int { Left, Right, Middle, Count };

void PollInput();                  // pump events, once at the start of a frame (no window: pads only)
bool KeyDown(Key k);
bool KeyPressed(Key k);            // also true for a press of a pad button bound to k (PadBindKeys)
bool KeyReleased(Key k);
bool MouseDown(MouseButton b);
bool MousePressed(MouseButton b);
bool MouseReleased(MouseButton b);
Vector2 MousePosition();           // window pixels
Vector2 MouseDelta();              // motion this frame (relative motion while captured)
float MouseWheel();                // wheel steps this frame
// Menus take the key presses of one slow frame one at a time, in the order they went down:
// KeyPressCount() presses came since the last poll (at most KEY_PRESS_QUEUE are kept); while
// KeyPressOnly(i) is in force, KeyPressed answers for press i alone, and mouse and pad presses
// count only with press 0. KeyPressOnly(-1) (and the next poll) ends it.
constexpr int KEY_PRESS_QUEUE = 16;
int KeyPressCount();
void KeyPressOnly(int index);

// ======================================================================== gamepads
// SDL game controllers, buttons named by their Xbox positions (A bottom, B right, X left,
// Y top). PadInit opens the ones plugged in and listens for more; the first one opened
// drives the game and the next takes over when it is unplugged. Sampled with the keyboard by
// PollInput; pressed/released follow the keyboard's rule. Before PadInit (scripted runs never
// call it) nothing is read and every query reports an idle pad.

enum class PadButton : int {
  A, B, X, Y, Back, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight,
  LeftTrigger, RightTrigger,                                  // pulled past half-way
  LeftStickUp, LeftStickDown, LeftStickLeft, LeftStickRight,  // stick pushed past half-way
  Count
};
enum class PadStick : int { Left, Right };

bool PadInit();            // false (and no pads) when the controller subsystem cannot start
void PadShutdown();
bool PadConnected();       // a controller drives the game
int PadCount();            // controllers open
const char *PadName();     // of the driving controller ("" when none)
bool PadDown(PadButton b);
bool PadPressed(PadButton b);
bool PadReleased(PadButton b);
Vector2 PadStickRaw(PadStick s); // each axis -1..1; y grows downward (pushed up is negative)
bool PadLost();            // the driving controller was unplugged in the last sampled frame
bool PadLastUsed();        // the last device the player touched is a controller
// Buttons held now read as up (no edges either) until they are released: a press that just
// changed the screen must not also act on the next one.
void PadSwallow();
// While bound, a press of the button also counts as KeyPressed(key), so screens that read
// keys work with a pad unchanged. The table is copied (up to 16); count 0 clears it.
struct PadKeyBind { PadButton button; Key key; };
void PadBindKeys(const PadKeyBind *binds, int count);
bool PadCanRumble();       // the driving controller has rumble motors
// Motor levels 0..1 wanted now (low = heavy motor, high = light motor). Call every frame;
// repeated levels are refreshed rather than resent, and the motors stop on their own a
// sixth of a second after the calls stop.
void PadRumble(float low, float high);
// Stops motors left running; safe from another thread while the main thread is stuck.
void PadRumbleSilence();

// ======================================================================== time
float FrameTime();                 // seconds the last frame took (0 before the first)
int FrameRate();                   // measured frames per second (averaged over ~0.5 s)
void SetTargetFrameRate(int fps);  // 0 = unlimited
double SecondsSinceStart();
// Ends a frame: flushes the batch, swaps, waits for the target frame rate (input is PollInput's).
void PresentFrame();

// ======================================================================== textures, images
struct Texture { unsigned id; int width, height; };
enum class TexFilter : int { Point, Bilinear, Trilinear }; // trilinear builds mipmaps
enum class TexWrap : int { Clamp, Repeat };

// CPU RGBA8 pixels, rows top to bottom unless read back from a target (see TargetRead).
// An Image owns its buffer: release it with ImageFree.
struct Image { unsigned char *pixels; int width, height; };
Image ImageGenerate(int width, int height, Color fill);
void ImageSetPixel(Image &img, int x, int y, Color c); // ignored outside the image
Color ImageGetPixel(const Image &img, int x, int y);   // zero outside the image
void ImageFlipVertical(Image &img);
void ImageFree(Image &img);
// Writes an 8-bit RGB PNG (alpha dropped). False, and no file, when it cannot be written.
bool ImageSavePng(const Image &img, const char *path);

Texture TextureFromImage(const Image &img, TexFilter filter, TexWrap wrap);
void TextureSetFilter(Texture tex, TexFilter filter);
void TextureSetWrap(Texture tex, TexWrap wrap);
void TextureGenerateMipmaps(Texture tex);
void TextureFree(Texture &tex);

// ======================================================================== render targets
// Off-screen colour texture (RGBA8, bilinear) with a depth renderbuffer.
struct RenderTarget { unsigned fbo, depth; Texture color; };
RenderTarget TargetCreate(int width, int height); // id 0 on failure
void TargetFree(RenderTarget &rt);
void TargetBegin(const RenderTarget &rt);         // draw into it; viewport = its size
void TargetEnd();                                 // back to the window
void ClearScreen(Color c);                        // colour and depth of the current target
// Reads the colour texture back; rows come bottom to top as GL stores them, so flip the
// image vertically before saving it.
Image TargetRead(const RenderTarget &rt);

// ======================================================================== shaders
// GLSL 330 core. Vertex inputs at fixed locations: 0 `vec3 inPosition` (world position: the
// CPU matrix stack is already applied), 1 `vec2 inTexCoord`, 2 `vec4 inColor` (0..1).
// Uniforms the batch sets on every draw: `mat4 mvp` (projection * view) and
// `sampler2D texture0` (unit 0).
struct Shader { unsigned id; int locMvp, locTexture; };
extern const char *const DEFAULT_VERTEX_SHADER;   // passes fragTexCoord, fragColor, fragPosition
extern const char *const DEFAULT_FRAGMENT_SHADER; // texel * colour
Shader ShaderLoad(const char *vertexSrc, const char *fragmentSrc); // id 0 + PlatformError on failure
int ShaderLocation(const Shader &sh, const char *uniformName);     // -1 when absent
// Setting a uniform flushes pending batch vertices first, so earlier draws keep old values.
void ShaderSetFloat(const Shader &sh, int loc, float v);
void ShaderSetVec3(const Shader &sh, int loc, Vector3 v);
void ShaderSetVec4(const Shader &sh, int loc, float x, float y, float z, float w);
void ShaderBind(const Shader &sh);  // batch draws use it until ShaderUnbind
void ShaderUnbind();                // back to the default shader
void ShaderFree(Shader &sh);

// ======================================================================== batch
// Immediate-mode batch. Vertices are transformed by the CPU matrix stack at submission and
// stored in one large streaming buffer; each flush is one indexed draw call. Quads come as
// 4 vertices, triangles as 3 (stored as a quad whose last corner repeats). Any change of
// texture, blend, cull, depth mask, depth test, shader or projection flushes first. The CPU
// side works without a GL context (flushes are then counted and dropped), for tests.

struct Vertex { float x, y, z, u, v; Color c; }; // 24 bytes
enum class DrawMode : int { Quads, Triangles };
enum class BlendMode : int { Alpha, Additive };
enum class CullMode : int { None, Back, Front }; // which faces are dropped; front = CCW

constexpr int BATCH_VERTICES = 65536; // capacity in stored vertices (16384 quads)

void BatchBegin(DrawMode mode);      // start a run of primitives of this mode
void BatchEnd();                     // end the run (drops an incomplete primitive)
void BatchEnsure(int vertices);      // flush unless room for this many more vertices
void BatchColor(Color c);            // colour of the following vertices
void BatchTexCoord(float u, float v);
void BatchVertex(float x, float y, float z);
inline void BatchVertex(Vector3 p) { BatchVertex(p.x, p.y, p.z); }
void BatchVertex2(float x, float y); // z = 0
void BatchQuad(const Vertex q[4]);   // one whole quad in any mode (room is ensured)
void BatchFlush();                   // draw what is pending now

void BatchTexture(Texture tex);      // id 0 = the built-in 1x1 white texture
void BatchBlend(BlendMode m);
void BatchCull(CullMode m);
void BatchDepthMask(bool write);
void BatchDepthTest(bool on);
// While on (and the depth test is), what is drawn covers what is there whatever its depth and
// writes its own: layers painted in order over a plane closer than the depth buffer can tell.
void BatchDepthOverwrite(bool on);

// CPU matrix stack (32 deep) applied to submitted vertices; angles in radians.
void BatchPush();
void BatchPop();
void BatchIdentity();
void BatchTranslate(float x, float y, float z);
void BatchRotate(Vector3 axis, float angle);
void BatchScale(float x, float y, float z);
void BatchMultiply(const Matrix &m); // current = current * m
Matrix BatchCurrentMatrix();

// Projections. Begin3D: perspective 16:9 with the camera's fovy and the clip planes, depth
// test on, back faces culled. Begin2D: orthographic width x height across the current
// viewport, y down, no depth test, no culling. End* flush and restore the defaults.
void SetClipPlanes(float nearZ, float farZ); // default 0.8 / 2600
float ClipNear();
float ClipFar();
void Begin3D(const Camera3D &cam);
void End3D();
void Begin2D(float width = 1920.0f, float height = 1080.0f);
void End2D();

struct BatchStats { long long flushes, drawCalls, vertices; }; // since the last reset
BatchStats GetBatchStats();
void ResetBatchStats();
int BatchPending(); // stored vertices waiting for the next flush
const Vertex *BatchPendingData(); // those vertices (for tests and debugging)

// ======================================================================== 2D shapes
// In the units of the current Begin2D (1920x1080 virtual pixels for the game); angles of
// the 2D calls are in degrees, clockwise on screen (y down), 0 = +x.
struct Rect { float x, y, width, height; };
void FillRect(float x, float y, float w, float h, Color c);
void StrokeRect(float x, float y, float w, float h, float thickness, Color c);
void FillRectGradientV(float x, float y, float w, float h, Color top, Color bottom);
void FillRectGradientH(float x, float y, float w, float h, Color left, Color right);
void FillCircle(Vector2 centre, float radius, Color c);
void FillRing(Vector2 centre, float innerRadius, float outerRadius, float startDeg,
              float endDeg, int segments, Color c); // a ring sector; 0..360 = full ring
void FillPolygon(Vector2 centre, int sides, float radius, float rotationDeg, Color c);
void FillTriangle(Vector2 a, Vector2 b, Vector2 c, Color col); // either winding
void StrokeLine(Vector2 a, Vector2 b, float thickness, Color c);
// Textured quad: src in texel units (a negative height flips it vertically), dst placed so
// that `origin` (in dst units) lands on (dst.x, dst.y) and rotation turns about it.
void DrawTextureRect(Texture tex, Rect src, Rect dst, Vector2 origin, float rotationDeg, Color tint);
// A target's texture drawn upright (flipped from GL's bottom-up storage) into dst.
void DrawTarget(const RenderTarget &rt, Rect dst, Color tint);

// ======================================================================== text
// Glyphs baked at 128 px into a filtered, mipmapped atlas (ASCII 32..126; other bytes draw
// as '?'). Capitals are centred vertically in the line box of height `size`.
struct Glyph { float x0, y0, x1, y1; float xoff, yoff, advance; }; // atlas px; offsets from line top
struct Font {
  Texture atlas;
  float baseSize;     // 128
  bool builtin;       // the compiled-in font
  int glyphCount;     // 0 when loading failed
  Glyph glyphs[95];
};
constexpr float FONT_BASE_SIZE = 128.0f;
// Loads a TrueType font file: a regular file of at most FONT_FILE_MAX bytes whose tables hold
// everything the glyphs need. glyphCount 0 (and no texture) when missing or unusable; a file
// that is there but refused is told in one line on stderr.
constexpr size_t FONT_FILE_MAX = 32u << 20;
Font FontLoadFile(const char *path);
// The same from bytes in memory; *why (when given) says why they were refused, else null.
Font FontLoadData(const unsigned char *data, size_t size, const char **why);
// The system's Impact on Windows (C:/Windows/Fonts/impact.ttf); elsewhere no font (invalid).
Font FontLoadSystem();
// The font compiled into the binary (Bebas Neue Bold).
Font FontLoadBuiltin();
bool FontValid(const Font &f);
// Letter spacing that suits the font at this size: 1 for a loaded file font, size/20 for
// the built-in font (see text.cpp).
float FontSpacing(const Font &f, float size);
// Draws text scaled from the base size; `origin` (in text units, from the top-left of the
// text box) is placed at `position` and rotation (degrees, clockwise on screen) turns about
// it. '\n' starts a new line `size` lower. Spacing is added between characters.
void TextDraw(const Font &f, const char *text, Vector2 position, Vector2 origin,
              float rotationDeg, float size, float spacing, Color c);
Vector2 TextMeasure(const Font &f, const char *text, float size, float spacing); // width, height

// ======================================================================== audio
// SDL audio at 44100 Hz. Sounds are handles into a fixed voice table; an alias is another
// voice sharing a sound's samples. Every call is harmless when the device is not ready or
// the handle is invalid.
struct Sound { int voice; }; // -1 = none
constexpr int AUDIO_RATE = 44100;
constexpr int MAX_VOICES = 256;

bool AudioOpen();          // false (and silent, SDL's reason in PlatformError) when no device opens
void AudioClose();
bool AudioReady();
void AudioSetMasterVolume(float v);
float AudioMasterVolume();
// Copies 16-bit mono 44100 Hz samples into a buffer the sound owns. Works without a device.
Sound SoundFromSamples(const int16_t *samples, int count);
Sound SoundAlias(Sound base); // a new voice sharing base's samples
bool SoundValid(Sound s);
void SoundPlay(Sound s);      // from the start (restarts a voice that is playing)
void SoundStop(Sound s);
bool SoundPlaying(Sound s);
void SoundSetVolume(Sound s, float v);
void SoundSetPitch(Sound s, float pitch); // 2 = an octave up and twice as fast
// Mixes every playing voice into `frames` frames of interleaved float output (overwrites
// `out`). The device callback uses it; tests call it directly without a device.
void AudioMix(float *out, int frames, int channels);

// ======================================================================== queued device events
// Queue a device event into the window system's own event queue; the next PollInput() takes
// it like any other, so the code reading keys and buttons runs unchanged (tests drive the
// screens this way). Positions are window pixels. False when no window is open or the queue
// refuses the event.
bool PushKeyEvent(Key k, bool down);
bool PushMouseButtonEvent(MouseButton b, bool down, float x, float y);
bool PushMouseMotionEvent(float x, float y, float dx, float dy);
