// Cost of one frame of the hero update plus the chase-camera step in a busy downtown spot.
#include <benchmark/benchmark.h>
#include <cmath>
#include "app/app.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "world/world.h"

static void BM_HeroFrame(benchmark::State &state) {
  gSeed = 0x3ADE68B1u;
  ResetGame();
  // Downtown, on the road line x = 0 between tall blocks, with traffic parked around him.
  const Vector3 start = V3(0, 0, -40);
  for (int i = 0; i < 40; i++) {
    float a = i * 0.7f;
    SpawnCar((CarKind)(i % 4), start + V3(std::sin(a) * (6 + i), 0, std::cos(a) * (6 + i)), a, 3);
  }
  H.pos = start;
  camPitch = -0.22f;
  Input in{};
  in.moveZ = 1;
  int frame = 0;
  for (auto _ : state) {
    camYaw = 0.4f * std::sin(frame * 0.01f); // weave up and down the street
    UpdateHero(in, 1.0f / 60.0f);
    UpdateCamera(1.0f / 60.0f);
    if (++frame % 240 == 0) { // back to the start before he leaves downtown
      H.pos = start;
      H.vel = V3(0, 0, 0);
    }
    benchmark::DoNotOptimize(H.pos);
  }
}
BENCHMARK(BM_HeroFrame)->MinTime(0.5);
