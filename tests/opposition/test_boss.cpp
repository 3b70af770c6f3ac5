// THE ADJUSTER: his death and payout, the moon pause, rage, the choice and aim of his attacks,
// the slam's effects, his footsteps and the world reset; and his model.
#include "opposition/test_foes_fixture.h"

#include "render/render.h"
#include "support/sim_step.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {


// Compares the characters with strcmp, because == on two C strings would compare their addresses.
int WordsNamed(const char *text) {
  int n = 0;
  for (const Word &w : gWords) n += std::strcmp(w.text, text) == 0;
  return n;
}
// Returns the first match, or nullptr if there is none. The pointer leads into gWords, so use it
// before the list is changed or cleared.
const Word *FindWord(const char *text) {
  for (const Word &w : gWords)
    if (std::strcmp(w.text, text) == 0) return &w;
  return nullptr;
}

struct BossTest : OppositionTest {
  // Some tests also call this by hand inside their case loops, so that every case starts from the
  // same empty lists and a playing game. Anything added here must therefore bear being run
  // repeatedly within one test.
  void SetUp() override {
    OppositionTest::SetUp();
    gWaves.clear();
    gWords.clear();
    gMarkers.clear();
    gCraters.clear();
    gCraterI = 0;
    gShake = 0;
    gFlash = 0;
    gGameState = GameState::Playing;
  }
  void TearDown() override {
    // Leave nothing the next suite might trip on: the blasts here feed combos and screen effects.
    B = Boss{};
    gMarkers.clear();
    gCraters.clear();
    ResetLedger();
    gHitstop = gSlow = gShake = gFlash = 0;
  }
  // The boss `dist` units from the hero along -z, facing him.
  static void BossAt(float dist) {
    // The boss stands on the smaller-z side of the hero and yaw 0 faces +z, so he starts out
    // looking straight at him.
    SpawnBoss(V3(H.pos.x, 0, H.pos.z - dist));
    B.yaw = 0;
  }
  // Advances the boss alone. Waves, shots and markers he creates are not stepped by their own
  // updates here, so a test can count them afterwards as he left them.
  static void Run(int frames) {
    for (int i = 0; i < frames; i++) UpdateBoss(DT);
  }
  // Starts an attack at the current distance; tries fresh seeds until `kind` is chosen.
  static void StartAttackOf(int kind) {
    // The choice is random, so each try sets the cooldown to 0 and runs one frame under another
    // seed. A wrong choice is undone by restoring B and clearing the words and markers it made. On
    // success that first attack frame has already run, which is why callers begin their frame
    // counts at 1.
    for (uint32_t seed = 1; seed < 200; seed++) {
      Boss keep = B;
      // Multiplying by a large odd number spreads the small consecutive seeds over 32 bits.
      // Unsigned wraparound is well defined, and different inputs still give different seeds.
      gSeed = seed * 2654435761u;
      B.attackCd = 0;
      UpdateBoss(DT);
      if (B.attack == kind) return;
      B = keep;
      gWords.clear();
      gMarkers.clear();
    }
    // FAIL returns from this helper alone. The calling test records the failure but carries on
    // with its next line.
    FAIL() << "attack " << kind << " never chosen";
  }
};

// ---------------------------------------------------------------- hurt, death and payout

TEST_F(BossTest, BigHitKillsOnceAndPaysOnlyWhenTheDeathChainEnds) {
  BossAt(60);
  const double money0 = gMoney;
  // 3000 is more than his 2600 health, so this also checks that hp stops at 0 instead of going
  // negative. He stays alive during the chain of explosions; `dying` is what marks him as beaten.
  HurtBoss(3000);
  EXPECT_TRUE(B.alive);
  EXPECT_TRUE(B.dying);
  EXPECT_EQ(B.hp, 0);
  EXPECT_EQ(gBanner, "CLAIM APPROVED");
  EXPECT_EQ(B.hurtFlash, 1);

  // Later hits change nothing, not even the flash or the banner.
  gBanner = "OTHER";
  // Flash and banner are set to values a counted hit would overwrite, so the checks below notice
  // if a hit on a dying boss still has an effect.
  B.hurtFlash = 0;
  HurtBoss(500);
  EXPECT_EQ(B.hp, 0);
  EXPECT_EQ(B.hurtFlash, 0);
  EXPECT_EQ(gBanner, "OTHER");

  // The chain of explosions runs 3.4 s with no money for the boss and no win.
  int frames = 0;
  // Stops short of 3.4 s so that the checks inside the loop do not meet the payout frame. The
  // second loop runs on to it, and its limit of 400 frames keeps a boss who fails to die from
  // hanging the test.
  while (B.deathT <= 3.35f) {
    UpdateBoss(DT);
    frames++;
    ASSERT_TRUE(B.alive);
    ASSERT_FALSE(gWon);
    ASSERT_LT(gMoney - money0, 980000000.0);
    HurtBoss(1000);  // hits during the chain are ignored
  }
  EXPECT_EQ(B.hp, 0);
  while (B.alive && frames < 400) {
    UpdateBoss(DT);
    frames++;
  }
  EXPECT_FALSE(B.alive);
  EXPECT_TRUE(B.dying) << "a beaten boss is told apart from an absent one by `dying`";
  // 3.4 s at 60 frames a second is 204 frames; one more is allowed for rounding in the summed
  // frame times.
  EXPECT_GE(frames, 204);
  EXPECT_LE(frames, 205);
  EXPECT_TRUE(gWon);
  EXPECT_EQ(gMoney - money0, 980000000.0);
  EXPECT_EQ(gBanner, "TOTAL LOSS");
  EXPECT_NE(FindWord("TOTAL LOSS!"), nullptr);
  EXPECT_EQ(gFlash, 1);

  // Gone: no more updates, hits or payouts.
  const double paid = gMoney;
  Run(120);
  HurtBoss(5000);
  EXPECT_EQ(gMoney, paid);
  EXPECT_FALSE(B.alive);
}

TEST_F(BossTest, HitsBelowHealthOnlyFlashAndAnAbsentBossIgnoresThem) {
  BossAt(60);
  HurtBoss(600);
  EXPECT_FLOAT_EQ(B.hp, 2000);
  EXPECT_FALSE(B.dying);
  EXPECT_EQ(B.hurtFlash, 1);
  // The flash fades by 6 per second: 1 - 0.1 * 6 = 0.4. A second step of the same length would
  // reach -0.2, so it also shows the stop at 0.
  UpdateBoss(0.1f);
  EXPECT_NEAR(B.hurtFlash, 0.4f, 1e-5f);
  UpdateBoss(0.1f);
  EXPECT_EQ(B.hurtFlash, 0);

  B = Boss{};
  // Full health is set by hand on a boss who was not spawned, so that an accepted hit of 3000
  // would show up both in hp and in `dying`.
  B.hp = B.maxHp = 2600;
  HurtBoss(3000);
  EXPECT_FALSE(B.dying);
  EXPECT_EQ(B.hp, 2600);
  EXPECT_EQ(B.hurtFlash, 0);
}

TEST_F(BossTest, ExactlyZeroHealthKills) {
  BossAt(60);
  // 2599 leaves exactly 1 health and the next hit leaves exactly 0. Death must therefore come at 0
  // and not wait for a negative value.
  HurtBoss(2599);
  EXPECT_FALSE(B.dying);
  HurtBoss(1);
  EXPECT_TRUE(B.dying);
}

// (The thrown car's 60 is checked with the vehicle tests: it runs the traffic update.)
TEST_F(BossTest, ShellsAndBlastsHurtHimByTheirAmounts) {
  struct Case { const char *what; float want; };
  const Case cases[] = {
      {"friendly shell high on his chest, its blast out of reach", 42},
      {"the hero's blast at his body", 9 * 2.0f},
  };
  // The index picks both the expected damage and the kind of hit, so the order of `cases` must
  // match the branches below.
  for (int i = 0; i < 2; i++) {
    SCOPED_TRACE(cases[i].what);
    for (bool dying : {false, true}) {
      SetUp();
      BossAt(60);
      B.attackCd = 100;
      if (dying) HurtBoss(5000);
      // Read after the killing hit, so the dying case measures from 0 and expects no further loss.
      const float hp0 = B.hp;
      if (i == 0) {
        // At speed 150 one frame carries the shell 2.5 units, from 2 behind his centre to 0.5 in
        // front of it, so a single UpdateShots is enough for the hit.
        FireShot(1, B.pos + V3(7.9f, 25.5f, -2), V3(0, 0, 150), true);
        UpdateShots(DT);
      } else {
        Explode(B.pos + V3(0, 10, 4), 2, false);
      }
      EXPECT_NEAR(hp0 - B.hp, dying ? 0 : cases[i].want, 1e-3f);
    }
  }
}

// ---------------------------------------------------------------- the moon

TEST_F(BossTest, WaitsWhileTheHeroIsOnTheMoonAndResumesOnReturn) {
  BossAt(60);
  B.attackCd = 0.5f;
  B.hurtFlash = 1;
  const Vector3 earth = H.pos;
  H.pos = V3(6000, 0, 0);
  // A full copy of the state, taken after the hero has left, against which five seconds of waiting
  // are compared. The cooldown must be frozen at 0.5, neither run down nor started afresh.
  const Boss before = B;
  Run(300);
  EXPECT_EQ(B.pos.x, before.pos.x);
  EXPECT_EQ(B.pos.z, before.pos.z);
  EXPECT_EQ(B.yaw, before.yaw);
  EXPECT_EQ(B.walkT, before.walkT);
  EXPECT_EQ(B.stride, before.stride);
  EXPECT_EQ(B.attackCd, 0.5f);
  EXPECT_EQ(B.attack, BossAttack::None);
  EXPECT_EQ(LiveShots(), 0);
  EXPECT_TRUE(gMarkers.empty());
  EXPECT_TRUE(gWaves.empty()) << "no footsteps on Earth while the hero is away";
  EXPECT_EQ(B.hurtFlash, 0) << "the hurt flash still fades";

  // Back home: the same half second is left, then an attack starts.
  H.pos = earth;
  // 29 frames are 0.483 s, just short of the remaining 0.5 s; two more make 0.517 s and pass it.
  // Had the cooldown run on during the absence, the attack would come too early.
  Run(29);
  EXPECT_EQ(B.attack, BossAttack::None);
  EXPECT_GT(B.walkT, 0.4f);
  EXPECT_GT(B.stride, 0);
  Run(2);
  EXPECT_NE(B.attack, BossAttack::None);
}

TEST_F(BossTest, DeathChainCarriesOnWhileTheHeroIsOnTheMoon) {
  BossAt(60);
  HurtBoss(3000);
  H.pos = V3(6000, 0, 0);
  // 210 frames are 3.5 s, a little more than the 3.4 s chain. Walking and attacks pause while the
  // hero is away, but death and the win do not.
  Run(210);
  EXPECT_FALSE(B.alive);
  EXPECT_TRUE(gWon);
}

// ---------------------------------------------------------------- rage

TEST_F(BossTest, BelowFortyPercentHeWalksFasterAndRestsLess) {
  struct Case { float hp; float f; };
  // Forty percent of 2600 is 1040. At exactly 1040 he is still calm and at 1039 he is enraged, so
  // the comparison is strictly less than.
  const Case cases[] = {{2600, 1}, {1040, 1}, {1039, 1.35f}, {10, 1.35f}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.hp);
    // Walk: one second straight at a far hero.
    BossAt(200);
    B.hp = c.hp;
    // A cooldown far longer than the run keeps him walking, since an attack would make him stand
    // still and spoil the distance.
    B.attackCd = 100;
    const float z0 = B.pos.z;
    Run(60);
    EXPECT_NEAR(B.pos.z - z0, 9 * c.f, 0.01f);
    EXPECT_NEAR(B.stride, 2.4f * c.f, 1e-3f);

    // Pauses after a volley and after a slam: (3 + 2u) / f for the same draw u.
    for (int kind : {BossAttack::Volley, BossAttack::Slam}) {
      BossAt(50);
      B.hp = c.hp;
      B.attack = kind;
      // Starts just before the end of the attack, 1.4 s for the volley and 1.25 s for the slam, so
      // that a single frame finishes it and sets the pause.
      B.attackT = kind == BossAttack::Volley ? 1.39f : 1.24f;
      // Keeps a last rocket from being fired in this frame, since its random draws would come
      // before the one for the pause.
      B.volleyCd = 10;
      gSeed = TEST_SEED;
      uint32_t s = gSeed;
      UpdateBoss(DT);
      ASSERT_EQ(B.attack, BossAttack::None);
      // Rewinding the seed repeats the draw made inside UpdateBoss, so the pause must stay the
      // first random number taken in that frame. With u = 0.5 it is 4 s when calm and 4 / 1.35,
      // about 2.96 s, when enraged.
      gSeed = s;
      float u = Rf(0, 1);
      EXPECT_FLOAT_EQ(B.attackCd, (3 + 2 * u) / c.f);
    }
  }
}

// ---------------------------------------------------------------- attack choice

TEST_F(BossTest, SlamOnlyWithinNinetyFiveVolleyOtherwise) {
  struct Case { float dist; bool slamsPossible; };
  // 95.5 lies close to the limit but still beyond it after one walking frame of 9 / 60 = 0.15.
  const Case cases[] = {{100, false}, {95.5f, false}, {30, true}, {10, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.dist);
    int slams = 0, volleys = 0;
    // The seeds are fixed, so the counts come out the same on each run. Sixty tries should give
    // about 36 slams and 24 volleys, and the bounds of 20 and 8 leave a wide margin.
    for (uint32_t seed = 1; seed <= 60; seed++) {
      BossAt(c.dist);
      gSeed = seed * 2654435761u;
      B.attackCd = 0;
      UpdateBoss(DT);
      slams += B.attack == BossAttack::Slam;
      volleys += B.attack == BossAttack::Volley;
    }
    EXPECT_EQ(slams + volleys, 60);
    if (c.slamsPossible) {
      EXPECT_GT(slams, 20);   // about 60 %
      EXPECT_GT(volleys, 8);  // about 40 %
    } else {
      EXPECT_EQ(slams, 0);
    }
  }
}

TEST_F(BossTest, NoAttackWhileTheHeroIsDown) {
  BossAt(40);
  B.attackCd = 0.01f;
  H.act = HeroAct::Down;
  Run(120);
  EXPECT_EQ(B.attack, BossAttack::None);
  // The cooldown goes on running below zero while the hero is down; only the start of the attack
  // is held back. That is why a single frame after he gets up is enough.
  EXPECT_LT(B.attackCd, 0);
  H.act = HeroAct::None;
  UpdateBoss(DT);
  EXPECT_NE(B.attack, BossAttack::None);
}

// ---------------------------------------------------------------- the slam

TEST_F(BossTest, SlamLandsWhereTheHeroStoodAndMissesHimIfHeMoved) {
  struct Case { float moveAway; bool hurt; };
  // A shift of 60 takes the hero beyond the ring's reach of 44 around the spot where he stood.
  const Case cases[] = {{0, true}, {60, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.moveAway);
    SetUp();
    H.pos = V3(32, 0, 32);
    BossAt(40);
    StartAttackOf(BossAttack::Slam);
    const Vector3 stood = V3(H.pos.x, 0, H.pos.z);
    EXPECT_EQ(B.slamAt.x, stood.x);
    EXPECT_EQ(B.slamAt.z, stood.z);
    ASSERT_EQ(gMarkers.size(), 1u);
    EXPECT_EQ(gMarkers[0].pos.x, stood.x);
    EXPECT_EQ(gMarkers[0].radius, 44);  // the reach of the ring that hurts, not the stamp's 25
    EXPECT_EQ(gMarkers[0].life, 1.25f);
    EXPECT_EQ(WordsNamed("DENIED!"), 1);

    H.pos.x += c.moveAway;  // during the wind-up
    const Vector3 bossAt = B.pos;
    int frames = 1;
    while (B.attack == BossAttack::Slam && frames < 200) {
      UpdateBoss(DT);
      UpdateWaves(DT);
      frames++;
      // The arm must be up throughout the first second. After that it swings down, so its height
      // is left unchecked until the landing.
      if (B.attackT < 1) {
        ASSERT_GT(B.lift, 0);
      }
    }
    EXPECT_NEAR(frames - 1, 75, 1);  // lands 1.25 s after "DENIED!"
    EXPECT_EQ(B.pos.x, bossAt.x) << "he stands still while slamming";
    EXPECT_LT(B.lift, 0.5f) << "the arm has come down";
    const Word *w = FindWord("VOID!");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pos.x, stood.x);
    EXPECT_EQ(w->pos.z, stood.z);
    bool ring = false;
    for (const Wave &wv : gWaves) ring |= !wv.friendly && wv.pos.x == stood.x && wv.pos.z == stood.z;
    EXPECT_TRUE(ring);
    ASSERT_EQ(gCraters.size(), 1u);
    EXPECT_EQ(gCraters[0].pos.x, stood.x);
    EXPECT_EQ(gCraters[0].r, 13);
    // Only the waves run on here. The boss is not updated, so he cannot attack again and attackCd
    // still holds the value set at the landing.
    for (int i = 0; i < 90; i++) UpdateWaves(DT);  // let the ring finish
    if (c.hurt) {
      EXPECT_LT(H.hp, 1000);
    } else {
      EXPECT_EQ(H.hp, 1000);
    }
    EXPECT_GE(B.attackCd, 3);
    EXPECT_LE(B.attackCd, 5);
  }
}

TEST_F(BossTest, FullCraterStoreGetsNoSlamCraterButTheSlamStillHurts) {
  struct Case { int before; size_t after; bool ours; };
  // The store holds 70 craters. With 69 the slam takes the last place; with 70 it adds none, while
  // the building, the cars and the ring are still affected.
  const Case cases[] = {{69, 70, true}, {70, 70, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.before);
    SetUp();
    H.pos = V3(20, 0, 20);
    // The fillers lie at x from -200 to -131 with radius 5, so none can pass for the slam's crater
    // at x 20 with radius 13.
    for (int i = 0; i < c.before; i++) gCraters.push_back(Crater{V3(-200 + i, 0, -200), 5});
    Building &b = AddBuilding(16, 16, 2, 2, 2);  // right where the hero stands
    Car *car = SpawnCar(KIND_SEDAN, V3(30, 0, 20), 0, Rest);
    ASSERT_NE(car, nullptr);
    const float carHp = car->hp;
    BossAt(40);
    StartAttackOf(BossAttack::Slam);
    // The slam lands after about 75 frames, so 80 are enough, and the pause of at least 3 s rules
    // out a second attack. The waves are not stepped, so the ring is still in the list below.
    Run(80);
    ASSERT_EQ(B.attack, BossAttack::None);
    EXPECT_EQ(gCraters.size(), c.after);
    EXPECT_EQ(gCraters.back().pos.x == 20 && gCraters.back().r == 13, c.ours);
    EXPECT_EQ(gCraterI, 0) << "the boss never overwrites";
    EXPECT_LT(b.left, b.total) << "the building under the slam is smashed";
    EXPECT_TRUE(!car->alive || car->wrecked || car->hp <= carHp - 200) << "cars within 18 take 200";
    bool ring = false;
    for (const Wave &w : gWaves) ring |= !w.friendly && w.range == 44;
    EXPECT_TRUE(ring);
  }
}

// ---------------------------------------------------------------- the volley

TEST_F(BossTest, VolleyFiresRocketsUpwardForOnePointFourSeconds) {
  // At 120 a slam is out of reach, so the first seed already gives a volley.
  BossAt(120);
  StartAttackOf(BossAttack::Volley);
  const Vector3 at = B.pos;
  int frames = 1;
  while (B.attack == BossAttack::Volley && frames < 200) {
    UpdateBoss(DT);
    frames++;
  }
  EXPECT_EQ(B.pos.x, at.x);
  EXPECT_EQ(B.pos.z, at.z);
  // The shots leave on frames 1, 12, 23, 34, 45, 56, 67 and 78; a ninth would be due on frame 89,
  // after the volley's 84 frames. They are not updated here, so the positions and speeds below are
  // those at launch.
  EXPECT_EQ(LiveShots(), 8);  // one at once, then one every 0.18 s (11 frames)
  for (const Shot &s : gShots) {
    if (!s.alive) continue;
    EXPECT_EQ(s.kind, 0);
    EXPECT_FALSE(s.friendly);
    EXPECT_NEAR(s.pos.y, 24, 1e-4f);
    EXPECT_LE(std::fabs(s.pos.x - at.x), 5);
    EXPECT_LE(std::fabs(s.pos.z - at.z), 5);
    EXPECT_NEAR(V3Len(s.vel), 38, 1e-3f);
    EXPECT_GT(s.vel.y, 0.76f * 38) << "steeply upward";
  }
  EXPECT_GE(B.attackCd, 3);
  EXPECT_LE(B.attackCd, 5);
}

// ---------------------------------------------------------------- walking

TEST_F(BossTest, WalksAtTheHeroWithShakingFootstepsAndTramples) {
  H.pos = V3(40, 0, 100);
  BossAt(60);  // at (40, 0, 40), walking +z
  AddBuilding(36, 44, 2, 2, 3);  // 4..12 ahead of him, 12 high
  B.attackCd = 100;
  Run(60);
  int steps = 0;
  for (const Wave &w : gWaves) steps += w.friendly && w.range == 13;
  EXPECT_EQ(steps, 2) << "a footstep at once, then every 0.65 s";
  EXPECT_GT(gShake, 0);
  EXPECT_NEAR(B.pos.z, 49, 0.01f);
  EXPECT_LT(gB[0].left, gB[0].total) << "he walks through buildings";

  // Within 18 he stops and steps no more.
  H.pos = V3(B.pos.x, 0, B.pos.z + 15);
  gWaves.clear();
  const Vector3 p = B.pos;
  const float stride = B.stride;
  // Exact equality is right here, because within 18 neither position nor stride is touched. The
  // cooldown set to 100 above still has about 99 s left, so no attack interferes.
  Run(120);
  EXPECT_EQ(B.pos.z, p.z);
  EXPECT_EQ(B.stride, stride);
  EXPECT_TRUE(gWaves.empty());
}

TEST_F(BossTest, TurnsTheShortWayRound) {
  BossAt(60);
  B.attackCd = 100;
  B.yaw = 3.0f;
  // The hero lies at heading -3.0 from him: 0.28 rad further round, across +-pi.
  H.pos = B.pos + V3(std::sin(-3.0f), 0, std::cos(-3.0f)) * 10;
  // At distance 10 he does not walk, so only the turn acts. The plain difference of the headings
  // is -6.0, but the short way is 2 * pi - 6.0, about 0.283. One frame covers 1 - exp(-0.025) of
  // it, about 0.007 rad, with yaw increasing.
  UpdateBoss(DT);
  EXPECT_GT(B.yaw, 3.0f);
  EXPECT_NEAR(B.yaw - 3.0f, (2 * 3.14159265f - 6.0f) * (1 - std::exp(-1.5f * DT)), 1e-4f);
}

// ---------------------------------------------------------------- arrival and reset

TEST_F(BossTest, SpawnGivesAFreshBossAndTheWorldResetRemovesHim) {
  // Leftovers of a beaten boss in mid-slam, which SpawnBoss must wipe out. It also puts him on the
  // ground, dropping the y of 7 it is given.
  B.dying = true;
  B.hp = 0;
  B.attack = BossAttack::Slam;
  B.deathT = 2;
  SpawnBoss(V3(10, 7, -20));
  EXPECT_TRUE(B.alive);
  EXPECT_FALSE(B.dying);
  EXPECT_EQ(B.pos.y, 0);
  EXPECT_EQ(B.pos.x, 10);
  EXPECT_EQ(B.hp, 2600);
  EXPECT_EQ(B.maxHp, 2600);
  EXPECT_EQ(B.attackCd, 4);
  EXPECT_EQ(B.attack, BossAttack::None);
  EXPECT_EQ(B.deathT, 0);

  H.pos = V3(10, 0, 20);
  B.attackCd = 0;
  StartAttackOf(BossAttack::Slam);
  ASSERT_FALSE(gMarkers.empty());
  // After a reset both `alive` and `dying` are false, which means an absent boss; a beaten one
  // keeps `dying` set. The update that follows must not bring him back.
  ResetGame();
  EXPECT_FALSE(B.alive);
  EXPECT_FALSE(B.dying);
  EXPECT_EQ(B.hp, 2600);
  EXPECT_EQ(B.attackCd, 4);
  EXPECT_TRUE(gMarkers.empty());
  UpdateBoss(DT);
  EXPECT_FALSE(B.alive);
}

// ---------------------------------------------------------------- the model

struct BossDrawTest : BossTest {
  // The vertices of the latest Draw. The next Draw replaces them, so values for a comparison must
  // be read out first.
  std::vector<Vertex> v;
  void SetUp() override {
    BossTest::SetUp();
    gInk = false;
    gCamPos = V3(0, 20, 80);
    gCamFwd = V3(0, 0, -1);
    SpawnBoss(V3(0, 0, 0));
  }
  void TearDown() override {
    gInk = false;
    BossTest::TearDown();
  }
  // The first flush clears out earlier drawing, and `before` skips whatever is still pending. The
  // boss's vertices must be copied before the last flush hands the batch on.
  void Draw() {
    BatchFlush();
    int before = BatchPending();
    DrawBoss();
    v.assign(BatchPendingData() + before, BatchPendingData() + BatchPending());
    BatchFlush();
  }
  // Vertices of the n-th box drawn (24 each).
  Vector3 Centre(int box) const {
    // The mean of a box's vertices is its middle, whichever way the box is turned, provided its
    // corners are used equally often.
    Vector3 c{0, 0, 0};
    for (int i = 0; i < 24; i++) c += Vector3{v[box * 24 + i].x, v[box * 24 + i].y, v[box * 24 + i].z};
    return c / 24;
  }
  int MaxChannel(int box) const {
    int m = 0;
    // The casts give the list one type, which std::max needs to deduce its result. The maximum
    // over the box picks its brightest face, as shading may differ between faces.
    for (int i = 0; i < 24; i++) m = std::max({m, (int)v[box * 24 + i].c.r, (int)v[box * 24 + i].c.g, (int)v[box * 24 + i].c.b});
    return m;
  }
  float MaxY() const {
    float m = -1e9f;
    for (const Vertex &x : v) m = std::max(m, x.y);
    return m;
  }
};

// Box order: 0-1 leg at -3.4 (trouser, shoe), 2-3 other leg, 4 jacket ... 6 tie, 10 head,
// 16 hair, 17-19 arm A (sleeve, board, piece), 20-23 arm B (sleeve, hand, block, plate).
constexpr int SHOE_L = 1, SHOE_R = 3, JACKET = 4, TIE = 6, HAIR = 16, BLOCK = 22;

TEST_F(BossDrawTest, GiantOf28FacingHisYawWithTheTieInFront) {
  Draw();
  // Stops the test if the number of boxes changes, since the box numbers above would then point at
  // other parts or past the end of `v`.
  ASSERT_EQ(v.size(), 24u * 24u);
  EXPECT_GT(MaxY(), 27.5f);
  EXPECT_LT(MaxY(), 29);
  EXPECT_GT(Centre(TIE).z, 3) << "yaw 0 faces +z";
  B.yaw = 1.5707963f;
  Draw();
  EXPECT_GT(Centre(TIE).x, 3) << "yaw pi/2 faces +x";
  EXPECT_NEAR(Centre(TIE).z, 0, 0.6f);
  B.pos = V3(100, 0, -40);
  Draw();
  EXPECT_NEAR(Centre(HAIR).x, 100, 1.5f);
  EXPECT_NEAR(Centre(HAIR).z, -40, 1.5f);

  // The outline pass leaves out the three flat pieces of the face.
  gInk = true;
  Draw();
  EXPECT_EQ(v.size(), 21u * 24u);
}

TEST_F(BossDrawTest, HurtFlashWhitensTheSuitOnly) {
  Draw();
  const int jacket0 = MaxChannel(JACKET), sleeve0 = MaxChannel(17), tie0 = MaxChannel(TIE);
  B.hurtFlash = 1;
  Draw();
  EXPECT_LT(jacket0, 110);
  EXPECT_GT(MaxChannel(JACKET), 200);
  EXPECT_GT(MaxChannel(17), 150) << "the shade pieces flash too";
  EXPECT_GT(MaxChannel(17), sleeve0);
  EXPECT_EQ(MaxChannel(TIE), tie0);
}

TEST_F(BossDrawTest, StampArmRisesForTheSlamAndTheVolleyAndLegsStillDuringAttacks) {
  struct Case { int attack; float lift; float minY, maxY; };
  const Case cases[] = {
      {BossAttack::None, 0, 5, 14},      // hanging at his side
      {BossAttack::Slam, 0, 5, 14},      // wind-up not begun
      {BossAttack::Slam, 1, 31, 34},     // raised overhead
      {BossAttack::Volley, 0, 28, 31},   // held up while the rockets go
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.attack * 10 + c.lift);
    B.attack = c.attack;
    B.lift = c.lift;
    // The same stride is set for every case, so legs standing together come from the attack and
    // not from a stride that happens to be at rest.
    B.stride = 3.14159265f / 4.4f;  // full swing
    Draw();
    Vector3 stamp = Centre(BLOCK);
    EXPECT_GT(stamp.y, c.minY);
    EXPECT_LT(stamp.y, c.maxY);
    float apart = std::fabs(Centre(SHOE_L).z - Centre(SHOE_R).z);
    if (c.attack == BossAttack::None) {
      EXPECT_GT(apart, 8);
    } else {
      EXPECT_LT(apart, 0.01f);
    }
  }
  // The stride is still at full swing from the last case, so ending the attack is enough to bring
  // the legs apart again.
  B.attack = BossAttack::None;
  Draw();
  EXPECT_GT(Centre(SHOE_L).z, Centre(SHOE_R).z) << "the leg at -3.4 swings forward on a rising stride";
}

} // namespace

namespace {

TEST_F(BossDrawTest, WarningMarkerLiesFlatOnTheGroundWithinItsRadius) {
  gMarkers.push_back(Marker{V3(10, 0, 5), 25, 0.6f, 1.25f});
  BatchFlush();
  int before = BatchPending();
  DrawBossMarkers();
  std::vector<Vertex> m(BatchPendingData() + before, BatchPendingData() + BatchPending());
  BatchFlush();
  ASSERT_FALSE(m.empty());
  float far = 0;
  bool red = true;
  for (const Vertex &x : m) {
    EXPECT_GT(x.y, 0.2f);
    EXPECT_LT(x.y, 0.4f);
    far = std::max(far, V3DistXZ(Vector3{x.x, x.y, x.z}, V3(10, 0, 5)));
    red &= x.c.r == 255 && x.c.g <= 60 && x.c.b <= 30;
  }
  // The farthest vertex must lie on the radius itself: a larger value would warn of too wide an
  // area, a smaller one of too narrow an area.
  EXPECT_NEAR(far, 25, 0.01f);
  EXPECT_TRUE(red);

  gMarkers.clear();
  before = BatchPending();
  DrawBossMarkers();
  EXPECT_EQ(BatchPending(), before);
}

} // namespace
