// CPU cost of submitting the claims board and a running claim's HUD to the batch (no GL:
// flushes are dropped), with the built-in font so every glyph quad is really built.
#include <benchmark/benchmark.h>

#include "app/app.h"
#include "claims/claims.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "render/render.h"

static void Setup() {
  if (!FontValid(gFont)) gFont = FontLoadBuiltin();
  GenMissions();
  for (int i = 0; i < STAR_SLOTS; i++) gStars[i] = i < 6 ? 2 : 0;
  gTestMode = false;
  gCam.position = V3(0, 10, -30);
  gCam.target = V3(0, 5, 0);
  gCam.up = V3(0, 1, 0);
  gCam.fovy = 62;
  gCamPos = gCam.position;
  H = Hero{};
}

static void BM_DrawBoard(benchmark::State &state) {
  Setup();
  gGameState = GameState::Board;
  gMis = -1;
  gBoardSel = 8;  // the longest brief and four objectives
  for (auto _ : state) {
    DrawBoard();
    BatchFlush();
  }
}
BENCHMARK(BM_DrawBoard)->Unit(benchmark::kMicrosecond);

static void BM_DrawRunningHud(benchmark::State &state) {
  Setup();
  gGameState = GameState::Playing;
  gMis = 0;  // a crusher step: label, progress bar and count, dots, clock, par, edge arrow
  gStep = 1;
  gMisTally = 1;
  gMisEnd = 0;
  gMisT = 140;
  H.pos = V3(0, 0, 0);
  Mission &m = gMissions[0];
  m.steps[1].kind = StepKind::Crusher;  // its target behind the camera: edge arrow
  m.steps[1].pos = V3(-60, 0, -200);
  m.steps[1].count = 6;
  for (auto _ : state) {
    DrawMissionHUD();
    BatchFlush();
  }
  gMis = -1;
}
BENCHMARK(BM_DrawRunningHud)->Unit(benchmark::kMicrosecond);

static void BM_DrawResultPanel(benchmark::State &state) {
  Setup();
  gGameState = GameState::Playing;
  gMis = 0;
  gMisEnd = 1;
  gMisEndT = 3;
  for (auto _ : state) {
    DrawMissionHUD();
    BatchFlush();
  }
  gMis = -1;
}
BENCHMARK(BM_DrawResultPanel)->Unit(benchmark::kMicrosecond);
