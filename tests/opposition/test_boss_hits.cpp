// THE ADJUSTER from the hero's side, continued: what the dive-bomb and the beam take off him and
// from how far, how gear and perks widen a slam's reach, how close a shell or a blast must come,
// and what the end of his death chain leaves behind (the last ring, the payout, the sounds).
#include "opposition/test_foes_fixture.h"

#include "claims/claims.h"
#include "render/render.h"
#include "sound/sound.h"
#include "support/sim_step.h"

#include <cstring>

namespace {


struct BossHitsTest : OppositionTest {
  void SetUp() override {
    OppositionTest::SetUp();
    gWaves.clear();
    gMarkers.clear();
    gWords.clear();
    gCraters.clear();
    gCraterI = 0;
    gProps.clear();  // earlier suites leave street furniture the blasts would pay for
    gToys.clear();
    for (Hub &h : gHubs) h.taken = false;
    for (Job &j : gJobs) j.done = false;
    gCamFwd = V3(0, 0, 1);
    gAimHit = false;
    camYaw = 0;
    gGameState = GameState::Playing;
  }
  void TearDown() override {
    B = Boss{};
    gAudio = false;
    gWaves.clear();
    ResetLedger();
    gHitstop = gSlow = gShake = gFlash = gBlur = gChroma = gFovKick = 0;
  }
  static bool Said(const char *text) {
    for (const Word &w : gWords)
      if (std::strcmp(w.text, text) == 0) return true;
    return false;
  }
};

}  // namespace

// ---------------------------------------------------------------- the dive-bomb

// The hero hangs in mid-dive (zero speed, so he stays put for the frame) at an offset from the
// boss's body point, 14 above his feet.
TEST_F(BossHitsTest, DiveHurtsHimSixtyTwoWithinTwelveOfHisBodyAndBouncesTheHeroBack) {
  struct Case {
    const char *what;
    Vector3 off;  // from the body point
    bool diving, raging, dying;
    float hurt;
  };
  const Case cases[] = {
      {"just inside, side", {11.9f, 0, 0}, true, false, false, 62},
      {"just outside, side", {12.1f, 0, 0}, true, false, false, 0},
      {"just inside, below", {0, -11.9f, 0}, true, false, false, 62},
      {"just inside, above", {0, 11.9f, 0}, true, false, false, 62},
      {"just outside, above", {0, 12.1f, 0}, true, false, false, 0},
      {"diagonal inside", {6, 6, 8}, true, false, false, 62},   // 11.66
      {"diagonal outside", {7, 6, 8}, true, false, false, 0},   // 12.21
      {"raging changes nothing", {11.9f, 0, 0}, true, true, false, 62},
      {"falling, not diving", {0, 5, 0}, false, false, false, 0},
      {"dying boss", {0, 5, 0}, true, false, true, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    SpawnBoss(V3(0, 0, 60));
    B.attackCd = 100;
    if (c.dying) HurtBoss(5000);
    const float hp0 = B.hp;
    H.pos = B.pos + V3(0, 14, 0) + c.off;
    H.onGround = false;
    H.diving = c.diving;
    H.diveDir = V3Norm(V3(0.6f, -0.2f, 0.77f));
    H.vel = V3(0, 0, 0);
    H.rageT = c.raging ? 5.0f : 0.0f;
    UpdateHero(Input{}, DT);
    EXPECT_NEAR(hp0 - B.hp, c.hurt, 1e-3f);
    const bool hit = c.hurt > 0;
    EXPECT_EQ(Said("RE-ASSESS THIS!"), hit);
    if (hit) {
      EXPECT_FALSE(H.diving) << "the dive ends on him";
      EXPECT_NEAR(H.vel.x, -18 * H.diveDir.x, 1e-3f);
      EXPECT_NEAR(H.vel.z, -18 * H.diveDir.z, 1e-3f);
      EXPECT_NEAR(H.vel.y, 26, 1e-3f);
    } else if (c.diving) {
      EXPECT_TRUE(H.diving) << "a miss flies on";
    }
  }
}

TEST_F(BossHitsTest, DiveHitsHimOnlyOnceThenTheHeroFliesOff) {
  SpawnBoss(V3(0, 0, 60));
  B.attackCd = 100;
  H.pos = B.pos + V3(0, 14, -8);
  H.onGround = false;
  H.diving = true;
  H.diveDir = V3(0, 0, 1);
  H.vel = V3(0, 0, 0);
  for (int f = 0; f < 30; f++) UpdateHero(Input{}, DT);
  EXPECT_FLOAT_EQ(B.hp, 2600 - 62);
  EXPECT_LT(H.pos.z, B.pos.z - 8) << "bounced back, away from him";
}

// ---------------------------------------------------------------- the beam

// The beam fires level along +z from 3.15 above the hero's feet (empty world: it runs its full
// 520). At full ramp its radius is 3.1 (4.65 raging); it hurts him when the line passes within
// radius + 10 of his body point, 13 above his feet. One damage tick per 0.05 s.
TEST_F(BossHitsTest, BeamHurtsHimEveryTickWithinItsRadiusPlusTenRagingOrNot) {
  struct Case {
    const char *what;
    float side;  // the boss's sideways offset from the beam's line
    bool raging, dying;
    float perTick;
  };
  // Reach to the body point: sqrt(side^2 + 9.85^2) against 13.1 (14.65 raging).
  const Case cases[] = {
      {"on the line", 0, false, false, 5},
      {"just inside", 8.5f, false, false, 5},
      {"just outside", 8.8f, false, false, 0},
      {"raging, on the line", 0, true, false, 7.5f},
      {"raging, just inside its wider beam", 10.7f, true, false, 7.5f},
      {"raging, just outside", 11.0f, true, false, 0},
      {"dying", 0, false, true, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    H.pos = V3(0, 0, 0);
    H.yaw = 0;
    H.rageT = c.raging ? 100.0f : 0.0f;
    H.beamE = 100;
    H.beamOn = true;
    H.beamHold = 1;
    H.beamRamp = 1;
    H.beamDir = V3(0, 0, 1);
    H.beamTick = 0;
    SpawnBoss(V3(c.side, 0, 150));
    B.attackCd = 100;
    if (c.dying) HurtBoss(5000);
    const float hp0 = B.hp;
    UpdateBeam(true, DT);
    EXPECT_NEAR(hp0 - B.hp, c.perTick, 1e-3f) << "the first frame ticks";
    for (int f = 1; f < 60; f++) UpdateBeam(true, DT);
    // 1 s of firing: 20 ticks, give or take the one at the edge of the second.
    EXPECT_GE(hp0 - B.hp, 20 * c.perTick - 1e-3f);
    EXPECT_LE(hp0 - B.hp, 21 * c.perTick + 1e-3f);
    H.pos = V3(0, 0, 0);
  }
}

// ---------------------------------------------------------------- the ground slam's gear and perks

// A half-strength slam (R = 19.5) reaches him within R + 9 and takes 42: VAN STOMPERS widen R
// by half and the landing perk (more than 11 collected) by a quarter, neither adds damage.
TEST_F(BossHitsTest, StompersAndTheLandingPerkWidenTheSlamButNotItsDamage) {
  struct Case { bool stompers; int collected; float reach; float hurt; };
  const Case cases[] = {
      {true, 0, 38.1f, 42},  {true, 0, 38.4f, 0},     // 29.25 + 9
      {false, 12, 33.3f, 42}, {false, 12, 33.5f, 0},  // 24.375 + 9
      {false, 11, 28.4f, 42}, {false, 11, 28.6f, 0},  // 11 is not yet more than 11
      {true, 12, 45.5f, 42},  {true, 12, 45.7f, 0},   // 36.5625 + 9
  };
  for (const Case &c : cases) {
    SetUp();
    gHubs.assign(size_t(c.collected), Hub{V3(0, 0, 0), true});
    H.pos = V3(0, 0, 0);
    H.stompers = c.stompers ? 10.0f : 0.0f;
    SpawnBoss(V3(0, 0, c.reach));
    B.attackCd = 100;
    const float hp0 = B.hp;
    Impact(H.pos, 0.5f);
    EXPECT_NEAR(hp0 - B.hp, c.hurt, 1e-3f)
        << "stompers " << c.stompers << ", " << c.collected << " collected, at " << c.reach;
  }
  gHubs.clear();
}

// ---------------------------------------------------------------- shells and blasts, by reach

// A friendly shell strikes him within 8 of his feet across while below 26; a blast hurts him
// 9 x its size within 16 of his middle (10 up), but only the hero's blasts, not the enemy's.
TEST_F(BossHitsTest, ShellsAndBlastsReachHimOnlyWithinTheirRange) {
  enum Kind { Shell, HeroBlast, EnemyBlast };
  struct Case {
    const char *what;
    Kind kind;
    Vector3 at;  // from his feet: where the shell ends its frame, or the blast's centre
    float hurt;
  };
  // Shell positions keep its own burst more than 16 from his middle, so only the strike counts.
  const Case cases[] = {
      {"shell just inside across", Shell, {7.9f, 25.5f, 0.5f}, 42},
      {"shell just outside across", Shell, {8.1f, 25.5f, 0.5f}, 0},
      {"shell just under his top", Shell, {5, 25.9f, 0.5f}, 42},
      {"shell just over his top", Shell, {5, 26.1f, 0.5f}, 0},
      {"blast just inside", HeroBlast, {0, 10, 15.9f}, 18},
      {"blast just outside", HeroBlast, {0, 10, 16.1f}, 0},
      {"blast above him", HeroBlast, {0, 25.9f, 0}, 18},
      {"enemy blast on him", EnemyBlast, {0, 10, 4}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    SpawnBoss(V3(0, 0, 60));
    B.attackCd = 100;
    const float hp0 = B.hp;
    if (c.kind == Shell) {
      FireShot(1, B.pos + c.at - V3(0, 0, 2.5f), V3(0, 0, 150), true);  // 2.5 a frame along +z
      UpdateShots(DT);
    } else {
      Explode(B.pos + c.at, 2, c.kind == EnemyBlast);
    }
    EXPECT_NEAR(hp0 - B.hp, c.hurt, 1e-3f);
  }
}

// ---------------------------------------------------------------- the end of the death chain

TEST_F(BossHitsTest, DeathChainEndsWithAFriendlyRingThePayoutAndTheTwoSoundsOnItsLastFrame) {
  // A silent device: every play still takes its voice turn, which is what is counted here.
  for (auto &row : gSnd)
    for (Sound &s : row) s.voice = -1;
  for (int &i : gSndI) i = 0;
  gAudio = true;
  gListen = V3(0, 0, 0);

  SpawnBoss(V3(20, 0, 60));
  B.attackCd = 100;
  H.pos = V3(20, 0, 20);  // 40 from him: inside the last ring's reach
  const float heroHp = H.hp;
  gGameState = GameState::Board;  // the chain ends in play whatever screen was up
  HurtBoss(3000);
  EXPECT_EQ(gSndI[6], 1) << "the approval sound";
  EXPECT_FLOAT_EQ(gHitstop, 0.12f);
  EXPECT_FLOAT_EQ(gSlow, 0.8f);

  int frames = 0;
  int plays0 = 0, plays12 = 0;
  double money0 = 0;
  while (B.alive && frames < 400) {
    money0 = gMoney;
    plays0 = gSndI[0];
    plays12 = gSndI[12];
    gWaves.clear();
    gHitstop = gSlow = 0;
    UpdateBoss(DT);
    frames++;
    if (B.alive) {
      for (const Wave &w : gWaves) EXPECT_LT(w.range, 90) << "no big ring before the end, frame " << frames;
      EXPECT_EQ(gSndI[12], plays12) << "frame " << frames;
      EXPECT_EQ(gGameState, GameState::Board);
    }
  }
  ASSERT_FALSE(B.alive);
  EXPECT_EQ(frames, 205);

  // The last frame: one ring of 95 at his feet, the hero's own (it never hurts him).
  int big = 0;
  for (const Wave &w : gWaves) {
    if (w.range < 90) continue;
    big++;
    EXPECT_FLOAT_EQ(w.pos.x, 20);
    EXPECT_FLOAT_EQ(w.pos.y, 0);
    EXPECT_FLOAT_EQ(w.pos.z, 60);
    EXPECT_FLOAT_EQ(w.range, 95);
    EXPECT_FLOAT_EQ(w.speed, 70);
    EXPECT_FLOAT_EQ(w.power, 2.4f);
    EXPECT_TRUE(w.friendly);
  }
  EXPECT_EQ(big, 1);
  for (int f = 0; f < 120; f++) UpdateWaves(DT);
  EXPECT_EQ(H.hp, heroHp) << "his last ring passes over the hero harmlessly";

  EXPECT_EQ(gMoney - money0, 980000000.0) << "paid on the last frame, once";
  EXPECT_EQ(gGameState, GameState::Playing);
  EXPECT_FLOAT_EQ(gHitstop, 0.15f);
  EXPECT_FLOAT_EQ(gSlow, 1);
  EXPECT_EQ(gBanner, "TOTAL LOSS");
  EXPECT_EQ(gBannerSub, "City written off. Keep smashing - nobody's checking any more.");
  EXPECT_TRUE(Said("TOTAL LOSS!"));
  EXPECT_EQ((gSndI[12] - plays12 + SFX_VOICES) % SFX_VOICES, 1) << "the boom of the write-off";
  EXPECT_EQ((gSndI[0] - plays0 + SFX_VOICES) % SFX_VOICES, 1) << "and the thump with it";
}
