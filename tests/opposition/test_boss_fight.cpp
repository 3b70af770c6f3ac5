// THE ADJUSTER from the hero's side: whether his rockets reach a hero on the street and whether
// a sprint gets him out of their way.
#include "opposition/test_foes_fixture.h"

#include "render/render.h"
#include "support/sim_step.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {


// Steps the boss with UpdateBoss in fixed DT steps and checks his attacks, his damage and his
// death through the shared globals B, H, gShots, gMarkers, gWords and gFlares. Cases put him
// straight into the state they need, often by writing B's fields, then step only the systems they
// ask about. The replay tests rewind gSeed and repeat the draws with Rf in the same order, so
// adding, dropping or reordering a draw in the boss code breaks them. Tests that loop over cases
// call SetUp() again for each one, so SetUp must work when repeated within a test.
struct BossFightTest : OppositionTest {
  void SetUp() override {
    OppositionTest::SetUp();
    gWaves.clear();
    gMarkers.clear();
    gWords.clear();
    H.hp = 1e9f;  // count the rockets, never end the run
    H.pos = V3(0, 0, 0);
  }
  void TearDown() override {
    B = Boss{};
    for (Shot &s : gShots) s = Shot{};
    gWaves.clear();
    ResetLedger();
    gHitstop = gSlow = gShake = gFlash = 0;
  }
};

// Launches counted over one volley, and how many of those rockets burst close enough to the hero
// to catch him.
struct VolleyResult { int fired, caught; };

// One volley at a tier-0 hero `dist` away on open ground. A rocket catches him when it bursts
// within the reach of its blast (a direct hit bursts closer still). With `sprint` he runs
// sideways at sprint speed from 0.5 s after the first launch.
VolleyResult FireVolleyAt(float dist, bool sprint) {
  SpawnBoss(V3(0, 0, -dist));
  B.attack = BossAttack::Volley;
  B.attackT = 0;
  B.volleyCd = 0;
  VolleyResult r{0, 0};
  // Reach is 6.5 x 1.05 = 6.825, compared with the straight-line distance from the burst to H.pos.
  const float reach = 6.5f * 1.05f;
  for (int f = 0; f < 12 * 60; f++) {
    if (sprint && f * DT >= 0.5f) H.pos.x += 30 * DT;
    // Slots are reused, so a launch is recognised by a slot that was dead before UpdateBoss and is
    // alive after it.
    bool before[MAX_SHOTS];
    for (int i = 0; i < MAX_SHOTS; i++) before[i] = gShots[i].alive;
    UpdateBoss(DT);
    if (B.attack == BossAttack::None) B.attackCd = 1e9f;  // one volley only
    for (int i = 0; i < MAX_SHOTS; i++) r.fired += gShots[i].alive && !before[i];
    // Taken after the launches and before UpdateShots, so a slot that is set here and dead
    // afterwards ended in exactly this step.
    bool flying[MAX_SHOTS];
    for (int i = 0; i < MAX_SHOTS; i++) flying[i] = gShots[i].alive;
    UpdateShots(DT);
    for (int i = 0; i < MAX_SHOTS; i++) {
      const Shot &s = gShots[i];
      if (!flying[i] || s.alive || s.life <= 0) continue;  // still flying, or fizzled out
      // A dead slot still holds the position where its rocket burst, until another launch takes
      // the slot.
      if (V3Dist(s.pos, H.pos) < reach) r.caught++;
    }
  }
  return r;
}

}  // namespace

TEST_F(BossFightTest, VolleyCatchesAStandingHeroButNotOneWhoSprintsAway) {
  struct Case { float dist; bool sprint; int atLeast, atMost; };
  // Standing must cost at least 5 of the 8 rockets and sprinting at most 3, so the two outcomes
  // cannot overlap.
  const Case cases[] = {
      {40, false, 5, 8}, {60, false, 5, 8}, {100, false, 5, 8},
      {40, true, 0, 3},  {60, true, 0, 3},  {100, true, 0, 3},
  };
  for (const Case &c : cases) {
    SetUp();
    VolleyResult r = FireVolleyAt(c.dist, c.sprint);
    std::printf("volley at %.0f %s: %d of %d caught\n", c.dist, c.sprint ? "sprinting" : "standing", r.caught,
                r.fired);
    EXPECT_EQ(r.fired, 8) << c.dist;
    EXPECT_GE(r.caught, c.atLeast) << c.dist << (c.sprint ? " sprinting" : " standing");
    EXPECT_LE(r.caught, c.atMost) << c.dist << (c.sprint ? " sprinting" : " standing");
  }
}

namespace {

// Starts an attack at the current distance; tries fresh seeds until `kind` is chosen.
bool StartAttackOf(int kind) {
  for (uint32_t seed = 1; seed < 200; seed++) {
    // A try with the wrong outcome has already changed the boss, so he is copied first and put
    // back before the next seed. The seed that succeeds stays in gSeed.
    Boss keep = B;
    gSeed = seed * 2654435761u;
    B.attackCd = 0;
    UpdateBoss(DT);
    if (B.attack == kind) return true;
    B = keep;
    gWords.clear();
    gMarkers.clear();
  }
  return false;
}

}  // namespace

TEST_F(BossFightTest, SlamWarningRingCoversEverySpotTheSlamHurts) {
  struct Case { float away; bool hurt; };
  // The last two rows pin the ring from both sides: 43 must lie inside it and 45 must not, so its
  // radius has to be above 43 and at most 45.
  const Case cases[] = {{0, true}, {30, true}, {43, true}, {45, false}};
  for (const Case &c : cases) {
    SetUp();
    SpawnBoss(V3(0, 0, -40));
    ASSERT_TRUE(StartAttackOf(BossAttack::Slam));
    ASSERT_EQ(gMarkers.size(), 1u);
    // A copy, because the marker list may change while the slam plays out below.
    const Marker warn = gMarkers[0];
    // The offset is taken from the slam point and not from the boss, since the ring is compared
    // with this same distance.
    H.pos = B.slamAt + V3(c.away, 0, 0);
    H.onGround = true;
    for (int f = 0; f < 200; f++) {
      UpdateBoss(DT);
      UpdateWaves(DT);
    }
    const bool hurt = H.hp < 1e9f;
    EXPECT_EQ(hurt, c.hurt) << c.away;
    EXPECT_EQ(c.away < warn.radius, hurt) << "warning ring of " << warn.radius << " vs " << c.away;
  }
}

TEST_F(BossFightTest, DyingMidAttackDropsTheArmAndEndsTheAttack) {
  for (int kind : {BossAttack::Volley, BossAttack::Slam}) {
    SetUp();
    SpawnBoss(V3(0, 0, -40));
    ASSERT_TRUE(StartAttackOf(kind));
    for (int f = 0; f < 20; f++) UpdateBoss(DT);  // mid-volley, or the stamp half raised
    // Makes sure the attack is still running, otherwise the death below would interrupt nothing.
    ASSERT_EQ(B.attack, kind);
    // He starts with 2600 health, so 3000 kills him in one blow.
    HurtBoss(3000);
    EXPECT_EQ(B.attack, BossAttack::None) << kind;
    EXPECT_EQ(B.lift, 0) << kind;
    int shots = 0;
    // UpdateShots is not called in this test, so rockets already in the air stay alive and the
    // count can grow only through new launches.
    for (const Shot &s : gShots) shots += s.alive;
    gWords.clear();
    for (int f = 0; f < 120; f++) UpdateBoss(DT);
    int after = 0;
    for (const Shot &s : gShots) after += s.alive;
    EXPECT_EQ(after, shots) << "no rockets after death";
    for (const Word &w : gWords) EXPECT_STRNE(w.text, "VOID!") << "no slam after death";
  }
}

// ---------------------------------------------------------------- the order of his draws

TEST_F(BossFightTest, AttackChoiceFollowsOneDrawPerChoice) {
  // These totals show that both attacks came up; without them the loop could pass on volleys
  // alone.
  int slams = 0, volleys = 0;
  // 94 and 96 lie either side of the slam's limit of 95. One step at his walking speed of 9 covers
  // only 0.15, so the short approach does not carry him across it.
  for (float dist : {40.0f, 94.0f, 96.0f}) {
    for (uint32_t k = 1; k <= 12; k++) {
      SetUp();
      SpawnBoss(V3(0, 0, -dist));
      UpdateBoss(DT);  // his first footstep (dust draws of its own) is behind him
      B.attackCd = 0;
      const uint32_t seed = k * 2246822519u;
      gSeed = seed;
      UpdateBoss(DT);
      // Rewinding to the same seed makes this Rf return the draw the boss has just used for his
      // choice.
      gSeed = seed;
      const float roll = Rf(0, 1);
      const int want = roll < 0.6f && dist < 95 ? BossAttack::Slam : BossAttack::Volley;
      EXPECT_EQ(B.attack, want) << dist << " seed " << seed;
      slams += B.attack == BossAttack::Slam;
      volleys += B.attack == BossAttack::Volley;
    }
  }
  EXPECT_GT(slams, 0);
  EXPECT_GT(volleys, 0);
}

TEST_F(BossFightTest, VolleyReplaysItsDrawsRocketByRocket) {
  SpawnBoss(V3(0, 0, -60));
  B.attack = BossAttack::Volley;
  B.attackT = 0;
  B.volleyCd = 0;
  // All eight launch points are checked against this one position, so the test also requires him
  // to stand still while firing.
  const Vector3 at = B.pos;
  const uint32_t seed = 918273645u;
  gSeed = seed;
  // Each rocket is copied in the step it appears. With UpdateShots left out, the copy holds its
  // launch position and velocity.
  std::vector<Shot> fired;
  while (B.attack == BossAttack::Volley) {
    bool before[MAX_SHOTS];
    for (int i = 0; i < MAX_SHOTS; i++) before[i] = gShots[i].alive;
    UpdateBoss(DT);
    for (int i = 0; i < MAX_SHOTS; i++)
      if (gShots[i].alive && !before[i]) fired.push_back(gShots[i]);
  }
  const float cd = B.attackCd;
  ASSERT_EQ(fired.size(), 8u);
  gSeed = seed;
  for (const Shot &s : fired) {
    // One draw per statement fixes the order as fx, fz, dx, dz; as arguments of a single call they
    // could be evaluated in any order.
    const float fx = Rf(-5, 5);
    const float fz = Rf(-5, 5);
    const float dx = Rf(-0.6f, 0.6f);
    const float dz = Rf(-0.6f, 0.6f);
    // The direction leans off vertical and is then scaled to speed 38: with dx = dz = 0.6 the
    // upward part is 38 / sqrt(1.72), about 29.
    const Vector3 vel = V3Norm(V3(dx, 1, dz)) * 38;
    EXPECT_FLOAT_EQ(s.pos.x, at.x + fx);
    EXPECT_FLOAT_EQ(s.pos.y, 24);
    EXPECT_FLOAT_EQ(s.pos.z, at.z + fz);
    EXPECT_NEAR(s.vel.x, vel.x, 1e-4f);
    EXPECT_NEAR(s.vel.y, vel.y, 1e-4f);
    EXPECT_NEAR(s.vel.z, vel.z, 1e-4f);
    EXPECT_EQ(s.kind, 0);
    EXPECT_FALSE(s.friendly);
  }
  const float u = Rf(0, 1);
  EXPECT_FLOAT_EQ(cd, 3 + 2 * u) << "the pause is the draw after the last rocket";
}

TEST_F(BossFightTest, DeathChainReplaysItsExplosionsInTimeAndOrder) {
  SpawnBoss(V3(0, 0, -60));
  HurtBoss(3000);
  // The killing blow is over by now, so clearing the flares and seeding here leaves only the
  // chain's own blasts and draws to be compared.
  gFlares.clear();
  const uint32_t seed = 55501u;
  gSeed = seed;
  struct Blast { Vector3 pos; float size; int frame; };
  std::vector<Blast> seen;
  for (int f = 1; B.alive && f < 600; f++) {
    const size_t n = gFlares.size();
    UpdateBoss(DT);
    // Only flares added in this step are looked at, and those with 4 rays stand for one explosion
    // each.
    for (size_t i = n; i < gFlares.size(); i++)
      if (gFlares[i].rays == 4) seen.push_back(Blast{gFlares[i].pos, gFlares[i].size, f});
  }
  ASSERT_EQ(seen.size(), 28u) << "14 during the chain, 14 at its end";

  gSeed = seed;
  for (int k = 0; k < 28; k++) {
    Vector3 p;
    float s;
    if (k < 14) {
      // Braced initialisers are evaluated left to right, so x, y and z are drawn in that order.
      p = B.pos + Vector3{Rf(-7, 7), Rf(2, 24), Rf(-7, 7)};
      s = Rf(1.6f, 3.0f);
      // One blast every 0.24 s, or 14.4 frames: the first is due near frame 14 and the fourteenth
      // near 202, just before the finale at 204.
      EXPECT_NEAR(seen[k].frame, (k + 1) * 0.24f * 60, 1.5f) << k;
    } else {
      p = B.pos + Vector3{Rf(-10, 10), Rf(1, 28), Rf(-10, 10)};
      s = 3;
      EXPECT_NEAR(seen[k].frame, 3.4f * 60, 1.5f) << k;
    }
    EXPECT_FLOAT_EQ(seen[k].pos.x, p.x) << k;
    EXPECT_FLOAT_EQ(seen[k].pos.y, p.y) << k;
    EXPECT_FLOAT_EQ(seen[k].pos.z, p.z) << k;
    EXPECT_FLOAT_EQ(seen[k].size, 13 * s) << k;
    Explode(p, s, false);  // the blast's own draws come before the next position
  }
}

// ---------------------------------------------------------------- his health, from the hero's blows

TEST_F(BossFightTest, HerosBlowsHurtHimByTheirAmountWithinTheirReach) {
  enum Blow { Punch, Clap, Slam };
  struct Case {
    Blow blow;
    bool mitts, uppercut, raging;
    float s;      // slam strength
    float reach;  // ground distance from the blow's centre to his feet
    float hurt;
  };
  // Rows pair a distance just inside a limit with one just outside. The uppercut with mitts
  // reaches 5.2 x 1.2 + 7 = 13.24, so 13.1 hurts and 13.4 does not; a slam at 0.5 has R = 19.5,
  // reaches 28.5 and takes 42.
  const Case cases[] = {
      {Punch, false, false, false, 0, 10.7f, 9},       // reach 3.8 + 7
      {Punch, false, false, false, 0, 10.9f, 0},
      {Punch, true, false, false, 0, 12.1f, 22},       // mitts: 5.2 + 7
      {Punch, true, false, false, 0, 12.3f, 0},
      {Punch, true, true, false, 0, 13.1f, 33},        // uppercut: reach x1.2, damage x1.5
      {Punch, true, true, false, 0, 13.4f, 0},
      {Punch, false, true, true, 0, 11.4f, 9 * 1.45f * 1.5f},
      {Punch, true, false, true, 0, 1, 22 * 1.45f},
      {Clap, false, false, false, 0, 43.9f, 12},
      {Clap, true, false, true, 0, 43.9f, 12},         // neither mitts nor rage change the clap
      {Clap, false, false, false, 0, 44.2f, 0},
      {Slam, false, false, false, 0.5f, 28.4f, 42},    // R = 21s + 9, reach R + 9, 56s + 14
      {Slam, false, false, false, 0.5f, 28.6f, 0},
      {Slam, false, false, true, 0.5f, 38.1f, 63},     // raging: R x1.5, damage x1.5
      {Slam, false, false, false, 1.0f, 38.9f, 70},
  };
  for (const Case &c : cases) {
    SetUp();
    H.pos = V3(0, 0, 0);
    H.yaw = 0;
    camYaw = 0;
    H.mitts = c.mitts ? 40.0f : 0.0f;
    // A count of 2 makes the next punch the uppercut.
    H.punchN = c.uppercut ? 2 : 0;
    H.rageT = c.raging ? 5.0f : 0.0f;
    // With yaw 0 the blow lands ahead along +z. Adding its centre to the reach puts the boss
    // exactly c.reach from it: a punch row of 10.7 places him at z = 13.8.
    const float centre = c.blow == Punch ? 3.1f : c.blow == Clap ? 4.0f : 0.0f;
    SpawnBoss(V3(0, 0, centre + c.reach));
    const float before = B.hp;
    if (c.blow == Punch) DoPunch();
    else if (c.blow == Clap) DoClap();
    else Impact(H.pos, c.s);
    EXPECT_NEAR(before - B.hp, c.hurt, 1e-3f)
        << "blow " << c.blow << " mitts " << c.mitts << " uppercut " << c.uppercut << " raging " << c.raging
        << " at " << c.reach;
  }
}

TEST_F(BossFightTest, BelowFortyPercentHeRagesAndTheLastBlowStartsTheDeathOnce) {
  SpawnBoss(V3(0, 0, -60));
  struct Case { float hp; float speed; };
  // Forty percent of 2600 is 1040, so 1041 still walks at 9 and 1039 walks at 12.15.
  const Case cases[] = {{2600, 9}, {1041, 9}, {1039, 9 * 1.35f}};
  for (const Case &c : cases) {
    SpawnBoss(V3(0, 0, -60));
    B.hp = c.hp;
    // The hero stands at the origin, so the approach runs along +z and one step of z divided by DT
    // gives the speed.
    const float z0 = B.pos.z;
    UpdateBoss(DT);
    EXPECT_NEAR((B.pos.z - z0) / DT, c.speed, 0.05f) << c.hp;
  }
  SpawnBoss(V3(0, 0, -60));
  B.hp = 10;
  // Takes him to exactly zero, which already counts as death.
  HurtBoss(10);
  EXPECT_TRUE(B.dying);
  EXPECT_EQ(gBanner, "CLAIM APPROVED");
  gBanner.clear();
  HurtBoss(10);
  EXPECT_TRUE(gBanner.empty()) << "the approval comes once";
}
