// How a claim ends, as the player keeps it: the stars kept and what reaches the save file, the
// denied claim that changes neither, the celebration's bursts and length, and the result panel's
// medals and key line.
#include "app/app.h"
#include "claims/claims.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "render/render.h"
#include "world/world_fixture.h"
#include "support/sim_step.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "support/portable.h"

namespace {


class ClaimEnd : public ::testing::Test {
 protected:
  std::string dir, save;
  const char *savedPath = nullptr;

  void SetUp() override {
    gTestMode = true;
    gGameState = GameState::Playing;
    gSeed = TEST_SEED;
    GenMissions();
    ClearWorld();
    B = Boss{};
    H = HeroInitial();
    H.pos = V3(0, 0, 0);
    ResetLedger();
    gFlares.clear();
    gBannerT = 0;
    gXP = 0;
    for (int &s : gStars) s = 0;
    gMis = -1;
    gMisEnd = 0;
    gMisEndT = 0;
    dir = MakeTempFolder("gromby_claims");
    save = dir + "/gromby_save.txt";
    savedPath = gSavePath;
    gSavePath = save.c_str();
  }
  void TearDown() override {
    std::remove(save.c_str());
    std::remove((save + ".tmp").c_str());
    RemoveTree(dir);
    gSavePath = savedPath;
    gTestMode = true;
    gMis = -1;
    gMisEnd = 0;
    gSlow = gFlash = gShake = gHitstop = gBlur = gChroma = 0;
  }

  // Claim `mis` on its last step, `t` seconds in with `money` booked.
  static void AtLastStep(int mis, float t, double money) {
    gMis = mis;
    gStep = (int)gMissions[mis].steps.size() - 1;
    gMisT = t;
    gMisEnd = 0;
    gMisEndT = 0;
    StartStep();
    gMoney = money;
  }
  // The sixteen star counts on the save's first line; empty when there is no file.
  std::vector<int> SavedStars() const {
    std::vector<int> out;
    FILE *f = std::fopen(save.c_str(), "r");
    if (!f) return out;
    int v;
    for (int i = 0; i < 16 && std::fscanf(f, "%d", &v) == 1; i++) out.push_back(v);
    std::fclose(f);
    return out;
  }
};

}  // namespace

// ---------------------------------------------------------------- stars kept and saved

// A real game (not a test run): each payout raises the claim's stars to at least what it earned
// and the save then holds the kept best, never the run's lower count.
TEST_F(ClaimEnd, PaidClaimKeepsTheBestStarsAndSavesThem) {
  struct Case {
    const char *what;
    int mis, before;
    float t;
    double money;
    int stars;  // kept, and on disk
  };
  const Case cases[] = {
      {"first pay, both pars", 0, 0, 75, 6e6, 3},
      {"first pay, late and cheap", 0, 0, 75.5f, 5e6, 1},
      {"better replay", 4, 1, 139, 0, 2},
      {"worse replay keeps 3", 4, 3, 300, 0, 3},
      {"worse replay keeps 2", 9, 2, 201, 0, 2},
      {"THE ADJUSTER at both pars", 9, 1, 200, 1.2e9, 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    gTestMode = false;
    gStars[c.mis] = c.before;
    AtLastStep(c.mis, c.t, c.money);
    ClearMission();
    EXPECT_TRUE(gProgressChanged);
    ServeSimRequests();  // the shell writes the save once the frame is over
    EXPECT_EQ(gMisEnd, 1);
    EXPECT_EQ(gStars[c.mis], c.stars);
    const std::vector<int> disk = SavedStars();
    ASSERT_EQ(disk.size(), 16u) << "the payout writes the save";
    for (int i = 0; i < 16; i++) EXPECT_EQ(disk[i], i == c.mis ? c.stars : 0) << "claim " << i + 1 << " on disk";
  }
}

TEST_F(ClaimEnd, TwoPayoutsInARowLeaveBothClaimsStarsOnDisk) {
  gTestMode = false;
  AtLastStep(0, 60, 7e6);
  ClearMission();
  ServeSimRequests();
  AtLastStep(1, 80, 0);  // over par time and short of par damages: one star
  ClearMission();
  ServeSimRequests();
  const std::vector<int> disk = SavedStars();
  ASSERT_EQ(disk.size(), 16u);
  EXPECT_EQ(disk[0], 3);
  EXPECT_EQ(disk[1], 1);
  EXPECT_EQ(disk[2], 0);
}

// A denied claim, however it ends, leaves the stars and the save as they were.
TEST_F(ClaimEnd, DeniedClaimChangesNeitherTheStarsNorTheSave) {
  struct Case { const char *what; bool knockedDown; int before; };
  const Case cases[] = {{"out of time, never paid", false, 0},
                        {"out of time, paid before", false, 2},
                        {"hospitalised, paid before", true, 3}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    gTestMode = false;
    gStars[5] = c.before;
    AtLastStep(5, gMissions[5].limit + 0.5f, 0);
    if (c.knockedDown) {
      gMisT = 10;
      H.act = HeroAct::Down;
    }
    UpdateMission(DT);
    ServeSimRequests();
    ASSERT_EQ(gMisEnd, -1);
    EXPECT_EQ(gStars[5], c.before);
    const std::vector<int> disk = SavedStars();
    if (!disk.empty()) {
      EXPECT_EQ(disk[5], c.before) << "a save, if any, keeps the stars";
    }
    for (int f = 0; f < 60; f++) UpdateMission(DT);
    EXPECT_EQ(gMisEnd, -1) << "stays denied";
    EXPECT_EQ(gStars[5], c.before);
  }
}

// Test runs (the bot) never write, but the stars still count for the run.
TEST_F(ClaimEnd, TestRunsKeepStarsButWriteNothing) {
  AtLastStep(2, 10, 9e9);
  ClearMission();
  ServeSimRequests();
  EXPECT_EQ(gStars[2], 3);
  EXPECT_TRUE(SavedStars().empty());
}

// ---------------------------------------------------------------- the celebration

TEST_F(ClaimEnd, CelebrationBurstsEveryFourTenthsUntilThreeAndAHalfSecondsThenStops) {
  AtLastStep(0, 30, 0);
  ClearMission();
  std::vector<int> burstFrames;
  for (int f = 1; f <= 12 * 60; f++) {
    gFlares.clear();
    UpdateMission(DT);
    for (const Flare &fl : gFlares)
      if (fl.size == 26) burstFrames.push_back(f);
  }
  // One burst each time the end clock passes 0.4, 0.8, ... 3.2 (a frame late at most, as the
  // clock's sum drifts), none from 3.5 s on.
  ASSERT_EQ(burstFrames.size(), 8u);
  for (int k = 0; k < 8; k++) {
    EXPECT_GE(burstFrames[k], 24 * (k + 1)) << "burst " << k;
    EXPECT_LE(burstFrames[k], 24 * (k + 1) + 1) << "burst " << k;
  }
  EXPECT_NEAR(gMisEndT, 12, 1e-3f) << "the end clock runs on after the celebration";
  EXPECT_EQ(gMisEnd, 1) << "the panel waits for the player";
}
