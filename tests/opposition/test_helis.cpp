// Helicopters: the orbit, rockets, the kill and the crash.
#include "test_foes_fixture.h"
#include "support/sim_step.h"

namespace {


using HelisTest = OppositionTest;

// Returns a reference into gHelis, so a test that edits it edits the live record. The check is
// EXPECT_NE because gtest's ASSERT macros need a function that returns void.
Heli &Spawned() {
  Heli *h = SpawnHeli();
  EXPECT_NE(h, nullptr);
  return *h;
}

TEST_F(HelisTest, SpawnFillsFreeSlotsOnTheApproachCircle) {
  H.pos = V3(10, 20, -30);
  for (int i = 0; i < MAX_HELIS; i++) {
    // Nothing is freed inside the loop, so the i-th spawn must land in slot i, which shows that
    // the lowest free slot is taken first.
    Heli &h = Spawned();
    EXPECT_EQ(&h, &gHelis[i]);
    EXPECT_NEAR(V3DistXZ(h.pos, H.pos), 170, 1e-3);
    EXPECT_FLOAT_EQ(h.pos.y, 75);
    EXPECT_FLOAT_EQ(h.gunCd, 3);
  }
  EXPECT_EQ(SpawnHeli(), nullptr);
  // A slot counts as free once alive is false, even if downed is still set. The stale downed and
  // roll values are there to show that a respawn resets them.
  gHelis[2].alive = false;
  gHelis[2].downed = true;
  gHelis[2].roll = 2;
  Heli *h = SpawnHeli();
  ASSERT_EQ(h, &gHelis[2]);
  EXPECT_FALSE(h->downed);
  EXPECT_EQ(h->roll, 0);
}

TEST_F(HelisTest, OrbitHeightFollowsTheHeroButNeverBelowFortyTwo) {
  // The wanted height is 36 above the hero with a floor of 42: 20 gives 56, while 5 would give 41
  // and is raised to 42.
  struct Case { float heroY, want; };
  const Case cases[] = {{100, 136}, {0, 42}, {5, 42}, {20, 56}};
  for (const Case &c : cases) {
    // Emptying slot 0 lets each case start with a new helicopter there instead of adding another.
    gHelis[0] = Heli{};
    H.pos = V3(0, c.heroY, 0);
    H.act = HeroAct::Down;  // keep the sky free of rockets
    Heli &h = Spawned();
    // Forty seconds of frames, long enough to come down or climb from 75 and close in from 170 to
    // the orbit.
    for (int i = 0; i < 60 * 40; i++) UpdateFoes(DT);
    EXPECT_NEAR(h.pos.y, c.want, 0.5f) << c.heroY;
    EXPECT_NEAR(V3DistXZ(h.pos, H.pos), 58, 6) << c.heroY;
    // Faces the hero, nose down a little.
    EXPECT_NEAR(h.yaw, std::atan2(H.pos.x - h.pos.x, H.pos.z - h.pos.z), 1e-4);
    EXPECT_GE(h.tilt, 0.08f);
    EXPECT_LE(h.tilt, 0.34f);
  }
}

TEST_F(HelisTest, FiresRocketsAtTheHeroButNotWhileHeIsDown) {
  H.pos = V3(0, 0, 0);
  Heli &h = Spawned();
  // The timer runs out on the first frame but the shot is held back, so the first update after he
  // is up must fire.
  h.gunCd = 0.001f;
  H.act = HeroAct::Down;
  for (int i = 0; i < 30; i++) UpdateFoes(DT);
  EXPECT_EQ(LiveShots(), 0);
  H.act = HeroAct::None;
  UpdateFoes(DT);
  ASSERT_EQ(LiveShots(), 1);
  EXPECT_GE(h.gunCd, 2.8f);
  EXPECT_LE(h.gunCd, 4.8f);
  const Shot &s = gShots[0];
  EXPECT_EQ(s.kind, 0);
  EXPECT_FALSE(s.friendly);
  EXPECT_NEAR(V3Len(s.vel), 46, 1e-3);
  // The hero stands at the origin, so the aim point is 2 above his feet. A dot product of 0.999
  // allows about 2.6 degrees of error.
  Vector3 aim = V3Norm(V3(0, 2, 0) - s.pos);
  EXPECT_GT(V3Dot(V3Norm(s.vel), aim), 0.999f);
}

TEST_F(HelisTest, KillPaysOnceAndCrashesOnOpenGround) {
  H.pos = V3(0, 0, 0);
  Heli &h = Spawned();
  h.pos = V3(30, 40, 30);
  h.vel = V3(0, 0, 0);
  KillHeli(h);
  EXPECT_TRUE(h.downed);
  EXPECT_EQ(gHeliDone, 1);
  EXPECT_DOUBLE_EQ(gMoney, 16000000);
  KillHeli(h);  // a falling one cannot be killed again
  EXPECT_EQ(gHeliDone, 1);
  EXPECT_DOUBLE_EQ(gMoney, 16000000);

  float lastY = h.pos.y, roll = 0;
  int frames = 0;
  while (h.alive && frames < 600) {
    // Height and roll are read before each update, so after the loop they hold the last frame in
    // the air.
    lastY = h.pos.y;
    roll = h.roll;
    UpdateFoes(DT);
    frames++;
  }
  EXPECT_FALSE(h.alive);
  EXPECT_LT(h.pos.y, 1);  // went down to the street
  EXPECT_GE(lastY, 1);
  EXPECT_GT(roll, 0);
  EXPECT_EQ(gHeliDone, 1);
}

TEST_F(HelisTest, ADownedHeliCrashesOnTheRoofBelowIt) {
  H.pos = V3(0, 0, 0);
  AddBuilding(20, 20, 5, 5, 5);  // 20 high, x and z 20..40
  Heli &h = Spawned();
  h.pos = V3(30, 45, 30);
  h.vel = V3(0, 0, 0);
  KillHeli(h);
  // This must follow KillHeli, which sets a velocity of its own. Without sideways drift it stays
  // over the middle of the roof.
  h.vel = V3(0, -2, 0);  // straight down, whatever the kick drew
  int frames = 0;
  while (h.alive && frames < 600) {
    UpdateFoes(DT);
    frames++;
  }
  EXPECT_FALSE(h.alive);
  // The top is at 20, so the crash has to come within the first 2 units inside the building.
  EXPECT_GT(h.pos.y, 18);
  EXPECT_LT(h.pos.y, 20);
}

TEST_F(HelisTest, HangsStillWhileTheHeroIsOnTheMoonButFallingOnesKeepFalling) {
  H.pos = V3(0, 0, 0);
  Heli &flying = Spawned();
  Heli &falling = Spawned();
  flying.vel = V3(3, 1, 2);
  // Less than one frame is left, so a timer that still ran on the moon would change or fire at
  // once.
  flying.gunCd = 0.01f;
  falling.pos = V3(-50, 60, 0);
  KillHeli(falling);
  Vector3 at = flying.pos;
  float rotor = flying.rotor;
  float fallY = falling.pos.y;

  H.pos = V3(6000, 0, 0);
  for (int i = 0; i < 120; i++) UpdateFoes(DT);
  EXPECT_EQ(flying.pos.x, at.x);
  EXPECT_EQ(flying.pos.y, at.y);
  EXPECT_EQ(flying.pos.z, at.z);
  EXPECT_FLOAT_EQ(flying.gunCd, 0.01f);
  EXPECT_EQ(LiveShots(), 0);
  EXPECT_GT(flying.rotor, rotor);  // the rotor keeps turning
  EXPECT_LT(falling.pos.y, fallY - 10);

  H.pos = V3(0, 0, 0);  // back home: it fires at once
  UpdateFoes(DT);
  EXPECT_EQ(LiveShots(), 1);
}

}  // namespace
