// Point queries and building damage on a generated city.
#include <benchmark/benchmark.h>
#include "world/world.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "progress/progress.h"
#include <vector>

namespace {

void NewWorld() {
  gSeed = 0x3ADE68B1u;
  ResetGame();
}

// Queries a fixed table of random points (the generator's own xorshift, private seed) in a
// square of half-width `half` around the origin, up to 60 high.
int RunPointSolid(benchmark::State &st, uint32_t seed, float half) {
  NewWorld();
  std::vector<Vector3> pts(4096);
  uint32_t s = seed;
  auto next = [&] {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return (s & 0xFFFFFF) / 16777215.0f;
  };
  for (Vector3 &p : pts) p = V3(next() * 2 * half - half, next() * 60, next() * 2 * half - half);
  size_t i = 0;
  int solid = 0;
  for (auto _ : st) {
    solid += PointSolid(pts[i & 4095]);
    i++;
  }
  benchmark::DoNotOptimize(solid);
  return solid;
}

// Random points over the city square (a mix of inside and outside cells).
void BM_PointSolidCity(benchmark::State &st) {
  int solid = RunPointSolid(st, 99, 256);
  st.counters["solid%"] = 100.0 * solid / (double)st.iterations();
}
BENCHMARK(BM_PointSolidCity);

// Points around the landmarks outside the city (the landmark list is scanned).
void BM_PointSolidLandmarks(benchmark::State &st) { RunPointSolid(st, 7, 550); }
BENCHMARK(BM_PointSolidLandmarks);

// One radius-5 blast in the middle of a 20-floor tower, with every effect it causes
// (debris, dust, glass, bookings, sounds). The tower is restored between blasts.
void BM_DamageSphereTower(benchmark::State &st) {
  NewWorld();
  // A tower of its own in block (4,4): 3 x 3 cells, 20 floors.
  Building t = gB[gBlockB[0][0].empty() ? 0 : gBlockB[0][0][0]];
  t.x = 10;
  t.z = 10;
  t.nx = t.nz = 3;
  t.floors = 20;
  t.cells.assign(3 * 3 * 20, 1);
  t.left = t.total = 180;
  t.base = 9;
  t.state = 0;
  t.pristine = true;
  for (int i : gBlockB[4][4]) gB[i].state = 2;
  gBlockB[4][4].push_back((int)gB.size());
  gB.push_back(t);
  const size_t idx = gB.size() - 1;
  const Vector3 c = V3(19, 40, 19);
  int cells = 0;
  for (auto _ : st) {
    cells += DamageSphere(c, 5, 12);
    st.PauseTiming();
    Building &b = gB[idx];
    std::fill(b.cells.begin(), b.cells.end(), 1);
    b.left = 180;
    b.state = 0;
    b.pristine = true;
    gMoney = 0;
    st.ResumeTiming();
  }
  st.counters["cells"] = benchmark::Counter(cells, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DamageSphereTower)->Unit(benchmark::kMicrosecond);

void BM_ResetGame(benchmark::State &st) {
  for (auto _ : st) NewWorld();
}
BENCHMARK(BM_ResetGame)->Unit(benchmark::kMillisecond);

} // namespace
