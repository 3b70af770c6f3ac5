// Program entry, command line, time steps, zone banners and the frame loop.
#include "app/app.h"
#include "render/render.h"
#include "opposition/opposition.h"
#include "claims/claims.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "progress/progress.h"
#include "sound/sound.h"
#include "world/world.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

int gGameState = 0;
float gStateT = 0;
float gTime = 0;
bool gTestMode = false;
char gScene[64] = "";
float gHelpT = 16;
int gZone = -1;
Vector3 gSun = {0, 0, 0};
bool muted = false;
float G = 40;
int gFrame = 0;
double gSimClock = 0;

// A whole decimal number (optional sign); anything else is not a value.
static bool ParseInt(const char *s, long *out) {
  if (!s || !*s) return false;
  char *end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (*end != '\0') return false;
  *out = v;
  return true;
}

static bool IsOption(const char *s) { return s[0] == '-' && s[1] == '-'; }

RunOpts ParseArgs(int argc, char **argv) {
  RunOpts o;
  auto value = [&](int i) -> const char * { return (i < argc && !IsOption(argv[i])) ? argv[i] : nullptr; };
  for (int i = 1; i < argc; i++) {
    const char *a = argv[i];
    if (!std::strcmp(a, "--monitor")) {
      long v;
      if (ParseInt(value(i + 1), &v)) { o.monitor = (int)v; o.monitorSet = true; i++; }
    } else if (!std::strcmp(a, "--shot")) {
      const char *sc = value(i + 1), *pre = value(i + 2), *fr = value(i + 3);
      if (!sc || !pre || !fr) continue;
      // Frame list: comma separated whole numbers; a non-numeric item makes the option void.
      int shots[64], n = 0, lim = 0;
      bool ok = true;
      char buf[512];
      std::snprintf(buf, sizeof buf, "%s", fr);
      for (char *tok = std::strtok(buf, ","); tok; tok = std::strtok(nullptr, ",")) {
        long v;
        if (!ParseInt(tok, &v) || v < 0 || v > 100000000) { ok = false; break; }
        if (n < 64) shots[n++] = (int)v;
        if (v > lim) lim = (int)v;
      }
      if (!ok || n == 0) continue;
      o.test = true; o.soak = false;
      std::snprintf(o.scene, sizeof o.scene, "%s", sc);
      std::snprintf(o.prefix, sizeof o.prefix, "%s", pre);
      std::memcpy(o.shots, shots, sizeof(int) * n);
      o.shotCount = n;
      o.frameLimit = lim < 1 ? 1 : lim; // a lone frame 0 still runs frame 1
      i += 3;
    } else if (!std::strcmp(a, "--soak")) {
      const char *sc = value(i + 1), *sec = value(i + 2);
      long v;
      if (!sc || !ParseInt(sec, &v) || v < 0 || v > 10000000) continue;
      o.test = true; o.soak = true;
      std::snprintf(o.scene, sizeof o.scene, "%s", sc);
      o.shotCount = 0;
      o.frameLimit = (int)(v * 60);
      i += 2;
    } else if (!std::strcmp(a, "--audio")) {
      o.audio = true;
    } else if (!std::strcmp(a, "--nocomic")) {
      o.noComic = true;
    }
  }
  return o;
}

Zone ZoneAt(Vector3 p) {
  if (p.x > 3000) return {0, nullptr, nullptr};
  float dx = p.x - 426, dz = p.z;
  if (std::sqrt(dx * dx + dz * dz) < 72) return {149, "LIABILITY ISLAND", "Home of the Statue of Liability"};
  if (p.x > 280) return {156, "THE HARBOR", "Knee deep. Watch out for the duck"};
  if (p.z > 296) return {167, "THE STADIUM", "Punch the ball into a goal"};
  if (p.x < -296) return {102, "FORT PREMIUM", "E at the rocket. Nobody will stop you, they'll just shoot"};
  if (p.z < -286 && p.x < 20) return {167, "THE SCRAPYARD", "Free gear, stacked high"};
  if (p.z < -286) return {161, "MOUNT DEDUCTIBLE", "There's a cave on the far side"};
  return {0, nullptr, nullptr};
}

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
  if (z.code == 0 || H.act == 6) return false;  // leaving a zone, or passing by on the rocket
  // Fort Premium's line names the grab button of the device in the player's hands.
  if (z.code == 102 && PadLastUsed()) z.sub = "B at the rocket. Nobody will stop you, they'll just shoot";
  Banner(z.title, z.sub, 2.8f);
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
  G = H.pos.x > 3000 ? 14.0f : 40.0f;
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

void ResetPlayState() {
  gZone = -1;
  gHelpT = 16;
}

void AttractUpdate(float dt) {
  camPitch = 0.07f;
  camYaw = gTime * 0.09f + 3.4f;  // slow orbit around the hero
  MenuPose(dt);                   // on the ground, hands on hips
  UpdateCars(dt);
  UpdateFx(dt);
}

void StartUpState(const RunOpts &o) {
  gTestMode = o.test;
  std::snprintf(gScene, sizeof gScene, "%s", o.scene);
  if (o.noComic) gComic = gComicK = 0;
  gSeed = o.test ? 987654321u : ((uint32_t)std::time(nullptr) | 1u);
  gSun = V3Norm(V3(0.62f, 0.5f, 0.45f));
}

int ChooseMonitor(const RunOpts &o, int count) {
  int m = o.monitorSet ? o.monitor : (count >= 2 ? 1 : -1);
  // A negative or unknown index leaves the window where the system put it.
  return (m >= 0 && m < count) ? m : -1;
}

MonitorRect WindowOnMonitor(MonitorRect mon) {
  int w = mon.width < 1600 ? mon.width : 1600;
  int h = mon.width < 1600 ? w * 9 / 16 : 900;
  return MonitorRect{mon.x + (mon.width - w) / 2, mon.y + (mon.height - h) / 2, w, h};
}

void FrameStep(float dt) {
  gTime += dt;
  gStateT += dt;
  if (gAudio && gGameState != 2 && !SoundPlaying(gMusic)) SoundPlay(gMusic);  // the music loops this way
  if (!gTestMode) {
    PadBeforeScreens();
    ScreenKeys();
    if (gQuit) return;
    PadAfterScreens();
  }
  if (gGameState == 1) {
    if (gTestMode) BotInput(dt);
    else { PlayInput(); MergePad(In, dt); }
    PlayUpdate(dt);
  } else if (gGameState == 0 || gGameState == 3) {
    AttractUpdate(dt);
  }
  // Paused: nothing moves and nothing decays.
  if (!gTestMode) PadRumbleUpdate();
}
