// THE ADJUSTER: one play frame of the boss with his rockets in flight, and the CPU submission
// of his model (GL off: the batch is flushed without drawing).
#include <benchmark/benchmark.h>

#include "app/app.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "render/render.h"
#include "world/world.h"

namespace {

// A street with a row of buildings along the boss's path, so that his footsteps trample cells.
void SetUpStreet() {
  gSeed = 2463534242u;
  G = 40;
  gB.clear();
  for (auto &row : gBlockB)
    for (auto &list : row) list.clear();
  gExtra.clear();
  for (int i = 0; i < 6; i++) {
    gB.emplace_back();
    Building &b = gB.back();
    b.x = -4;
    b.z = -60 + 12 * i;
    b.nx = b.nz = 3;
    b.floors = 8;
    b.cell = 4;
    b.floorH = 4;
    b.cells.assign(3 * 3 * 8, 1);
    b.left = b.total = 72;
    b.state = 0;
    b.cellValue = 1000;
    int bx = (int)std::floor((b.x + 256) / 64), bz = (int)std::floor((b.z + 256) / 64);
    gBlockB[bx][bz].push_back((int)gB.size() - 1);
  }
  for (Car &c : gCars) c = Car{};
  for (Shot &s : gShots) s = Shot{};
  gWaves.clear();
  gMarkers.clear();
  gCraters.clear();
  gWords.clear();
  H = Hero{};
  H.hp = 1e9f;  // the rockets must not end the run
  H.scale = 1;
  H.held = -1;
  H.onGround = true;
  H.pos = V3(0, 0, 40);
}

// Walks, steps, slams and fires volleys in turn; the rockets fly and home in. Every 600 frames
// the street and the boss are put back so that the buildings never run out.
void BM_BossFrame(benchmark::State &state) {
  SetUpStreet();
  SpawnBoss(V3(0, 0, -80));
  const float dt = 1.0f / 60;
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 600 == 0) {
      state.PauseTiming();
      SetUpStreet();
      SpawnBoss(V3(0, 0, -80));
      state.ResumeTiming();
    }
    if (B.attack == BossAttack::None && B.attackCd > 1) B.attackCd = 1;  // attack often
    UpdateBoss(dt);
    UpdateShots(dt);
    UpdateWaves(dt);
  }
}
BENCHMARK(BM_BossFrame)->Unit(benchmark::kMicrosecond);

// The volley alone: the boss stands firing while up to eight rockets climb and curve in.
void BM_BossVolleyFrame(benchmark::State &state) {
  SetUpStreet();
  SpawnBoss(V3(0, 0, -80));
  const float dt = 1.0f / 60;
  for (auto _ : state) {
    if (B.attack != BossAttack::Volley) {
      B.attack = BossAttack::Volley;
      B.attackT = 0;
      B.volleyCd = 0;
    }
    UpdateBoss(dt);
    UpdateShots(dt);
  }
}
BENCHMARK(BM_BossVolleyFrame)->Unit(benchmark::kMicrosecond);

void BM_DrawBoss(benchmark::State &state) {
  gCamPos = V3(0, 20, 60);
  gCamFwd = V3(0, 0, -1);
  SpawnBoss(V3(0, 0, 0));
  B.stride = 0.7f;
  B.hurtFlash = 0.5f;
  gInk = false;
  for (auto _ : state) {
    DrawBoss();
    BatchFlush();
  }
}
BENCHMARK(BM_DrawBoss)->Unit(benchmark::kMicrosecond);

} // namespace
