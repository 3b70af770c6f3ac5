// A bare island for the opposition tests: no buildings but the ones a test puts up,
// the hero standing in the open, every actor container empty.
#pragma once
#include <gtest/gtest.h>

#include "app/app.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "world/world.h"
#include "support/test_building.h"
#include "support/sim_step.h"

struct OppositionTest : ::testing::Test {
  void SetUp() override {
    gSeed = TEST_SEED;
    G = 40;
    ResetWorld();
    ResetOpposition();
    for (Car &c : gCars) c = Car{};
    H = Hero{};
    H.hp = 1000;
    H.scale = 1;
    H.held = -1;
    H.pos = V3(32, 0, 32);
    H.onGround = true;
    gMoney = 0;
    gBanner.clear();
    gBannerT = 0;
  }

  // A solid block of cells of 4 over [x0, x0 + nx*4) x [z0, ...), `floors` floors of 4, each
  // cell worth 1000. Listed in the city block that holds its corner, so keep it inside one block.
  static Building &AddBuilding(float x0, float z0, int nx, int nz, int floors) {
    return TestBuilding(x0, z0, nx, nz, floors).Cell(4).CellValue(1000).Colour(Color{120, 120, 130, 255}).Add();
  }

  static Foe &PutFoe(int kind, Vector3 pos, float shotCd = 10) {
    Foe f{};
    f.alive = true;
    f.kind = kind;
    f.pos = pos;
    f.shotCd = shotCd;
    gFoes.push_back(f);
    return gFoes.back();
  }

  static int LiveShots() {
    int n = 0;
    for (const Shot &s : gShots) n += s.alive;
    return n;
  }
};
