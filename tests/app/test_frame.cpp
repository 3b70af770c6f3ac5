// One frame of the loop without a window: hit-stop, slow motion, zones and the per-state rules.
#include "app/app.h"
#include "claims/claims.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "render/render.h"
#include "world/world.h"
#include "support/sim_step.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {
struct FrameFixture : ::testing::Test {
  // An empty world with every module fresh: what an earlier test left (a claim's result on
  // screen, keys held, a banner) must not reach these frames. The input is the fixture's own.
  void SetUp() override {
    ResetOpposition();
    ResetDestruction();
    ResetFeedback();
    ResetClaims();
    ResetWorld();
    ResetHero();
    ResetCamera();
    ResetLedger();
    ResetPlayState();
    gTestMode = true;
    gGameState = GameState::Playing;
    gTime = 10;
    gStateT = 1;
    gSimClock = 0;
    gHitstop = gSlow = 0;
    gShake = 1; gBlur = 1; gChroma = 1; gFlash = 1; gFovKick = 0;
    gBannerT = 2;
    gHelpT = 3;
    gZone = 0;
    H = HeroInitial();
    H.pos = V3(-32, 0, -32);
  }
  const float dt = DT;
};
}  // namespace

TEST_F(FrameFixture, HitStopFreezesTheWorldButNotTheScreen) {
  gHitstop = 0.05f;
  gSlow = 0.5f;
  H.pos = V3(300, 0, 0);  // in the harbour: the zone banner must wait too
  In.punch = true;
  RunFrame(dt, FrameInput::Given);
  EXPECT_NEAR(gHitstop, 0.05f - dt, 1e-7);
  EXPECT_FLOAT_EQ(gSlow, 0.5f);
  EXPECT_FLOAT_EQ(gBannerT, 2);
  EXPECT_FLOAT_EQ(gHelpT, 3);
  EXPECT_EQ(gSimClock, 0);
  EXPECT_EQ(gZone, 0);
  EXPECT_FALSE(In.punch);                 // the frame's input is dropped
  EXPECT_NEAR(gShake, 0.935f, 1e-6);      // effects still decay with the raw step
  EXPECT_NEAR(gFlash, std::exp(-9 * dt), 1e-6);
  EXPECT_NEAR(gTime, 10 + dt, 1e-5);      // and the clocks run
  EXPECT_NEAR(gStateT, 1 + dt, 1e-6);
}

TEST_F(FrameFixture, SlowMotionScalesTheWorldStep) {
  struct Case { float slow, factor; };
  for (Case c : {Case{0.2f, 0.24f}, Case{0.1f, 0.62f}, Case{0, 1}}) {
    SetUp();
    gSlow = c.slow;
    RunFrame(dt, FrameInput::Given);
    EXPECT_NEAR(gSimClock, c.factor * dt, 1e-7) << c.slow;
    EXPECT_NEAR(gBannerT, 2 - c.factor * dt, 1e-6);  // timers run on the scaled step
    EXPECT_NEAR(gHelpT, 3 - c.factor * dt, 1e-6);
    EXPECT_NEAR(gShake, 0.935f, 1e-6);               // the screen on the raw one
  }
}

TEST_F(FrameFixture, GravityFollowsTheMoon) {
  H.pos = V3(6000, 0, 0);
  RunFrame(dt, FrameInput::Given);
  EXPECT_EQ(G, 14);
  H.pos = V3(0, 0, 0);
  RunFrame(dt, FrameInput::Given);
  EXPECT_EQ(G, 40);
}

TEST_F(FrameFixture, OnlyPlayDecaysEffectsAndTheMenusOrbit) {
  for (GameState state : {GameState::Title, GameState::Paused, GameState::Board}) {
    SetUp();
    gGameState = state;
    float yaw = camYaw;
    RunFrame(dt, FrameInput::Given);
    EXPECT_FLOAT_EQ(gShake, 1) << (int)state;
    EXPECT_FLOAT_EQ(gBlur, 1);
    EXPECT_EQ(gSimClock, 0);
    if (state == GameState::Paused) {
      EXPECT_EQ(camYaw, yaw);  // paused: nothing moves
    } else {
      EXPECT_NEAR(camYaw, gTime * 0.09f + 3.4f, 1e-5);
      EXPECT_FLOAT_EQ(camPitch, 0.07f);
      EXPECT_TRUE(H.onGround);
      EXPECT_FLOAT_EQ(H.armLBend, 1.5f);
      EXPECT_FLOAT_EQ(H.armRSpread, 0.75f);
    }
  }
}

TEST_F(FrameFixture, ZoneBannerOnEveryEntryAndNeverOnTheRocketOrTheMoon) {
  gZone = -1;
  H.pos = V3(0, 0, 0);
  EXPECT_FALSE(UpdateZone());  // no zone: only remembered
  EXPECT_EQ(gZone, 0);
  H.pos = V3(300, 0, 100);
  EXPECT_TRUE(UpdateZone());   // into the harbour
  EXPECT_EQ(gZone, 156);
  EXPECT_FALSE(UpdateZone());  // still there: once only
  H.pos = V3(0, 0, 0);
  EXPECT_FALSE(UpdateZone());  // out again
  EXPECT_EQ(gZone, 0);
  H.pos = V3(300, 0, 100);
  EXPECT_TRUE(UpdateZone());   // and back in: shown again
  H.pos = V3(0, 0, 320);
  H.act = HeroAct::Rocket;
  EXPECT_FALSE(UpdateZone());  // riding the rocket: the zone changes silently
  EXPECT_EQ(gZone, 167);
  H.act = HeroAct::None;
  H.pos = V3(0, 0, -320);
  EXPECT_FALSE(UpdateZone());  // the scrapyard shares the stadium's code
  H.pos = V3(6000, 0, 0);
  EXPECT_FALSE(UpdateZone());
  EXPECT_EQ(gZone, 0);
}
