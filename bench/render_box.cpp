// CPU cost of submitting lit boxes into the batch (no GL context: flushes are counted and dropped).
#include "app/app.h"
#include "render/render.h"
#include <benchmark/benchmark.h>

static void BM_FiveThousandLitBoxes(benchmark::State &state) {
  InitSphere();
  gSun = V3Norm(V3(0.62f, 0.5f, 0.45f));
  gCamFwd = V3Norm(V3(0.3f, -0.2f, 0.9f));
  gInk = false;
  Matrix M = MAt(V3(10, 2, -4), V3(0.1f, 0.7f, 0.05f));
  for (auto _ : state) {
    for (int i = 0; i < 5000; i++)
      Box(M, V3((float)(i % 70), (float)(i / 70), 0), V3(0.5f, 1.2f, 0.4f), Color{180, 90, 60, 255}, false);
    BatchFlush();
  }
  state.counters["boxes/s"] = benchmark::Counter(5000.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FiveThousandLitBoxes)->Unit(benchmark::kMillisecond);
