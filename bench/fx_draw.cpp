// CPU cost of submitting a full particle pool (and a full flare list) to the batch.
#include <benchmark/benchmark.h>

#include "app/app.h"
#include "feedback/feedback.h"
#include "world/world.h"

// Fills the particle pool and the flare list once, then times submission alone: the loops run no
// update, so each iteration redraws the same set.
static void Setup() {
  gSeed = 3;
  gCamPos = {0, 10, -60};
  gCamFwd = {0, 0, 1};
  gCamRight = {-1, 0, 0};
  gCamUp = {0, 1, 0};
  for (int i = 0; i < MAX_PARTICLES; i++) {
    Vector3 at{Rf(-50, 50), Rf(0, 40), Rf(-50, 50)};
    float size = Rf(0.2f, 3);
    Emit(at, {0, 0, 0}, 10, size, 0, 0, 0, {255, 200, 120, 255}, i % 3 == 0);
  }
  // The list outlives a benchmark call and Setup runs again for each, so old flares must go before
  // new ones are added.
  gFlares.clear();
  for (int i = 0; i < MAX_FLARES; i++) AddFlare({Rf(-50, 50), Rf(0, 40), Rf(-50, 50)}, 10, {255, 200, 120, 255}, 1, 8);
}

static void BM_DrawFullParticlePool(benchmark::State &state) {
  Setup();
  for (auto _ : state) {
    DrawParticlesNormal();
    DrawParticlesAdditive();
    // Flushing inside the loop charges each iteration for its own submissions.
    BatchFlush();
  }
}
BENCHMARK(BM_DrawFullParticlePool)->Unit(benchmark::kMicrosecond);

static void BM_DrawFlares(benchmark::State &state) {
  Setup();
  for (auto _ : state) {
    DrawFlares();
    BatchFlush();
  }
}
BENCHMARK(BM_DrawFlares)->Unit(benchmark::kMicrosecond);
