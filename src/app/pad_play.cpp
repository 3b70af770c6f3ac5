// The gamepad layout: which button does what on each screen, the stick shaping, the merge
// with keyboard and mouse, unplugging, and rumble. Scripted runs never come here.
#include "app/state.h"
#include "app/camera.h"
#include "app/files.h"
#include "app/menus.h"
#include "claims/claims.h"
#include "hero/hero.h"
#include "render/render.h"
#include <cmath>

// The simulation names the pad's buttons when the player last used it.
static const bool sPadAsked = (gPadLastUsed = PadLastUsed, true);

namespace {

// Move stick: radial dead zone, linear response (a half-tilted stick walks at half speed).
constexpr float MOVE_INNER = 0.2f, MOVE_OUTER = 0.92f;
// Look stick: radial dead zone and a square response, so small tilts aim finely and a full
// tilt turns as fast as the mouse moving LOOK_PIXELS pixels per second.
constexpr float LOOK_INNER = 0.15f, LOOK_OUTER = 0.95f, LOOK_POWER = 2.0f;
// Rumble: shake levels above RUMBLE_FROM (more than a single punch) move the motors,
// reaching the cap at RUMBLE_FROM + RUMBLE_SPAN; a hit gives a short pulse.
constexpr float RUMBLE_FROM = 0.45f, RUMBLE_SPAN = 1.2f, RUMBLE_HIT = 0.45f;

bool sSprint = false;  // sprint latched by a click of the left stick
int sState = -1, sMis = -1, sMisEnd = 0;

const PadKeyBind PLAY_BINDS[] = {{PadButton::Start, Key::Escape}};
const PadKeyBind RESULT_BINDS[] = {
    {PadButton::A, Key::Enter}, {PadButton::B, Key::Escape}, {PadButton::X, Key::R}, {PadButton::Start, Key::Enter}};
const PadKeyBind MENU_BINDS[] = {
    {PadButton::A, Key::Enter},           {PadButton::B, Key::Escape},
    {PadButton::DpadUp, Key::Up},         {PadButton::DpadDown, Key::Down},
    {PadButton::DpadLeft, Key::Left},     {PadButton::DpadRight, Key::Right},
    {PadButton::LeftStickUp, Key::Up},    {PadButton::LeftStickDown, Key::Down},
    {PadButton::LeftStickLeft, Key::Left}, {PadButton::LeftStickRight, Key::Right},
    {PadButton::Start, Key::Enter}};
// Paused: START goes back to the game like ESC, A takes the highlighted line.
const PadKeyBind PAUSE_BINDS[] = {
    {PadButton::A, Key::Enter},           {PadButton::B, Key::Escape},
    {PadButton::DpadUp, Key::Up},         {PadButton::DpadDown, Key::Down},
    {PadButton::LeftStickUp, Key::Up},    {PadButton::LeftStickDown, Key::Down},
    {PadButton::Start, Key::Escape}};

// OPTIONS: the menu buttons, and the bumpers turn the pages.
const PadKeyBind OPTIONS_BINDS[] = {
    {PadButton::A, Key::Enter},           {PadButton::B, Key::Escape},
    {PadButton::DpadUp, Key::Up},         {PadButton::DpadDown, Key::Down},
    {PadButton::DpadLeft, Key::Left},     {PadButton::DpadRight, Key::Right},
    {PadButton::LeftStickUp, Key::Up},    {PadButton::LeftStickDown, Key::Down},
    {PadButton::LeftStickLeft, Key::Left}, {PadButton::LeftStickRight, Key::Right},
    {PadButton::LeftShoulder, Key::Q},    {PadButton::RightShoulder, Key::E}};
// Waiting for a key to bind: only B (as ESC, cancel) means anything, so no button binds a key.
const PadKeyBind CAPTURE_BINDS[] = {{PadButton::B, Key::Escape}};

template <int N> void Bind(const PadKeyBind (&b)[N]) { PadBindKeys(b, N); }

PadControl PadCtl(PadButton b) { return {PadDown(b), PadPressed(b), PadReleased(b)}; }

bool ResultShowing() { return gMis >= 0 && gMisEnd != 0; }

}  // namespace

Vector2 ShapeStick(Vector2 raw, float inner, float outer, float power) {
  float m = std::sqrt(raw.x * raw.x + raw.y * raw.y);
  if (m <= inner || outer <= inner) return V2(0, 0);
  float t = std::fmin(1.0f, (m - inner) / (outer - inner));
  t = Pow(t, power);
  return V2(raw.x / m * t, raw.y / m * t);
}

PadControl MergeControl(PadControl a, PadControl b) {
  PadControl r;
  r.down = a.down || b.down;
  // A press counts unless the other device already held the control before this frame.
  bool aBefore = a.down && !a.pressed, bBefore = b.down && !b.pressed;
  r.pressed = (a.pressed && !bBefore) || (b.pressed && !aBefore);
  r.released = (a.released || b.released) && !r.down;
  return r;
}

void PadBeforeScreens() {
  sState = (int)gGameState;
  sMis = gMis;
  sMisEnd = gMisEnd;
  switch (gGameState) {
    case GameState::Playing:
      if (ResultShowing()) Bind(RESULT_BINDS);
      else Bind(PLAY_BINDS);
      break;
    case GameState::Paused: Bind(PAUSE_BINDS); break;
    case GameState::Options:
      if (gOptCapture) Bind(CAPTURE_BINDS);
      else Bind(OPTIONS_BINDS);
      break;
    default: Bind(MENU_BINDS); break;
  }
}

void PadAfterScreens() {
  // The hero must not run on with a stick nobody holds: losing the pad pauses like ESC.
  if (PadLost() && gGameState == GameState::Playing && !ResultShowing()) PauseGame();
  // A press that changed the screen is used up.
  if ((int)gGameState != sState || gMis != sMis || gMisEnd != sMisEnd) PadSwallow();
}

void MergePad(Input &in, float dt) {
  if (!PadConnected()) { sSprint = false; return; }
  Vector2 m = ShapeStick(PadStickRaw(PadStick::Left), MOVE_INNER, MOVE_OUTER, 1.0f);
  in.moveX = std::fmax(-1.0f, std::fmin(1.0f, in.moveX + m.x));
  in.moveZ = std::fmax(-1.0f, std::fmin(1.0f, in.moveZ - m.y));
  // The stick click latches the sprint until the stick comes back to rest.
  if (PadPressed(PadButton::LeftStick)) sSprint = !sSprint;
  if (m.x == 0 && m.y == 0 && !PadDown(PadButton::LeftStick)) sSprint = false;
  in.sprint = in.sprint || sSprint;

  PadControl jump = MergeControl({ActionDown(ACTION_JUMP), in.jumpPressed, in.jumpReleased}, PadCtl(PadButton::A));
  in.jumpHeld = jump.down;
  in.jumpPressed = jump.pressed;
  in.jumpReleased = jump.released;
  in.punch = MergeControl({ActionDown(ACTION_PUNCH), in.punch, false}, PadCtl(PadButton::X)).pressed;
  in.clap = MergeControl({ActionDown(ACTION_CLAP), in.clap, false}, PadCtl(PadButton::Y)).pressed;
  in.grab = MergeControl({ActionDown(ACTION_GRAB), in.grab, false}, PadCtl(PadButton::B)).pressed;
  in.rip = MergeControl({ActionDown(ACTION_RIP), in.rip, false}, PadCtl(PadButton::DpadDown)).pressed;
  // Rage wants both bumpers: it fires when the second one goes down.
  PadControl lb = PadCtl(PadButton::LeftShoulder), rb = PadCtl(PadButton::RightShoulder);
  PadControl both = {lb.down && rb.down, lb.down && rb.down && (lb.pressed || rb.pressed), false};
  in.rage = MergeControl({ActionDown(ACTION_RAGE), in.rage, false}, both).pressed;
  in.beam = in.beam || PadDown(PadButton::RightTrigger);
  // Right stick turns the camera the way the mouse does, with its own sensitivity and invert.
  Vector2 look = ShapeStick(PadStickRaw(PadStick::Right), LOOK_INNER, LOOK_OUTER, LOOK_POWER);
  float k = gSettings.padSens;
  float ly = gSettings.invertPadY ? -look.y : look.y;
  TurnCamera(look.x * LOOK_PIXELS * dt * k, ly * LOOK_PIXELS * dt * k);
  gShowMap = gShowMap || PadDown(PadButton::Back);
}

float RumbleLevel() {
  if (gGameState != GameState::Playing || !gSettings.vibration) return 0;
  float shake = (gShake - RUMBLE_FROM) / RUMBLE_SPAN;
  float hit = RUMBLE_HIT * H.hurtT * H.hurtT;
  float level = std::fmax(shake, hit);
  return level <= 0 ? 0 : std::fmin(level, 1.0f) * RUMBLE_CAP * gSettings.vibrationStrength;
}

void PadRumbleUpdate() {
  float level = RumbleLevel();
  PadRumble(level, 0.6f * level);
}
