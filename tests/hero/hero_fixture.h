// Shared set-up for the hero tests: a city from the test seed, a clean hero and helpers to
// drive UpdateHero with scripted input at a fixed step.
#pragma once
#include <gtest/gtest.h>
#include <cmath>
#include "app/app.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "render/render.h"
#include "world/world.h"
#include "support/sim_step.h"

constexpr float PI = 3.14159265f;

class HeroWorld : public ::testing::Test {
protected:
  void SetUp() override {
    gSeed = CITY_SEED;
    ResetGame();
    ResetHero();
    gTier = 0;
    G = 40;
    gShake = gBlur = gFlash = gFovKick = 0;
    gAimHit = false;
    gAimHeli = -1;
    camYaw = 0;
    camPitch = -0.22f;
  }
  // No traffic: contacts in the tests come only from the cars a test places.
  static void ClearTraffic() {
    for (auto &c : gCars) c.alive = false;
  }
  static void Step(const Input &in, int frames = 1) {
    for (int i = 0; i < frames; i++) UpdateHero(in, DT);
  }
  static void Idle(int frames) { Step(Input{}, frames); }
  // Walking forward (W) along world +x: the camera looks along +x.
  static Input Forward(bool sprint = false) {
    Input in{};
    in.moveZ = 1;
    in.sprint = sprint;
    return in;
  }
  // A standing city building at least `floors` high whose -x wall has open street in front of
  // it; the hero stands 2.5 in front of that wall, at the middle of the face.
  static int FindWall(int floors, Vector3 *front) {
    for (int i = 0; i < (int)gB.size(); i++) {
      const Building &b = gB[i];
      if (b.shaped || b.state != 0 || b.floors < floors) continue;
      if (b.x < -250 || b.x > 250 || b.z < -250 || b.z > 250) continue;
      Vector3 p = V3(b.x - 2.5f, 0, b.z + b.nz * b.cell * 0.5f);
      bool open = true;
      for (float d = 2.5f; d <= 11; d += 1) open = open && !HeroBlocked(V3(b.x - d, 0, p.z));
      if (open && HeroBlocked(V3(b.x + 1, 0, p.z))) {
        *front = p;
        return i;
      }
    }
    return -1;
  }
};
