// The starting point the claim tests share: a fresh claims table over an empty world, the hero
// at the origin with no beam energy, nothing counted, nothing said, no claim running.
#pragma once
#include "app/app.h"
#include "claims/claims.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "render/render.h"
#include "world/world.h"
#include "world/world_fixture.h"
#include <cstdint>

inline void ResetClaimTest(uint32_t seed) {
  gTestMode = true;
  gGameState = GameState::Playing;
  gSeed = seed;
  GenMissions();
  ClearWorld();
  for (Car &c : gCars) c = Car{};
  for (Shot &s : gShots) s = Shot{};
  B = Boss{};
  H = HeroInitial();
  H.pos = V3(0, 0, 0);
  H.beamE = 0;
  ResetLedger();
  gWords.clear();
  gFlares.clear();
  gBanner.clear();
  gBannerSub.clear();
  gBannerT = 0;
  gCarsDone = gBldDone = gKills = gTanksDone = gHeliDone = gGoals = gDuckHits = 0;
  gHeatFloor = 0;
  gHitstop = gSlow = 0;  // a hit-stop left by an earlier payout would freeze the first frames
  for (int &s : gStars) s = 0;
  gMis = -1;
  gMisEnd = 0;
  gMisEndT = 0;
  gStepFlash = 0;
  gHoops.clear();
  gTargets.clear();
}

// Runs claim `mis` from step `step` without rebuilding the city.
inline void BeginClaimStep(int mis, int step) {
  gMis = mis;
  gStep = step;
  gMisT = 0;
  gMisEnd = 0;
  gMisEndT = 0;
  StartStep();
}
