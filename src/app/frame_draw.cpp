// The drawing of a frame: the scene pass, the post pass with every 2D layer, the letterbox.
#include "app/state.h"
#include "app/camera.h"
#include "app/shell.h"
#include "app/files.h"
#include "app/menus.h"
#include "app/replay.h"
#include "claims/claims.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "render/render.h"
#include "sound/sound.h"
#include "world/world.h"
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void DrawScenePass() {
  TargetBegin(gSceneRT);
  ClearScreen(Color{250, 172, 104, 255});
  Begin3D(gCam);
  ShaderBind(gFog);
  ShaderSetVec3(gFog, locCam, gCamPos);
  BatchTexture(gWhite);
  DrawWorld3D();
  BatchFlush();
  ShaderUnbind();
  End3D();
  TargetEnd();
}

void BeginPostPass(float blur, float chroma, float flash, float comic) {
  TargetBegin(gPostRT);
  ClearScreen(Color{0, 0, 0, 255});
  Begin2D(1920, 1080);
  ShaderBind(gPost);
  ShaderSetFloat(gPost, locBlur, blur);
  ShaderSetFloat(gPost, locChroma, chroma);
  ShaderSetFloat(gPost, locFlash, flash);
  ShaderSetFloat(gPost, locComic, comic);
  DrawTarget(gSceneRT, Rect{0, 0, 1920, 1080}, Color{255, 255, 255, 255});
  BatchFlush();
  ShaderUnbind();
}

// Normal play sizes the targets by the render resolution setting; a size the GPU refused is
// not asked for again every frame.
static void SizeTargets() {
  static int refusedW = 0, refusedH = 0;
  int w = 0, h = 0;
  if (!gDisplayLive || !TargetSizeFor(gSettings.renderScale, WindowWidth(), WindowHeight(), &w, &h)) return;
  if (w == refusedW && h == refusedH) return;
  if (!ResizeTargets(w, h)) {
    refusedW = w, refusedH = h;
    std::fprintf(stderr, "gromby: cannot make %dx%d render targets: %s\n", w, h, PlatformError());
  }
}

void DrawFrame() {
  SizeTargets();
  DrawScenePass();
  // Post pass, then every 2D layer on top in virtual pixels.
  BeginPostPass(ShownBlur(), gChroma + 0.12f, ShownFlash(), gComicK);
  if (gGameState == GameState::Playing) {
    DrawSpeedLines();
    DrawHurtVignette();
    DrawCombo();
  }
  DrawHUD();
  DrawMissionHUD();
  if (gGameState == GameState::Board) DrawBoard();
  else if (gGameState == GameState::Title) DrawTitle();
  else if (gGameState == GameState::Paused) DrawPause();
  else if (gGameState == GameState::Options) DrawOptions();
  DrawAttract();
  if (gReplayPlaying) DrawReplayTag();
  End2D();
  TargetEnd();
  DrawLetterbox();
}

void DrawLetterbox() {
  float w = (float)WindowWidth(), h = (float)WindowHeight();
  ClearScreen(Color{0, 0, 0, 255});
  Begin2D(w, h);
  float s = std::fmin(w / 1920.0f, h / 1080.0f);
  Rect dst = {(w - 1920 * s) / 2, (h - 1080 * s) / 2, 1920 * s, 1080 * s};
  if (gDisplayLive && gSettings.renderScale == RENDER_WINDOW) {
    // Whole pixels, so a target of the frame's own size lands on the screen pixel for pixel.
    MonitorRect f = FrameRect((int)w, (int)h);
    dst = Rect{(float)f.x, (float)f.y, (float)f.width, (float)f.height};
  }
  DrawTarget(gPostRT, dst, Color{255, 255, 255, 255});
  End2D();
}
