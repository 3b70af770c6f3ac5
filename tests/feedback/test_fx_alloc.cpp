// The hot effect paths never allocate once the stores have reached their caps.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/app.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "world/world.h"

#include "support/alloc_counter.h"
#include "support/sim_step.h"

namespace {

// Fills the effect stores, then plays 120 busy frames and requires that the global allocation
// counter does not move. The warm-up has to come first, since growing a list to its cap may
// allocate.
TEST(FxAlloc, SteadyStateEmitDebrisSayAndUpdateDoNotAllocate) {
  gSeed = TEST_SEED;
  // Playing, together with the speed of 50 set below, makes UpdateFx emit the hero trail as well,
  // so that path is measured too.
  gGameState = GameState::Playing;
  G = 40;
  H.pos = {0, 0, 0};
  H.vel = {50, 0, 0};
  H.scale = 1;
  gCamPos = {0, 5, -10};
  gWords.clear();
  gFlares.clear();
  // Warm up: fill every store to its cap.
  for (int i = 0; i < 10; i++) Say("KRRRAAASH!! AND SOME MORE WORDS", {0, 0, 10}, 100, {255, 255, 255, 255});
  for (int i = 0; i < 70; i++) AddFlare({0, 0, 0}, 3, {255, 255, 255, 255}, 5, 6);
  UpdateFx(DT);

  long before = gAllocs.load();
  for (int frame = 0; frame < 120; frame++) {
    // 60 a frame comes to 7200 over the run, more than twice the 3500 slots, so overwriting is
    // covered.
    for (int i = 0; i < 60; i++) Emit({0, 5, 0}, {1, 2, 3}, 2, 1, 0, 26, 0.6f, {255, 255, 255, 255}, i & 1);
    Sparks({0, 5, 0}, 10, 20);
    Dust({0, 5, 0}, 5, 2, 5, 3, {120, 120, 120, 255});
    for (int i = 0; i < 12; i++) Debris({0, 5, 0}, {3, 4, 5}, {1, 1, 1}, {50, 50, 50, 255}, 3, 0.1f);
    Say("RE-ASSESS THIS! A LONG COMIC WORD", {0, 0, 10}, 100, {255, 255, 255, 255});
    AddFlare({0, 0, 0}, 3, {255, 255, 255, 255}, 0.2f, 6);
    UpdateFx(DT);
  }
  EXPECT_EQ(gAllocs.load() - before, 0);
  gGameState = GameState::Title;
}

} // namespace
