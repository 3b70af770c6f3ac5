// The ten claims as the player meets them: their texts, their numbers checked through play
// (radii, limits, par, heat floor), what each counting step counts, and the claim-level traps:
// boarding the rocket, the beaten boss, scrapyard wrecks in the crusher, the opening banner.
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
#include <cstring>
#include <string>
#include <vector>

namespace {

// Holds the expected claim table as a second, hand-written copy, then checks the real one by
// reading it and by playing it. Most tests jump to a claim and step, set the hero, the clock or
// the counters by hand, run single frames of UpdateMission and read the result from globals such
// as gStep, gMisEnd and gMisTally. Because that state is global, loops call SetUp again where one
// case could leak into the next. The last test drives whole frames through PlayUpdate instead.
class ClaimsTable : public ::testing::Test {
protected:
  // Tests also call this by hand between cases. gtest runs TearDown only once, after the test
  // body, so this reset alone has to separate those cases.
  void SetUp() override { ResetClaimTest(TEST_SEED); }
  void TearDown() override {
    // With gMis at -1 no claim is running, so a later test in the same process starts in free
    // roam.
    gMis = -1;
    gMisEnd = 0;
    B = Boss{};
    gTestMode = true;
  }
  static void Begin(int mis, int step) { BeginClaimStep(mis, step); }
  // Needs a running claim: with gMis at -1 the index would fall outside gMissions. The result is a
  // reference into the table, so it also shows a step that a test has overwritten.
  static const Step &Cur() { return gMissions[gMis].steps[gStep]; }
  // Returns a count rather than a yes or no, so a test can tell a message shown once from one
  // repeated every frame.
  static int WordsNamed(const char *text) {
    int n = 0;
    for (const Word &w : gWords) n += std::strcmp(w.text, text) == 0;
    return n;
  }
};

// The kind is the plain number of the StepKind value, so renumbering that enum breaks the table
// test. For damage steps the count is in millions: the $30M harbour step has count 30.
struct StepRow { int kind, count; float x, z, radius; const char *label; };
// Rows are filled by position, so a field added or moved here means changing every row in
// Claims().
struct ClaimRow {
  const char *title, *client, *blurb;
  float x, z, yaw;
  int heat;
  float limit, parTime;
  double parDamages;
  std::vector<StepRow> steps;
};

const std::vector<ClaimRow> &Claims() {
  // Built on the first call and kept for the whole run, so tests may hold references to its rows.
  static const std::vector<ClaimRow> rows = {
      {"FIRST CLAIM", "Mrs. Henderson, Unit 4B",
       "Somebody parked in her spot. Several somebodies. Go have a word with their cars.", -32, -32, 0.6f, 0, 150,
       75, 6000000,
       {{0, 1, 60, 40, 14, "GET TO THE CAR PARK"}, {1, 6, 0, 0, 0, "TOTAL 6 CARS"},
        {2, 1, 0, 0, 0, "LEVEL A BUILDING (SPRINT INTO IT)"}}},
      {"RUSH HOUR", "City Transit Authority",
       "The commute takes forty minutes. Make it forty seconds. Leap through every hoop - hold SPACE for big "
       "jumps, beam the floor to fly.",
       -32, -32, 0.6f, 0, 110, 55, 1000000, {{7, 8, 0, 0, 0, "LEAP THROUGH THE HOOPS"}}},
      {"CONDEMNED", "Planning Department",
       "Four buildings failed inspection. Fail them harder. The marked ones only - anything else is a bonus.", 40,
       -60, 3.1f, 1, 150, 80, 60000000, {{8, 4, 110, -110, 0, "DEMOLISH THE CONDEMNED BUILDINGS"}}},
      {"RETURN THE RENTAL", "Fender Bender Car Hire",
       "Customers keep forgetting to return the cars. Carry them to the crusher (E grab, LMB throw).", -120, -306,
       3.1f, 1, 200, 110, 20000000, {{9, 3, -60, -366, 13, "THROW CARS INTO THE CRUSHER"}}},
      {"PITCH INVASION", "Stadium Mutual",
       "Half-time show. You ARE the half-time show. Score, then deal with the stewards.", 0, 316, 0, 1, 240, 140,
       60000000,
       {{0, 1, 0, 406, 30, "GET TO THE STADIUM"}, {6, 2, 0, 0, 0, "PUNCH THE BALL INTO A GOAL"},
        {3, 15, 0, 0, 0, "FLATTEN 15 RIOT COPS"}}},
      {"DUCK SEASON", "Harbor Authority",
       "The duck is a navigational hazard. Also it looked at you funny. Punt it, then make the harbour expensive.",
       236, -60, 1.57f, 0, 220, 120, 60000000,
       {{5, 3, 0, 0, 0, "PUNT THE RUBBER DUCK"}, {12, 30, 0, 0, 0, "CAUSE $30M OF HARBOUR DAMAGE"}}},
      {"FORT PREMIUM", "Dept. of Defense (Claims)",
       "The army filed a counter-claim. Contest it in person. Tanks can be worn.", -296, 0, -1.57f, 3, 240, 150,
       150000000,
       {{0, 1, -406, 0, 45, "STORM FORT PREMIUM"}, {3, 25, 0, 0, 0, "FLATTEN 25 SOLDIERS"},
        {11, 2, 0, 0, 0, "WRECK 2 TANKS"}}},
      {"AIR ADJUSTMENT", "Aviation Underwriters",
       "Four attack choppers. Aim at one in the air and click to dive through it. That's the whole plan.", -32, -32,
       0.6f, 4, 200, 110, 120000000, {{10, 4, 0, 0, 0, "DIVE THROUGH 4 CHOPPERS"}}},
      {"MOON CLAIM", "Lunar Holdings LLC",
       "The insurer moved head office to the moon to dodge you. Take the rocket, steal their boots, come home the "
       "hard way.",
       -346, 0, -1.57f, 0, 300, 160, 30000000,
       {{0, 1, -406, 0, 12, "GET TO THE ROCKET"}, {14, 1, 0, 0, 0, "RIP A MOON BUGGY INTO BOOTS (E, F)"},
        {15, 1, 6000, 24, 11, "E AT THE POD: METEOR DROP HOME"}, {12, 15, 0, 0, 0, "MAKE THE LANDING COST $15M"}}},
      {"THE ADJUSTER", "The Adjuster, personally",
       "Your premium is now larger than the GDP. He's here to collect. Bring gear - the tanks are coming too.", -32,
       -32, 0.6f, 2, 360, 200, 1200000000,
       {{1, 3, 0, 0, 0, "GEAR UP: TOTAL 3 CARS"}, {13, 1, 0, 0, 0, "ADJUST THE ADJUSTER"}}},
  };
  return rows;
}
}  // namespace

// ---------------------------------------------------------------- the table as written

TEST_F(ClaimsTable, TheTenClaimsReadAsWritten) {
  // An ASSERT, because the loop indexes gMissions by the row number and a shorter table would be
  // read past its end. The step count below is asserted for the same reason.
  ASSERT_EQ(gMissions.size(), Claims().size());
  for (size_t i = 0; i < Claims().size(); i++) {
    const ClaimRow &w = Claims()[i];
    const Mission &m = gMissions[i];
    SCOPED_TRACE(w.title);
    EXPECT_EQ(m.title, w.title);
    EXPECT_EQ(m.client, w.client);
    EXPECT_EQ(m.blurb, w.blurb);
    EXPECT_FLOAT_EQ(m.start.x, w.x);
    EXPECT_FLOAT_EQ(m.start.y, 0);
    EXPECT_FLOAT_EQ(m.start.z, w.z);
    EXPECT_FLOAT_EQ(m.startYaw, w.yaw);
    EXPECT_EQ(m.heat, w.heat);
    EXPECT_FLOAT_EQ(m.limit, w.limit);
    EXPECT_FLOAT_EQ(m.parTime, w.parTime);
    EXPECT_DOUBLE_EQ(m.parDamages, w.parDamages);
    ASSERT_EQ(m.steps.size(), w.steps.size());
    for (size_t k = 0; k < w.steps.size(); k++) {
      const StepRow &ws = w.steps[k];
      const Step &s = m.steps[k];
      EXPECT_EQ((int)s.kind, ws.kind) << ws.label;
      EXPECT_EQ(s.count, ws.count) << ws.label;
      EXPECT_FLOAT_EQ(s.pos.x, ws.x) << ws.label;
      EXPECT_FLOAT_EQ(s.pos.z, ws.z) << ws.label;
      EXPECT_FLOAT_EQ(s.radius, ws.radius) << ws.label;
      EXPECT_EQ(s.label, ws.label);
    }
  }
}

// ---------------------------------------------------------------- the numbers, through play

TEST_F(ClaimsTable, PlaceStepsCompleteJustInsideTheirRadiusAndNotJustOutside) {
  struct Case { int mis, step; float x, z, radius; };
  const Case cases[] = {
      {0, 0, 60, 40, 14}, {4, 0, 0, 406, 30}, {6, 0, -406, 0, 45}, {8, 0, -406, 0, 12},
  };
  for (const Case &c : cases) {
    for (float off : {-0.05f, 0.05f}) {
      SetUp();
      Begin(c.mis, c.step);
      // Moves the hero along z only, so his distance from the centre is exactly radius plus off.
      // For the car park, z is 53.95 (done) and then 54.05 (not done).
      H.pos = V3(c.x, 0, c.z + c.radius + off);
      UpdateMission(DT);
      EXPECT_EQ(gStep, off < 0 ? c.step + 1 : c.step) << gMissions[c.mis].title << " off " << off;
    }
  }
  // The crusher takes cars just inside its ring, at (-60, -366) radius 13.
  for (float off : {-0.05f, 0.05f}) {
    SetUp();
    Begin(3, 0);
    // Here the offset runs along x: -72.95 is 12.95 from the centre and counts, -73.05 is 13.05
    // away and does not.
    Car *car = SpawnCar(KIND_SEDAN, V3(-60 - 13 - off, 1, -366), 0, Rest);
    ASSERT_NE(car, nullptr);
    car->pos.y = 1;
    // The hero stands 46 from the crusher's centre, well outside the ring, so the tally can only
    // come from where the car is.
    H.pos = V3(-60, 0, -320);
    UpdateMission(DT);
    EXPECT_EQ(gMisTally, off < 0 ? 1 : 0) << "crusher off " << off;
  }
}

TEST_F(ClaimsTable, EveryClaimLapsesOnTheFrameAfterItsLimit) {
  const float limits[10] = {150, 110, 150, 200, 240, 220, 240, 200, 300, 360};
  for (int i = 0; i < 10; i++) {
    SetUp();
    Begin(i, 0);
    H.pos = V3(2000, 0, 2000);  // nowhere near any objective
    // One and a half frames before the limit: the first update ends half a frame short of it, the
    // second half a frame past it. Neither check rests on an exact float match.
    gMisT = limits[i] - 1.5f * DT;
    UpdateMission(DT);
    // gMisEnd is 0 while a claim runs, 1 once it is paid and -1 once it is denied.
    EXPECT_EQ(gMisEnd, 0) << gMissions[i].title << " lapsed before its limit";
    UpdateMission(DT);
    EXPECT_EQ(gMisEnd, -1) << gMissions[i].title << " still running past its limit";
    EXPECT_EQ(gFailWhy, "OUT OF TIME. THE CLAIM HAS LAPSED.");
  }
}

TEST_F(ClaimsTable, StarsChangeExactlyAtParTimeAndParDamages) {
  // Damages must be double: near 1.2e9 neighbouring floats are 128 apart, so a shortfall of one
  // dollar would be lost.
  struct Par { float time; double damages; };
  const Par pars[10] = {{75, 6e6},   {55, 1e6},   {80, 60e6},  {110, 20e6}, {140, 60e6},
                        {120, 60e6}, {150, 150e6}, {110, 120e6}, {160, 30e6}, {200, 1.2e9}};
  struct Case { float dt; double dm; int stars; };
  // Meeting a par exactly still earns its star. A hundredth of a second late or one dollar short
  // costs one star each, and missing both leaves the one star for finishing.
  const Case cases[] = {{0, 0, 3}, {0.01f, 0, 2}, {0, -1, 2}, {0.01f, -1, 1}};
  for (int i = 0; i < 10; i++)
    for (const Case &c : cases) {
      SetUp();
      Begin(i, 0);
      gMisT = pars[i].time + c.dt;
      gMoney = pars[i].damages + c.dm;
      // Ends the claim without playing its steps, so the clock and money set above are what the
      // stars are judged on.
      ClearMission();
      EXPECT_EQ(gStars[i], c.stars) << gMissions[i].title << " time +" << c.dt << " damages " << c.dm;
    }
}

TEST_F(ClaimsTable, StartingAClaimHoldsItsHeatFloorAndPlacesTheHero) {
  const int heat[10] = {0, 0, 1, 1, 1, 0, 3, 4, 0, 2};
  for (int i = 0; i < 10; i++) {
    SetUp();
    StartMission(i);
    const ClaimRow &w = Claims()[i];
    EXPECT_EQ(gHeatFloor, heat[i]) << w.title;
    EXPECT_FLOAT_EQ(H.pos.x, w.x) << w.title;
    EXPECT_FLOAT_EQ(H.pos.z, w.z) << w.title;
    EXPECT_FLOAT_EQ(camYaw, w.yaw) << w.title;
    EXPECT_EQ(gMis, i);
    EXPECT_EQ(gStep, 0);
  }
}

// ---------------------------------------------------------------- what a counting step counts

TEST_F(ClaimsTable, EachCountingStepCountsItsOwnEventsFromItsStart) {
  // Pointers let one loop drive every counter, and comparing the addresses tells a step's own
  // counter from the others.
  struct Counter { StepKind kind; int *value; };
  const Counter counters[] = {{StepKind::Cars, &gCarsDone},  {StepKind::Buildings, &gBldDone},
                              {StepKind::Kills, &gKills},    {StepKind::Duck, &gDuckHits},
                              {StepKind::Goals, &gGoals},    {StepKind::Choppers, &gHeliDone},
                              {StepKind::Tanks, &gTanksDone}};
  for (const Counter &own : counters) {
    SetUp();
    int seed = 10;
    // The counters start at different values, 10 to 16, before the step begins. A step that read a
    // raw total instead of the change since its start would not show 0.
    for (const Counter &c : counters) *c.value = seed++;  // events before the step
    // Every kind borrows the same slot with a count of 5. The first claim has more steps after
    // this one, so finishing it shows as gStep 1 rather than as a paid claim.
    gMissions[0].steps[0] = Step{own.kind, 5, V3(0, 0, 0), 0, "X"};
    Begin(0, 0);
    EXPECT_EQ(StepProg(Cur()), 0) << (int)own.kind;
    for (const Counter &c : counters)
      if (c.value != own.value) *c.value += 4;  // other kinds of events
    EXPECT_EQ(StepProg(Cur()), 0) << (int)own.kind << " counted another kind's events";
    *own.value += 4;
    EXPECT_EQ(StepProg(Cur()), 4) << (int)own.kind;
    // Changing a counter does not advance anything by itself; the step closes in the next
    // UpdateMission. At 4 of 5 this frame must leave it open.
    UpdateMission(DT);
    EXPECT_EQ(gStep, 0) << (int)own.kind << " done one short";
    *own.value += 1;
    UpdateMission(DT);
    EXPECT_EQ(gStep, 1) << (int)own.kind << " not done at its count";
  }
}

TEST_F(ClaimsTable, HospitalisedWinsOverOutOfTimeOnTheSameFrame) {
  Begin(0, 1);
  // Both reasons to fail now hold on one frame. Either would set gMisEnd to -1, so only the text
  // in gFailWhy shows which was checked first.
  gMisT = gMissions[0].limit;
  H.act = HeroAct::Down;
  UpdateMission(DT);
  EXPECT_EQ(gMisEnd, -1);
  EXPECT_EQ(gFailWhy, "HOSPITALISED. YOUR POLICY DOES NOT COVER THIS.");
}

// ---------------------------------------------------------------- traps

TEST_F(ClaimsTable, BoardingTheRocketAnywhereInItsReachCountsAsGettingToIt) {
  // The rocket boards from up to 15 away, wider than the step's 12.
  for (float d : {11.0f, 14.5f}) {
    SetUp();
    Begin(8, 0);
    // 11 lies inside the step's radius of 12, but 14.5 does not, so the second case passes only if
    // boarding itself completes the step.
    H.pos = V3(-406 + d, 0, 0);
    H.onGround = true;
    ASSERT_TRUE(TryLaunchRocket()) << d;
    UpdateMission(DT);
    EXPECT_EQ(gStep, 1) << "boarded " << d << " from the pad";
    EXPECT_EQ(gMisEnd, 0);
  }
  // Riding the rocket reaches nothing elsewhere: the car park is not at the pad.
  SetUp();
  Begin(0, 0);
  // Straight above the middle of the car park, so the ground distance is zero and the step still
  // has to stay open.
  H.pos = V3(60, 30, 40);
  H.act = HeroAct::Rocket;
  UpdateMission(DT);
  EXPECT_EQ(gStep, 0);
}

TEST_F(ClaimsTable, TheAdjusterBeatenIsPaidEvenIfTheHeroFallsOrTheClockRunsOutDuringHisDeath) {
  struct Case { bool down; bool late; };
  for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
    SetUp();
    gGameState = GameState::Playing;
    Begin(9, 1);
    ASSERT_TRUE(B.alive);
    HurtBoss(3000);
    // Dying is a stage of its own: B.alive stays true until the death chain ends, and the loop
    // below relies on that.
    ASSERT_TRUE(B.dying);
    if (c.down) H.act = HeroAct::Down;
    // Half a second is left while the chain lasts about 3.4, so the limit passes in the middle of
    // it.
    if (c.late) gMisT = gMissions[9].limit - 0.5f;
    int frames = 0;
    // The cap of 600 frames turns a boss who never finishes dying into a failed test instead of an
    // endless loop.
    while (B.alive && frames < 600) {
      UpdateMission(DT);
      ASSERT_EQ(gMisEnd, 0) << "denied during the death chain, frame " << frames;
      UpdateBoss(DT);
      frames++;
    }
    EXPECT_NEAR(frames, 3.4f * 60, 2);
    // In the loop the mission is updated before the boss, so it has not yet seen him gone. This
    // extra frame is the one that pays.
    UpdateMission(DT);
    EXPECT_EQ(gMisEnd, 1) << "down " << c.down << " late " << c.late;
    EXPECT_GE(gMoney, 980000000.0);
    // The 980 million checked above is below this claim's par of 1.2 billion, so only the star for
    // finishing is certain.
    EXPECT_GE(gStars[9], 1);
  }
}

TEST_F(ClaimsTable, ScrapyardWrecksInTheCrusherAreRefusedAloudOnce) {
  Begin(3, 0);
  const Vector3 at = gMissions[3].steps[0].pos;
  // 30 from the centre keeps the hero outside the ring of 13, while the wreck lies 2 from it.
  H.pos = at + V3(30, 0, 0);
  Car *wreck = SpawnCar(KIND_SEDAN, at + V3(2, 0, 0), 0, Loose);
  ASSERT_NE(wreck, nullptr);
  wreck->fixture = true;
  wreck->pos.y = 1;
  UpdateMission(DT);
  EXPECT_EQ(gMisTally, 0);
  EXPECT_TRUE(wreck->alive);
  EXPECT_DOUBLE_EQ(gMoney, 0);
  EXPECT_EQ(WordsNamed("SCRAP!"), 1);
  EXPECT_EQ(gBanner, "THAT'S SCRAP, NOT A RENTAL");
  for (int i = 0; i < 30; i++) UpdateMission(DT);
  EXPECT_EQ(WordsNamed("SCRAP!"), 1) << "told once, not every frame";

  // The refused wreck still lies in the ring, so this also shows that it does not block a proper
  // car beside it.
  Car *rental = SpawnCar(KIND_TAXI, at + V3(-2, 0, 0), 0, Rest);
  ASSERT_NE(rental, nullptr);
  rental->pos.y = 1;
  UpdateMission(DT);
  EXPECT_EQ(gMisTally, 1);
  EXPECT_EQ(WordsNamed("RETURNED!"), 1);
}

TEST_F(ClaimsTable, TheClaimsOwnBannerIsNotReplacedByTheZoneItStartsIn) {
  for (int i : {3, 4, 6, 8}) {
    SetUp();
    StartMission(i);
    // UpdateZone returns true when it announces a zone. The first call after the start is the one
    // that could overwrite the claim's title.
    EXPECT_FALSE(UpdateZone()) << gMissions[i].title;
    EXPECT_EQ(gBanner, gMissions[i].title);
  }
  // Walking into another zone later is still announced.
  SetUp();
  StartMission(3);
  H.pos = V3(0, 0, 0);
  EXPECT_FALSE(UpdateZone());  // leaving a zone is quiet
  H.pos = V3(-350, 0, 0);
  EXPECT_TRUE(UpdateZone());
  // The running claim is RETURN THE RENTAL, so this text comes from the zone, although another
  // claim has the same title.
  EXPECT_EQ(gBanner, "FORT PREMIUM");
}

// ---------------------------------------------------------------- on screen

TEST_F(ClaimsTable, NoHintsWhileTheResultPanelIsUp) {
  Car *car = SpawnCar(KIND_VAN, V3(0, 3, 0), 0, Held);
  ASSERT_NE(car, nullptr);
  H.held = CarIndex(*car);  // carrying a car always has a hint
  char hint[160];
  Begin(0, 1);
  EXPECT_TRUE(HudHint(hint, sizeof hint)) << "running";
  ClearMission();
  EXPECT_FALSE(HudHint(hint, sizeof hint)) << "paid";
  Begin(0, 1);
  FailMission("X");
  EXPECT_FALSE(HudHint(hint, sizeof hint)) << "denied";
  // Only gMis is cleared, so the result left by the denied claim must not go on hiding hints in
  // free roam.
  gMis = -1;
  EXPECT_TRUE(HudHint(hint, sizeof hint)) << "free roam";
}

TEST_F(ClaimsTable, WorldMarkersShowOnlyWhileTheClaimRuns) {
  struct Case { GameState state; bool drawn; };
  const Case cases[] = {{GameState::Playing, true}, {GameState::Paused, true}, {GameState::Board, false}, {GameState::Title, false}};
  for (const Case &c : cases) {
    Begin(0, 0);  // a reach step: rings and a shaft
    gGameState = c.state;
    gInk = false;
    // Empties the batch first, so whatever is pending afterwards was added by DrawMission3D.
    BatchFlush();
    DrawMission3D();
    EXPECT_EQ(BatchPending() > 0, c.drawn) << "game state " << (int)c.state;
    BatchFlush();
  }
  // TearDown does not restore the game state, and the last case leaves it at Title.
  gGameState = GameState::Playing;
}

// ---------------------------------------------------------------- THE ADJUSTER, end to end

TEST_F(ClaimsTable, TheAdjusterFromHisArrivalToThePaidResultWithTheHeroDownDuringHisDeath) {
  StartMission(9);
  ASSERT_EQ(gMis, 9);
  ASSERT_FALSE(B.alive);
  In = {};
  PlayUpdate(DT);
  // Raises the counter directly instead of wrecking cars. It has to come after StartMission,
  // because the step counts from its own start.
  gCarsDone += 3;  // gear up: three wrecks
  for (int f = 0; f < 30 && gStep == 0; f++) {  // frames frozen by a hit-stop do not count
    In = {};
    PlayUpdate(DT);
  }
  ASSERT_EQ(gStep, 1);
  ASSERT_TRUE(B.alive) << "he arrives with the boss step";
  // The claim starts with a heat floor of 2, and the boss step raises it to 3.
  EXPECT_EQ(gHeatFloor, 3);
  for (int f = 0; f < 60; f++) {
    In = {};
    PlayUpdate(DT);
  }
  HurtBoss(5000);
  ASSERT_TRUE(B.dying);
  // With 1 health left, the hit of 500 is sure to knock him down.
  H.hp = 1;
  HurtHero(500);  // knocked down during the death chain
  ASSERT_EQ(H.act, HeroAct::Down);
  int frames = 0;
  // Ten seconds of frames is ample for a death chain of about 3.4 seconds, and it stops the loop
  // if no result ever comes.
  while (gMisEnd == 0 && frames < 60 * 10) {
    In = {};
    PlayUpdate(DT);
    frames++;
  }
  EXPECT_EQ(gMisEnd, 1) << gFailWhy;
  EXPECT_TRUE(gWon);
  EXPECT_FALSE(B.alive);
  EXPECT_GE(gMoney, 980000000.0);
  EXPECT_GE(gStars[9], 1);
  EXPECT_TRUE(MedalEarned(0));
}
