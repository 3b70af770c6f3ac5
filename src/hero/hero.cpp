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
