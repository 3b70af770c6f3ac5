// The boss fight as the soak bot plays it: the scripted "boss" run for 60 seconds (the same
// frames as `--soak boss 60`), reporting how long the bot takes to beat him, his health at the
// end and the hero's lowest health over every frame. One iteration: it is a measurement.
// BOSS_SOAK_LOG=1 prints the bot log lines, to check them against a real soak's.
#include <benchmark/benchmark.h>

#include "app/app.h"
#include "claims/claims.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "render/render.h"
#include "world/world.h"
#include <cstdlib>
#include <cstring>

namespace {

void BM_BossSoak(benchmark::State &state) {
  double beatenAt = -1, beatenSim = -1, lowest = 1e9, bossEnd = 0;
  int volleys = 0, slams = 0, downs = 0;
  for (auto _ : state) {
    RunOpts o;
    o.test = o.soak = true;
    std::strcpy(o.scene, "boss");
    StartUpState(o);
    // As a headless soak: no GL, but the start-up and every frame's drawing run on the CPU (the
    // generated textures draw from the shared generator, so they belong to the run).
    WindowOpenWithoutGl(1600, 900);
    SetClipPlanes(0.8f, 2600.0f);
    if (!InitRender()) state.SkipWithError("render set-up failed");
    gCam.up = V3(0, 1, 0);
    gCam.fovy = 62;
    GenMissions();
    ResetGame();
    gGameState = GameState::Playing;
    SceneSetup(gScene);
    gHelpT = 0;
    const float dt = 1.0f / 60;
    for (int f = 1; f <= 3600; f++) {
      const int attackWas = B.attack;
      const HeroAct actWas = H.act;
      PollInput();
      FrameStep(dt);
      if (B.attack != attackWas && B.attack == BossAttack::Volley) volleys++;
      if (B.attack != attackWas && B.attack == BossAttack::Slam) slams++;
      if (H.act == HeroAct::Down && actWas != HeroAct::Down) downs++;
      EaseComic(dt);
      gFrame++;
      UpdateCamera(dt);
      DrawFrame();
      PresentFrame();
      if (std::getenv("BOSS_SOAK_LOG") && gFrame % 300 == 0) WriteBotLog(stdout, 0);
      if (H.hp < lowest) lowest = H.hp;
      if (beatenAt < 0 && B.dying) {
        beatenAt = f / 60.0;
        beatenSim = gSimClock;
      }
    }
    bossEnd = B.alive ? B.hp : -1;
  }
  state.counters["beaten_s"] = beatenAt;  // frames / 60; -1: not beaten in 60 s
  state.counters["beaten_sim_s"] = beatenSim;  // world time (the log's t=), slowed by slow motion
  state.counters["boss_hp_end"] = bossEnd;
  state.counters["hero_hp_min"] = lowest;
  state.counters["won"] = gWon;
  state.counters["volleys"] = volleys;
  state.counters["slams"] = slams;
  state.counters["hero_downs"] = downs;
}
BENCHMARK(BM_BossSoak)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
