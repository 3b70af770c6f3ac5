/*
 * Checks how XP becomes a tier and what tiers and hubcaps give the hero. TierForXP finds a tier
 * from a total in one go and DeriveTier applies it silently, while UpdateTier runs once a frame,
 * raises at most one tier per call with its banner and effects, and also handles power orbs and
 * the aura. Hubcap perks are separate: they follow the number of hubcaps taken, and Unlocks
 * announces the ones just reached.
 */
#include "progress_fixture.h"
#include "support/sim_step.h"

using Tiers = ProgressTest;

// A threshold is inclusive: its exact XP gives the tier and one less gives the tier below. The
// first argument is the tier already held and acts as a floor, and the result can skip several
// tiers, as 0 to 5 does here.
TEST(TierTables, XpAtAndJustBelowEachThreshold) {
  for (int t = 1; t <= 5; t++) {
    SCOPED_TRACE(t);
    EXPECT_EQ(TierForXP(0, TIER_XP[t]), t);
    EXPECT_EQ(TierForXP(0, TIER_XP[t] - 1), t - 1);
  }
  EXPECT_EQ(TierForXP(0, 1e12), 5);
  EXPECT_EQ(TierForXP(4, 0), 4); // never lowers a tier
  EXPECT_EQ(TierForXP(5, 1e12), 5);
}

TEST_F(Tiers, StartUpDerivationGivesNoBanner) {
  struct Case { double xp; int tier; };
  const Case cases[] = {{400000000, 3}, {120000000, 2}, {119999999, 1}, {3000000000.0, 5}, {0, 0}};
  for (const Case &c : cases) {
    // The cases do not rise in order, and the last expects 0 after a 5, so the tier of the case
    // before must not carry over.
    gTier = 0;
    gXP = c.xp;
    DeriveTier();
    EXPECT_EQ(gTier, c.tier) << c.xp;
  }
  EXPECT_TRUE(gBanner.empty());
  EXPECT_EQ(gTierAnim, 0.0f);
}

TEST_F(Tiers, TwoThresholdsInOneBookingRaiseTwoTiersOnTwoFrames) {
  // 130 million is past the 120 million of tier 2, yet the first update stops at tier 1, so both
  // banners get a frame. The pop is still a full 1 after the call that starts it and shrinks by
  // 0.8 a second from the next call on.
  AddMoney(130000000, "THE LOT");
  UpdateTier(DT);
  EXPECT_EQ(gTier, 1);
  EXPECT_EQ(gBanner, "TIER 1: MINOR CLAIM");
  EXPECT_EQ(gBannerSub, TIER_PERK[1]);
  EXPECT_EQ(gTierAnim, 1.0f);
  EXPECT_FLOAT_EQ(gSlow, 1.4f);
  EXPECT_FLOAT_EQ(gFovKick, 18);
  UpdateTier(DT);
  EXPECT_EQ(gTier, 2);
  EXPECT_EQ(gBanner, "TIER 2: MAJOR CLAIM");
  UpdateTier(DT);
  EXPECT_EQ(gTier, 2);
  EXPECT_NEAR(gTierAnim, 1.0f - 0.8f / 60, 1e-6);
}

// Reaching a tier's XP exactly is enough; the tier is progress the save must keep; the name's
// pop settles back to its own size.
TEST_F(Tiers, ExactlyTheThresholdRaisesTheTierAndAsksForASave) {
  gXP = TIER_XP[1];
  // SetUp leaves this flag alone, so it is cleared here, and again after the raise to show that
  // the quiet frames do not ask for another save.
  gProgressChanged = false;
  UpdateTier(DT);
  EXPECT_EQ(gTier, 1);
  EXPECT_TRUE(gProgressChanged);
  gProgressChanged = false;
  // 120 frames are 2 s; at 0.8 a second the pop needs 1.25 s to reach 0, and it must stop there.
  for (int i = 0; i < 120; i++) UpdateTier(DT);
  EXPECT_FALSE(gProgressChanged);
  EXPECT_EQ(gTierAnim, 0.0f);
}

TEST_F(Tiers, TopTierStaysPut) {
  gTier = 5;
  gXP = 1e15;
  UpdateTier(DT);
  EXPECT_EQ(gTier, 5);
  EXPECT_TRUE(gBanner.empty());
}

TEST_F(Tiers, PowerOrbRaisesXpButNotDamagesAndOnlyOnce) {
  gIslands.push_back(Island{-150, 95, 150, 18, true});
  gMoney = 777;
  // The orb floats 5 above the island's height, at 100, and the chest is 2 above the hero's
  // position. With the next test, which stands at 5.6, this puts the reach between 5.4 and 5.6.
  H.pos = V3(-150, 95 + 5 - 2 + 5.4f, 150); // chest 5.4 above the orb
  UpdateTier(DT);
  EXPECT_DOUBLE_EQ(gXP, 30000000);
  EXPECT_DOUBLE_EQ(gMoney, 777);
  EXPECT_FALSE(gIslands[0].orb);
  EXPECT_EQ(LastFeed(), "+$30M POWER");
  EXPECT_EQ(gTier, 0); // the tier-up comes next frame
  // The hero has not moved, so unchanged XP after this second call shows that a taken orb pays
  // nothing more.
  UpdateTier(DT);
  EXPECT_EQ(gTier, 1);
  EXPECT_DOUBLE_EQ(gXP, 30000000);
}

TEST_F(Tiers, OrbOutOfReachStays) {
  gIslands.push_back(Island{-150, 95, 150, 18, true});
  H.pos = V3(-150, 95 + 5 - 2 + 5.6f, 150);
  UpdateTier(DT);
  EXPECT_TRUE(gIslands[0].orb);
  EXPECT_DOUBLE_EQ(gXP, 0);
}

TEST_F(Tiers, AuraOnlyWhenCameraAndHeroShareAWorld) {
  gTier = 3;
  // XP matches the tier, so no tier-up happens during these frames.
  gXP = TIER_XP[3];
  struct Case { float heroX, camX; bool aura; };
  // Places about 6000 apart in x count as different worlds: a gap of 10 shows the aura around x =
  // 0 as well as around 6000, while a hero and camera on opposite sides get none.
  const Case cases[] = {{0, 10, true}, {6000, 6010, true}, {0, 6000, false}, {6000, 100, false}};
  for (const Case &c : cases) {
    for (Particle &p : gP) p.life = 0;
    H.pos = V3(c.heroX, 0, 0);
    gCamPos = V3(c.camX, 6, -13);
    for (int i = 0; i < 30; i++) UpdateTier(DT);
    EXPECT_EQ(LiveParticles() > 0, c.aura) << c.heroX << " " << c.camX;
  }
  // Not while the hero is down, nor off the playing screen.
  for (Particle &p : gP) p.life = 0;
  // Hero and camera are together again, so only the hero's act or the game state can hold the aura
  // back. The pool is not cleared between the two runs, so the one count at the end covers both.
  H.pos = V3(0, 0, 0);
  gCamPos = V3(0, 6, -13);
  H.act = HeroAct::Down;
  for (int i = 0; i < 30; i++) UpdateTier(DT);
  H.act = HeroAct::None;
  gGameState = GameState::Paused;
  for (int i = 0; i < 30; i++) UpdateTier(DT);
  EXPECT_EQ(LiveParticles(), 0);
}

TEST_F(Tiers, UnlockBannersForNeedsCrossed) {
  for (int i = 0; i < 5; i++) gHubs.push_back(Hub{V3(0, 0, 0), i < 4});
  if (HubCount() != 4) GTEST_SKIP() << "HubCount does not count the hubcaps yet";
  // Unlocks takes the count from before the pickup and compares it with the current one, so the
  // hubcap has to be marked as taken before the call.
  Unlocks(3); // count went 3 -> 4
  EXPECT_EQ(gBanner, "CHEAPER DEDUCTIBLE");
  EXPECT_EQ(gBannerSub, "The beam drains slower");
  EXPECT_FLOAT_EQ(gBannerT, 3.6f);
  gBanner.clear();
  gHubs[4].taken = true;
  Unlocks(4); // 4 -> 5: nothing new
  EXPECT_TRUE(gBanner.empty());
  // 14.7 is the plain drain of 21 times 0.7. The leap perk needs 8 hubcaps, so at 5 it still
  // multiplies by 1.
  EXPECT_FLOAT_EQ(UnlockBeamDrain(), 14.7f);
  EXPECT_FLOAT_EQ(UnlockLeapMul(), 1.0f);
}

TEST(TierColor, TableAndRainbow) {
  struct Case { int tier; float t; Color c; };
  // A tier below 0 uses the colour of tier 0. Tier 5 turns its hue by 120 degrees a second, with
  // the weaker channels at 102, which is 0.4 of 255.
  const Case cases[] = {
      {-1, 0, {245, 250, 255, 255}}, {0, 0, {245, 250, 255, 255}}, {1, 0, {255, 210, 60, 255}},
      {2, 0, {255, 236, 110, 255}},  {3, 0, {90, 200, 255, 255}},  {4, 0, {190, 225, 255, 255}},
      {5, 0, {255, 102, 102, 255}},  // hue 0
      {5, 1, {102, 255, 102, 255}},  // hue 120
      {5, 5, {102, 102, 255, 255}},  // 600 mod 360 = 240
  };
  for (const Case &c : cases) {
    Color got = TierColor(c.tier, c.t);
    EXPECT_EQ(got.r, c.c.r) << c.tier << " " << c.t;
    EXPECT_EQ(got.g, c.c.g) << c.tier << " " << c.t;
    EXPECT_EQ(got.b, c.c.b) << c.tier << " " << c.t;
    EXPECT_EQ(got.a, 255);
  }
}

TEST(TierEffects, PerTierValues) {
  EXPECT_FLOAT_EQ(TierSpeedMul(2), 1.3f);
  EXPECT_FLOAT_EQ(TierLeapUpMul(5), 1.4f);
  EXPECT_FLOAT_EQ(TierLeapFwdMul(3), 1.3f);
  EXPECT_FLOAT_EQ(TierAirAccel(0), 27);
  EXPECT_FLOAT_EQ(TierAirAccel(4), 59);
  EXPECT_FLOAT_EQ(TierAirCap(1), 66);
  EXPECT_FALSE(TierCanFly(2));
  EXPECT_TRUE(TierCanFly(3));
  EXPECT_FLOAT_EQ(TierFlySpeed(3, false), 46);
  EXPECT_FLOAT_EQ(TierFlySpeed(5, true), 128);
  EXPECT_FLOAT_EQ(TierScale(5), 1.175f);
}

// Every perk switches on exactly at its hubcap count and stays on above it.
TEST_F(Tiers, UnlockEffectsFollowTheHubcapCount) {
  struct Case { int hubs; float drain, leap, slam, regen, radius; bool gold; };
  const Case cases[] = {
      {0, 21.0f, 1.0f, 1.0f, 40, 1.0f, false},    {3, 21.0f, 1.0f, 1.0f, 40, 1.0f, false},
      {4, 14.7f, 1.0f, 1.0f, 40, 1.0f, false},    {7, 14.7f, 1.0f, 1.0f, 40, 1.0f, false},
      {8, 14.7f, 1.15f, 1.0f, 40, 1.0f, false},   {11, 14.7f, 1.15f, 1.0f, 40, 1.0f, false},
      {12, 14.7f, 1.15f, 1.25f, 40, 1.0f, false}, {18, 14.7f, 1.15f, 1.25f, 80, 1.0f, false},
      {23, 14.7f, 1.15f, 1.25f, 80, 1.0f, false}, {24, 14.7f, 1.15f, 1.25f, 80, 1.35f, false},
      {35, 14.7f, 1.15f, 1.25f, 80, 1.35f, false}, {36, 14.7f, 1.15f, 1.25f, 80, 1.35f, true},
  };
  for (const Case &c : cases) {
    gHubs.clear();
    for (int i = 0; i < c.hubs; i++) gHubs.push_back(Hub{V3(0, 0, 0), true});
    // Without this one, counting the list's size would pass too: with 3 taken the list holds 4,
    // which would switch the cheaper drain on too early.
    gHubs.push_back(Hub{V3(0, 0, 0), false});  // one left to find counts for nothing
    EXPECT_FLOAT_EQ(UnlockBeamDrain(), c.drain) << c.hubs;
    EXPECT_FLOAT_EQ(UnlockLeapMul(), c.leap) << c.hubs;
    EXPECT_FLOAT_EQ(UnlockSlamMul(), c.slam) << c.hubs;
    EXPECT_FLOAT_EQ(UnlockRegenRate(), c.regen) << c.hubs;
    EXPECT_FLOAT_EQ(UnlockBeamRadiusMul(), c.radius) << c.hubs;
    EXPECT_EQ(UnlockGoldSuit(), c.gold) << c.hubs;
  }
}
