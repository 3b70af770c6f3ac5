// What the render resolution setting saves: the same frame drawn through a real GL context
// (on a machine without a display, SDL's offscreen driver and Mesa's software rasteriser) with
// the scene and post targets at 1920x1080, 75 %, 50 % and at the window's own size for a
// 1280x720 and a 2560x1440 window. The heat scene plays 240 frames (updates only), then the world
// is held still and only drawing is timed: the draw of the whole frame (both passes, every 2D layer, the
// letterbox) until the GPU has finished it, on the wall clock. The settings are measured in
// turns, round after round, so a busy moment of the shared machine does not fall on one only.
// The 50 % frame must cost at most 40 % of the 1920x1080 one.
#include <benchmark/benchmark.h>

#include "app/app.h"
#include "claims/claims.h"
#include "render/render.h"
#include "world/world.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int WARM_UP = 240;
constexpr int ROUNDS = 4;
constexpr int FRAMES_PER_TURN = 3;
constexpr double MAX_RATIO_AT_HALF = 0.40;

struct Setting {
  const char *name;
  int scale;
  int winW, winH;  // the window while it is measured
};
const Setting SETTINGS[] = {
    {"1920x1080", RENDER_1080, 1920, 1080},
    {"75%", RENDER_75, 1920, 1080},
    {"50%", RENDER_50, 1920, 1080},
    {"window 1280x720", RENDER_WINDOW, 1280, 720},
    {"window 2560x1440", RENDER_WINDOW, 2560, 1440},
};
constexpr int N = sizeof(SETTINGS) / sizeof(SETTINGS[0]);

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

bool Start() {
  if (!WindowOpen(1920, 1080, "render scale", WINDOW_HIDDEN)) {
    std::fprintf(stderr, "no GL window: %s\n", PlatformError());
    return false;
  }
  if (!InitRender()) {
    std::fprintf(stderr, "no render targets: %s\n", PlatformError());
    return false;
  }
  gTestMode = true;
  gSeed = 987654321u;
  gCam.up = V3(0, 1, 0);
  gCam.fovy = 62;
  GenMissions();
  ResetGame();
  gGameState = GameState::Playing;
  SceneSetup("heat");
  gHelpT = 0;
  for (int i = 0; i < WARM_UP; i++) UpdateFrame(1.0f / 60.0f);
  gDisplayLive = true;  // the draw now sizes the targets by gSettings.renderScale
  return true;
}

// RENDER_SCALE_SHOTS=PREFIX also writes the post target of each setting as PREFIX_N.png, to
// look at the 2D layers at every size.
void Picture(int i) {
  const char *prefix = std::getenv("RENDER_SCALE_SHOTS");
  if (!prefix || !*prefix) return;
  char name[300];
  std::snprintf(name, sizeof name, "%s_%d.png", prefix, i);
  Image img = TargetRead(gPostRT);
  if (!img.pixels) return;
  ImageFlipVertical(img);
  if (!ImageSavePng(img, name)) std::fprintf(stderr, "could not write %s\n", name);
  ImageFree(img);
}

void BM_RenderScale(benchmark::State &state) {
  static bool ready = Start();
  if (!ready) {
    state.SkipWithError("no GL context");
    return;
  }
  std::vector<double> ms[N];
  for (auto _ : state) {
    for (int round = 0; round < ROUNDS; round++)
      for (int i = 0; i < N; i++) {
        const Setting &s = SETTINGS[i];
        WindowSetSize(s.winW, s.winH);
        gSettings.renderScale = s.scale;
        DrawFrame();  // the first frame of a turn makes the targets: not timed
        GfxFinish();
        for (int f = 0; f < FRAMES_PER_TURN; f++) {
          double t0 = NowMs();
          DrawFrame();
          GfxFinish();
          ms[i].push_back(NowMs() - t0);
        }
        if (round == 0) Picture(i);
      }
  }
  double full = Median(ms[0]);
  std::printf("\n%-18s %10s %12s %9s\n", "render resolution", "targets", "median ms", "of 1080");
  for (int i = 0; i < N; i++) {
    double m = Median(ms[i]);
    char size[32];
    int w = 0, h = 0;
    TargetSizeFor(SETTINGS[i].scale, SETTINGS[i].winW, SETTINGS[i].winH, &w, &h);
    std::snprintf(size, sizeof size, "%dx%d", w, h);
    std::printf("%-18s %10s %12.2f %8.0f%%\n", SETTINGS[i].name, size, m, 100 * m / full);
    state.counters[std::string(SETTINGS[i].name) + " ms"] = m;
  }
  double half = Median(ms[2]) / full;
  std::printf("renderer: %s\n50%% costs %.0f%% of 1920x1080 (at most %.0f%% wanted): %s\n\n", GlRendererName(),
              100 * half, 100 * MAX_RATIO_AT_HALF, half <= MAX_RATIO_AT_HALF ? "ok" : "TOO SLOW");
  if (half > MAX_RATIO_AT_HALF) state.SkipWithError("the 50 % frame costs more than 40 % of the full one");
}
BENCHMARK(BM_RenderScale)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
