// Punch chain, whiff push, clap cone and cooldown, gear breaking.
#include "hero_fixture.h"
#include <cstring>

using Blows = HeroWorld;

namespace {
// A road crossing far from buildings and props: the middle of the road line x = -64.
const Vector3 ROAD = {-64, 0, -96};

Car &PlaceCar(int slot, Vector3 at, int mode = 3) {
  Car &c = gCars[slot];
  c = Car{};
  c.alive = true;
  c.kind = KIND_SEDAN;
  c.mode = mode;
  c.hp = 60;
  c.pos = V3(at.x, KIND[0].halfH, at.z);
  return c;
}
} // namespace

TEST_F(Blows, ChainGoesJabCrossUppercutAndRestartsAfterTheWindow) {
  ClearTraffic();
  H.pos = ROAD;
  Input lmb{};
  lmb.punch = true;
  int seen[4];
  for (int k = 0; k < 3; k++) {
    Step(lmb);
    ASSERT_EQ(H.act, HeroAct::Punch);
    seen[k] = H.punchN;
    while (H.act == HeroAct::Punch) Idle(1);
    EXPECT_FLOAT_EQ(H.chainT, 0.32f);
    Idle(5); // well inside the window
  }
  EXPECT_EQ(seen[0], 0);
  EXPECT_EQ(seen[1], 1);
  EXPECT_EQ(seen[2], 2);
  // The uppercut lifts him; back on his feet the chain has wrapped to the jab.
  Idle(60);
  ASSERT_TRUE(H.onGround);
  Step(lmb);
  seen[3] = H.punchN;
  EXPECT_EQ(seen[3], 0);
  while (H.act == HeroAct::Punch) Idle(1);
  EXPECT_EQ(H.punchN, 1);
  Idle(21); // 0.35 s > 0.32 s: the window closed
  Step(lmb);
  EXPECT_EQ(H.punchN, 0);
}

TEST_F(Blows, PunchTimingHitsAtPoint1AndEndsAtPoint36) {
  ClearTraffic();
  H.pos = ROAD;
  Input lmb{};
  lmb.punch = true;
  Step(lmb);
  int frames = 0;
  bool firedAt6 = false, firedAt7 = false;
  while (H.act == HeroAct::Punch) {
    Idle(1);
    frames++;
    if (frames == 5) firedAt6 = H.actFired; // actT 0.083: not yet
    if (frames == 7) firedAt7 = H.actFired; // actT 0.117: dealt
  }
  EXPECT_FALSE(firedAt6);
  EXPECT_TRUE(firedAt7);
  EXPECT_EQ(frames, 22); // actT passes 0.36 on the 22nd frame
  // A running punch can be restarted only after 0.2 s.
  Step(lmb);
  int n = H.punchN;
  Step(lmb);
  EXPECT_EQ(H.punchN, n);
  EXPECT_LT(H.actT, 0.05f);
}

TEST_F(Blows, WhiffStillPushesAndOnlyWhooshes) {
  ClearTraffic();
  H.pos = ROAD;
  H.yaw = 0;
  H.vel = V3(0, 0, 0);
  size_t words = gWords.size();
  double money = gMoney;
  H.punchN = 0;
  DoPunch();
  EXPECT_NEAR(H.vel.z, 10, 1e-5);
  EXPECT_NEAR(H.vel.x, 0, 1e-5);
  EXPECT_EQ(gWords.size(), words);
  EXPECT_EQ(gMoney, money);
  H.vel = V3(0, 0, 0);
  H.punchN = 2;
  DoPunch();
  EXPECT_NEAR(H.vel.z, 3, 1e-5);
  EXPECT_FLOAT_EQ(H.vel.y, 12);
}

TEST_F(Blows, PunchLaunchesCarAndWearsMitts) {
  ClearTraffic();
  H.pos = ROAD;
  H.yaw = 0;
  Car &c = PlaceCar(3, ROAD + V3(0, 0, 3.5f));
  H.punchN = 0;
  DoPunch();
  EXPECT_EQ(c.mode, 1);
  EXPECT_TRUE(c.airborne);
  EXPECT_NEAR(c.vel.z, 36, 1e-3);
  EXPECT_NEAR(c.vel.x, -5, 1e-3); // the jab pushes to the right of the hero
  EXPECT_LT(c.hp, 60);
  ASSERT_FALSE(gWords.empty());
  // Mitts: one point per landed punch; the last point breaks them.
  PlaceCar(3, ROAD + V3(0, 0, 3.5f));
  H.mitts = 1;
  H.mittsCol = Color{200, 30, 30, 255};
  H.punchN = 1;
  DoPunch();
  EXPECT_FLOAT_EQ(H.mitts, 0);
  ASSERT_FALSE(gFeed.empty());
  EXPECT_STREQ(gFeed.back().text, "STEEL MITTS WRECKED");
  EXPECT_TRUE(std::strcmp(gWords.back().text, "BUSTED!") == 0);
}

TEST_F(Blows, ClapHitsOnlyTheConeInRange) {
  ClearTraffic();
  H.pos = ROAD;
  camYaw = 0; // facing +z
  struct Case { const char *name; Vector3 off; bool hit; };
  const Case cases[] = {
      {"ahead", V3(0, 0, 20), true},
      {"edge of range", V3(0, 0, 43.5f), true},
      {"too far", V3(0, 0, 46), false},
      {"behind", V3(0, 0, -15), false},
      {"outside the cone", V3(15, 0, 15), false}, // dot 0.707 < 0.76
      {"inside the cone", V3(8, 0, 20), true},     // dot 0.93
  };
  for (int i = 0; i < 6; i++) PlaceCar(10 + i, ROAD + cases[i].off);
  Car &held = PlaceCar(20, ROAD + V3(0, 0, 10), 2);
  H.held = 20;
  DoClap();
  for (int i = 0; i < 6; i++) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(gCars[10 + i].mode == 1, cases[i].hit);
    EXPECT_EQ(gCars[10 + i].hp < 60, cases[i].hit);
  }
  EXPECT_EQ(held.mode, 2);
  EXPECT_FLOAT_EQ(held.hp, 60);
}

TEST_F(Blows, ClapCooldownAndNoClapWhileCarrying) {
  ClearTraffic();
  H.pos = ROAD;
  Input rmb{};
  rmb.clap = true;
  Step(rmb);
  EXPECT_EQ(H.act, HeroAct::Clap);
  EXPECT_FLOAT_EQ(H.clapCd, 2.2f);
  Idle(60);
  EXPECT_EQ(H.act, HeroAct::None);
  Step(rmb); // 1 s later: still cooling down
  EXPECT_EQ(H.act, HeroAct::None);
  Idle(72);
  Step(rmb);
  EXPECT_EQ(H.act, HeroAct::Clap);
  Idle(200);
  PlaceCar(0, H.pos + V3(0, 6, 0), 2);
  H.held = 0;
  Step(rmb);
  EXPECT_EQ(H.act, HeroAct::None);
}

TEST_F(Blows, MittsWearOnEveryLandedPunchEvenOnWallsOnlyAndBreakOnThe42nd) {
  ClearTraffic();
  gFoes.clear();
  for (auto &p : gProps) p.alive = false;
  Vector3 front{};
  int bi = FindWall(3, &front);
  ASSERT_GE(bi, 0);
  H.pos = front;
  H.yaw = PI / 2;  // facing the wall (+x)
  for (auto &t : gToys) ASSERT_GT(V3Dist(t.pos, H.pos), 20) << "a toy in reach would count as a hit";
  H.mitts = 42;
  H.mittsCol = Color{200, 30, 30, 255};
  H.punchN = 0;
  int before = gB[bi].left;
  DoPunch();
  EXPECT_LT(gB[bi].left, before) << "the punch broke cells";
  EXPECT_FLOAT_EQ(H.mitts, 41) << "cells alone still wear the mitts";
  // A whiff (nothing in reach) costs nothing.
  H.pos = ROAD;
  H.yaw = 0;
  DoPunch();
  EXPECT_FLOAT_EQ(H.mitts, 41);
  // Forty more landed punches leave one point; the 42nd landed punch breaks them.
  for (int i = 0; i < 40; i++) {
    PlaceCar(3, ROAD + V3(0, 0, 3.5f)).hp = 1e6f;
    H.punchN = i % 2;
    DoPunch();
  }
  EXPECT_FLOAT_EQ(H.mitts, 1);
  PlaceCar(3, ROAD + V3(0, 0, 3.5f)).hp = 1e6f;
  DoPunch();
  EXPECT_FLOAT_EQ(H.mitts, 0);
  ASSERT_FALSE(gFeed.empty());
  EXPECT_STREQ(gFeed.back().text, "STEEL MITTS WRECKED");
}

TEST_F(Blows, ACarPunchedBelow30ByMittsExplodesOnItsNextImpact) {
  const struct { const char *what; float mitts, hp; bool explodes; } rows[] = {
      {"mitts, 110 hp -> 15", 42, 110, true},
      {"mitts, 200 hp -> 105", 42, 200, false},
      {"bare fist, 40 hp -> 2", 0, 40, false},
  };
  for (auto &r : rows) {
    ClearTraffic();
    H.pos = ROAD;
    H.yaw = 0;
    H.mitts = r.mitts;
    H.punchN = 0;
    Car &c = PlaceCar(3, ROAD + V3(0, 0, 3.5f));
    c.hp = r.hp;
    DoPunch();
    ASSERT_GT(c.hp, 0) << r.what;
    EXPECT_EQ(c.thrown, r.explodes) << r.what;
    gWords.clear();
    for (int i = 0; i < 240 && c.airborne; i++) UpdateCars(DT);
    EXPECT_FALSE(c.airborne) << r.what << ": it came down";
    EXPECT_EQ(c.wrecked, r.explodes) << r.what;
    bool boom = false;
    for (const Word &w : gWords) boom = boom || std::strcmp(w.text, "KA-BOOM!") == 0;
    EXPECT_EQ(boom, r.explodes) << r.what;
  }
}
