// Game controllers through SDL's game-controller layer (buttons named by Xbox positions).
// The window's event loop hands every event to PadEvent; without a window PollInput pumps
// the controller events alone. Only the driving controller (the first one opened) is read.
#include <SDL.h>

#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/platform.h"

namespace {

constexpr int BUTTONS = (int)PadButton::Count;
constexpr int MAX_PADS = 4;
constexpr int MAX_BINDS = 16;
// Analogue inputs read as buttons: down past 0.5, up again below 0.3, so a value resting
// near the threshold does not chatter.
constexpr float ANALOG_ON = 0.5f, ANALOG_OFF = 0.3f;
// Mouse motion below this many pixels in a frame is sensor noise, not the player.
constexpr float MOUSE_NOISE = 4.0f;

bool sInited = false;
SDL_GameController *sPads[MAX_PADS];  // open controllers, in the order they came; [0] drives
int sPadCount = 0;

bool sRaw[BUTTONS];       // physical state of the driving controller
bool sPressed[BUTTONS], sReleased[BUTTONS];
bool sLatched[BUTTONS];   // swallowed: reads as up until physically released
float sAxis[SDL_CONTROLLER_AXIS_MAX];
bool sLost = false;
bool sLastPad = false;
float sMouseMoved = 0;

PadKeyBind sBinds[MAX_BINDS];
int sBindCount = 0;

float sRumbleLow = 0, sRumbleHigh = 0;  // levels last sent
Uint32 sRumbleAt = 0;
// Levels are refreshed this often while they stay the same, and each message lasts only a
// little longer, so the motors stop soon after the game stops asking.
constexpr Uint32 RUMBLE_REFRESH_MS = 100, RUMBLE_MS = 150;
std::atomic<bool> sRumbling{false};  // motors were last asked to run (read by the watchdog)

int ButtonFromSdl(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return (int)PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return (int)PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return (int)PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return (int)PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return (int)PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return (int)PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return (int)PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return (int)PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return (int)PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return (int)PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return (int)PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return (int)PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return (int)PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return (int)PadButton::DpadRight;
    default: return -1;
  }
}

SDL_JoystickID InstanceOf(SDL_GameController *gc) {
  return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
}

void SetButton(int b, bool down) {
  if (b < 0 || b >= BUTTONS || sRaw[b] == down) return;
  sRaw[b] = down;
  if (sLatched[b]) return;  // a swallowed press ends unseen
  if (down) sPressed[b] = true;
  else sReleased[b] = true;
}

// Everything the driving controller held is let go, as if released this frame.
void ReleaseAll() {
  for (int b = 0; b < BUTTONS; b++) SetButton(b, false);
  for (float &a : sAxis) a = 0;
  std::memset(sLatched, 0, sizeof(sLatched));
}

void StopRumble() {
  if (sPadCount > 0 && (sRumbleLow > 0 || sRumbleHigh > 0)) SDL_GameControllerRumble(sPads[0], 0, 0, 0);
  sRumbleLow = sRumbleHigh = 0;
  sRumbling.store(false);
}

// Opens every controller not open yet. The index an "added" event carries may be stale,
// and the event itself can be lost when another device leaves in the same moment, so all
// devices are looked at, on every arrival and every departure.
void AddPads() {
  for (int d = 0; d < SDL_NumJoysticks() && sPadCount < MAX_PADS; d++) {
    if (!SDL_IsGameController(d)) continue;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(d);
    bool open = false;
    for (int i = 0; i < sPadCount; i++) open = open || InstanceOf(sPads[i]) == id;
    if (open) continue;  // present at start-up and announced again
    SDL_GameController *gc = SDL_GameControllerOpen(d);
    if (gc) sPads[sPadCount++] = gc;
  }
}

void RemovePad(SDL_JoystickID id) {
  for (int i = 0; i < sPadCount; i++) {
    if (InstanceOf(sPads[i]) != id) continue;
    if (i == 0) {
      ReleaseAll();
      sLost = true;
      sRumbleLow = sRumbleHigh = 0;
      sRumbling.store(false);
    }
    SDL_GameControllerClose(sPads[i]);
    for (int k = i; k + 1 < sPadCount; k++) sPads[k] = sPads[k + 1];
    sPadCount--;
    break;
  }
  AddPads();
  if (sPadCount == 0) sLastPad = false;
}

bool FromDriver(SDL_JoystickID id) { return sPadCount > 0 && InstanceOf(sPads[0]) == id; }

void AnalogButton(PadButton b, float v) {
  int i = (int)b;
  bool down = sRaw[i] ? v > ANALOG_OFF : v > ANALOG_ON;
  if (down && !sRaw[i]) sLastPad = true;
  SetButton(i, down);
}

}  // namespace

// ---- hooks for the window's input sampling (window.cpp)

void PadFrameBegin() {
  std::memset(sPressed, 0, sizeof(sPressed));
  std::memset(sReleased, 0, sizeof(sReleased));
  sLost = false;
  sMouseMoved = 0;
}

void PadEvent(const SDL_Event &e) {
  if (!sInited) return;
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: AddPads(); break;
    case SDL_CONTROLLERDEVICEREMOVED: RemovePad(e.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (!FromDriver(e.cbutton.which)) break;
      SetButton(ButtonFromSdl(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      if (e.type == SDL_CONTROLLERBUTTONDOWN) sLastPad = true;
      break;
    case SDL_KEYDOWN:
      if (!e.key.repeat) sLastPad = false;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL: sLastPad = false; break;
    case SDL_MOUSEMOTION: sMouseMoved += std::fabs((float)e.motion.xrel) + std::fabs((float)e.motion.yrel); break;
    default: break;
  }
}

void PadFrameEnd() {
  if (sMouseMoved >= MOUSE_NOISE) sLastPad = false;
  if (!sInited || sPadCount == 0) return;
  for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; a++) {
    Sint16 v = SDL_GameControllerGetAxis(sPads[0], (SDL_GameControllerAxis)a);
    sAxis[a] = v < 0 ? v / 32768.0f : v / 32767.0f;
  }
  AnalogButton(PadButton::LeftTrigger, sAxis[SDL_CONTROLLER_AXIS_TRIGGERLEFT]);
  AnalogButton(PadButton::RightTrigger, sAxis[SDL_CONTROLLER_AXIS_TRIGGERRIGHT]);
  float lx = sAxis[SDL_CONTROLLER_AXIS_LEFTX], ly = sAxis[SDL_CONTROLLER_AXIS_LEFTY];
  AnalogButton(PadButton::LeftStickUp, -ly);
  AnalogButton(PadButton::LeftStickDown, ly);
  AnalogButton(PadButton::LeftStickLeft, -lx);
  AnalogButton(PadButton::LeftStickRight, lx);
  float rx = sAxis[SDL_CONTROLLER_AXIS_RIGHTX], ry = sAxis[SDL_CONTROLLER_AXIS_RIGHTY];
  if (rx * rx + ry * ry > ANALOG_ON * ANALOG_ON) sLastPad = true;
  for (int b = 0; b < BUTTONS; b++)
    if (!sRaw[b]) sLatched[b] = false;
}

// No window: only the controllers are listened to (tests, runs without a display).
void PadPumpAlone() {
  if (sInited) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) PadEvent(e);
  }
  PadFrameEnd();
}

bool PadKeyPressed(Key k) {
  for (int i = 0; i < sBindCount; i++)
    if (sBinds[i].key == k && PadPressed(sBinds[i].button)) return true;
  return false;
}

// ---- the interface in platform.h

bool PadInit() {
  if (sInited) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
  SDL_GameControllerEventState(SDL_ENABLE);
  sInited = true;
  sPadCount = 0;
  ReleaseAll();
  std::memset(sPressed, 0, sizeof(sPressed));
  std::memset(sReleased, 0, sizeof(sReleased));
  sLost = sLastPad = false;
  // Controllers already plugged in are announced as added on the next pump.
  return true;
}

void PadShutdown() {
  if (!sInited) return;
  StopRumble();
  for (int i = 0; i < sPadCount; i++) SDL_GameControllerClose(sPads[i]);
  sPadCount = 0;
  ReleaseAll();
  std::memset(sPressed, 0, sizeof(sPressed));
  std::memset(sReleased, 0, sizeof(sReleased));
  sLost = sLastPad = false;
  sBindCount = 0;
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  sInited = false;
}

bool PadConnected() { return sPadCount > 0; }
int PadCount() { return sPadCount; }
const char *PadName() {
  const char *n = sPadCount > 0 ? SDL_GameControllerName(sPads[0]) : nullptr;
  return n ? n : "";
}

static bool Live(PadButton b, int *i) {
  *i = (int)b;
  return *i >= 0 && *i < BUTTONS && !sLatched[*i];
}
bool PadDown(PadButton b) { int i; return Live(b, &i) && sRaw[i]; }
bool PadPressed(PadButton b) { int i; return Live(b, &i) && sPressed[i]; }
bool PadReleased(PadButton b) { int i; return Live(b, &i) && sReleased[i]; }

Vector2 PadStickRaw(PadStick s) {
  if (sPadCount == 0) return V2(0, 0);
  if (s == PadStick::Left) return V2(sAxis[SDL_CONTROLLER_AXIS_LEFTX], sAxis[SDL_CONTROLLER_AXIS_LEFTY]);
  return V2(sAxis[SDL_CONTROLLER_AXIS_RIGHTX], sAxis[SDL_CONTROLLER_AXIS_RIGHTY]);
}

bool PadLost() { return sLost; }
bool PadLastUsed() { return sLastPad && sPadCount > 0; }

void PadSwallow() {
  for (int b = 0; b < BUTTONS; b++) {
    if (sRaw[b]) sLatched[b] = true;
    sPressed[b] = sReleased[b] = false;
  }
}

void PadBindKeys(const PadKeyBind *binds, int count) {
  if (!binds || count < 0) count = 0;
  if (count > MAX_BINDS) count = MAX_BINDS;
  for (int i = 0; i < count; i++) sBinds[i] = binds[i];
  sBindCount = count;
}

bool PadCanRumble() { return sPadCount > 0 && SDL_GameControllerHasRumble(sPads[0]); }

void PadRumble(float low, float high) {
  if (!PadCanRumble()) return;
  auto level = [](float v) {  // 1/32 steps: tiny changes are not worth a message to the pad
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return std::round(v * 32) / 32;
  };
  low = level(low);
  high = level(high);
  Uint32 now = SDL_GetTicks();
  bool same = low == sRumbleLow && high == sRumbleHigh;
  if (same && (low + high == 0 || now - sRumbleAt < RUMBLE_REFRESH_MS)) return;
  SDL_GameControllerRumble(sPads[0], (Uint16)(low * 65535), (Uint16)(high * 65535), low + high > 0 ? RUMBLE_MS : 0);
  sRumbling.store(low + high > 0);
  sRumbleLow = low;
  sRumbleHigh = high;
  sRumbleAt = now;
}

// SDL ends a rumble's duration only while events are processed, so a stalled game would
// leave the motors running: the watchdog thread stops them. It only acts while the main
// thread is stuck, and only after a rumble was started, so the two never touch the pad at once.
void PadRumbleSilence() {
  if (!sRumbling.exchange(false)) return;
  if (sPadCount > 0) SDL_GameControllerRumble(sPads[0], 0, 0, 0);
}
