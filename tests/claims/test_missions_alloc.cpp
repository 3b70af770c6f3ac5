// A running claim is updated every frame: its steady frames, hoop passes and crushed cars must
// not touch the heap.
#include "claims/claims.h"
#include "app/app.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "world/world.h"
#include <gtest/gtest.h>
#include <atomic>
#include <cstdlib>
#include <new>

#include "support/alloc_counter.h"
#include "support/sim_step.h"

TEST(MissionAlloc, FramesOfHoopsCrusherAndCondemnedStayOffTheHeap) {
  gTestMode = true;
  gSeed = GAME_SEED;
  GenMissions();
  const float dt = DT;
  for (int warm = 0; warm < 2; warm++) {  // the first round fills the feed and word lists
    StartMission(1);
    const long hoops = gAllocs.load();
    for (int i = 0; i < 7; i++) {
      H.pos = gHoops[i] - V3(0, 2.5f * H.scale, 0);
      for (int f = 0; f < 30; f++) UpdateMission(dt);
    }
    EXPECT_EQ(gMisTally, 7);
    if (warm) { EXPECT_EQ(gAllocs.load() - hoops, 0); }

    StartMission(3);
    const long crush = gAllocs.load();
    for (int k = 0; k < 2; k++) {
      Car *c = SpawnCar(KIND_SEDAN, gMissions[3].steps[0].pos + V3(0, 1, 0), 0, Rest);
      ASSERT_NE(c, nullptr);
      for (int f = 0; f < 30; f++) UpdateMission(dt);
    }
    EXPECT_EQ(gMisTally, 2);
    if (warm) { EXPECT_EQ(gAllocs.load() - crush, 0); }

    StartMission(2);
    const long condemned = gAllocs.load();
    for (int f = 0; f < 120; f++) UpdateMission(dt);
    if (warm) { EXPECT_EQ(gAllocs.load() - condemned, 0); }
  }
}
