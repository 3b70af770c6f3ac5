/*
 * Follows the hero's hit points from a hit to the floor and back: how plate and rage cut the
 * damage, when health grows again, how rage starts and runs out, and what going down and getting
 * up change. The tests work on the global hero H and mostly call one step directly, such as
 * HurtHero, TryRage or DownUpdate; whole UpdateHero frames are used where the regeneration delay
 * has to run. A hit that uses up the last hp starts the Down act and the gRespawn countdown, and
 * DownUpdate ends both. All state is global, so the fixture resets what the tests read.
 */
#include "app/app.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "world/world.h"
#include "support/sim_step.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {
class Health : public ::testing::Test {
protected:
  void SetUp() override {
    gTestMode = true;
    // The god scene test leaves its name here and switches gTestMode off, so both are set back for
    // whichever test runs next.
    gScene[0] = 0;
    gSeed = TEST_SEED;
    gTier = 0;
    H = HeroInitial();
    H.pos = V3(10, 0, 10);
    gRespawn = 0;
    gFoes.clear();
    gWords.clear();
    gBanner.clear();
    for (Car &c : gCars) c = Car{};
  }
  // Compares the whole text. Words stay in gWords until cleared, so a test that expects silence
  // must clear the list first.
  static bool Said(const char *text) {
    for (const Word &w : gWords)
      if (std::strcmp(w.text, text) == 0) return true;
    return false;
  }
};
}  // namespace

TEST_F(Health, BusPlateAndRageShareTheHit) {
  struct Case { float rageT, plate, dmg, plateAfter, hpAfter; };
  const Case cases[] = {
      {0, 650, 100, 575, 975},      // plate soaks three quarters of the cost
      {5, 650, 100, 612.5f, 987.5f}, // raging halves the hit first
      {0, 0, 100, 0, 900},
      {5, 0, 100, 0, 950},
  };
  for (const Case &c : cases) {
    // The sum is only a label, but it differs for each row: 650, 655, 0 and 5.
    SCOPED_TRACE(c.plate + c.rageT);
    H = HeroInitial();
    H.rageT = c.rageT;
    H.plate = c.plate;
    HurtHero(c.dmg);
    EXPECT_FLOAT_EQ(H.plate, c.plateAfter);
    EXPECT_FLOAT_EQ(H.hp, c.hpAfter);
    EXPECT_EQ(H.hurtT, 1.0f);
    EXPECT_EQ(H.regenDelay, 4.0f);
  }
}

// The plate's share of this hit is 75 and only 50 is left. The missing 25 is not passed on to the
// hero, who still loses just his quarter.
TEST_F(Health, BreakingHitStillOnlyDoesAQuarter) {
  H.plate = 50;
  HurtHero(100);
  EXPECT_EQ(H.plate, 0.0f);
  EXPECT_FLOAT_EQ(H.hp, 975);
  EXPECT_TRUE(Said("BUSTED!"));
  gWords.clear();
  HurtHero(100); // no plate left: full damage, no second bust
  EXPECT_FLOAT_EQ(H.hp, 875);
  EXPECT_FALSE(Said("BUSTED!"));
}

TEST_F(Health, NoRegenerationForFourSecondsAfterAnyHit) {
  H.hp = 500;
  HurtHero(0.5f);
  const float dt = DT;
  const Input idle = {};
  // 239 frames are 3.98 s, just short of the 4 s delay; the two frames after them cross it. At 40
  // hp a second those two can give back at most about 1.33.
  for (int i = 0; i < 239; i++) UpdateHero(idle, dt);
  EXPECT_FLOAT_EQ(H.hp, 499.5f);
  EXPECT_EQ(H.hurtT, 0.0f);
  for (int i = 0; i < 2; i++) UpdateHero(idle, dt);
  EXPECT_GT(H.hp, 499.5f);
  EXPECT_LT(H.hp, 499.5f + 2 * 40 * dt + 1e-3f);
  // A second tiny hit pauses it again.
  HurtHero(0.01f);
  const float hp = H.hp;
  for (int i = 0; i < 120; i++) UpdateHero(idle, dt);
  EXPECT_FLOAT_EQ(H.hp, hp);
  // A full second of regeneration would overshoot from here, so this shows the stop at 1000.
  H.hp = 999.9f;
  H.regenDelay = 0;
  HeroRegen(1);
  EXPECT_EQ(H.hp, 1000.0f);
}

TEST_F(Health, RageNeedsAFullMeter) {
  H.hp = 300;
  H.rage = 99.9f;
  TryRage();
  EXPECT_EQ(H.rageT, 0.0f);
  EXPECT_EQ(H.hp, 300.0f);
  H.rage = 100;
  TryRage();
  EXPECT_EQ(H.rageT, 14.0f);
  EXPECT_EQ(H.hp, 1000.0f);
  EXPECT_TRUE(Said("RAAAGH!!"));
}

// The meter follows the timer: 7 of 14 seconds left means 50 of 100.
TEST_F(Health, RageTimerDrainsTheMeterAndGrowsTheHero) {
  H.rage = 100;
  TryRage();
  const float dt = DT;
  for (int i = 0; i < 7 * 60; i++) RageUpdate(dt);
  EXPECT_NEAR(H.rageT, 7.0f, 1e-3);
  EXPECT_NEAR(H.rage, 50.0f, 0.2f);
  EXPECT_NEAR(H.scale, 1.28f, 1e-3);
  // The two extra frames take up the rounding left by hundreds of small subtractions.
  for (int i = 0; i < 7 * 60 + 2; i++) RageUpdate(dt);
  EXPECT_LE(H.rageT, 0.0f);
  EXPECT_EQ(H.rage, 0.0f);
  // With rage over, size depends on the tier alone, and five seconds let the scale settle.
  gTier = 4;
  for (int i = 0; i < 5 * 60; i++) RageUpdate(dt);
  EXPECT_NEAR(H.scale, 1.14f, 1e-3);
}

TEST_F(Health, DownedHeroDropsHisCarAndCannotBeHurt) {
  gCars[7].alive = true;
  gCars[7].mode = 2;
  H.held = 7;
  // Filled beforehand, since a short meter would be refused anyway and the TryRage check from the
  // floor would show nothing.
  H.rage = 100;
  H.hp = 40;
  HurtHero(50);
  EXPECT_EQ(H.act, HeroAct::Down);
  EXPECT_EQ(H.hp, 0.0f);
  EXPECT_EQ(gRespawn, 4.0f);
  EXPECT_EQ(H.held, -1);
  EXPECT_EQ(gCars[7].mode, 1);
  EXPECT_FLOAT_EQ(gCars[7].vel.y, 2);
  EXPECT_EQ(gBanner, "CLAIM DENIED");
  // Cleared so that a hit which still counted would show up as 1.
  H.hurtT = 0;
  HurtHero(500);
  EXPECT_EQ(H.hurtT, 0.0f);
  EXPECT_EQ(H.hp, 0.0f);
  TryRage(); // no rage from the floor
  EXPECT_EQ(H.rageT, 0.0f);
  HeroRegen(1);
  EXPECT_EQ(H.hp, 0.0f);
}

TEST_F(Health, GettingUpLosesGearAndClearsNearbyFoes) {
  H.mitts = 42;
  H.stompers = 10;
  H.plate = 5000; // thick enough to outlast the knock-down hit: only getting up takes it
  H.knuckle = 14;
  H.vel = V3(5, 0, 5);
  Foe near = {}, far = {}, above = {};
  near.alive = far.alive = above.alive = true;
  near.pos = H.pos + V3(30, 30, 0);   // 42 away in three dimensions
  far.pos = H.pos + V3(30, 0, 45);    // 54 away
  above.pos = H.pos + V3(30, 45, 0);  // 30 away on the ground, 54 in three dimensions
  gFoes.push_back(near);
  gFoes.push_back(far);
  gFoes.push_back(above);
  H.hp = 1;
  // The plate takes 750 of this and the remaining 250 is far more than his 1 hp.
  HurtHero(1000);
  ASSERT_EQ(H.act, HeroAct::Down);
  ASSERT_GT(H.plate, 0.0f);
  const float dt = DT;
  // Stops one frame before the 4 s are up, when gear and foes must still be untouched; the double
  // step below goes past the end.
  for (int i = 0; i < 239; i++) DownUpdate(dt);
  EXPECT_EQ(H.act, HeroAct::Down);
  EXPECT_EQ(H.vel.x, 0.0f);
  EXPECT_EQ(gFoes.size(), 3u);
  DownUpdate(2 * dt);
  EXPECT_EQ(H.act, HeroAct::None);
  EXPECT_EQ(H.hp, 1000.0f);
  EXPECT_EQ(H.mitts, 0.0f);
  EXPECT_EQ(H.stompers, 0.0f);
  EXPECT_EQ(H.plate, 0.0f);
  EXPECT_EQ(H.knuckle, 0);
  // Removal frees the record in place: the list keeps its order and length.
  ASSERT_EQ(gFoes.size(), 3u);
  EXPECT_FALSE(gFoes[0].alive);
  EXPECT_TRUE(gFoes[1].alive);
  EXPECT_FLOAT_EQ(gFoes[1].pos.z, far.pos.z);
  EXPECT_TRUE(gFoes[2].alive);
  // So the next spawn reuses the freed first record instead of growing the list.
  ASSERT_NE(SpawnFoeNear(Soldier), nullptr);
  EXPECT_EQ(gFoes.size(), 3u);
  EXPECT_TRUE(gFoes[0].alive);
  EXPECT_EQ(gFoes[0].kind, (int)Soldier);
}

// Protection needs both the scene name and gTestMode, so the same hit is dealt with the mode on
// and then off.
TEST_F(Health, GodSceneNeverGoesDown) {
  std::strcpy(gScene, "god");
  HurtHero(5000);
  EXPECT_EQ(H.hp, 1000.0f);
  EXPECT_EQ(H.act, HeroAct::None);
  gTestMode = false; // the scene name alone does nothing outside a test run
  HurtHero(5000);
  EXPECT_EQ(H.act, HeroAct::Down);
}
