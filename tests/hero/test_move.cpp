// Locomotion driven through UpdateHero with scripted input at a fixed 60 Hz step.
#include "hero_fixture.h"

using Move = HeroWorld;

TEST_F(Move, StandingLeapWithoutInputGoesStraightUp) {
  ClearTraffic();
  H.vel = V3(20, 0, 9); // running speed is dropped by a leap without direction
  Input press{};
  press.jumpPressed = press.jumpHeld = true;
  Step(press);
  EXPECT_TRUE(H.charging);
  Input hold{};
  hold.jumpHeld = true;
  Step(hold, 50);
  EXPECT_FLOAT_EQ(H.charge, 1.0f);
  size_t craters = gCraters.size(), waves = gWaves.size();
  Input release{};
  release.jumpReleased = true;
  Step(release);
  EXPECT_FALSE(H.charging);
  EXPECT_FALSE(H.onGround);
  EXPECT_FLOAT_EQ(H.vel.x, 0);
  EXPECT_FLOAT_EQ(H.vel.z, 0);
  // Full charge at tier 0: (0.4 + 0.6) * 60 + 18 = 78, minus one frame of gravity.
  EXPECT_NEAR(H.vel.y, 78 - 40 * DT, 1e-3);
  EXPECT_EQ(gCraters.size(), craters + 1);
  EXPECT_GE(gWaves.size(), waves + 1);
  EXPECT_GT(H.squash, 1.2f); // stretched on take-off, already relaxing
}

TEST_F(Move, EarlyReleaseIsAHopWithoutWaveOrCrater) {
  ClearTraffic();
  Input press{};
  press.jumpPressed = press.jumpHeld = true;
  Step(press);
  Input hold{};
  hold.jumpHeld = true;
  Step(hold, 5);
  size_t craters = gCraters.size(), waves = gWaves.size();
  float fov = gFovKick;
  Input release{};
  release.jumpReleased = true;
  Step(release);
  float c = H.charge; // 7 frames of charge: 0.162
  ASSERT_LT(c, 0.3f);
  EXPECT_EQ(gCraters.size(), craters);
  EXPECT_EQ(gWaves.size(), waves);
  EXPECT_FLOAT_EQ(gFovKick, fov);
  float up = (0.4f * c * c + 0.6f * c) * 60 + 18;
  EXPECT_NEAR(H.vel.y, up - 40 * DT, 1e-3);
}

TEST_F(Move, WalkingIntoAWallStopsWithoutDamage) {
  ClearTraffic();
  Vector3 front{};
  int bi = FindWall(3, &front);
  ASSERT_GE(bi, 0);
  H.pos = front - V3(8, 0, 0);
  camYaw = PI / 2;
  Step(Forward(false), 120);
  const Building &b = gB[bi];
  EXPECT_EQ(b.left, b.total);
  EXPECT_LT(H.pos.x, b.x - 1.29f);
  EXPECT_GT(H.pos.x, b.x - 1.5f);
  EXPECT_TRUE(H.onGround);
  EXPECT_FALSE(H.clinging);
}

TEST_F(Move, SprintingFasterThan19SmashesThrough) {
  ClearTraffic();
  Vector3 front{};
  int bi = FindWall(3, &front);
  ASSERT_GE(bi, 0);
  H.pos = front - V3(8.5f, 0, 0);
  camYaw = PI / 2;
  float before = (float)gMoney;
  Step(Forward(true), 90);
  const Building &b = gB[bi];
  EXPECT_LT(b.left, b.total);
  EXPECT_GT(H.pos.x, b.x - 1.29f); // he got into the building
  EXPECT_GT((float)gMoney, before);
}

TEST_F(Move, ClingStartsOnlyBelowUpwardSpeed26AndNeverDivingOrCarrying) {
  ClearTraffic();
  Vector3 front{};
  int bi = FindWall(4, &front);
  ASSERT_GE(bi, 0);
  struct Case { const char *name; float vy; bool diving; bool carrying; bool clings; };
  const Case cases[] = {
      {"rising slowly", 20, false, false, true},
      {"falling", -10, false, false, true},
      // Gravity acts before the move: 26.7 reaches the wall at 26.03.
      {"rising at 26", 26.7f, false, false, false},
      {"rising fast", 30, false, false, false},
      {"diving", -10, true, false, false},
      {"carrying", 10, false, true, false},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    ResetHero();
    ClearTraffic();
    H.pos = front + V3(1.1f, 6, 0); // touching the wall within the first frame
    H.onGround = false;
    H.vel = V3(40, k.vy, 0);
    if (k.diving) {
      H.diving = true;
      H.diveDir = V3Norm(V3(1, -0.25f, 0));
      H.vel = H.diveDir * 40.0f;
    }
    if (k.carrying) {
      gCars[0] = Car{};
      gCars[0].alive = true;
      gCars[0].mode = 2;
      gCars[0].pos = H.pos + V3(0, 6, 0);
      H.held = 0;
    }
    Step(Input{}, 3);
    EXPECT_EQ(H.clinging, k.clings);
    if (k.clings) {
      EXPECT_FLOAT_EQ(H.wallN.x, -1);
      EXPECT_FLOAT_EQ(H.vel.y, -2.5f);
      EXPECT_NEAR(H.yaw, PI / 2, 1e-5);
    }
    gCars[0].alive = false;
  }
  (void)bi;
}

TEST_F(Move, WallLeapPushesOffTheWall) {
  ClearTraffic();
  Vector3 front{};
  ASSERT_GE(FindWall(4, &front), 0);
  H.pos = front + V3(0.5f, 6, 0);
  H.onGround = false;
  H.vel = V3(40, 5, 0);
  Step(Input{}, 3);
  ASSERT_TRUE(H.clinging);
  Input jump{};
  jump.jumpPressed = jump.jumpHeld = true;
  Step(jump);
  EXPECT_FALSE(H.clinging);
  EXPECT_LT(H.vel.x, 0);
  EXPECT_GT(H.vel.y, 35);
}

TEST_F(Move, DiveAimedUpwardStillGoesDownExceptAtAHelicopter) {
  H.pos = V3(-32, 30, -32);
  H.onGround = false;
  gAimHit = true;
  gAimPt = H.pos + V3(20, 6, 0); // above the chest, within 8
  StartDive();
  EXPECT_TRUE(H.diving);
  EXPECT_LT(H.diveDir.y, 0);
  EXPECT_NEAR(V3Len(H.diveDir), 1, 1e-5);
  EXPECT_NEAR(V3Len(H.vel), 112, 1e-3);

  ResetHero();
  H.pos = V3(-32, 30, -32);
  H.onGround = false;
  gHelis[0] = Heli{};
  gHelis[0].alive = true;
  gHelis[0].pos = H.pos + V3(10, 30, 0);
  gAimHeli = 0;
  StartDive();
  EXPECT_GT(H.diveDir.y, 0.5f);
  gHelis[0].alive = false;

  // No aim at all: down and slightly along the camera.
  ResetHero();
  H.pos = V3(-32, 30, -32);
  H.onGround = false;
  gAimHeli = -1;
  gAimHit = false;
  camYaw = 0;
  StartDive();
  EXPECT_NEAR(H.diveDir.y, -1 / std::sqrt(1 + 0.45f * 0.45f), 1e-5);
  EXPECT_GT(H.diveDir.z, 0);
}

TEST_F(Move, LeftButtonInTheAirDivesAndRagingDivesFaster) {
  ClearTraffic();
  H.pos = V3(-32, 40, -32);
  H.onGround = false;
  H.rageT = 5;
  Input lmb{};
  lmb.punch = true;
  Step(lmb);
  EXPECT_TRUE(H.diving);
  EXPECT_EQ(H.act, HeroAct::None);
  EXPECT_NEAR(V3Len(H.vel), 135, 1e-2);
}

TEST_F(Move, RoofLandingPutsFeetOnAStoreyMultiple) {
  ClearTraffic();
  int bi = -1;
  for (int i = 0; i < (int)gB.size(); i++)
    if (!gB[i].shaped && gB[i].state == 0 && gB[i].floors >= 4 && gB[i].nx >= 2 && gB[i].nz >= 2) { bi = i; break; }
  ASSERT_GE(bi, 0);
  const Building &b = gB[bi];
  float roof = b.floors * b.floorH;
  H.pos = V3(b.x + b.nx * b.cell * 0.5f, roof + 3, b.z + b.nz * b.cell * 0.5f);
  H.onGround = false;
  H.vel = V3(0, -5, 0); // touches down below 24: no slam
  // The roof catches him with a landing; right after, he counts as airborne again (nothing
  // solid is probed under his feet) and sinks until the roof catches him once more.
  bool landed = false;
  for (int i = 0; i < 60 && !landed; i++) {
    Idle(1);
    landed = H.vel.y == 0 && H.pos.y < roof + 0.01f;
  }
  ASSERT_TRUE(landed);
  EXPECT_NEAR(H.pos.y, roof + 0.001f, 1e-4);
  float m = std::fmod(H.pos.y - 0.001f, 4.0f);
  EXPECT_NEAR(m, 0, 1e-4);
  // Standing on the roof: he keeps being caught by it.
  Idle(90);
  EXPECT_GT(H.pos.y, roof - 0.55f);
  EXPECT_EQ(b.left, b.total);
}

TEST_F(Move, DiveStopsAtTheWorldEdge) {
  ClearTraffic();
  H.pos = V3(-540, 60, 500);
  H.onGround = false;
  H.diving = true;
  H.diveDir = V3Norm(V3(-1, -0.15f, 0));
  H.vel = H.diveDir * 112.0f;
  for (int i = 0; i < 30 && H.diving; i++) Idle(1);
  EXPECT_FALSE(H.diving);
  EXPECT_FLOAT_EQ(H.pos.x, -556);
  EXPECT_FLOAT_EQ(H.vel.x, 0);
  EXPECT_FLOAT_EQ(H.vel.z, 0);
  EXPECT_LE(H.vel.y, 0);
}

// High above the roofs, heading out of the city (and out of the moon's field) across each
// edge: the hero stops at the edge on either axis and either side.
TEST_F(Move, HeldInsideEveryEdge) {
  struct Case { const char *name; Vector3 from, vel; float *coord; float edge; };
  const Case cases[] = {
      {"west", V3(-540, 300, 0), V3(-50, 0, 0), &H.pos.x, -556},
      {"east", V3(540, 300, 0), V3(50, 0, 0), &H.pos.x, 556},
      {"south", V3(0, 300, -540), V3(0, 0, -50), &H.pos.z, -556},
      {"north", V3(0, 300, 540), V3(0, 0, 50), &H.pos.z, 556},
      {"moon west", V3(5740, 300, 0), V3(-50, 0, 0), &H.pos.x, 5730},
      {"moon east", V3(6260, 300, 0), V3(50, 0, 0), &H.pos.x, 6270},
      {"moon south", V3(6000, 300, -260), V3(0, 0, -50), &H.pos.z, -270},
      {"moon north", V3(6000, 300, 260), V3(0, 0, 50), &H.pos.z, 270},
  };
  ClearTraffic();
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    ResetHero();
    H.pos = k.from;
    H.onGround = false;
    H.vel = k.vel;
    Idle(60);
    EXPECT_FLOAT_EQ(*k.coord, k.edge);
  }
}

TEST_F(Move, RammedCarIsImmuneForHalfASecond) {
  ClearTraffic();
  H.pos = V3(-32, 0, -32);
  camYaw = PI / 2;
  H.vel = V3(28, 0, 0);
  Car &c = gCars[5];
  c = Car{};
  c.alive = true;
  c.kind = KIND_SEDAN;
  c.mode = Drive;
  c.hp = 60;
  c.pos = V3(-32 + 3.5f, KIND[0].halfH, -32);
  Step(Forward(true));
  EXPECT_EQ(c.mode, 1);
  EXPECT_FLOAT_EQ(c.hitCd, 0.5f);
  EXPECT_GT(c.vel.x, 30);
  EXPECT_LT(c.hp, 60);
  // Put it back in his path: nothing happens while the cooldown runs.
  c.mode = 0;
  c.vel = V3(0, 0, 0);
  c.pos = H.pos + V3(3.0f, KIND[0].halfH, 0);
  float hp = c.hp;
  H.vel = V3(28, 0, 0);
  Step(Forward(true));
  EXPECT_EQ(c.mode, 0);
  EXPECT_FLOAT_EQ(c.hp, hp);
  c.alive = false;
}

TEST_F(Move, SlowContactBumpsADrivingCar) {
  ClearTraffic();
  H.pos = V3(-32, 0, -32);
  H.vel = V3(5, 0, 0);
  Car &c = gCars[7];
  c = Car{};
  c.alive = true;
  c.kind = KIND_SEDAN;
  c.mode = Drive;
  c.hp = 60;
  c.pos = V3(-32 + 3.0f, KIND[0].halfH, -32);
  Idle(1);
  EXPECT_EQ(c.mode, 1);
  EXPECT_FLOAT_EQ(c.hitCd, 0.6f);
  EXPECT_FLOAT_EQ(c.vel.y, 6);
  c.alive = false;
}

TEST_F(Move, FlightFromTierThreeFollowsTheCamera) {
  ClearTraffic();
  gTier = 3;
  H.pos = V3(-32, 40, -32);
  H.onGround = false;
  camYaw = 0;
  camPitch = 0;
  Input in{};
  in.jumpHeld = true;
  in.moveZ = 1;
  Step(in, 180);
  EXPECT_TRUE(gFlying);
  EXPECT_NEAR(H.vel.z, 46, 1.0f);
  EXPECT_NEAR(H.vel.y, 0, 1.0f);
  // Letting go of SPACE: normal gravity again.
  in.jumpHeld = false;
  float vy = H.vel.y;
  Step(in);
  EXPECT_FALSE(gFlying);
  EXPECT_NEAR(H.vel.y, vy - 40 * DT, 1e-3);
}

TEST_F(Move, WalkingSpeedSettlesNear17AndSprintNear34) {
  ClearTraffic();
  H.pos = V3(-32, 0, -32);
  camYaw = 0;
  Input in{};
  in.moveZ = 1;
  Step(in, 20);
  H.pos = V3(-32, 0, -32);
  Step(in, 20);
  EXPECT_NEAR(H.vel.z, 17.69f, 0.2f);
  in.sprint = true;
  H.pos = V3(-32, 0, -32);
  Step(in, 25);
  H.pos = V3(-32, 0, -32);
  Step(in, 25);
  EXPECT_NEAR(H.vel.z, 34.09f, 0.2f);
}

TEST_F(Move, BodyContactsFlingFootUnitsAndMarkProps) {
  ClearTraffic();
  // A standing street prop of the city (lamp post or hydrant) and a foot unit beside it.
  int pi = -1;
  for (int i = 0; i < (int)gProps.size(); i++)
    if (gProps[i].alive && (gProps[i].kind == 0 || gProps[i].kind == 1) && std::fabs(gProps[i].pos.x) < 200) { pi = i; break; }
  ASSERT_GE(pi, 0);
  Vector3 at = gProps[pi].pos;
  gFoes.clear();
  Foe f{};
  f.alive = true;
  f.pos = at + V3(0, 0, 1.5f);
  gFoes.push_back(f);
  struct Case { const char *name; float speed; bool hits; };
  for (Case k : {Case{"walking", 8, false}, Case{"running", 14, true}}) {
    SCOPED_TRACE(k.name);
    gFoes[0].ragdoll = false;
    gFoes[0].pos = at + V3(0, 0, 1.5f);
    gProps[pi].waveId = 0;
    H.pos = at + V3(-1.0f, 0, 0);
    H.vel = V3(0, 0, k.speed);
    H.onGround = true;
    Idle(1);
    EXPECT_EQ(gFoes[0].ragdoll, k.hits);
    EXPECT_EQ(gProps[pi].waveId == -1, k.hits);
  }
  gFoes.clear();
}

TEST_F(Move, FastUpwardHitBreaksTheCeiling) {
  ClearTraffic();
  int bi = -1;
  for (int i = 0; i < (int)gB.size(); i++)
    if (!gB[i].shaped && gB[i].state == 0 && gB[i].floors >= 6 && gB[i].nx >= 2) { bi = i; break; }
  ASSERT_GE(bi, 0);
  Building &b = gB[bi];
  // Knock out a column of two floors so he stands in a hollow under the third floor.
  for (int iy = 0; iy < 2; iy++)
    for (int iz = 0; iz < 2 && iz < b.nz; iz++)
      for (int ix = 0; ix < 2; ix++) b.cells[CellIndex(b, ix, iy, iz)] = 0;
  H.pos = V3(b.x + b.cell, 0.5f, b.z + b.cell);
  H.onGround = false;
  int left = b.left;
  H.vel = V3(0, 20, 0); // slow: stops under the ceiling
  Idle(10);
  EXPECT_EQ(b.left, left);
  EXPECT_LE(H.pos.y, 8 - 4.6f + 1.0f);
  H.vel = V3(0, 60, 0); // fast: breaks through
  Idle(1);
  EXPECT_LT(b.left, left);
}

TEST_F(Move, BusyOnTheGroundStillSteersButTheDownedHeroStaysPut) {
  ClearTraffic();
  const struct { const char *what; HeroAct act; bool steers; } rows[] = {
      {"ripping", HeroAct::Rip, true}, {"landing recovery", HeroAct::Land, true}, {"down", HeroAct::Down, false}};
  for (auto &r : rows) {
    ResetHero();
    H.pos = V3(-32, 0, -32);
    H.onGround = true;
    H.yaw = 0;  // facing +z
    H.act = r.act;
    H.actT = 0;
    gRespawn = 4;
    camYaw = PI / 2;  // W points along +x
    Step(Forward(), 10);
    ASSERT_EQ(H.act, r.act) << r.what;  // still busy after the ten frames
    if (r.steers) {
      // Steering alone: acceleration 27 against the busy hero's zero-speed easing, and the
      // turn at rate 5 (not the free hero's 11): 10 frames give about 56 % of a quarter turn.
      EXPECT_NEAR(H.yaw, PI / 2 * (1 - std::exp(-5.0f * 10 * DT)), 0.02f) << r.what;
      EXPECT_GT(H.vel.x, 1.5f) << r.what;
      EXPECT_LT(H.vel.x, 3.0f) << r.what;
      EXPECT_GT(H.pos.x, -32) << r.what;
    } else {
      EXPECT_EQ(H.yaw, 0.0f) << r.what;
      EXPECT_EQ(H.vel.x, 0.0f) << r.what;
      EXPECT_EQ(H.pos.x, -32.0f) << r.what;
    }
  }
}
