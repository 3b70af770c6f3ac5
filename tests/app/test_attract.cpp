// The title's attract mode: when it starts, how it ends, and that the career and the save come
// out of it exactly as they went in.
#include "app/app.h"
#include "claims/claims.h"
#include "hero/hero.h"
#include "progress/progress.h"
#include "support/text_file.h"
#include "world/world.h"
#include "support/sim_step.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include "support/portable.h"

namespace {

double sNow = 0;  // the real clock the attract mode reads, in seconds
double FakeClock() { return sNow; }

// Normal play (not a scripted run) on the title, nothing pending.
struct AttractTest : ::testing::Test {
  void SetUp() override {
    gAttractClock = FakeClock;
    sNow = 1000;
    gTestMode = false;
    gDemo = false;
    gAttract = Attract{};
    gSeed = GAME_SEED;
    if (gMissions.empty()) GenMissions();
    gMis = -1;
    ResetGame();
    gGameState = GameState::Title;
  }
  void TearDown() override {
    if (gDemo) StopDemo();
    gTestMode = false;
    gAttract = Attract{};
    gAttractClock = SecondsSinceStart;
  }
  // Frames with no input for `secs` seconds, at 60 a second.
  static void Idle(float secs) {
    for (int f = 0; f < (int)(secs * 60 + 0.5f); f++) {
      sNow += DT;
      AttractStep(DT, false, false);
    }
  }
};
}  // namespace

TEST_F(AttractTest, StartsAfterFortySecondsAloneOnTheTitleAndNotBefore) {
  Idle(39.9f);
  EXPECT_EQ(gAttract.fadeOut, 0);
  EXPECT_FALSE(gDemo);

  // Any touch starts the count again: a mouse nudge at 39.9 s.
  AttractStep(DT, true, false);
  Idle(39.9f);
  EXPECT_EQ(gAttract.fadeOut, 0);

  Idle(0.2f);
  EXPECT_GT(gAttract.fadeOut, 0);  // the title fades first
  EXPECT_FALSE(gDemo);
  Idle(ATTRACT_FADE);
  ASSERT_TRUE(gDemo);
  EXPECT_EQ(gGameState, GameState::Playing);
  EXPECT_EQ(gMis, 0);
  EXPECT_GT(gAttract.fadeIn, 0);

  // The next demo plays the next claim.
  StopDemo();
  Idle(ATTRACT_IDLE + ATTRACT_FADE + 0.1f);
  ASSERT_TRUE(gDemo);
  EXPECT_EQ(gMis, 1);
}

// Slow frames are capped at 0.04 s of play each, yet the wait is the player's: 40 real seconds
// however few frames were drawn in them, then the fade, then the demo.
TEST_F(AttractTest, WaitsFortyRealSecondsAtAnyFrameRate) {
  struct Case { const char *what; double gap; };
  const Case cases[] = {
      {"60 frames a second", 1.0 / 60},
      {"2.5 frames a second", 0.4},
      {"a frame every 3 s", 3.0},
  };
  for (const Case &c : cases) {
    SetUp();
    const double start = sNow;
    double faded = -1, demo = -1;
    AttractStep(0.04f, false, false);  // the first frame on the title
    while (demo < 0 && sNow - start < 120) {
      sNow += c.gap;
      AttractStep(0.04f, false, false);
      if (faded < 0 && gAttract.fadeOut > 0) faded = sNow - start;
      if (gDemo) demo = sNow - start;
    }
    EXPECT_GE(faded, ATTRACT_IDLE - 1e-3) << c.what;
    EXPECT_LT(faded, ATTRACT_IDLE + c.gap + 1e-3) << c.what;
    EXPECT_GE(demo, ATTRACT_IDLE + ATTRACT_FADE - 1e-3) << c.what;
    EXPECT_LT(demo, ATTRACT_IDLE + ATTRACT_FADE + 2 * c.gap + 1e-3) << c.what;
    if (gDemo) StopDemo();
  }
  // Time away from the title does not count, nor what was waited before leaving it, and a
  // clock that steps back counts nothing.
  SetUp();
  Idle(ATTRACT_IDLE - 5);
  gGameState = GameState::Board;
  AttractStep(DT, false, false);
  sNow += 100;
  AttractStep(DT, false, false);
  gGameState = GameState::Title;
  sNow -= 50;
  AttractStep(DT, false, false);
  sNow += ATTRACT_IDLE - 1;
  AttractStep(DT, false, false);
  EXPECT_EQ(gAttract.fadeOut, 0);
  sNow += 1.5;
  AttractStep(DT, false, false);
  EXPECT_GT(gAttract.fadeOut, 0);
}

TEST_F(AttractTest, AnyPressGoesBackToTheTitleAtOnceAndDoesNothingElse) {
  struct Case { const char *what; float idleFirst; bool inDemo; };
  const Case cases[] = {
      {"during the title's fade", ATTRACT_IDLE + 0.1f, false},
      {"at the demo's first frame", ATTRACT_IDLE + ATTRACT_FADE + 0.05f, true},
      {"deep into the demo", ATTRACT_IDLE + ATTRACT_FADE + 10, true},
  };
  for (const Case &c : cases) {
    SetUp();
    Idle(c.idleFirst);
    ASSERT_EQ(gDemo, c.inDemo) << c.what;
    EXPECT_TRUE(AttractStep(DT, true, true)) << c.what;  // the caller drops the press
    EXPECT_FALSE(gDemo) << c.what;
    EXPECT_EQ(gGameState, GameState::Title) << c.what;
    EXPECT_EQ(gAttract.fadeOut, 0) << c.what;
    EXPECT_EQ(gMis, -1) << c.what;
    // And the count starts from nothing again.
    Idle(ATTRACT_IDLE - 1);
    EXPECT_EQ(gAttract.fadeOut, 0) << c.what;
  }
  // A press on the title outside the attract mode is the menu's, not the attract mode's.
  SetUp();
  EXPECT_FALSE(AttractStep(DT, true, true));
}

TEST_F(AttractTest, TheDemoEndsByItselfOnceItsClaimIsSettled) {
  Idle(ATTRACT_IDLE + ATTRACT_FADE + 0.05f);
  ASSERT_TRUE(gDemo);
  gMisEnd = -1;
  gMisEndT = ATTRACT_RESULT + 0.1f;
  AttractStep(DT, false, false);
  EXPECT_FALSE(gDemo);
  EXPECT_EQ(gGameState, GameState::Title);
}

TEST_F(AttractTest, NeverStartsByItselfInAScriptedRun) {
  gTestMode = true;
  Idle(ATTRACT_IDLE * 3);
  EXPECT_EQ(gAttract.fadeOut, 0);
  EXPECT_FALSE(gDemo);
  // The frame's own input reading stays out of scripted runs too.
  for (int f = 0; f < 60; f++) EXPECT_FALSE(AttractFrame(DT));
  EXPECT_EQ(gAttract.idleT, 0);
  // The demo scene fades on purpose, by its fixed frames whatever the clock does.
  BeginAttractFade();
  sNow += 1000;
  AttractStep(DT, false, false);
  EXPECT_NEAR(gAttract.fadeOut, DT, 1e-3f);
  EXPECT_FALSE(gDemo);
}

// A demo that earns damages, reaches a tier, collects a hubcap and gets paid leaves the career,
// the save file and the save kept ready for an emergency exactly as they were.
TEST_F(AttractTest, TheCareerAndTheSaveComeOutUntouched) {
  std::string dir = MakeTempFolder("gromby_attract"), save = dir + "/gromby_save.txt";
  gSavePath = save.c_str();
  gTier = 0;  // the tier only ever rises: another test's tier must not carry over
  gStars[0] = 3;
  gStars[4] = 1;
  gXP = 450000000.0;
  LoadSave();
  gStars[0] = 3;
  gStars[4] = 1;
  gXP = 450000000.0;
  WriteSave();
  LoadSave();
  ASSERT_EQ(gTier, 3);
  ASSERT_FALSE(gHubs.empty());
  gHubs[0].taken = true;
  ASSERT_GE(gJobs.size(), 2u);
  gJobs[0].done = true;
  gJobs[1].done = false;
  H.pink = true;
  std::string before = GetFile(save);
  ASSERT_FALSE(before.empty());
  int stars[STAR_SLOTS];
  std::memcpy(stars, gStars, sizeof stars);

  Idle(ATTRACT_IDLE + ATTRACT_FADE + 0.05f);
  ASSERT_TRUE(gDemo);
  // The autopilot plays a while; then the demo's claim is paid and its career climbs.
  for (int f = 0; f < 600; f++) {
    AutopilotInput(DT);
    PlayUpdate(DT);
    UpdateCamera(DT);
    KeepSaveReady();
  }
  AddMoney(900000000.0, "DEMO");
  gHubs[1].taken = true;
  gJobs[1].done = true;
  ClearMission();
  KeepSaveReady();
  EXPECT_TRUE(gXP > 450000000.0 && gStars[0] >= 1);  // the demo did make progress
  EXPECT_TRUE(EmergencySave());                       // what a signal now would write
  EXPECT_EQ(GetFile(save), before);

  StopDemo();
  EXPECT_EQ(gXP, 450000000.0);
  EXPECT_EQ(gTier, 3);
  EXPECT_EQ(std::memcmp(stars, gStars, sizeof stars), 0);
  EXPECT_TRUE(gHubs[0].taken);
  EXPECT_FALSE(gHubs[1].taken);
  EXPECT_TRUE(gJobs[0].done);
  EXPECT_FALSE(gJobs[1].done);
  EXPECT_TRUE(H.pink);
  EXPECT_EQ(GetFile(save), before);
  WriteSave();  // the career's own next save is the same file
  EXPECT_EQ(GetFile(save), before);

  gSavePath = "gromby_save.txt";
  RemoveTree(dir);
  for (int &s : gStars) s = 0;
  gXP = 0;
  gTier = 0;
}
