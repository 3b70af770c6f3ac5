// Hubcaps and side jobs: pickups, the collection count, perk banners, the job clock and retries.
#include "app/app.h"
#include "claims/claims.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "world/world.h"
#include "support/sim_step.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {

class ExploreTest : public ::testing::Test {
protected:
  void SetUp() override {
    gTestMode = true;
    gGameState = GameState::Playing;
    gSeed = TEST_SEED;
    H = HeroInitial();
    H.pos = V3(0, 0, 0);
    H.beamE = 50;
    H.rage = 0;
    ResetLedger();
    gXP = 0;
    gFeed.clear();
    gWords.clear();
    gBanner.clear();
    gBannerSub.clear();
    gBannerT = 0;
    gMis = -1;
    gJob = -1;
    gJobT = 0;
    gJobBase = 0;
    gJobTally = 0;
    gJobFailed = -1;
    gCarsDone = gBldDone = gKills = 0;
    gHubs.clear();
    gJobs.clear();
    UpdateExplore(0); // forgets any beacon a previous test left the hero waiting on
  }
  static bool Said(const char *text) {
    for (const Word &w : gWords)
      if (std::strcmp(w.text, text) == 0) return true;
    return false;
  }
  static std::string LastFeed() { return gFeed.empty() ? std::string() : std::string(gFeed.back().text); }
  static void AddJob(float x, float z, int goal, int count, float time) {
    gJobs.push_back(Job{V3(x, 0, z), "TEST JOB", goal, count, time, false});
  }
};

TEST_F(ExploreTest, HubcapWithinReachOfTheChestIsTakenOnce) {
  struct Case { Vector3 pos; bool taken; };
  // The chest is 2.2 above the feet; the reach is 6.5 from it.
  const Case cases[] = {
      {V3(0, 2.2f, 6.4f), true}, {V3(0, 2.2f + 6.5f, 0), true}, {V3(6.3f, 2.2f, 0), true},
      {V3(0, 2.2f, 6.7f), false}, {V3(0, -4.5f, 0), false}, {V3(5, 7.5f, 5), false},
  };
  for (const Case &c : cases) {
    SetUp();
    gHubs.push_back(Hub{c.pos, false});
    UpdateExplore(DT);
    SCOPED_TRACE(testing::Message() << c.pos.x << "," << c.pos.y << "," << c.pos.z);
    EXPECT_EQ(gHubs[0].taken, c.taken);
    EXPECT_EQ(HubCount(), c.taken ? 1 : 0);
    EXPECT_DOUBLE_EQ(gMoney, c.taken ? 250000.0 : 0.0);
    EXPECT_FLOAT_EQ(H.beamE, c.taken ? 80.0f : 50.0f);
  }

  SetUp();
  gHubs.push_back(Hub{V3(0, 3, 2), false});
  UpdateExplore(DT);
  EXPECT_TRUE(Said("HUBCAP!"));
  EXPECT_EQ(LastFeed(), "HUBCAPS 1");
  UpdateExplore(DT); // standing on it pays nothing more
  UpdateExplore(DT);
  EXPECT_DOUBLE_EQ(gMoney, 250000.0);
  EXPECT_EQ(HubCount(), 1);
}

TEST_F(ExploreTest, HubcapBeamRefillIsCappedAndWorksDuringClaims) {
  gMis = 2; // hubcaps count in claims too
  H.beamE = 90;
  gHubs.push_back(Hub{V3(1, 2, 1), false});
  UpdateExplore(DT);
  EXPECT_TRUE(gHubs[0].taken);
  EXPECT_FLOAT_EQ(H.beamE, 100.0f);
}

TEST_F(ExploreTest, HubCountAddsDoneJobsAndUnlockBannerFiresOnCrossingFour) {
  for (int i = 0; i < 3; i++) gHubs.push_back(Hub{V3(100.0f + 20 * i, 0, 0), true});
  AddJob(300, 300, 0, 8, 22);
  gJobs[0].done = true;
  EXPECT_EQ(HubCount(), 4);
  gJobs[0].done = false;
  EXPECT_EQ(HubCount(), 3);

  // Two hubcaps in reach in one frame: both taken; 3 -> 4 announces the first perk, 4 -> 5 nothing.
  gHubs.push_back(Hub{V3(0, 2, 1), false});
  gHubs.push_back(Hub{V3(0, 2, -1), false});
  UpdateExplore(DT);
  EXPECT_EQ(HubCount(), 5);
  EXPECT_EQ(gBanner, UNLOCK_TITLE[0]);
  EXPECT_EQ(LastFeed(), "HUBCAPS 5");

  gBanner.clear();
  gHubs.push_back(Hub{V3(0, 2, 2), false});
  UpdateExplore(DT);
  EXPECT_EQ(HubCount(), 6);
  EXPECT_TRUE(gBanner.empty());
}

TEST_F(ExploreTest, JobStartsOnItsBeaconOnlyInFreeRoamAndLowEnough) {
  struct Case { int mis; Vector3 hero; bool starts; };
  const Case cases[] = {
      {-1, V3(50 + 7.9f, 0, 50), true},  {-1, V3(50, 12, 50), true},
      {-1, V3(50 + 8.2f, 0, 50), false}, {-1, V3(50, 12.5f, 50), false},
      {3, V3(50, 0, 50), false},
  };
  for (const Case &c : cases) {
    SetUp();
    AddJob(50, 50, 1, 2, 45);
    gBldDone = 7;
    gMis = c.mis;
    H.pos = c.hero;
    UpdateExplore(DT);
    SCOPED_TRACE(testing::Message() << "mis " << c.mis << " at " << c.hero.x << "," << c.hero.y);
    EXPECT_EQ(gJob, c.starts ? 0 : -1);
    if (c.starts) {
      EXPECT_FLOAT_EQ(gJobT, 45.0f);
      EXPECT_EQ(gJobBase, 7);
      EXPECT_EQ(gBanner, "TEST JOB");
    }
  }
}

TEST_F(ExploreTest, JobSucceedsWhenTheCountIsMetInTime) {
  AddJob(0, 0, 0, 8, 22);
  gCarsDone = 5; // wrecks before the start do not count
  UpdateExplore(DT);
  ASSERT_EQ(gJob, 0);
  H.pos = V3(80, 0, 0);
  gCarsDone = 12;
  UpdateExplore(1.0f);
  EXPECT_EQ(gJob, 0);
  EXPECT_FLOAT_EQ(gJobT, 21.0f);
  EXPECT_FALSE(gJobs[0].done);

  gCarsDone = 13;
  const int hubsBefore = HubCount();
  UpdateExplore(DT);
  EXPECT_EQ(gJob, -1);
  EXPECT_TRUE(gJobs[0].done);
  EXPECT_EQ(HubCount(), hubsBefore + 1);
  EXPECT_EQ(gBanner, "CLAIM PAID");
  EXPECT_FLOAT_EQ(H.beamE, 100.0f);
  EXPECT_FLOAT_EQ(H.rage, 100.0f);
  EXPECT_DOUBLE_EQ(gMoney, 15000000.0);

  // A done job is not offered again.
  H.pos = V3(0, 0, 0);
  UpdateExplore(DT);
  EXPECT_EQ(gJob, -1);
}

TEST_F(ExploreTest, AirborneJobCountsTheCurrentStretchAndDuckJobTheTally) {
  AddJob(0, 0, 3, 10, 30);
  UpdateExplore(DT);
  ASSERT_EQ(gJob, 0);
  H.airT = 9.9f;
  UpdateExplore(DT);
  EXPECT_EQ(gJob, 0);
  H.airT = 10.0f;
  UpdateExplore(DT);
  EXPECT_TRUE(gJobs[0].done);

  SetUp();
  AddJob(0, 0, 4, 3, 40);
  gJobTally = 2; // a new job starts from a clean tally
  UpdateExplore(DT);
  ASSERT_EQ(gJob, 0);
  EXPECT_EQ(gJobTally, 0);
  gJobTally = 3;
  UpdateExplore(DT);
  EXPECT_TRUE(gJobs[0].done);
}

TEST_F(ExploreTest, FailedJobWaitsUntilTheHeroLeavesTheBeacon) {
  AddJob(0, 0, 2, 10, 35);
  UpdateExplore(DT);
  ASSERT_EQ(gJob, 0);
  gKills = 9;
  UpdateExplore(34.9f);
  EXPECT_EQ(gJob, 0);
  UpdateExplore(0.2f);
  EXPECT_EQ(gJob, -1);
  EXPECT_FALSE(gJobs[0].done);
  EXPECT_EQ(gBanner, "CLAIM DENIED");
  EXPECT_DOUBLE_EQ(gMoney, 0.0);

  // Standing in the beacon, or only a little outside its start circle, does not restart it.
  for (int i = 0; i < 5; i++) UpdateExplore(DT);
  EXPECT_EQ(gJob, -1);
  H.pos = V3(11.9f, 0, 0);
  UpdateExplore(DT);
  H.pos = V3(0, 0, 0);
  UpdateExplore(DT);
  EXPECT_EQ(gJob, -1);

  // Out past 12 and back: offered again, counting from the new start.
  H.pos = V3(12.5f, 0, 0);
  UpdateExplore(DT);
  EXPECT_EQ(gJob, -1);
  H.pos = V3(3, 0, 0);
  UpdateExplore(DT);
  EXPECT_EQ(gJob, 0);
  EXPECT_EQ(gJobBase, 9);
}

TEST_F(ExploreTest, OnlyTheFailedBeaconIsBlockedAndClaimsFreezeARunningJob) {
  AddJob(0, 0, 0, 8, 1);
  AddJob(4, 0, 0, 8, 22); // overlapping beacon
  UpdateExplore(DT);
  ASSERT_EQ(gJob, 0);
  UpdateExplore(2.0f);
  ASSERT_EQ(gJob, -1);
  UpdateExplore(DT); // job 0 is blocked; the next beacon in reach starts
  EXPECT_EQ(gJob, 1);

  gMis = 0;
  const float left = gJobT;
  UpdateExplore(5.0f);
  EXPECT_EQ(gJob, 1);
  EXPECT_FLOAT_EQ(gJobT, left);
}

// A world reset (every new game and every claim start) ends a running side job and offers
// every job and hubcap again; the old job's clock does not run on afterwards.
TEST_F(ExploreTest, ResetEndsTheRunningJobAndOffersEverythingAgain) {
  gSeed = TEST_SEED;
  ResetGame();
  ASSERT_GE(gJobs.size(), 2u);
  ASSERT_FALSE(gHubs.empty());
  H.pos = gJobs[0].pos;
  UpdateExplore(DT);
  ASSERT_EQ(gJob, 0);
  gJobs[1].done = true;
  gHubs[0].taken = true;

  ResetGame();
  EXPECT_EQ(gJob, -1);
  for (const Job &j : gJobs) EXPECT_FALSE(j.done) << j.name;
  for (const Hub &h : gHubs) EXPECT_FALSE(h.taken);
  EXPECT_EQ(HubCount(), 0);
  // The hero is back at the start, away from every beacon: nothing runs out, nothing starts.
  gBanner.clear();
  for (int i = 0; i < 60 * 30; i++) UpdateExplore(DT);
  EXPECT_EQ(gJob, -1);
  EXPECT_TRUE(gBanner.empty()) << gBanner;
}

}  // namespace
