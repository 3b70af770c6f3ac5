// The hero record, the input snapshot and their resets.
#include "hero/hero.h"
#include <cmath>

Input In = {};
Hero H = HeroInitial();

Hero HeroInitial() {
  Hero h = {};
  h.onGround = true;
  h.hp = 1000;
  h.held = -1;
  h.armLSpread = h.armRSpread = 0.25f;
  h.armLBend = h.armRBend = 0.3f;
  h.squash = 1;
  h.scale = 1;
  h.beamE = 100;
  h.beamDir = V3(0, 0, 1);
  return h;
}

void ResetHero() {
  bool pink = H.pink;
  H = HeroInitial();
  H.pink = pink;
  H.pos = V3(-32, 0, -32);
  gRideV = 0;
  gRideY = 0;
}

bool OverOpenWater(Vector3 p) {
  if (!(p.x > 280 && p.x < 3000)) return false;
  float dx = p.x - 426, dz = p.z;
  return dx * dx + dz * dz > 72.0f * 72.0f;
}

void MenuPose(float dt) {
  H.onGround = true;
  PoseUpdate(dt, 0);
  H.armLPitch = H.armRPitch = 0.4f;
  H.armLSpread = H.armRSpread = 0.75f;
  H.armLBend = H.armRBend = 1.5f;
}

// The game's original keys, in Action order.
static constexpr Binding K(Key k) { return {BIND_KEY, (int)k}; }
static constexpr Binding B(MouseButton b) { return {BIND_MOUSE, (int)b}; }
static constexpr Binding NONE = {BIND_NONE, 0};
static const Binding DEFAULT_BINDINGS[ACTION_COUNT][BIND_SLOTS] = {
    {K(Key::W), NONE}, {K(Key::S), NONE}, {K(Key::A), NONE}, {K(Key::D), NONE},
    {K(Key::LeftShift), NONE},
    {K(Key::Space), NONE},
    {B(MouseButton::Left), NONE},
    {B(MouseButton::Right), NONE},
    {K(Key::E), NONE},
    {K(Key::F), NONE},
    {K(Key::Q), NONE},
    {K(Key::R), B(MouseButton::Middle)},
    {K(Key::Tab), NONE}, {K(Key::M), NONE}, {K(Key::P), NONE}, {K(Key::H), NONE}, {K(Key::C), NONE},
};
void DefaultBindings(Binding out[ACTION_COUNT][BIND_SLOTS]) {
  for (int a = 0; a < ACTION_COUNT; a++)
    for (int k = 0; k < BIND_SLOTS; k++) out[a][k] = DEFAULT_BINDINGS[a][k];
}

Binding gBind[ACTION_COUNT][BIND_SLOTS];
[[maybe_unused]] static const bool BINDINGS_SET = (DefaultBindings(gBind), true); // before main: tests see them too

bool Rebind(int action, int slot, Binding b) {
  if (action < 0 || action >= ACTION_COUNT || slot < 0 || slot >= BIND_SLOTS) return false;
  if (b.device == BIND_KEY && b.code == (int)Key::Escape) return false; // ESC always pauses
  Binding old = gBind[action][slot];
  for (int a = 0; a < ACTION_COUNT; a++)
    for (int k = 0; k < BIND_SLOTS; k++)
      if (gBind[a][k].device == b.device && gBind[a][k].code == b.code && b.device != BIND_NONE) gBind[a][k] = old;
  gBind[action][slot] = b;
  return true;
}

const char *BindingName(Binding b) {
  static const char *const KEYS[] = {
      "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
      "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
      "UP", "DOWN", "LEFT", "RIGHT", "ESC", "ENTER", "SPACE", "TAB", "BACKSPACE",
      "LEFT SHIFT", "RIGHT SHIFT", "LEFT CTRL", "RIGHT CTRL", "LEFT ALT", "RIGHT ALT",
      "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
  static_assert(sizeof KEYS / sizeof KEYS[0] == (size_t)Key::Count, "a name for every key");
  static const char *const BUTTONS[] = {"MOUSE 1", "MOUSE 2", "MOUSE 3"};
  if (b.device == BIND_KEY && b.code >= 0 && b.code < (int)Key::Count) return KEYS[b.code];
  if (b.device == BIND_MOUSE && b.code >= 0 && b.code < (int)MouseButton::Count) return BUTTONS[b.code];
  return "";
}

const char *ActionKeyName(int action) {
  if (action < 0 || action >= ACTION_COUNT) return "";
  return BindingName(gBind[action][0]);
}

void ReadControls(Input &in) {
  in = Input{};
  in.moveX = (KeyDown(Key::D) ? 1.0f : 0.0f) - (KeyDown(Key::A) ? 1.0f : 0.0f);
  in.moveZ = (KeyDown(Key::W) ? 1.0f : 0.0f) - (KeyDown(Key::S) ? 1.0f : 0.0f);
  in.sprint = KeyDown(Key::LeftShift);
  in.jumpHeld = KeyDown(Key::Space);
  in.jumpPressed = KeyPressed(Key::Space);
  in.jumpReleased = KeyReleased(Key::Space);
  in.punch = MousePressed(MouseButton::Left);
  in.clap = MousePressed(MouseButton::Right);
  in.grab = KeyPressed(Key::E);
  in.rip = KeyPressed(Key::F);
  in.rage = KeyPressed(Key::Q);
  // One beam request whether R, the middle button or both are held.
  in.beam = KeyDown(Key::R) || MouseDown(MouseButton::Middle);
  // P is not part of the snapshot: the screen keys flip the colour scheme once per press.
}
