// Cost of booking damages, combos, dollar formatting and the per-frame tier update.
#include "app/app.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "progress/progress.h"
#include "world/world.h"
#include <benchmark/benchmark.h>

// Puts the shared globals into a known state before timing, since the ledger, hero and feed
// outlive each benchmark call.
static void Quiet() {
  gTestMode = true;
  gGameState = GameState::Playing;
  H = HeroInitial();
  ResetLedger();
  gFeed.clear();
}

static void BM_AddMoneyLabelled(benchmark::State &st) {
  Quiet();
  for (auto _ : st) {
    AddMoney(1234567.0, "OFFICE SPACE");
    // Rage is zeroed each time so it cannot build up over the iterations and change the work being
    // timed.
    H.rage = 0;
  }
  benchmark::DoNotOptimize(gMoney);
}
BENCHMARK(BM_AddMoneyLabelled);

static void BM_AddMoneyPlain(benchmark::State &st) {
  Quiet();
  for (auto _ : st) AddMoney(4000.0, nullptr);
  benchmark::DoNotOptimize(gMoney);
}
BENCHMARK(BM_AddMoneyPlain);

static void BM_ComboWithWords(benchmark::State &st) {
  Quiet();
  int i = 0;
  for (auto _ : st) {
    // The pre-increment clears the combo just before call 64, 128 and so on, so the first climb
    // lasts 63 calls and later ones 64.
    if (++i % 64 == 0) gCombo = 0; // keep crossing thresholds
    Combo(7, V3(0, 0, 0));
  }
  benchmark::DoNotOptimize(gCombo);
}
BENCHMARK(BM_ComboWithWords);

static void BM_Commas(benchmark::State &st) {
  char buf[64];
  double v = 123456789.0;
  for (auto _ : st) {
    benchmark::DoNotOptimize(CommasTo(buf, sizeof buf, v));
    // Gives each call a new number to format, 123456789 then 123456790, steps a double holds
    // exactly.
    v += 1;
  }
}
BENCHMARK(BM_Commas);

static void BM_UpdateTierAura(benchmark::State &st) {
  Quiet();
  gTier = 5;
  gXP = 4e9;
  gCamPos = V3(0, 6, -13);
  for (auto _ : st) UpdateTier(1.0f / 60);
  benchmark::DoNotOptimize(gPI);
}
BENCHMARK(BM_UpdateTierAura);
