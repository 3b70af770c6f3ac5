// Foot units: placement, walking, shooting, ragdolls and the kill booking.
#include "test_foes_fixture.h"
#include "support/sim_step.h"

namespace {


using FoesTest = OppositionTest;

TEST_F(FoesTest, SpawnUsesFreeRecordsAndStopsAtForty) {
  for (int i = 0; i < MAX_FOES; i++) ASSERT_NE(SpawnFoeNear(Officer), nullptr);
  ASSERT_EQ(gFoes.size(), (size_t)MAX_FOES);

  EXPECT_EQ(SpawnFoeNear(Soldier), nullptr);
  EXPECT_EQ(gFoes.size(), (size_t)MAX_FOES);
  for (const Foe &f : gFoes) EXPECT_EQ(f.kind, Officer);

  gFoes[17].alive = false;
  gFoes[17].ragdoll = true;
  gFoes[17].ragT = 4.6f;
  Foe *n = SpawnFoeNear(Rocketeer);
  ASSERT_EQ(n, &gFoes[17]);
  EXPECT_EQ(gFoes.size(), (size_t)MAX_FOES);
  // A fresh unit: nothing left over from the ragdoll it replaces.
  EXPECT_TRUE(n->alive);
  EXPECT_FALSE(n->ragdoll);
  EXPECT_EQ(n->kind, Rocketeer);
  EXPECT_EQ(n->ragT, 0);
  EXPECT_EQ(n->pos.y, 0);
  EXPECT_GE(n->shotCd, 1);
  EXPECT_LE(n->shotCd, 3);
}

TEST_F(FoesTest, PlacementStaysOnDryOpenGround) {
  // Fill the blocks east, north and west of the hero's so that many proposals hit buildings.
  AddBuilding(66, 0, 15, 16, 3);
  AddBuilding(0, 66, 16, 15, 3);
  AddBuilding(-62, 0, 15, 16, 3);
  struct Case { Vector3 hero; };
  const Case cases[] = {
      {V3(32, 0, 32)},    // among the buildings
      {V3(250, 0, 0)},    // on the harbour shore: east of 280 is sea
      {V3(360, 0, 0)},    // on the islet's edge
      {V3(-250, 0, 240)}, // a corner of the city
  };
  for (const Case &c : cases) {
    H.pos = c.hero;
    int placed = 0;
    for (int i = 0; i < 300; i++) {
      gFoes.clear();
      Foe *f = SpawnFoeNear(Soldier);
      if (!f) continue;
      placed++;
      float d = V3DistXZ(f->pos, c.hero);
      EXPECT_GE(d, 55 - 0.01f);
      EXPECT_LE(d, 95 + 0.01f);
      float ix = f->pos.x - 426, iz = f->pos.z;
      EXPECT_TRUE(f->pos.x <= 280 || ix * ix + iz * iz <= 72 * 72) << f->pos.x << "," << f->pos.z;
      EXPECT_FALSE(PointSolid(V3(f->pos.x, 1, f->pos.z)));
      EXPECT_LE(std::fabs(f->pos.x), 556);
      EXPECT_LE(std::fabs(f->pos.z), 556);
      // Facing the hero it was placed around.
      float toHero = std::atan2(c.hero.x - f->pos.x, c.hero.z - f->pos.z);
      EXPECT_NEAR(std::cos(f->yaw - toHero), 1, 1e-3);
    }
    EXPECT_GT(placed, 100) << c.hero.x;
  }
  // Far out at sea no attempt can succeed.
  H.pos = V3(1200, 0, 0);
  gFoes.clear();
  EXPECT_EQ(SpawnFoeNear(Officer), nullptr);
  EXPECT_TRUE(gFoes.empty());
}

TEST_F(FoesTest, WalkingIntoAWallSlidesOrStandsAndStillShoots) {
  // Hero due +z of the unit; a wall across the way. dir = (0, 1): the side step is -x.
  H.pos = V3(10, 0, 50);
  AddBuilding(4, 12, 4, 1, 3);  // x 4..20, z 12..16
  Foe &f = PutFoe(Soldier, V3(10, 0, 11.95f));
  UpdateFoes(DT);
  EXPECT_NEAR(f.pos.z, 11.95f, 1e-5);
  EXPECT_NEAR(f.pos.x, 10 - 8 * DT, 1e-4);  // slid sideways

  // Side blocked as well: it stands, and still shoots when its timer runs out.
  AddBuilding(0, 4, 1, 4, 3);  // x 0..4, z 4..20
  f.pos = V3(4.05f, 0, 11.95f);
  f.shotCd = 0.001f;
  UpdateFoes(DT);
  EXPECT_NEAR(f.pos.x, 4.05f, 1e-5);
  EXPECT_NEAR(f.pos.z, 11.95f, 1e-5);
  EXPECT_EQ(gTracers.size(), 1u);
  EXPECT_GT(f.shotCd, 0);
}

TEST_F(FoesTest, OfficerAtNinetyFiveClosesInBeforeShooting) {
  H.pos = V3(0, 0, 0);
  Foe &f = PutFoe(Officer, V3(0, 0, 95), 0);
  int frames = 0;
  float dBefore = 95;
  while (gTracers.empty() && frames < 200) {
    dBefore = V3DistXZ(f.pos, H.pos);
    UpdateFoes(DT);
    frames++;
  }
  ASSERT_FALSE(gTracers.empty());
  EXPECT_LT(dBefore, 90);               // fired on the first frame inside 90 ...
  EXPECT_GT(dBefore, 90 - 8 * DT - 1e-3);  // ... not later
  EXPECT_LT(V3DistXZ(f.pos, H.pos), 90);
  EXPECT_GT(frames, 30);
}

TEST_F(FoesTest, ShotThroughABuildingStopsAtTheWallAndNeverHurts) {
  H.pos = V3(20, 0, 50);
  AddBuilding(8, 28, 6, 2, 4);  // x 8..32, z 28..36, 16 high: between them
  Foe &f = PutFoe(Soldier, V3(20, 0, 20));
  for (int i = 0; i < 60; i++) {
    f.shotCd = 0;
    f.pos = V3(20, 0, 20);
    UpdateFoes(DT);
  }
  ASSERT_EQ(gTracers.size(), 60u);
  for (const Tracer &t : gTracers) {
    EXPECT_GE(t.to.z, 28);
    EXPECT_LT(t.to.z, 28 + 1.5f + 1e-3);  // the first sample inside the wall
    EXPECT_TRUE(PointSolid(t.to));
  }
  EXPECT_EQ(H.hp, 1000);

  // The same volley in the open does hit now and then.
  gB.clear();
  for (auto &row : gBlockB)
    for (auto &list : row) list.clear();
  gTracers.clear();
  for (int i = 0; i < 60; i++) {
    f.shotCd = 0;
    f.pos = V3(20, 0, 20);
    UpdateFoes(DT);
  }
  EXPECT_LT(H.hp, 1000);
  for (const Tracer &t : gTracers) EXPECT_NEAR(V3DistXZ(t.to, H.pos), 0, 2.2f);
}

TEST_F(FoesTest, FlingingPaysOnceAndFeedsTheHero) {
  Foe &f = PutFoe(Officer, V3(40, 0, 40));
  H.rage = 99.2f;
  H.hp = 997;
  FoeRag(f, V3(5, 20, 0));
  EXPECT_TRUE(f.ragdoll);
  EXPECT_EQ(gKills, 1);
  EXPECT_DOUBLE_EQ(gMoney, 4000);
  EXPECT_FLOAT_EQ(H.rage, 100);
  EXPECT_FLOAT_EQ(H.hp, 1000);
  EXPECT_FLOAT_EQ(f.vel.y, 20);

  FoeRag(f, V3(0, 50, 0));  // already flying: nothing
  EXPECT_EQ(gKills, 1);
  EXPECT_DOUBLE_EQ(gMoney, 4000);
  EXPECT_FLOAT_EQ(f.vel.y, 20);
}

TEST_F(FoesTest, RagdollFallsBouncesAndIsFreedAfterFourAndAHalfSeconds) {
  Foe &f = PutFoe(Soldier, V3(40, 0, 40));
  FoeRag(f, V3(0, 20, 0));
  float maxY = 0;
  bool bounced = false;
  float prevVy = f.vel.y;
  float t = 0;
  while (f.alive && t < 6) {
    UpdateFoes(DT);
    t += DT;
    maxY = std::fmax(maxY, f.pos.y);
    EXPECT_GE(f.pos.y, 0.4f);
    if (prevVy < 0 && f.vel.y > 0) bounced = true;
    prevVy = f.vel.y;
  }
  EXPECT_GT(maxY, 4);
  EXPECT_TRUE(bounced);
  EXPECT_NEAR(t, 4.5f, 2 * DT);
  EXPECT_TRUE(gTracers.empty());  // a ragdoll never shoots
}

TEST_F(FoesTest, UnitsLeaveWhenTheHeroIsFarAndBackOffWhenClose) {
  H.pos = V3(0, 0, 0);
  Foe &far = PutFoe(Soldier, V3(0, 0, 171));
  Foe &near = PutFoe(Officer, V3(0, 0, 10));
  UpdateFoes(DT);
  EXPECT_FALSE(far.alive);
  EXPECT_NEAR(near.pos.z, 10 + 9.5f * DT, 1e-4);
  EXPECT_NEAR(near.yaw, std::atan2(0.0f, -1.0f), 1e-5);  // facing the hero
}

TEST_F(FoesTest, NobodyFiresAtADownedHeroAndAllFireWhenHeIsUp) {
  H.pos = V3(0, 0, 0);
  H.act = HeroAct::Down;
  PutFoe(Officer, V3(30, 0, 0), 0);
  PutFoe(Soldier, V3(-20, 0, 20), 0);
  PutFoe(Soldier, V3(0, 0, -40), 0);
  PutFoe(Rocketeer, V3(50, 0, 5), 0);
  for (int i = 0; i < 120; i++) UpdateFoes(DT);
  EXPECT_TRUE(gTracers.empty());
  EXPECT_EQ(LiveShots(), 0);
  for (const Foe &f : gFoes) EXPECT_LE(f.shotCd, 0);

  H.act = HeroAct::None;
  UpdateFoes(DT);
  EXPECT_EQ(gTracers.size(), 3u);
  EXPECT_EQ(LiveShots(), 1);
  for (const Foe &f : gFoes) EXPECT_GT(f.shotCd, 0);
  for (const Shot &s : gShots) {
    if (!s.alive) continue;
    EXPECT_EQ(s.kind, 0);
    EXPECT_FALSE(s.friendly);
    EXPECT_NEAR(V3Len(s.vel), 44, 1e-3);
  }
}

}  // namespace
