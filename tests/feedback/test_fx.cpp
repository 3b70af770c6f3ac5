// Particle pool, spawners, flares and the effects update.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/app.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "world/world.h"
#include "support/sim_step.h"

namespace {

// Feeds the particle, debris, flare, word and marker stores through their spawners and steps them
// with UpdateFx, checking motion, ageing and overflow. Particles and debris live in fixed rings
// whose index names the slot written last, so after a reset the first item is in slot 1. Flares,
// words and markers are lists from which expired entries are removed. SetUp clears all of this and
// is called again inside tests that need slot numbers to start over.
struct FxTest : ::testing::Test {
  void SetUp() override {
    gSeed = TEST_SEED;
    for (Particle &p : gP) p = Particle{};
    gPI = 0;
    for (DebrisPiece &d : gD) d = DebrisPiece{};
    gDI = 0;
    gFlares.clear();
    gWords.clear();
    gFeed.clear();
    gMarkers.clear();
    gCombo = 0;
    gComboT = 0;
    gComboPop = 0;
    gMoney = 0;
    // On the title screen UpdateFx emits no hero trail, so tests that count particles or read
    // slots see only what they spawned themselves.
    gGameState = GameState::Title;
    G = 40;
  }
  static int Alive() {
    int n = 0;
    for (const Particle &p : gP) n += p.life > 0;
    return n;
  }
};

TEST_F(FxTest, PoolKeepsTheLast3500OfABiggerBurst) {
  // Life doubles as a serial number: the burst carries 100 to 3699, and its last 100 particles
  // replace those with 100 to 199, leaving 200 as the lowest.
  for (int i = 0; i < 3600; i++) Emit({0, 50, 0}, {0, 0, 0}, 100.0f + i, 1, 0, 0, 0, {255, 255, 255, 255}, false);
  EXPECT_EQ(Alive(), MAX_PARTICLES);
  float lo = 1e9f, hi = 0;
  for (const Particle &p : gP) lo = std::min(lo, p.life), hi = std::max(hi, p.life);
  EXPECT_FLOAT_EQ(lo, 200.0f); // the first 100 were overwritten
  EXPECT_FLOAT_EQ(hi, 3699.0f);
  EXPECT_EQ(gPI, 3600 % MAX_PARTICLES);
  EXPECT_FLOAT_EQ(gP[gPI].life, 3699.0f); // gPI is the slot written last
}

TEST_F(FxTest, EmitSetsFadeStartAndRandomAngle) {
  Emit({1, 2, 3}, {4, 5, 6}, 2, 0.5f, 1, 3, 0.2f, {10, 20, 30, 40}, true);
  const Particle &p = gP[1];
  EXPECT_FLOAT_EQ(p.maxLife, 2);
  EXPECT_TRUE(p.additive);
  EXPECT_GE(p.rot, 0);
  EXPECT_LE(p.rot, 6.28f);
}

TEST_F(FxTest, BounceNeedsGravityAboveOne) {
  struct Case { float grav; bool bounces; } cases[] = {{26, true}, {1.5f, true}, {1, false}, {-0.4f, false}};
  for (const Case &c : cases) {
    SetUp();
    // At 6 units a second one frame covers about 0.1, which takes the particle from 0.11 to below
    // the bounce height of 0.1 in every case, so only gravity decides the outcome.
    Emit({0, 0.11f, 0}, {0, -6, 0}, 5, 1, 0, c.grav, 0, {255, 255, 255, 255}, false);
    Particle &p = gP[gPI];
    float dt = DT;
    float vyBefore = p.vel.y - c.grav * dt; // drag 0
    UpdateFx(dt);
    if (c.bounces) {
      EXPECT_FLOAT_EQ(p.pos.y, 0.1f) << c.grav;
      EXPECT_FLOAT_EQ(p.vel.y, vyBefore * -0.3f) << c.grav;
    } else {
      EXPECT_LT(p.pos.y, 0.1f) << c.grav;
      EXPECT_LT(p.vel.y, 0) << c.grav;
    }
  }
}

TEST_F(FxTest, ParticleMotionDragGrowthAndDeath) {
  Emit({0, 10, 0}, {10, 0, 0}, 0.05f, 0.1f, -10, 0, 60, {255, 255, 255, 255}, false);
  Particle &p = gP[gPI];
  UpdateFx(0.02f);
  // Drag 60 over 0.02 s would exceed a full stop: k clamps to 0.
  EXPECT_FLOAT_EQ(p.vel.x, 0);
  EXPECT_FLOAT_EQ(p.size, 0.02f); // never below 0.02
  // Life runs 0.05, 0.03, 0.01, -0.01, so the third update is the one that kills it.
  UpdateFx(0.02f);
  UpdateFx(0.02f);
  EXPECT_LE(p.life, 0);
  float y = p.pos.y;
  UpdateFx(0.02f); // a dead slot is left alone
  EXPECT_FLOAT_EQ(p.pos.y, y);
}

TEST_F(FxTest, DebrisHangsDuringItsDelayThenFallsAndAges) {
  Debris({0, 20, 0}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, {255, 0, 0, 255}, 1.0f, 0.5f);
  DebrisPiece &d = gD[gDI];
  // The delay of 0.5 s is 30 frames. Checking at 29 and then running 2 more keeps float rounding
  // at the boundary from deciding the result. Life does not count down until the delay is over.
  for (int i = 0; i < 29; i++) UpdateFx(DT);
  EXPECT_FLOAT_EQ(d.pos.y, 20);
  EXPECT_FLOAT_EQ(d.life, 1.0f);
  for (int i = 0; i < 2; i++) UpdateFx(DT); // delay runs out
  for (int i = 0; i < 10; i++) UpdateFx(DT);
  EXPECT_LT(d.pos.y, 20);
  EXPECT_LT(d.life, 1.0f);
  EXPECT_GT(d.life, 0.8f);
  EXPECT_TRUE(d.active);
  for (int i = 0; i < 60; i++) UpdateFx(DT);
  EXPECT_FALSE(d.active);
}

TEST_F(FxTest, DebrisBouncesOnItsOwnHalfHeight) {
  Debris({0, 0.6f, 0}, {10, -20, 10}, {1, 0.5f, 1}, {255, 0, 0, 255}, 5, 0);
  DebrisPiece &d = gD[gDI];
  Vector3 spin = d.spin;
  float dt = DT;
  // Gravity is added before the bounce, so the speed reflected is about -20.67 and the rebound
  // about 7.23. The move of 0.34 takes the piece from 0.6 to below its resting height of 0.5.
  float vy = -20 - G * dt;
  UpdateFx(dt);
  EXPECT_FLOAT_EQ(d.pos.y, 0.5f);
  EXPECT_FLOAT_EQ(d.vel.x, 6.5f);
  EXPECT_FLOAT_EQ(d.vel.z, 6.5f);
  EXPECT_FLOAT_EQ(d.vel.y, vy * -0.35f);
  EXPECT_FLOAT_EQ(d.spin.x, spin.x * 0.6f);
}

TEST_F(FxTest, DebrisRingOverwritesTheOldest) {
  // Writing starts at slot 1, so the 800th piece goes to slot 0 and the next one returns to slot
  // 1. Slot 2 keeps the second piece, with life 11.
  for (int i = 0; i < MAX_DEBRIS + 1; i++) Debris({0, 5, 0}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3, 255}, 10.0f + i, 0);
  EXPECT_EQ(gDI, 1);
  EXPECT_FLOAT_EQ(gD[1].life, 10.0f + MAX_DEBRIS); // the 801st took slot 1, the first one written
  EXPECT_FLOAT_EQ(gD[2].life, 11.0f);
  EXPECT_FALSE(gD[1].flag);
}

TEST_F(FxTest, FlaresAreCappedAt61AndExpire) {
  for (int i = 0; i < 62; i++) AddFlare({0, 0, 0}, 1.0f + i, {255, 255, 255, 255}, 1, 4);
  ASSERT_EQ((int)gFlares.size(), 61);
  EXPECT_FLOAT_EQ(gFlares.front().size, 2.0f); // the first one went
  EXPECT_FLOAT_EQ(gFlares.back().size, 62.0f);
  EXPECT_FLOAT_EQ(gFlares.back().maxLife, 1);
  gFlares.clear();
  AddFlare({0, 0, 0}, 1, {255, 255, 255, 255}, 0.5f, 0);
  AddFlare({0, 0, 0}, 2, {255, 255, 255, 255}, 0.1f, 0);
  AddFlare({0, 0, 0}, 3, {255, 255, 255, 255}, 0.5f, 0);
  // Only the middle flare, with 0.1 s of life, runs out; the other two must keep their order.
  UpdateFx(0.2f);
  ASSERT_EQ((int)gFlares.size(), 2);
  EXPECT_FLOAT_EQ(gFlares[0].size, 1);
  EXPECT_FLOAT_EQ(gFlares[1].size, 3);
}

TEST_F(FxTest, ConfettiPaletteAndAdditivePattern) {
  Confetti({0, 5, 0}, 6, 10);
  // The palette has five colours and repeats from the sixth piece, while every third piece,
  // starting with the first, is additive.
  int pal[6] = {0, 1, 2, 3, 4, 0};
  for (int i = 0; i < 6; i++) {
    const Particle &p = gP[1 + i];
    EXPECT_EQ(p.col.r, CONFETTI[pal[i]].r) << i;
    EXPECT_EQ(p.col.g, CONFETTI[pal[i]].g) << i;
    EXPECT_EQ(p.col.b, CONFETTI[pal[i]].b) << i;
    EXPECT_EQ(p.additive, i == 0 || i == 3) << i;
    EXPECT_FLOAT_EQ(p.grav, 12);
  }
}

TEST_F(FxTest, SpawnerRanges) {
  Sparks({0, 5, 0}, 50, 20);
  for (int i = 1; i <= 50; i++) {
    const Particle &p = gP[i];
    float v = V3Len(p.vel);
    EXPECT_GE(v, 0.3f * 20 - 1e-3f);
    EXPECT_LE(v, 20 + 1e-3f);
    EXPECT_TRUE(p.additive);
    EXPECT_TRUE(p.col.g == 220 || p.col.g == 150);
  }
  // Puts gPI back to 0 so that the next spawner also fills slots 1 to 50.
  SetUp();
  Dust({0, 5, 0}, 50, 3, 10, 2, {200, 100, 250, 255});
  for (int i = 1; i <= 50; i++) {
    const Particle &p = gP[i];
    EXPECT_EQ(p.col.a, 158);
    EXPECT_GE(p.pos.y, 5); // flattened upward
    EXPECT_LE(V3Dist(p.pos, {0, 5, 0}), 3 + 1e-3f);
    EXPECT_FLOAT_EQ(p.grow, 2.2f);
    EXPECT_GE(p.col.b, 200); // 250 * 0.8 at least, clamped
    EXPECT_FALSE(p.additive);
  }
  SetUp();
  Cash({0, 5, 0}, 60);
  int coins = 0;
  for (int i = 1; i <= 60; i++) {
    const Particle &p = gP[i];
    bool coin = p.col.r == 255;
    coins += coin;
    EXPECT_EQ(p.additive, coin);
    EXPECT_FLOAT_EQ(p.grav, coin ? 20 : 3.5f);
    EXPECT_GT(p.vel.y, 0);
  }
  // Coins and notes are mixed at random, so the bounds only demand a fair number of both among the
  // 60.
  EXPECT_GT(coins, 5);
  EXPECT_LT(coins, 55);
}

TEST_F(FxTest, WordsAndMarkersAge) {
  Say("A", {0, 0, 0}, 100, {255, 255, 255, 255});
  Marker m{};
  m.life = 1;
  // A marker counts t up towards life, unlike a particle, whose life counts down: 0.95 + 0.1
  // passes 1 and removes it.
  m.t = 0.95f;
  gMarkers.push_back(m);
  UpdateFx(0.1f);
  EXPECT_EQ(gWords.size(), 1u);
  EXPECT_TRUE(gMarkers.empty());
  for (int i = 0; i < 9; i++) UpdateFx(0.1f);
  EXPECT_TRUE(gWords.empty()); // 1.0 s >= 0.95
}

// A new game starts with nothing of the last one on screen: particles, flares, words, banner.
TEST_F(FxTest, ResetLeavesNothingOfTheLastGameOnScreen) {
  Sparks({0, 5, 0}, 20, 10);
  AddFlare({0, 5, 0}, 30, {255, 255, 255, 255}, 1, 8);
  Say("POW", {0, 5, 0}, 100, {255, 255, 255, 255});
  Banner("TIER 2", "sparks", 4);
  ResetFeedback();
  EXPECT_EQ(Alive(), 0);
  EXPECT_TRUE(gFlares.empty());
  EXPECT_TRUE(gWords.empty());
  EXPECT_FLOAT_EQ(gBannerT, 0);
}

TEST_F(FxTest, HeroTrailOnlyWhilePlayingAndFast) {
  H.pos = {0, 0, 0};
  H.vel = {40, 0, 0};
  H.scale = 1;
  H.act = HeroAct::None;
  H.diving = false;
  H.rageT = 0;
  H.pink = false;
  gCamPos = {0, 5, -10};
  gTier = 0;
  UpdateFx(0.01f);
  EXPECT_EQ(Alive(), 0); // title screen
  gGameState = GameState::Playing;
  UpdateFx(0.01f);
  EXPECT_EQ(Alive(), 2);
  EXPECT_EQ(gP[1].col.a, 178);
  EXPECT_EQ(gP[1].col.b, 255);
  EXPECT_TRUE(gP[1].additive);
  H.vel = {20, 0, 0};
  UpdateFx(0.01f);
  EXPECT_EQ(gPI, 2); // too slow, not diving
  gCamPos = {3100, 5, 0}; // camera on the moon, hero on Earth
  // 60 is well above the speed that left a trail before, so only the distant camera can be holding
  // it back. An unchanged gPI shows that nothing was emitted.
  H.vel = {60, 0, 0};
  UpdateFx(0.01f);
  EXPECT_EQ(gPI, 2);
  gGameState = GameState::Title;
}

} // namespace
