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
