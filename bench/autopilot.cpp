// Decision cost of the autopilot per frame (budget 50 us). Worst cases in a generated city: the
// boss fight (a full car pool, full foot units and helicopters, slam rings to check), a
// condemned step, the crusher (every car scored twice) and free wrecking (every car and
// every building scanned).
#include "app/app.h"
#include "claims/claims.h"
#include "destruction/destruction.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "world/world.h"
#include <benchmark/benchmark.h>

namespace {

void Setup(int claim, int step) {
  gTestMode = true;
  gSeed = 987654321u;
  GenMissions();
  StartMission(claim);
  while (gStep < step) {
    gStep++;
    StartStep();
  }
  for (int i = 0; i < MAX_CARS; i++) {
    if (gCars[i].alive) continue;
    SpawnCar((CarKind)(i % 6), Vector3{-200.0f + (i % 15) * 28, 0, 100.0f + (i / 15) * 10}, 0, i % 2 ? Rest : Loose);
  }
  for (int i = 0; i < MAX_FOES; i++) SpawnFoeNear(i % 3);
  for (int i = 0; i < MAX_HELIS; i++) SpawnHeli();
  for (int i = 0; i < 8; i++) gMarkers.push_back(Marker{Vector3{i * 40.0f, 0, 60}, 25, 0.1f, 1.25f});
  H.pos = Vector3{0, 0, 0};
  H.act = HeroAct::None;
  if (claim == 9) {  // the fight itself, not the wait for the boss to arrive
    B.alive = true;
    B.dying = false;
    B.pos = Vector3{30, 0, 90};
    B.maxHp = B.hp = 3000;
  }
  gAuto = Autopilot{0, 0, -1, 0, 0, 1e9f, -1, -1, 0, 0, 0};
}

void Run(benchmark::State &state, int claim, int step) {
  Setup(claim, step);
  Hero keep = H;
  for (auto _ : state) {
    AutopilotInput(1.0f / 60);
    benchmark::DoNotOptimize(In);
    H = keep;  // the same frame every time: the hero is never advanced
  }
  if (gMisEnd != 0 || gStep != step) state.SkipWithError("the claim did not stay on its step");
  state.counters["cars"] = MAX_CARS;
  state.counters["foes"] = (double)gFoes.size();
}

void BM_AutopilotBoss(benchmark::State &state) { Run(state, 9, 1); }
void BM_AutopilotCondemned(benchmark::State &state) { Run(state, 2, 0); }
void BM_AutopilotCrusher(benchmark::State &state) { Run(state, 3, 0); }
void BM_AutopilotDamages(benchmark::State &state) { Run(state, 5, 1); }

}  // namespace

BENCHMARK(BM_AutopilotBoss)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AutopilotCondemned)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AutopilotCrusher)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AutopilotDamages)->Unit(benchmark::kMicrosecond);
