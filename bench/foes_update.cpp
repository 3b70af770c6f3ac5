// One play frame of the opposition at full strength: 40 foot units closing in and shooting,
// four helicopters circling and firing, and the heat ladder with its top-up census.
#include <benchmark/benchmark.h>

#include "app/app.h"
#include "destruction/destruction.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "world/world.h"

namespace {

void SetUpField() {
  gSeed = 2463534242u;
  G = 40;
  gB.clear();
  for (auto &row : gBlockB)
    for (auto &list : row) list.clear();
  gExtra.clear();
  // A few buildings among the units so that shots and steps are traced against cells.
  for (int i = 0; i < 4; i++) {
    gB.emplace_back();
    Building &b = gB.back();
    b.x = 4 + 14 * i;
    b.z = 70;
    b.nx = b.nz = 3;
    b.floors = 6;
    b.cell = 4;
    b.floorH = 4;
    b.cells.assign(3 * 3 * 6, 1);
    b.state = 0;
    gBlockB[4][5].push_back((int)gB.size() - 1);
  }
  H = Hero{};
  H.hp = 1000;
  H.scale = 1;
  H.held = -1;
  H.pos = V3(32, 0, 32);
  gFoes.clear();
  for (int i = 0; i < MAX_FOES; i++) {
    Foe f{};
    f.alive = true;
    f.kind = i % 8 == 0 ? Rocketeer : i % 3 == 0 ? Officer : Soldier;
    float a = 6.2832f * i / MAX_FOES, r = 40 + (i % 5) * 8;
    f.pos = V3(H.pos.x + std::sin(a) * r, 0, H.pos.z + std::cos(a) * r);
    gFoes.push_back(f);
  }
  for (Heli &h : gHelis) h = Heli{};
  for (int i = 0; i < MAX_HELIS; i++) SpawnHeli();
  gHeat = 4;
  gMoney = 300000000;
  gSpawnT = 2;
}

void BM_OppositionFrame(benchmark::State &state) {
  SetUpField();
  const float dt = 1.0f / 60;
  for (auto _ : state) {
    // Every unit fires each frame: the worst case, far beyond a real frame's share.
    for (Foe &f : gFoes) f.shotCd = 0;
    for (Heli &h : gHelis) h.gunCd = 0;
    H.hp = 1000;
    H.act = HeroAct::None;
    UpdateFoes(dt);
    UpdateHeat(dt);
    // Tidy-up (a few microseconds at most) is timed too: pausing the clock costs more.
    gTracers.clear();
    for (Shot &s : gShots) s.alive = false;
    for (Foe &f : gFoes) {  // hold the ring steady so every frame is alike
      f.alive = true;
      f.ragdoll = false;
    }
  }
}
BENCHMARK(BM_OppositionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
