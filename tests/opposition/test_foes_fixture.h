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

struct OppositionTest : ::testing::Test {
  void SetUp() override {
    gSeed = 2463534242u;
    G = 40;
    gB.clear();
    for (auto &row : gBlockB)
      for (auto &list : row) list.clear();
    gExtra.clear();
    gFoes.clear();
    for (Heli &h : gHelis) {
      h = Heli{};
      h.gunCd = 3;
    }
    for (Car &c : gCars) c = Car{};
    for (Shot &s : gShots) s = Shot{};
    gTracers.clear();
    H = Hero{};
    H.hp = 1000;
    H.scale = 1;
    H.held = -1;
    H.pos = V3(32, 0, 32);
    H.onGround = true;
    B = Boss{};
    B.hp = B.maxHp = 2600;
    B.attackCd = 4;
    gMoney = 0;
    gKills = 0;
    gHeliDone = 0;
    gHeat = 0;
    gHeatFloor = 0;
    gSpawnT = 2;
    gMisNoBoss = false;
    gWon = false;
    gBanner.clear();
    gBannerT = 0;
  }

  // A solid block of 2 x 2 x 2 cells over [x0, x0 + nx*cell) x [z0, ...), height floors*floorH.
  // It is listed in the city block that holds its corner, so keep it inside one block.
  static Building &AddBuilding(float x0, float z0, int nx, int nz, int floors, float cell = 4,
                               float floorH = 4) {
    gB.emplace_back();
    Building &b = gB.back();
    b.x = x0;
    b.z = z0;
    b.nx = nx;
    b.nz = nz;
    b.floors = floors;
    b.cell = cell;
    b.floorH = floorH;
    b.cells.assign((size_t)nx * nz * floors, 1);
    b.col = Color{120, 120, 130, 255};
    b.pristine = true;
    b.left = b.total = nx * nz * floors;
    b.state = 0;
    b.cellValue = 1000;
    int bx = (int)std::floor((x0 + 256) / 64), bz = (int)std::floor((z0 + 256) / 64);
    if (bx >= 0 && bx < 8 && bz >= 0 && bz < 8) gBlockB[bx][bz].push_back((int)gB.size() - 1);
    else gExtra.push_back((int)gB.size() - 1);
    return b;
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
