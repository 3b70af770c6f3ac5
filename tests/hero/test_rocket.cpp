// The rocket ride to the moon, the pod and re-entry.
#include "hero_fixture.h"
#include <string>

namespace {

class Rocket : public HeroWorld {
protected:
  void SetUp() override {
    HeroWorld::SetUp();
    ClearTraffic();
    gFoes.clear();
  }
  static Input Grab() {
    Input in{};
    in.grab = true;
    return in;
  }
};

} // namespace

TEST_F(Rocket, PadNeedsToBeNearAndLow) {
  struct Case { const char *name; Vector3 at; bool launches; };
  const Case cases[] = {
      {"beside the pad", V3(-396, 0, 4), true},
      {"on a roof above 40", V3(-396, 45, 4), false},
      {"too far", V3(-386, 0, 4), false},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    ResetHero();
    H.pos = k.at;
    H.onGround = k.at.y == 0;
    EXPECT_EQ(TryLaunchRocket(), k.launches);
    EXPECT_EQ(H.act == HeroAct::Rocket, k.launches);
  }
}

TEST_F(Rocket, RideClimbsOutOfControlAndArrivesOnTheMoon) {
  H.pos = V3(-396, 0, 4);
  Step(Grab());
  ASSERT_EQ(H.act, HeroAct::Rocket);
  EXPECT_EQ(gRideV, 8);
  // No input steers the ride; the speed grows 34 per second.
  Input wild{};
  wild.moveX = 1;
  wild.moveZ = 1;
  wild.jumpPressed = wild.punch = wild.clap = wild.grab = true;
  Step(wild, 60);
  EXPECT_NEAR(gRideV, 8 + 34, 1e-2f);
  EXPECT_FLOAT_EQ(H.pos.x, -406);
  EXPECT_FLOAT_EQ(H.pos.z, -1.4f);
  EXPECT_FLOAT_EQ(H.pos.y, 34 + gRideY);
  EXPECT_EQ(H.act, HeroAct::Rocket);

  int frames = 0;
  while (H.act == HeroAct::Rocket && frames < 1200) {
    Idle(1);
    frames++;
  }
  ASSERT_EQ(H.act, HeroAct::None);
  EXPECT_EQ(gRideY, 0);
  EXPECT_EQ(std::string(gBanner), "THE MOON");
  EXPECT_FLOAT_EQ(H.pos.x, 6006);
  EXPECT_FLOAT_EQ(H.pos.y, 110);
  // Falling from 110 under the moon's gravity.
  G = 14;
  Idle(60);
  EXPECT_NEAR(H.vel.y, -4 - 14, 0.3f);
  EXPECT_FALSE(H.onGround);
}

// A restart in mid-flight puts the rocket back on its pad, with its tower.
TEST_F(Rocket, RestartDuringTheRideStandsTheRocketOnItsPad) {
  H.pos = V3(-396, 0, 4);
  Step(Grab());
  Idle(120);
  ASSERT_EQ(H.act, HeroAct::Rocket);
  ASSERT_GT(gRideY, 0);
  ResetHero();
  EXPECT_EQ(H.act, HeroAct::None);
  EXPECT_EQ(gRideY, 0);
}

TEST_F(Rocket, PodReentryCannotFlyAndLandsDeOrbited) {
  gTier = 5;
  G = 14;
  H.pos = V3(6004, 0, 20);
  Step(Grab());
  ASSERT_TRUE(H.reentry);
  EXPECT_NEAR(H.pos.y, 640 - 55 * DT, 0.01f);
  EXPECT_EQ(std::string(gBanner), "RE-ENTRY");
  G = 40;
  Input fly{};
  fly.jumpHeld = true;
  float vy = H.vel.y;
  Step(fly, 30);
  EXPECT_FALSE(gFlying);
  EXPECT_LT(H.vel.y, vy - 19) << "gravity pulls, SPACE does nothing";
  // Steer clear of the sky island over the centre: come down on the crossing at (64, 64),
  // open street in every city.
  H.pos.x = 64;
  H.pos.z = 64;
  int frames = 0;
  size_t craters = gCraters.size();
  while (!H.onGround && frames < 900) {
    Step(fly);
    frames++;
  }
  ASSERT_TRUE(H.onGround);
  EXPECT_FALSE(H.reentry);
  EXPECT_EQ(std::string(gBanner), "DE-ORBITED");
  EXPECT_LT(H.pos.y, 0.01f);
  EXPECT_NEAR(H.pos.x, 64, 1e-3f);
  EXPECT_NEAR(H.pos.z, 64, 1e-3f);
  // The strength-1.7 street slam: its crater has radius 0.42 (21 * 1.7 + 9).
  ASSERT_EQ(gCraters.size(), craters + 1);
  EXPECT_NEAR(gCraters.back().r, 0.42f * (21 * 1.7f + 9), 1e-3f);
  EXPECT_EQ(H.act, HeroAct::Land);
}
