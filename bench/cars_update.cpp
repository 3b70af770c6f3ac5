// Per-frame cost of the vehicle, shot and shockwave updates, and of submitting the actors.
// Each iteration restores a busy snapshot (150 cars in every mode, 20 rings, 64 shots) so
// every frame does the full work: rings re-apply, shots keep flying, cars keep crashing.
#include "app/app.h"
#include "claims/claims.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "render/render.h"
#include "world/world.h"
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

Car gSnapCars[MAX_CARS];
Shot gSnapShots[MAX_SHOTS];
std::vector<Wave> gSnapWaves;

void BuildScene() {
  gSeed = 0x3ADE68B1u;
  G = 40;
  gTestMode = true;
  H = HeroInitial();
  H.held = -1;
  H.scale = 1;
  H.pos = Vector3{0, 0, 0};
  ClearCars();
  ClearShots();
  gWaves.clear();
  gFoes.clear();
  for (int i = 0; i < MAX_CARS; i++) {
    float x = -240.0f + (i % 15) * 32, z = -240.0f + (i / 15) * 48;
    CarKind kind = (CarKind)(i % 5);
    int mode = i < 44 ? Drive : i < 84 ? Rest : i < 104 ? Chase : Loose;
    if (mode == Chase) kind = (i % 4 == 0) ? KIND_TANK : KIND_COP;
    Car *c = SpawnCar(kind, Vector3{x, 0, z}, 0.3f * i, mode);
    if (mode == Rest && i % 3 == 0) c->pos.y += 1.4f; // stacked on nothing: starts to fall
    if (mode == Loose) {
      c->airborne = true;
      c->pos.y = 6;
      c->vel = Vector3{float(i % 7) * 3 - 9, 4, float(i % 5) * 4 - 8};
      c->spin = Vector3{1, 2, 3};
    }
    if (i % 25 == 0) {
      c->burning = true;
      c->fireT = 100;
    }
    if (i % 17 == 0) c->wrecked = true;
  }
  for (int i = 0; i < 20; i++)
    AddWave(Vector3{-200.0f + i * 20, 0, float(i % 4) * 60 - 120}, 40, 40, 0.3f + 0.05f * i, i % 2 == 0);
  for (auto &w : gWaves) w.r = 5 + (w.id % 7) * 4;
  for (int i = 0; i < MAX_SHOTS; i++)
    FireShot(i % 2, Vector3{-300.0f + i * 9, 80, 300}, Vector3{0, 0, i % 3 ? -40.0f : 40.0f}, i % 5 == 0);
  std::memcpy(gSnapCars, gCars, sizeof gCars);
  std::memcpy(gSnapShots, gShots, sizeof gShots);
  gSnapWaves = gWaves;
}

void Restore() {
  std::memcpy(gCars, gSnapCars, sizeof gCars);
  std::memcpy(gShots, gSnapShots, sizeof gShots);
  gWaves = gSnapWaves; // capacity already there: no allocation
}

void BM_ActorFrame(benchmark::State &st) {
  BuildScene();
  for (auto _ : st) {
    Restore();
    UpdateCars(1.0f / 60);
    UpdateShots(1.0f / 60);
    UpdateWaves(1.0f / 60);
  }
  benchmark::DoNotOptimize(gCars);
}
BENCHMARK(BM_ActorFrame)->Unit(benchmark::kMicrosecond);

void BM_RestoreOnly(benchmark::State &st) {
  BuildScene();
  for (auto _ : st) Restore();
  benchmark::DoNotOptimize(gCars);
}
BENCHMARK(BM_RestoreOnly)->Unit(benchmark::kMicrosecond);

// All 150 cars in front of the camera and inside both culling distances.
void DrawScene() {
  BuildScene();
  for (int i = 0; i < MAX_CARS; i++) {
    Car &c = gCars[i];
    c.pos = Vector3{-70.0f + (i % 15) * 10, KIND[c.kind].halfH, 20.0f + (i / 15) * 12};
    c.scorch = (i % 4) * 0.25f;
  }
  gCamPos = Vector3{0, 30, -40};
  gCamFwd = V3Norm(Vector3{0, -0.3f, 1});
  gCamRight = Vector3{-1, 0, 0};
  gCamUp = V3Cross(gCamFwd, gCamRight);
}

void BM_DrawCarsLit(benchmark::State &st) {
  DrawScene();
  gInk = false;
  for (auto _ : st) {
    DrawActors();
    BatchFlush();
  }
}
BENCHMARK(BM_DrawCarsLit)->Unit(benchmark::kMicrosecond);

void BM_DrawCarsBothPasses(benchmark::State &st) {
  DrawScene();
  for (auto _ : st) {
    gInk = true;
    DrawActors();
    gInk = false;
    DrawActors();
    BatchFlush();
  }
}
BENCHMARK(BM_DrawCarsBothPasses)->Unit(benchmark::kMicrosecond);

} // namespace
