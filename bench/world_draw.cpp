// CPU cost of submitting the world pass (no GPU: the batch counts and drops its flushes).
#include <benchmark/benchmark.h>
#include "world/world.h"
#include "app/app.h"
#include "hero/hero.h"
#include "render/render.h"

namespace {

// A fresh test-mode world with the camera of a scripted scene settled behind the hero.
void Setup(const char *scene) {
  gTestMode = true;
  gSeed = 0x3ADE68B1u;
  InitSphere();
  ResetGame();
  if (scene) SceneSetup(scene);
  for (int i = 0; i < 90; i++) UpdateCamera(1.0f / 60);
}

void Pass(benchmark::State &st) {
  long long verts = 0;
  for (auto _ : st) {
    ResetBatchStats();
    Begin3D(gCam);
    DrawWorld3D();
    End3D();
    verts += GetBatchStats().vertices;
  }
  st.counters["vertices"] = benchmark::Counter((double)verts, benchmark::Counter::kAvgIterations);
}

void BM_WorldPassStart(benchmark::State &st) {
  Setup(nullptr);
  Pass(st);
}
BENCHMARK(BM_WorldPassStart)->Unit(benchmark::kMillisecond);

void BM_WorldPassTourPeak(benchmark::State &st) {
  Setup("tourpeak");
  Pass(st);
}
BENCHMARK(BM_WorldPassTourPeak)->Unit(benchmark::kMillisecond);

void BM_WorldPassTourStatue(benchmark::State &st) {
  Setup("tourstatue");
  Pass(st);
}
BENCHMARK(BM_WorldPassTourStatue)->Unit(benchmark::kMillisecond);

} // namespace
