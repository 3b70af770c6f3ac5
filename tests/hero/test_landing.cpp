// Landings and ground slams: strengths, craters, roofs, the sea, the island, stompers.
#include "hero_fixture.h"
#include "claims/claims.h"
#include <cstring>

using Landing = HeroWorld;

namespace {
bool SaidWord(const char *w) {
  for (const Word &x : gWords)
    if (std::strcmp(x.text, w) == 0) return true;
  return false;
}
// Matches only the start of a feed line, so the text may go on after the prefix.
bool FeedHas(const char *prefix) {
  for (const Feed &f : gFeed)
    if (std::strncmp(f.text, prefix, std::strlen(prefix)) == 0) return true;
  return false;
}
} // namespace

// Strength s is (speed - 24) / 42, cut off at 1, and a fall at exactly 24 is still soft. At 30 s
// is 6/42, so R is 12 and the crater 5.04; at 45 s is 0.5 and the crater 8.19; at 80 s would be
// 1.33 and is held to 1, which gives 12.6. A dive counts as 1 however slowly it touches down.
TEST_F(Landing, FallStrengths) {
  struct Case { const char *name; float vy; bool dive; bool slams; float crater; };
  // Crater radius 0.42 R with R = 21 s + 9.
  const Case cases[] = {
      {"soft", -10, false, false, 0},
      {"fall at 24", -24, false, false, 0},
      {"fall at 30", -30, false, true, 0.42f * (21 * (6.0f / 42) + 9)},
      {"fall at 45", -45, false, true, 0.42f * (21 * 0.5f + 9)},
      {"fall at 80", -80, false, true, 0.42f * 30},
      {"dive touching down slowly", -1, true, true, 0.42f * 30},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(k.name);
    // A slam leaves a crater and the Land act behind, so every row starts from a fresh game and
    // hero.
    ResetGame();
    ResetHero();
    H.pos = V3(-32, 0, -32);
    H.onGround = false;
    H.diving = k.dive;
    size_t craters = gCraters.size();
    // The speed is handed over directly, which keeps the strengths exact where a simulated fall
    // would miss them slightly.
    LandNow(k.vy);
    EXPECT_TRUE(H.onGround);
    EXPECT_FALSE(H.diving);
    EXPECT_EQ(H.act == HeroAct::Land, k.slams);
    ASSERT_EQ(gCraters.size(), craters + (k.slams ? 1 : 0));
    if (k.slams) {
      EXPECT_NEAR(gCraters.back().r, k.crater, 1e-3);
    }
  }
}

// The spot is in the middle of a road. Money, rage and slabs have lower bounds because traffic is
// left in place and the slam may hit more than the street.
TEST_F(Landing, StreetSlamBooksRoadworksAndRaisesRage) {
  H.pos = V3(-64, 0, -96);
  H.diving = true;
  H.onGround = false;
  double money = gMoney;
  LandNow(-100);
  EXPECT_GE(gMoney - money, 180000.0);
  EXPECT_TRUE(FeedHas("ROADWORKS"));
  EXPECT_GE(H.rage, 5.0f);
  EXPECT_GE(gSlabs.size(), 26u);
  EXPECT_NEAR(H.squash, 0.56f, 1e-5);
}

// The rage meter stops at full whatever fills it: a slam, or a foot unit flung.
TEST_F(Landing, RageMeterStopsAtAHundred) {
  ClearTraffic();
  gFoes.clear();
  H.rage = 98;
  // With streets and foes cleared, the slam itself has to fill the last two points.
  Impact(V3(-64, 0, -96), 1);
  EXPECT_EQ(H.rage, 100.0f);
  H.rage = 99.5f;
  Foe f{};
  f.alive = true;
  f.pos = V3(-60, 0, -90);
  gFoes.push_back(f);
  FoeRag(gFoes.back(), V3(0, 10, 0));
  EXPECT_EQ(H.rage, 100.0f);
}

TEST_F(Landing, RoofSlamSmashesFloorsWithoutCraterOrBooking) {
  int bi = -1;
  // Looks for an undamaged plain building, tall enough to lose floors and at least 3 cells wide
  // each way, so that its middle is well inside the roof.
  for (int i = 0; i < (int)gB.size(); i++)
    if (!gB[i].shaped && gB[i].state == 0 && gB[i].floors >= 8 && gB[i].nx >= 3 && gB[i].nz >= 3) { bi = i; break; }
  ASSERT_GE(bi, 0);
  Building &b = gB[bi];
  // The feet go 0.001 above the roof, the height at which a roof landing leaves him.
  H.pos = V3(b.x + b.nx * b.cell * 0.5f, b.floors * b.floorH + 0.001f, b.z + b.nz * b.cell * 0.5f);
  H.diving = true;
  H.onGround = false;
  size_t craters = gCraters.size(), slabs = gSlabs.size();
  LandNow(-100);
  EXPECT_EQ(gCraters.size(), craters);
  EXPECT_EQ(gSlabs.size(), slabs);
  EXPECT_LT(b.left, b.total);
  EXPECT_FALSE(FeedHas("ROADWORKS"));
  bool floors = false;
  // Searched for inside the line, since other text comes before the word.
  for (const Feed &f : gFeed) floors = floors || std::strstr(f.text, " FLOORS") != nullptr;
  EXPECT_TRUE(floors);
}

TEST_F(Landing, SeaSplashHasNoCraterNoBooking) {
  H.pos = V3(500, 0, -400);
  H.diving = true;
  H.onGround = false;
  size_t craters = gCraters.size();
  double money = gMoney;
  LandNow(-100);
  EXPECT_EQ(gCraters.size(), craters);
  EXPECT_EQ(gMoney, money);
  EXPECT_TRUE(SaidWord("SPLOOOSH!"));
}

// The same dive as into the sea, with only the place changed, so crater, money and the absent
// splash all come from the ground under him.
TEST_F(Landing, TheSmallIslandIsDryLand) {
  H.pos = V3(426 + 40, 0, 0);
  H.diving = true;
  H.onGround = false;
  size_t craters = gCraters.size();
  double money = gMoney;
  LandNow(-100);
  EXPECT_EQ(gCraters.size(), craters + 1);
  EXPECT_GT(gMoney, money);
  EXPECT_FALSE(SaidWord("SPLOOOSH!"));
}

TEST_F(Landing, StompersBreakAfterTenSlams) {
  H.pos = V3(-32, 0, -32);
  H.stompers = 10;
  H.stompersCol = Color{40, 90, 190, 255};
  // Each slam costs one point: nine leave 1 of 10, and the tenth breaks the stompers.
  for (int i = 0; i < 9; i++) Impact(H.pos, 0.6f);
  EXPECT_FLOAT_EQ(H.stompers, 1);
  Impact(H.pos, 0.6f);
  EXPECT_FLOAT_EQ(H.stompers, 0);
  EXPECT_TRUE(FeedHas("STOMPERS WRECKED"));
  EXPECT_TRUE(SaidWord("BUSTED!"));
}

// A car in the hands raises the strength of a dive from 1 to 1.25, beyond the limit for a bare
// landing. R becomes 35.25 and the crater about 14.8 instead of 12.6.
TEST_F(Landing, CarSlamLeavesAWreckAndSlamsHarder) {
  H.pos = V3(-32, 0, -32);
  H.onGround = false;
  H.diving = true;
  Car &c = gCars[0];
  c = Car{};
  c.alive = true;
  c.kind = KIND_VAN;
  c.mode = Held;
  c.hp = 0; // already destroyed: not booked again
  H.held = 0;
  int done = gCarsDone;
  size_t craters = gCraters.size();
  LandNow(-50);
  EXPECT_EQ(H.held, -1);
  EXPECT_EQ(gCarsDone, done);
  EXPECT_EQ(c.mode, 3);
  EXPECT_TRUE(c.wrecked);
  EXPECT_FLOAT_EQ(c.pos.y, KIND[3].halfH);
  EXPECT_TRUE(SaidWord("KAR-NAGE!"));
  ASSERT_EQ(gCraters.size(), craters + 1);
  EXPECT_NEAR(gCraters.back().r, 0.42f * (21 * 1.25f + 9), 1e-3);
}

TEST_F(Landing, CratersRingAfterSeventy) {
  H.pos = V3(-32, 0, -32);
  // The first 70 impacts fill the list. The 71st and 72nd overwrite slots 0 and 1, so the next one
  // to be replaced is slot 2.
  for (int i = 0; i < 72; i++) Impact(V3(-32 + i * 0.01f, 0, -32), 0.4f);
  EXPECT_EQ(gCraters.size(), 70u);
  EXPECT_EQ(gCraterI, 2);
}

// Landing ends the airborne stretch: airT starts again from 0, so the air-time side job counts
// one uninterrupted stretch and never the sum of several.
TEST_F(Landing, LandingRestartsTheAirborneClock) {
  ClearTraffic();
  ASSERT_GE(gJobs.size(), 4u);
  // The test depends on job 3 being the air-time job, so it stops here if the list has been
  // reordered.
  ASSERT_EQ(gJobs[3].goal, 3);
  gJobs[3].count = 2;  // two whole seconds in one stretch
  gJob = 3;
  gJobT = 60;
  gJobBase = 0;
  // Drops the hero from the given height and returns the longest airT seen on the way.
  // UpdateExplore runs after UpdateHero in each frame so that the job sees every value of the
  // clock, including the 0 after landing. The limit of 600 frames ends a fall that never lands.
  auto fall = [](float from) {
    H.pos = V3(-32, from, -32);  // the open park at the start
    H.vel = V3(0, 0, 0);
    H.onGround = false;
    float most = 0;
    int frames = 0;
    while (!H.onGround && frames++ < 600) {
      UpdateHero(Input{}, DT);
      most = std::fmax(most, H.airT);
      UpdateExplore(DT);
    }
    EXPECT_TRUE(H.onGround);
    UpdateHero(Input{}, DT);  // the first frame standing
    EXPECT_EQ(H.airT, 0);
    UpdateExplore(DT);
    return most;
  };
  // Two falls of about 1.5 s: three seconds in the air in all, but never two in one go.
  float a = fall(45);
  float b = fall(45);
  EXPECT_GT(a, 1.4f);
  EXPECT_LT(a, 2.0f);
  // Had the clock carried over, the second fall would have read about 3 s.
  EXPECT_NEAR(b, a, 2 * DT);
  EXPECT_EQ(gJob, 3);
  EXPECT_FALSE(gJobs[3].done);
  // One fall of about 2.3 s does it.
  fall(105);
  EXPECT_TRUE(gJobs[3].done);
  EXPECT_EQ(gJob, -1);
}
