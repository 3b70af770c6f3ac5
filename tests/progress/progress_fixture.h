// Shared fixture for the progression tests: a quiet, fresh game state.
#pragma once
#include "app/app.h"
#include "claims/claims.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "progress/progress.h"
#include "render/render.h"
#include "world/world.h"
#include "support/sim_step.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

// The game keeps its state in globals that outlive a test, so SetUp puts back by hand what
// bookings, combos and tier-ups write. State that a test depends on and that is not reset here has
// to be set by the test itself.
class ProgressTest : public ::testing::Test {
protected:
  void SetUp() override {
    gTestMode = true; // never write the save file from a test
    gScene[0] = 0;
    gGameState = GameState::Playing;
    gTime = 0;
    gSeed = TEST_SEED;
    H = HeroInitial();
    H.pos = V3(-32, 0, -32);
    gCamPos = H.pos + V3(0, 6, -13);
    ResetLedger();
    gXP = 0;
    gTier = 0;
    gTierAnim = 0;
    gFeed.clear();
    gWords.clear();
    gFlares.clear();
    gBanner.clear();
    gBannerSub.clear();
    gBannerT = 0;
    gFlash = 0;
    gSlow = 0;
    // A particle without life counts as dead, so this empties the pool without resizing it;
    // LiveParticles counts by the same rule.
    for (Particle &p : gP) p.life = 0;
    gIslands.clear();
    gHubs.clear();
    gJobs.clear();
  }
  static int LiveParticles() {
    int n = 0;
    for (const Particle &p : gP) n += p.life > 0;
    return n;
  }
  static bool Said(const char *text) {
    for (const Word &w : gWords)
      if (std::strcmp(w.text, text) == 0) return true;
    return false;
  }
  // An empty feed gives an empty string, so tests can compare without checking first.
  static std::string LastFeed() { return gFeed.empty() ? std::string() : std::string(gFeed.back().text); }
};
