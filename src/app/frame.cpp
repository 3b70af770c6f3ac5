// One frame of the game: clocks, screen keys, the current screen's update (the play update with
// its hit-stop, slow motion and zone banners, or the attract update of the menus), the camera and
// the soak log, then the two drawing passes. The game loop, the frame benchmark and the tests all
// run this one frame.
#include "app/state.h"
#include "app/camera.h"
#include "app/shell.h"
#include "app/files.h"
#include "app/menus.h"
#include "app/bots.h"
#include "app/replay.h"
#include "claims/claims.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "render/render.h"
#include "sound/sound.h"
#include "world/world.h"
#include <cmath>

FILE *gBotLog = nullptr;


float ScaledStep(float dt) {
  float ds = dt;
  if (gSlow > 0) ds = dt * (1.0f - 0.76f * std::fmin(1.0f, 5.0f * gSlow));
  gSlow = std::fmax(gSlow - dt, 0.0f);
  return ds;
}

bool UpdateZone() {
  Zone z = ZoneAt(H.pos);
  if (z.code == gZone) return false;
  gZone = z.code;
  if (z.code == 0 || H.act == HeroAct::Rocket) return false;  // leaving a zone, or passing by on the rocket
  // Fort Premium's line names the grab button of the device in the player's hands.
  if (z.code == 102 && PadLastUsed()) z.sub = "B at the rocket. Nobody will stop you, they'll just shoot";
  Banner(z.title, KeyText(z.sub), 2.8f);
  return true;
}

void PlayUpdate(float dt) {
  if (gHitstop > 0) {
    // The world is frozen for this frame and its input is dropped; the screen still settles.
    gHitstop = std::fmax(gHitstop - dt, 0.0f);
    In = {};
    DecayEffects(dt);
    return;
  }
  float ds = ScaledStep(dt);
  G = OnMoon(H.pos) ? 14.0f : 40.0f;
  if (H.beamHold > 0) In.punch = In.clap = In.grab = In.rip = false;
  UpdateHero(In, ds);
  UpdateBeam(In.beam, ds);
  In = {};
  UpdateToys(ds);
  UpdateExplore(ds);
  UpdateMission(ds);
  UpdateTier(ds);
  UpdateZone();
  gSimClock += ds;
  UpdateCars(ds);
  UpdateFoes(ds);
  UpdateShots(ds);
  UpdateWaves(ds);
  UpdateBoss(ds);
  UpdateHeat(ds);
  UpdateBuildings(ds);
  UpdateFx(ds);
  gBannerT = std::fmax(gBannerT - ds, 0.0f);
  gHelpT = std::fmax(gHelpT - ds, 0.0f);
  DecayEffects(dt);
}

void AttractUpdate(float dt) {
  camPitch = 0.07f;
  camYaw = gTime * 0.09f + 3.4f;  // slow orbit around the hero
  MenuPose(dt);                   // on the ground, hands on hips
  UpdateCars(dt);
  UpdateFx(dt);
}

void FrameStep(float dt, FrameInput input) {
  bool replay = input == FrameInput::Replay;
  // A replayed attempt starts inside its first frame, with the clocks as they were recorded.
  bool segmentStart = replay && ReplayStartFrame();
  ReplayFrameBegin(dt);
  if (!segmentStart) {
    gTime += dt;
    gStateT += dt;
  }
  // OPTIONS opened from the pause screen keeps the game paused: no music, nothing moves.
  bool paused = gGameState == GameState::Paused || (gGameState == GameState::Options && gOptionsFrom == GameState::Paused);
  if (gAudio && !paused && !SoundPlaying(gMusic)) SoundPlay(gMusic);  // the music loops this way
  // The title's demo: a press that ends it does nothing else.
  bool attractTook = !replay && AttractFrame(dt);
  if (replay) {
    ReplayScreenEvents();
  } else if (!gTestMode) {
    PadBeforeScreens();
    if (!attractTook && !gDemo) EachPressInTurn(ScreenKeys, true);
    if (gQuit) return;
    PadAfterScreens();
  }
  if (gGameState == GameState::Playing) {
    float yaw0 = camYaw, pitch0 = camPitch;
    if (input == FrameInput::Given) {
      // The caller filled In.
    } else if (replay) {
      ReplayInput();
    } else if (gDemo || (gTestMode && gAutopilot)) {
      AutopilotInput(dt);
    } else if (gTestMode) {
      BotInput(dt);
    } else {
      PlayInput();
      MergePad(In, dt);
    }
    ReplayNoteInput(yaw0, pitch0);
    PlayUpdate(dt);
  } else if (gGameState == GameState::Title || gGameState == GameState::Board || (gGameState == GameState::Options && !paused)) {
    AttractUpdate(dt);
  }
  // Paused: nothing moves and nothing decays.
  if (!gTestMode && !gDemo && !replay) PadRumbleUpdate();
}

bool UpdateFrame(float dt, FrameInput input) {
  FrameStep(dt, input);
  if (gQuit) return false;
  EaseComic(dt);
  gFrame++;
  UpdateCamera(dt);
  ReplayFrameEnd();
  if (gBotLog && gFrame % 300 == 0) WriteBotLog(gBotLog, (float)FrameRate());
  EaseMoneyShown();  // the HUD's rolling total, once per drawn frame, before the drawing
  return true;
}

bool RunFrame(float dt, FrameInput input) {
  if (!UpdateFrame(dt, input)) return false;
  DrawFrame();
  ServeSimRequests();
  return true;
}

void ServeSimRequests() {
  if (gProgressChanged) {
    gProgressChanged = false;
    WriteSave();  // nothing in test runs, the demo or a replay
  }
  if (gWantsCursor) {
    gWantsCursor = false;
    if (!gTestMode) CursorCapture();
  }
  PlayQueuedSounds();
}
