// Per-frame cost of a running claim: UpdateMission during a hoops step (hero between hoops), a
// crusher step (a full car pool, scanned every frame) and a condemned step (four targets standing)
// in a generated city.
#include "app/app.h"
#include "claims/claims.h"
#include "destruction/destruction.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "world/world.h"
#include <benchmark/benchmark.h>

namespace {

void Setup(int claim) {
  gTestMode = true;
  gSeed = 987654321u;
  GenMissions();
  StartMission(claim);
  // Fill the car pool so the crusher scan sees every slot alive (none in the crusher itself).
  for (int i = 0; i < MAX_CARS; i++) {
    if (gCars[i].alive) continue;
    SpawnCar((CarKind)(i % 5), Vector3{-200.0f + (i % 15) * 28, 0, 100.0f + (i / 15) * 10}, 0, i % 2 ? Rest : Loose);
  }
  H.pos = Vector3{0, 0, 0};  // away from the hoops, the crusher and the car park
  H.act = HeroAct::None;
}

void Run(benchmark::State &state, int claim) {
  Setup(claim);
  for (auto _ : state) {
    gMisT = 1;  // never runs out of time
    UpdateMission(1.0f / 60);
    benchmark::DoNotOptimize(gMisTally);
  }
  if (gMisEnd != 0 || gStep != 0) state.SkipWithError("the claim did not stay on its step");
  state.counters["targets"] = (double)gTargets.size();
}

void BM_UpdateMissionHoops(benchmark::State &state) { Run(state, 1); }
void BM_UpdateMissionCondemned(benchmark::State &state) { Run(state, 2); }
void BM_UpdateMissionCrusher(benchmark::State &state) { Run(state, 3); }

}  // namespace

BENCHMARK(BM_UpdateMissionHoops);
BENCHMARK(BM_UpdateMissionCondemned);
BENCHMARK(BM_UpdateMissionCrusher);
