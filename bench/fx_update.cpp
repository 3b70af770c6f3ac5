// Cost of the effects update with every particle and debris piece alive.
#include <benchmark/benchmark.h>

#include "app/app.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "world/world.h"

// Fills both pools once, before timing; the loop does not refill them, so the 1e6f lifetimes have
// to outlast the run's UpdateFx steps.
static void FillPools() {
  gSeed = 1;
  for (int i = 0; i < MAX_PARTICLES; i++) {
    Vector3 at{Rf(-50, 50), Rf(0, 40), Rf(-50, 50)};
    Vector3 v{Rf(-5, 5), Rf(0, 10), Rf(-5, 5)};
    // The two patterns have periods 2 and 3, so the mix repeats every six particles: i = 0 gets
    // -0.4 and true, 1 gets 26 and false, 3 gets 26 and true.
    Emit(at, v, 1e6f, 1, 0.1f, i % 2 ? 26 : -0.4f, 0.6f, {255, 255, 255, 255}, i % 3 == 0);
  }
  for (int i = 0; i < MAX_DEBRIS; i++) {
    Vector3 at{Rf(-50, 50), Rf(0, 40), Rf(-50, 50)};
    Vector3 v{Rf(-5, 5), Rf(0, 10), Rf(-5, 5)};
    Debris(at, v, {0.5f, 0.5f, 0.5f}, {90, 90, 90, 255}, 1e6f, 0);
  }
}

static void BM_UpdateFxFullPools(benchmark::State &state) {
  FillPools();
  G = 40;
  gGameState = GameState::Title;
  for (auto _ : state) {
    UpdateFx(1 / 60.0f);
    benchmark::DoNotOptimize(gP[7].pos);
  }
}
BENCHMARK(BM_UpdateFxFullPools)->Unit(benchmark::kMicrosecond);
