// Heat: the level ladder with its banners and the boss, and the top-up census.
#include "test_foes_fixture.h"
#include "support/sim_step.h"

#include <string>

namespace {


using HeatTest = OppositionTest;

struct Census {
  int o = 0, s = 0, r = 0, c = 0, t = 0, h = 0;
};
Census Count() {
  Census n;
  for (const Foe &f : gFoes) {
    if (!f.alive || f.ragdoll) continue;
    n.o += f.kind == Officer;
    n.s += f.kind == Soldier;
    n.r += f.kind == Rocketeer;
  }
  for (const Car &c : gCars) {
    if (!c.alive || c.mode != Chase) continue;
    if (c.kind == KIND_TANK) n.t++;
    else n.c++;
  }
  for (const Heli &h : gHelis) n.h += h.alive;
  return n;
}

// Runs top-ups until nothing changes (every spawn can fail on a bad road point).
Census TopUpUntilFull() {
  for (int i = 0; i < 200; i++) {
    gSpawnT = 0;
    UpdateHeat(DT);
  }
  return Count();
}

TEST_F(HeatTest, LevelThresholdsAndTheirBanners) {
  struct Case { double money; int level; const char *banner; };
  const Case cases[] = {
      {799999, 0, ""},
      {800000, 1, "PREMIUMS UP"},
      {15000000, 2, "THE ARMY'S INVOLVED"},
      {100000000, 3, "THE TANKS ARE IN"},  // one jump over three thresholds: one banner
      {200000000, 4, "AIR SUPPORT"},
  };
  for (const Case &c : cases) {
    SetUp();
    gSpawnT = 100;
    gMoney = c.money;
    UpdateHeat(DT);
    EXPECT_EQ(gHeat, c.level) << c.money;
    EXPECT_EQ(gBanner, c.banner) << c.money;
    // Announced once: the next frame at the same money shows nothing new.
    gBanner.clear();
    UpdateHeat(DT);
    EXPECT_EQ(gBanner, "");
    EXPECT_EQ(gHeat, c.level);
  }
}

TEST_F(HeatTest, LevelNeverFalls) {
  gSpawnT = 100;
  gMoney = 90000000;
  UpdateHeat(DT);
  gMoney = 0;
  UpdateHeat(DT);
  EXPECT_EQ(gHeat, 3);
  gHeat = -2;
  UpdateHeat(DT);
  EXPECT_EQ(gHeat, 0);
}

TEST_F(HeatTest, TheTopLevelBringsTheBossInFreeRoamOnly) {
  gSpawnT = 100;
  H.pos = V3(200, 0, 200);
  gMoney = 420000000;
  UpdateHeat(DT);
  EXPECT_EQ(gHeat, 5);
  EXPECT_EQ(gBanner, "THE ADJUSTER");
  ASSERT_TRUE(B.alive);
  EXPECT_FLOAT_EQ(B.hp, 2600);
  EXPECT_FLOAT_EQ(B.maxHp, 2600);
  EXPECT_FLOAT_EQ(B.attackCd, 4);
  EXPECT_EQ(B.pos.y, 0);
  EXPECT_LE(std::fabs(B.pos.x), 236);
  EXPECT_LE(std::fabs(B.pos.z), 236);

  // Beaten already: level 5 in silence, no second boss.
  SetUp();
  gSpawnT = 100;
  gWon = true;
  gMoney = 500000000;
  UpdateHeat(DT);
  EXPECT_EQ(gHeat, 5);
  EXPECT_EQ(gBanner, "");
  EXPECT_FALSE(B.alive);

  // During a claim the ladder stops at 4.
  SetUp();
  gSpawnT = 100;
  gMisNoBoss = true;
  gMoney = 500000000;
  UpdateHeat(DT);
  EXPECT_EQ(gHeat, 4);
  EXPECT_EQ(gBanner, "AIR SUPPORT");
  EXPECT_FALSE(B.alive);
}

TEST_F(HeatTest, TheArmyBaseActsAsLevelTwo) {
  H.pos = V3(-380, 0, 40);
  gSpawnT = DT / 2;
  UpdateHeat(DT);
  EXPECT_FLOAT_EQ(gSpawnT, 1.6f);
  Census n = Count();
  EXPECT_EQ(n.o, 1);
  EXPECT_EQ(n.s, 2);
  EXPECT_EQ(n.r, 0);
  // The alarm brings a police car too: every road point is more than 70 from this spot.
  EXPECT_EQ(n.c, 1);
  EXPECT_EQ(n.t, 0);
  EXPECT_EQ(gHeat, 0);

  // Away from the base nothing comes at level 0.
  SetUp();
  H.pos = V3(0, 0, 0);
  gSpawnT = 0;
  UpdateHeat(DT);
  EXPECT_TRUE(gFoes.empty());
}

TEST_F(HeatTest, NoTopUpOnTheMoonWhileDownOrRiding) {
  struct Case { Vector3 pos; HeroAct act; };
  const Case cases[] = {{V3(6000, 0, 0), HeroAct::None}, {V3(0, 0, 0), HeroAct::Down}, {V3(0, 0, 0), HeroAct::Rocket}};
  for (const Case &c : cases) {
    SetUp();
    gMoney = 20000000;
    H.pos = c.pos;
    H.act = c.act;
    gSpawnT = 0.1f;
    for (int i = 0; i < 60; i++) UpdateHeat(DT);
    EXPECT_TRUE(gFoes.empty());
    EXPECT_LT(gSpawnT, -0.8f);  // kept counting down
    // Back on his feet at home: the top-up runs on the first frame.
    H.pos = V3(0, 0, 0);
    H.act = HeroAct::None;
    UpdateHeat(DT);
    EXPECT_FLOAT_EQ(gSpawnT, 1.6f);
    EXPECT_FALSE(gFoes.empty());
  }
}

TEST_F(HeatTest, CensusCapsAtFullStrengthAndHalvesWhileTheBossIsAlive) {
  struct Case { int level; bool boss; Census want; };
  const Case cases[] = {
      {1, false, {6, 0, 0, 3, 0, 0}},
      {2, false, {2, 14, 0, 3, 0, 0}},
      {3, false, {2, 14, 4, 2, 2, 0}},
      {4, false, {2, 14, 4, 2, 3, 3}},
      {3, true, {2, 8, 2, 2, 1, 0}},
      {4, true, {2, 8, 2, 2, 2, 2}},
  };
  for (const Case &c : cases) {
    SetUp();
    H.pos = V3(0, 0, 0);
    gHeat = c.level;
    gMoney = HEAT_MONEY[c.level];
    B.alive = c.boss;
    Census n = TopUpUntilFull();
    EXPECT_EQ(n.o, c.want.o) << c.level << c.boss;
    EXPECT_EQ(n.s, c.want.s) << c.level << c.boss;
    EXPECT_EQ(n.r, c.want.r) << c.level << c.boss;
    EXPECT_EQ(n.c, c.want.c) << c.level << c.boss;
    EXPECT_EQ(n.t, c.want.t) << c.level << c.boss;
    EXPECT_EQ(n.h, c.want.h) << c.level << c.boss;
  }
}

TEST_F(HeatTest, ClaimFloorRaisesTheEffectiveLevel) {
  H.pos = V3(0, 0, 0);
  gHeatFloor = 3;
  Census n = TopUpUntilFull();
  EXPECT_EQ(gHeat, 0);
  EXPECT_EQ(n.r, 4);
  EXPECT_EQ(n.t, 2);
}

TEST_F(HeatTest, ChasersNeverAppearRightNextToTheHero) {
  H.pos = V3(0, 0, 0);
  gHeat = 4;
  gMoney = HEAT_MONEY[4];
  TopUpUntilFull();
  for (const Car &c : gCars)
    if (c.alive) {
      EXPECT_GT(V3Dist(c.pos, H.pos), 70);
    }
}

TEST_F(HeatTest, ChaserDistanceIsMeasuredInThreeDimensions) {
  // Hovering 60 up, road points straight below are within 70 in 3D but points between
  // 36 and 70 away on the ground are not: those take a chaser, which a flat reading refused.
  const struct { float height; float nearestMin, nearestMax; } rows[] = {
      {0, 70, 1e9f},   // on the ground the two readings agree
      {60, 36, 70},    // up high: some chasers land closer than 70 horizontally
  };
  for (auto &r : rows) {
    for (Car &c : gCars) c.alive = false;
    H.pos = V3(0, r.height, 0);
    float nearest = 1e9f;
    int tries = 0;
    while (tries < 4000 && nearest >= 70) {
      AddChaser(KIND_COP);
      tries++;
      for (Car &c : gCars)
        if (c.alive) {
          EXPECT_GT(V3Dist(c.pos, H.pos), 70) << r.height;
          nearest = std::fmin(nearest, V3DistXZ(c.pos, H.pos));
          c.alive = false;
        }
    }
    EXPECT_GE(nearest, r.nearestMin) << r.height;
    EXPECT_LT(nearest, r.nearestMax) << r.height;
  }
}

}  // namespace
