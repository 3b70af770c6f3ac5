// Game controllers in the browser: the Gamepad API with its standard mapping (the same Xbox
// positions as the desktop's), sampled once per frame. The first pad seen drives the game; the
// next one takes over when it is unplugged. Browsers show a pad only after one of its buttons
// was pressed on the page.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>

#include "platform/platform.h"

namespace {

constexpr int BUTTONS = (int)PadButton::Count;
constexpr int MAX_BINDS = 16;
constexpr int MAX_SLOTS = 8;  // gamepad indices looked at
// Analogue inputs read as buttons: down past 0.5, up again below 0.3 (as on the desktop).
constexpr float ANALOG_ON = 0.5f, ANALOG_OFF = 0.3f;
constexpr float MOUSE_NOISE = 4.0f;
// The standard mapping's buttons, in PadButton's order up to the d-pad.
constexpr int STANDARD[] = {0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 12, 13, 14, 15};

bool sInited = false;
bool sApi = false;          // the environment has the Gamepad API at all
int sDriver = -1;           // gamepad index driving the game
int sCount = 0;
char sName[64] = "";
bool sRaw[BUTTONS], sPressed[BUTTONS], sReleased[BUTTONS], sLatched[BUTTONS];
float sAxis[4];             // left x, left y, right x, right y
float sTrigger[2];
bool sLost = false, sLastPad = false;
float sMouseMoved = 0;
PadKeyBind sBinds[MAX_BINDS];
int sBindCount = 0;
float sRumbleLow = 0, sRumbleHigh = 0;
double sRumbleAt = 0;

void SetButton(int b, bool down) {
  if (b < 0 || b >= BUTTONS || sRaw[b] == down) return;
  sRaw[b] = down;
  if (sLatched[b]) return;
  if (down) sPressed[b] = true;
  else sReleased[b] = true;
}

void ReleaseAll() {
  for (int b = 0; b < BUTTONS; b++) SetButton(b, false);
  for (float &a : sAxis) a = 0;
  sTrigger[0] = sTrigger[1] = 0;
  std::memset(sLatched, 0, sizeof(sLatched));
}

void AnalogButton(PadButton b, float v) {
  int i = (int)b;
  bool down = sRaw[i] ? v > ANALOG_OFF : v > ANALOG_ON;
  if (down && !sRaw[i]) sLastPad = true;
  SetButton(i, down);
}

bool Usable(const EmscriptenGamepadEvent &g) {
  return g.connected && std::strcmp(g.mapping, "standard") == 0 && g.numButtons >= 16 && g.numAxes >= 4;
}

}  // namespace

// ---- hooks for the window's input sampling (web_window.cpp)

void PadFrameBegin() {
  std::memset(sPressed, 0, sizeof(sPressed));
  std::memset(sReleased, 0, sizeof(sReleased));
  sLost = false;
  sMouseMoved = 0;
}

// The keyboard or the mouse was used (-1 for a key, click or wheel, else pixels of motion):
// the hints follow the last device touched.
void PadOtherInput(float mouseMotion) {
  if (mouseMotion < 0) sLastPad = false;
  else sMouseMoved += mouseMotion;
}

void PadFrameEnd() {
  if (sMouseMoved >= MOUSE_NOISE) sLastPad = false;
  if (!sInited || !sApi || emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
  int slots = emscripten_get_num_gamepads();
  if (slots > MAX_SLOTS) slots = MAX_SLOTS;
  EmscriptenGamepadEvent g;
  bool driverThere = false;
  int count = 0, first = -1;
  for (int i = 0; i < slots; i++) {
    if (emscripten_get_gamepad_status(i, &g) != EMSCRIPTEN_RESULT_SUCCESS || !Usable(g)) continue;
    count++;
    if (first < 0) first = i;
    if (i == sDriver) driverThere = true;
  }
  sCount = count;
  if (sDriver >= 0 && !driverThere) {
    ReleaseAll();
    sLost = true;
    sRumbleLow = sRumbleHigh = 0;
    sDriver = -1;
  }
  if (sDriver < 0) sDriver = first;
  if (sDriver < 0) {
    sLastPad = false;
    sName[0] = 0;
    return;
  }
  emscripten_get_gamepad_status(sDriver, &g);
  std::strncpy(sName, g.id, sizeof(sName) - 1);
  sName[sizeof(sName) - 1] = 0;
  for (int b = 0; b < (int)(sizeof(STANDARD) / sizeof(STANDARD[0])); b++) {
    bool down = g.digitalButton[STANDARD[b]];
    if (down && !sRaw[b]) sLastPad = true;
    SetButton(b, down);
  }
  for (int a = 0; a < 4; a++) sAxis[a] = (float)g.axis[a];
  sTrigger[0] = (float)g.analogButton[6];
  sTrigger[1] = (float)g.analogButton[7];
  AnalogButton(PadButton::LeftTrigger, sTrigger[0]);
  AnalogButton(PadButton::RightTrigger, sTrigger[1]);
  AnalogButton(PadButton::LeftStickUp, -sAxis[1]);
  AnalogButton(PadButton::LeftStickDown, sAxis[1]);
  AnalogButton(PadButton::LeftStickLeft, -sAxis[0]);
  AnalogButton(PadButton::LeftStickRight, sAxis[0]);
  if (sAxis[2] * sAxis[2] + sAxis[3] * sAxis[3] > ANALOG_ON * ANALOG_ON) sLastPad = true;
  for (int b = 0; b < BUTTONS; b++)
    if (!sRaw[b]) sLatched[b] = false;
}

bool PadKeyPressed(Key k) {
  for (int i = 0; i < sBindCount; i++)
    if (sBinds[i].key == k && PadPressed(sBinds[i].button)) return true;
  return false;
}

// ---- the interface in platform.h

bool PadInit() {
  if (sInited) return true;
  sApi = EM_ASM_INT(return typeof navigator !== 'undefined' && !!navigator.getGamepads);
  sInited = true;
  sDriver = -1;
  sCount = 0;
  ReleaseAll();
  std::memset(sPressed, 0, sizeof(sPressed));
  std::memset(sReleased, 0, sizeof(sReleased));
  sLost = sLastPad = false;
  return sApi;
}

void PadShutdown() {
  if (!sInited) return;
  PadRumbleSilence();
  sDriver = -1;
  sCount = 0;
  ReleaseAll();
  std::memset(sPressed, 0, sizeof(sPressed));
  std::memset(sReleased, 0, sizeof(sReleased));
  sLost = sLastPad = false;
  sBindCount = 0;
  sInited = false;
}

bool PadConnected() { return sDriver >= 0; }
int PadCount() { return sCount; }
const char *PadName() { return sDriver >= 0 ? sName : ""; }

static bool Live(PadButton b, int *i) {
  *i = (int)b;
  return *i >= 0 && *i < BUTTONS && !sLatched[*i];
}
bool PadDown(PadButton b) { int i; return Live(b, &i) && sRaw[i]; }
bool PadPressed(PadButton b) { int i; return Live(b, &i) && sPressed[i]; }
bool PadReleased(PadButton b) { int i; return Live(b, &i) && sReleased[i]; }

Vector2 PadStickRaw(PadStick s) {
  if (sDriver < 0) return V2(0, 0);
  return s == PadStick::Left ? V2(sAxis[0], sAxis[1]) : V2(sAxis[2], sAxis[3]);
}

bool PadLost() { return sLost; }
bool PadLastUsed() { return sLastPad && sDriver >= 0; }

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

bool PadCanRumble() {
  return sDriver >= 0 && EM_ASM_INT({
           var p = navigator.getGamepads()[$0];
           return !!(p && p.vibrationActuator && p.vibrationActuator.playEffect);
         }, sDriver);
}

void PadRumble(float low, float high) {
  if (!PadCanRumble()) return;
  auto level = [](float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return std::round(v * 32) / 32;
  };
  low = level(low);
  high = level(high);
  double now = emscripten_get_now();
  bool same = low == sRumbleLow && high == sRumbleHigh;
  if (same && (low + high == 0 || now - sRumbleAt < 100)) return;
  // Each effect lasts a little longer than the refresh, so the motors stop soon after the calls.
  EM_ASM({
    var p = navigator.getGamepads()[$0];
    if (p && p.vibrationActuator)
      p.vibrationActuator.playEffect('dual-rumble', {duration : $3, strongMagnitude : $1, weakMagnitude : $2})
          .catch(function() {});
  }, sDriver, low, high, low + high > 0 ? 150 : 0);
  sRumbleLow = low;
  sRumbleHigh = high;
  sRumbleAt = now;
}

void PadRumbleSilence() {
  if (sDriver < 0 || sRumbleLow + sRumbleHigh == 0) return;
  EM_ASM({
    var p = navigator.getGamepads()[$0];
    if (p && p.vibrationActuator && p.vibrationActuator.reset) p.vibrationActuator.reset();
  }, sDriver);
  sRumbleLow = sRumbleHigh = 0;
}
