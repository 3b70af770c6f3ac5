// Career claims: starting a claim, step progress, hoops, the crusher, condemned targets, the boss's
// arrival, payout stars, denial, and the unlock rule and clock text shared with the board.
#include "app/app.h"
#include "claims/claims.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "render/render.h"
#include "world/world.h"
#include "world/world_fixture.h"
#include "claims_fixture.h"
#include "support/sim_step.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Claim and step indices (0-based) of the tabled claims used below.
enum { FIRST_CLAIM = 0, RUSH_HOUR = 1, CONDEMNED = 2, RENTAL = 3, MOON = 8, ADJUSTER = 9 };

class MissionTest : public ::testing::Test {
protected:
  void SetUp() override { ResetClaimTest(TEST_SEED); }
  void TearDown() override { gTestMode = true; }

  static void Begin(int mis, int step) { BeginClaimStep(mis, step); }
  static const Step &Cur() { return gMissions[gMis].steps[gStep]; }
  static bool Said(const char *text) {
    for (const Word &w : gWords)
      if (std::strcmp(w.text, text) == 0) return true;
    return false;
  }
  // Puts the hero's chest (2.5 x scale above the feet) on a point.
  static void ChestAt(Vector3 p) { H.pos = p - V3(0, 2.5f * H.scale, 0); }
};

TEST_F(MissionTest, StarsCountParTimeAndParDamagesAndNeverGoDown) {
  struct Case { float t; double money; int before, want; };
  const Case cases[] = {
      {75.0f, 6000000, 0, 3},   // exactly on both pars
      {75.1f, 6000000, 0, 2},   // a tenth over par time
      {75.0f, 5999999, 0, 2},   // a dollar short
      {140.0f, 0, 0, 1},        // paid is always one star
      {140.0f, 0, 3, 3},        // replaying for less keeps the best
      {10.0f, 9e6, 1, 3},
  };
  for (const Case &c : cases) {
    SetUp();
    Begin(FIRST_CLAIM, 2);
    gStars[FIRST_CLAIM] = c.before;
    gMisT = c.t;
    gMoney = c.money;
    ClearMission();
    EXPECT_EQ(gStars[FIRST_CLAIM], c.want) << c.t << " s, $" << c.money;
    EXPECT_EQ(gMisEnd, 1);
    EXPECT_EQ(gBannerT, 0);
  }
}

TEST_F(MissionTest, PayoutWritesTheSaveOnlyOutsideTestRuns) {
  const char *saved = gSavePath;
  std::string path = ::testing::TempDir() + "missions_save.txt";
  std::remove(path.c_str());
  gSavePath = path.c_str();

  Begin(FIRST_CLAIM, 2);
  gMisT = 70;
  ClearMission();  // test mode: the bot runs, nothing is written
  ServeSimRequests();
  EXPECT_EQ(std::fopen(path.c_str(), "r"), nullptr);

  gTestMode = false;
  Begin(RUSH_HOUR, 0);
  gMisT = 50;
  gMoney = 1000000;
  ClearMission();
  ServeSimRequests();  // the shell writes what the payout asked for
  gTestMode = true;
  FILE *f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  int s0 = -1, s1 = -1;
  EXPECT_EQ(std::fscanf(f, "%d %d", &s0, &s1), 2);
  std::fclose(f);
  std::remove(path.c_str());
  gSavePath = saved;
  EXPECT_EQ(s0, 2);
  EXPECT_EQ(s1, 3);
}

TEST_F(MissionTest, ReachCompletesAirborneButNotOnTheRocket) {
  struct Case { Vector3 pos; bool onGround; HeroAct act; bool done; };
  const Case cases[] = {
      {V3(60, 0, 40), true, HeroAct::None, true},
      {V3(60 + 13.9f, 30, 40), false, HeroAct::None, true},  // in the air over the car park
      {V3(60, 5, 40), false, HeroAct::Rocket, false},          // riding the rocket
      {V3(60, 0, 40 + 14.2f), true, HeroAct::None, false},
  };
  for (const Case &c : cases) {
    SetUp();
    Begin(FIRST_CLAIM, 0);
    H.pos = c.pos;
    H.onGround = c.onGround;
    H.act = c.act;
    UpdateMission(DT);
    EXPECT_EQ(gStep, c.done ? 1 : 0) << c.pos.x << "," << c.pos.y << "," << c.pos.z << " act " << (int)c.act;
    if (c.done) {
      EXPECT_EQ(gBanner, "CHECK!");
      EXPECT_EQ(gBannerSub, "TOTAL 6 CARS");
      EXPECT_FLOAT_EQ(gStepFlash, 1);
    }
  }
}

TEST_F(MissionTest, HoopsSpiralFromTheHerosBearingAndClimb) {
  H.pos = V3(0, 0, 50);  // bearing 0 from the centre
  Begin(RUSH_HOUR, 0);
  ASSERT_EQ(gHoops.size(), 8u);
  for (int i = 0; i < 8; i++) {
    float r = std::hypot(gHoops[i].x, gHoops[i].z);
    float t = std::atan2(gHoops[i].x, gHoops[i].z);
    float want = 0.55f + 6.2831853f * i / 8 * 0.92f;
    EXPECT_NEAR(std::remainder(t - want, 6.2831853f), 0, 1e-4f) << i;
    EXPECT_NEAR(r, i % 2 ? 125 : 100, 1e-3f) << i;
    EXPECT_FLOAT_EQ(gHoops[i].y, (i % 2 ? 40 : 22) + 2.5f * i) << i;
  }
}

TEST_F(MissionTest, HoopsCountOnlyInOrderAndTheLastPaysAtOnce) {
  Begin(RUSH_HOUR, 0);
  ChestAt(gHoops[2]);  // skipping ahead counts nothing
  UpdateMission(DT);
  EXPECT_EQ(gMisTally, 0);
  EXPECT_FALSE(Said("HOOP!"));

  ChestAt(gHoops[0] + V3(0, 11.6f, 0));  // just outside the hoop's reach
  UpdateMission(DT);
  EXPECT_EQ(gMisTally, 0);
  ChestAt(gHoops[0] + V3(0, 11.4f, 0));
  UpdateMission(DT);
  EXPECT_EQ(gMisTally, 1);
  EXPECT_TRUE(Said("HOOP!"));
  EXPECT_FLOAT_EQ(H.beamE, 25);
  UpdateMission(DT);  // still inside hoop 0: hoop 1 is the one that counts now
  EXPECT_EQ(gMisTally, 1);

  for (int i = 1; i < 7; i++) {
    ChestAt(gHoops[i]);
    UpdateMission(DT);
  }
  EXPECT_EQ(gMisTally, 7);
  EXPECT_FLOAT_EQ(H.beamE, 100);
  EXPECT_EQ(gMisEnd, 0);
  ChestAt(gHoops[7]);
  UpdateMission(DT);
  EXPECT_TRUE(Said("ON TIME!"));
  EXPECT_EQ(gMisEnd, 1);  // the one-step claim is paid on the same frame
}

TEST_F(MissionTest, CrusherTakesLooseCarsBelowItsTopButNotHeldOnes) {
  struct Case { int mode; float y; bool held, fixture; Vector3 off; bool crushed; };
  const Case cases[] = {
      {Loose, 1.0f, false, false, V3(0, 0, 0), true},
      {Rest, 8.9f, false, false, V3(12.9f, 0, 0), true},
      {Held, 1.0f, true, false, V3(0, 0, 0), false},
      {Loose, 9.0f, false, false, V3(0, 0, 0), false},   // still flying over
      {Drive, 1.0f, false, false, V3(0, 0, 0), false},
      {Loose, 1.0f, false, true, V3(0, 0, 0), false},    // set pieces stay
      {Loose, 1.0f, false, false, V3(0, 0, 13.2f), false},
  };
  for (const Case &c : cases) {
    SetUp();
    Begin(RENTAL, 0);
    const Step &st = Cur();
    Car *car = SpawnCar(KIND_SEDAN, st.pos + c.off + V3(0, c.y, 0), 0, c.mode);
    ASSERT_NE(car, nullptr);
    car->pos.y = c.y;
    car->fixture = c.fixture;
    H.pos = st.pos + V3(30, 0, 0);
    if (c.held) H.held = CarIndex(*car);
    UpdateMission(DT);
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " y " << c.y);
    EXPECT_EQ(gMisTally, c.crushed ? 1 : 0);
    EXPECT_EQ(car->alive, !c.crushed);
    EXPECT_EQ(gCarsDone, 0);  // returned, not wrecked
    EXPECT_DOUBLE_EQ(gMoney, c.crushed ? 2500000.0 : 0.0);
    EXPECT_EQ(Said("RETURNED!"), c.crushed);
  }

  // The held car counts once it is let go and comes to rest in the zone.
  SetUp();
  Begin(RENTAL, 0);
  Car *car = SpawnCar(KIND_TAXI, Cur().pos + V3(0, 1, 0), 0, Held);
  H.held = CarIndex(*car);
  UpdateMission(DT);
  EXPECT_EQ(gMisTally, 0);
  H.held = -1;
  car->mode = Rest;
  UpdateMission(DT);
  EXPECT_EQ(gMisTally, 1);
}

TEST_F(MissionTest, CounterStepsCountOnlyWhatCameAfterTheStepBegan) {
  gCarsDone = 5;
  Begin(FIRST_CLAIM, 1);
  EXPECT_EQ(StepProg(Cur()), 0);
  gCarsDone = 10;
  UpdateMission(DT);
  EXPECT_EQ(gStep, 1);
  gCarsDone = 11;
  UpdateMission(DT);
  EXPECT_EQ(gStep, 2);
  EXPECT_EQ(gStepBase, gBldDone);  // the building step took its own snapshot

  gMoney = 7.5e6;
  Begin(MOON, 3);  // whole millions since the step began
  gMoney = 7.5e6 + 14999999;
  EXPECT_EQ(StepProg(Cur()), 14);
  gMoney = 7.5e6 + 15e6;
  EXPECT_EQ(StepProg(Cur()), 15);
}

TEST_F(MissionTest, OneShotStepsReadTheHeroAndTheBoss) {
  Begin(MOON, 1);
  EXPECT_EQ(StepProg(Cur()), 0);
  H.moonBoots = 20;
  EXPECT_EQ(StepProg(Cur()), 1);

  Begin(MOON, 2);
  struct Case { float x; bool ground; HeroAct act; int want; };
  const HeroAct idle = HeroAct::None, riding = HeroAct::Rocket;
  const Case home[] = {{100, true, idle, 1}, {3000, true, idle, 1}, {6000, true, idle, 0}, {100, false, idle, 0}, {100, true, riding, 0}};
  for (const Case &c : home) {
    H.pos = V3(c.x, 0, 0);
    H.onGround = c.ground;
    H.act = c.act;
    EXPECT_EQ(StepProg(Cur()), c.want) << c.x << " " << c.ground << " " << (int)c.act;
  }

  Step boss{StepKind::Boss, 1, V3(0, 0, 0), 0, ""};
  B.alive = true;
  B.dying = true;  // still falling over
  EXPECT_EQ(StepProg(boss), 0);
  B.alive = false;
  EXPECT_EQ(StepProg(boss), 1);
  B.dying = false;  // never came
  EXPECT_EQ(StepProg(boss), 0);

  Step air{StepKind::AirTime, 3, V3(0, 0, 0), 0, ""}, time{StepKind::Time, 3, V3(0, 0, 0), 0, ""};
  H.airT = 2.99f;
  gStepT = 3.0f;
  EXPECT_EQ(StepProg(air), 2);
  EXPECT_EQ(StepProg(time), 3);
}

TEST_F(MissionTest, CondemnedTargetsAreTallStandingAndApart) {
  // The claim aims at (110, -110). Centres are corner + 12 for these 4x4 buildings of cell 6.
  TestBuilding(98, -122, 4, 4, 8).Add();                 // 0: centre on the aim point
  TestBuilding(118, -122, 4, 4, 8).Add();                // 1: 20 from building 0: too close
  TestBuilding(138, -122, 4, 4, 5).Add();                // 2: too low
  TestBuilding(48, -122, 4, 4, 9).Shaped().Add();  // 3: a landmark shape
  TestBuilding(148, -122, 4, 4, 6).Add();                // 4: 50 away, six floors: chosen second
  TestBuilding(98, -62, 4, 4, 12).Add();                 // 5: 60 away: chosen third
  TestBuilding(40, -200, 4, 4, 7).Add();                 // 6: standing but collapsing
  gB[6].state = 1;
  H.pos = V3(40, 0, -60);
  Begin(CONDEMNED, 0);
  ASSERT_EQ(gTargets.size(), 3u);  // only three qualify: the step can never be completed
  EXPECT_EQ(gTargets[0], 0);
  EXPECT_EQ(gTargets[1], 4);
  EXPECT_EQ(gTargets[2], 5);

  gB[4].state = 1;
  gB[1].state = 2;  // not a target: a bonus, not progress
  EXPECT_EQ(StepProg(Cur()), 1);
  gB[0].state = 2;
  gB[5].state = 1;
  UpdateMission(DT);
  EXPECT_EQ(StepProg(Cur()), 3);
  EXPECT_EQ(gMisEnd, 0);
}

TEST_F(MissionTest, TheAdjusterArrivesInFrontOfTheCamera) {
  struct Case { Vector3 hero; float yaw; Vector3 want; };
  const Case cases[] = {
      {V3(0, 0, 0), 0, V3(0, 0, 90)},
      {V3(10, 5, 20), 1.5707963f, V3(100, 0, 20)},
      {V3(200, 0, -200), 2.3561945f, V3(236, 0, -236)},  // pushed back inside the city
  };
  for (const Case &c : cases) {
    SetUp();
    gCarsDone = 0;
    Begin(ADJUSTER, 0);
    H.pos = c.hero;
    camYaw = c.yaw;
    gCarsDone = 3;
    UpdateMission(DT);
    ASSERT_EQ(gStep, 1);
    EXPECT_TRUE(B.alive);
    EXPECT_FLOAT_EQ(B.hp, 2600);
    EXPECT_NEAR(B.pos.x, c.want.x, 1e-3f);
    EXPECT_FLOAT_EQ(B.pos.y, 0);
    EXPECT_NEAR(B.pos.z, c.want.z, 1e-3f);
    EXPECT_EQ(gHeatFloor, 3);
    EXPECT_EQ(gBanner, "THE ADJUSTER");
  }
}

TEST_F(MissionTest, KnockedDownFailsUnlessTheLastStepIsDoneOnTheSameFrame) {
  Begin(FIRST_CLAIM, 1);
  H.act = HeroAct::Down;
  UpdateMission(DT);
  EXPECT_EQ(gMisEnd, -1);
  EXPECT_EQ(gFailWhy, "HOSPITALISED. YOUR POLICY DOES NOT COVER THIS.");
  int stars = gStars[FIRST_CLAIM];
  UpdateMission(DT);  // over: nothing more happens to the result
  EXPECT_EQ(gMisEnd, -1);
  EXPECT_EQ(gStars[FIRST_CLAIM], stars);

  SetUp();
  Begin(FIRST_CLAIM, 2);
  H.act = HeroAct::Down;
  gBldDone = 1;
  UpdateMission(DT);
  EXPECT_EQ(gMisEnd, 1);
  EXPECT_GE(gStars[FIRST_CLAIM], 1);

  // A step that is not the last completes, and the fall is judged next frame.
  SetUp();
  Begin(FIRST_CLAIM, 1);
  H.act = HeroAct::Down;
  gCarsDone = 6;
  UpdateMission(DT);
  EXPECT_EQ(gMisEnd, 0);
  EXPECT_EQ(gStep, 2);
  UpdateMission(DT);
  EXPECT_EQ(gMisEnd, -1);
}

TEST_F(MissionTest, TheLimitItselfIsStillInTime) {
  Begin(FIRST_CLAIM, 0);
  gMisT = gMissions[FIRST_CLAIM].limit;
  UpdateMission(0);
  EXPECT_EQ(gMisEnd, 0);
  UpdateMission(DT);
  EXPECT_EQ(gMisEnd, -1);
  EXPECT_EQ(gFailWhy, "OUT OF TIME. THE CLAIM HAS LAPSED.");
  EXPECT_FLOAT_EQ(gMisEndT, 0);
  UpdateMission(DT);
  EXPECT_FLOAT_EQ(gMisEndT, DT);
  EXPECT_FLOAT_EQ(gMisT, gMissions[FIRST_CLAIM].limit + DT);  // the claim clock stops
}

TEST_F(MissionTest, APaidClaimCelebratesEveryFourTenthsForThreeAndAHalfSeconds) {
  struct Case { int end; int bursts; };
  for (const Case &c : {Case{1, 8}, Case{-1, 0}}) {
    SetUp();
    Begin(FIRST_CLAIM, 2);
    if (c.end == 1) ClearMission();
    else FailMission("X");
    // Each burst adds one flare of size 26; clear the list every frame and count them as they come.
    int seen = 0;
    for (int f = 0; f < 300; f++) {
      gFlares.clear();
      UpdateMission(DT);
      for (const Flare &fl : gFlares) {
        seen += fl.size == 26;
        EXPECT_GE(fl.pos.y - H.pos.y, 25);
        EXPECT_LE(fl.pos.y - H.pos.y, 45);
      }
    }
    EXPECT_EQ(seen, c.bursts) << c.end;
  }
}

TEST_F(MissionTest, StartPutsTheHeroOnTheClaimAndRejectsIndicesOutsideTheList) {
  ResetGame();
  for (int bad : {-1, 10, 42}) {
    gGameState = GameState::Board;
    StartMission(bad);
    EXPECT_EQ(gMis, -1) << bad;
    EXPECT_EQ(gGameState, GameState::Board) << bad;
  }
  gGameState = GameState::Board;
  gStateT = 4;
  StartMission(FIRST_CLAIM);
  EXPECT_EQ(gMis, FIRST_CLAIM);
  EXPECT_EQ(gGameState, GameState::Playing);
  EXPECT_EQ(gStateT, 0);
  EXPECT_FLOAT_EQ(H.pos.x, -32);
  EXPECT_FLOAT_EQ(H.pos.z, -32);
  EXPECT_FLOAT_EQ(H.yaw, 0.6f);
  EXPECT_FLOAT_EQ(camYaw, 0.6f);
  EXPECT_TRUE(gMisNoBoss);
  EXPECT_FLOAT_EQ(gHelpT, 14);
  EXPECT_EQ(gBanner, "FIRST CLAIM");
  EXPECT_EQ(gBannerSub, "CLAIM 01  -  Mrs. Henderson, Unit 4B");

  StartMission(6);  // FORT PREMIUM: a new claim discards the old one
  EXPECT_EQ(gMis, 6);
  EXPECT_EQ(gStep, 0);
  EXPECT_EQ(gHeatFloor, 3);
  EXPECT_FLOAT_EQ(gHelpT, 0);
  EXPECT_EQ(gBannerSub, "CLAIM 07  -  Dept. of Defense (Claims)");

  gMis = -1;  // nothing to end in free roam
  ClearMission();
  FailMission("X");
  UpdateMission(DT);
  EXPECT_EQ(gMis, -1);
}

TEST_F(MissionTest, ClaimsAreOpenedByTheStarsOfTheClaimJustBefore) {
  gTestMode = false;
  EXPECT_TRUE(ClaimOpen(0));
  for (int i = 1; i < 10; i++) EXPECT_FALSE(ClaimOpen(i)) << i;
  gStars[2] = 1;  // claim 3 paid; claims 1 and 2 never were
  EXPECT_TRUE(ClaimOpen(3));
  EXPECT_FALSE(ClaimOpen(2));
  EXPECT_FALSE(ClaimOpen(4));
  // A save naming more claims than exist opens nothing past the list.
  for (int i = 0; i < STAR_SLOTS; i++) gStars[i] = 3;
  EXPECT_TRUE(ClaimOpen(9));
  for (int i : {-1, 10, 15, 16, 1000}) EXPECT_FALSE(ClaimOpen(i)) << i;
  gTestMode = true;
  for (int i = 0; i < STAR_SLOTS; i++) gStars[i] = 0;
  EXPECT_TRUE(ClaimOpen(7));
  EXPECT_FALSE(ClaimOpen(10));
}

TEST(ClockText, MinutesAndSecondsRoundedUp) {
  struct Case { float s; const char *want; };
  const Case cases[] = {{75, "1:15"}, {150, "2:30"}, {0.2f, "0:01"}, {59.5f, "1:00"}, {0, "0:00"},
                        {-5, "0:00"}, {NAN, "0:00"}, {360, "6:00"}};
  char buf[16];
  for (const Case &c : cases) {
    ClockText(buf, sizeof buf, c.s);
    EXPECT_STREQ(buf, c.want) << c.s;
  }
}

}  // namespace
