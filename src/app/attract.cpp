// The attract mode: left alone on the title, the game shows the autopilot playing a claim.
// The demo is nobody's career: the save is not written, the recorder skips it, and whatever
// the career held before (XP, tier, stars, hubcaps, side jobs) is put back when it ends.
#include "app/state.h"
#include "app/menus.h"
#include "app/bots.h"
#include "claims/claims.h"
#include "hero/hero.h"
#include "platform/platform.h"
#include "progress/progress.h"
#include "world/world.h"
#include <cstring>

Attract gAttract;
double (*gAttractClock)() = SecondsSinceStart;

Career TakeCareer() {
  Career c;
  c.xp = gXP;
  c.tier = gTier;
  std::memcpy(c.stars, gStars, sizeof c.stars);
  c.pink = H.pink;
  c.hubs = (int)gHubs.size() < 64 ? (int)gHubs.size() : 64;
  for (int i = 0; i < c.hubs; i++) c.hubTaken[i] = gHubs[i].taken;
  c.jobs = (int)gJobs.size() < 16 ? (int)gJobs.size() : 16;
  for (int i = 0; i < c.jobs; i++) c.jobDone[i] = gJobs[i].done;
  return c;
}

void PutCareerBack(const Career &c) {
  gXP = c.xp;
  gTier = c.tier;
  gTierAnim = 0;
  std::memcpy(gStars, c.stars, sizeof c.stars);
  H.pink = c.pink;
  for (int i = 0; i < c.hubs && i < (int)gHubs.size(); i++) gHubs[i].taken = c.hubTaken[i];
  for (int i = 0; i < c.jobs && i < (int)gJobs.size(); i++) gJobs[i].done = c.jobDone[i];
}

namespace {
Career sCareer;  // the player's, while the demo plays
}  // namespace

void BeginAttractFade() {
  gAttract.fadeOut = 0.0001f;
  gAttract.idleT = 0;
}

void StartDemo() {
  if (gMissions.empty()) return;
  sCareer = TakeCareer();
  gDemo = true;
  int n = (int)gMissions.size();
  int claim = ((gAttract.next % n) + n) % n;
  gAttract.next = (claim + 1) % n;  // a different claim each time
  gAttract.claim = claim;
  gAttract.t = 0;
  gAttract.fadeOut = 0;
  gAttract.fadeIn = ATTRACT_FADE;
  gAuto = Autopilot{};
  StartMission(claim);
  gHelpT = 0;
  if (!gTestMode) CursorRelease();  // nobody is steering: the mouse stays the player's
}

void StopDemo() {
  if (!gDemo) return;
  gDemo = false;
  gMis = -1;
  ResetGame();
  PutCareerBack(sCareer);
  gGameState = GameState::Title;
  gStateT = 0;
  gAttract.idleT = 0;
  gAttract.fadeOut = 0;
  gAttract.fadeIn = 0;
  gAttract.t = 0;
}

namespace {
// Seconds of the wall clock since the last step. Play steps are capped, so at a few frames a
// second 40 s of steps would take minutes; scripted runs keep their fixed step (they only ever
// fade on purpose, and must look the same on every machine).
float WaitStep(Attract &a, float dt) {
  if (gTestMode) return dt;
  double now = gAttractClock();
  float real = a.clocked && now > a.clock ? (float)(now - a.clock) : 0.0f;
  a.clock = now;
  a.clocked = true;
  return real;
}
}  // namespace

bool AttractStep(float dt, bool activity, bool press) {
  Attract &a = gAttract;
  float wait = WaitStep(a, dt);  // read every frame, so a return to the title starts from now
  if (gDemo) {
    if (press) {  // back to the title at once; the press does nothing else
      StopDemo();
      return true;
    }
    a.t += dt;
    a.fadeIn = a.fadeIn > dt ? a.fadeIn - dt : 0;
    // Over once the claim's result has been on screen a moment, or after a long while.
    if ((gMisEnd != 0 && gMisEndT > ATTRACT_RESULT) || a.t > ATTRACT_LONGEST || gGameState != GameState::Playing) StopDemo();
    return false;
  }
  if (gGameState != GameState::Title) {
    a.idleT = 0;
    a.fadeOut = 0;
    return false;
  }
  if (a.fadeOut > 0) {
    if (press) {  // caught before the demo began: stay on the title
      a.fadeOut = 0;
      a.idleT = 0;
      return true;
    }
    a.fadeOut += wait;
    if (a.fadeOut >= ATTRACT_FADE) StartDemo();
    return false;
  }
  // Scripted runs never wait for a player, so they never drift into the demo on their own.
  if (gTestMode || activity || press) {
    a.idleT = 0;
    return false;
  }
  a.idleT += wait;
  if (a.idleT >= ATTRACT_IDLE) BeginAttractFade();
  return false;
}

namespace {
bool AnyPress() {
  for (int k = 0; k < (int)Key::Count; k++)
    if (KeyPressed((Key)k)) return true;
  for (int b = 0; b < (int)MouseButton::Count; b++)
    if (MousePressed((MouseButton)b)) return true;
  for (int b = 0; b < (int)PadButton::Count; b++)
    if (PadPressed((PadButton)b)) return true;
  return false;
}

bool AnyActivity() {
  Vector2 d = MouseDelta();
  if (d.x != 0 || d.y != 0 || MouseWheel() != 0) return true;
  for (int k = 0; k < (int)Key::Count; k++)
    if (KeyDown((Key)k)) return true;
  for (int b = 0; b < (int)PadButton::Count; b++)
    if (PadDown((PadButton)b)) return true;
  return false;
}
}  // namespace

bool AttractFrame(float dt) {
  bool live = !gTestMode;
  bool press = live && AnyPress();
  bool swallowed = AttractStep(dt, live && AnyActivity(), press);
  if (swallowed) PadSwallow();
  return swallowed;
}
