// Scripted scenes for screenshots and the soak bot that plays test runs.
#include "app/state.h"
#include "app/camera.h"
#include "app/files.h"
#include "app/menus.h"
#include "app/bots.h"
#include "opposition/opposition.h"
#include "claims/claims.h"
#include "destruction/destruction.h"
#include "hero/hero.h"
#include "progress/progress.h"
#include "render/render.h"
#include "world/world.h"
#include <cmath>
#include <cstdlib>
#include <cstring>

float sceneT = 0, acT = 0, chargeT = -1, beamFor = 0;

void ResetBot() {
  sceneT = 0;   // seconds of the scene
  acT = 0;      // seconds until the next button press
  chargeT = -1; // below 0: no leap charging; else seconds SPACE has been held
  beamFor = 0;  // seconds the beam is still held
}

namespace {
bool Is(const char *a, const char *b) { return std::strcmp(a, b) == 0; }
bool Begins(const char *a, const char *p) { return std::strncmp(a, p, std::strlen(p)) == 0; }

void Place(float x, float y, float z) { H.pos = V3(x, y, z); }
void Look(float yaw, float pitch) { camYaw = yaw; camPitch = pitch; }

// The claim index after "mis": 0 when no number follows; a number too large for an int reads
// as -1 so that, like any index outside the list, it starts nothing.
int ClaimNumber(const char *rest) {
  char *end = nullptr;
  long v = std::strtol(rest, &end, 10);
  if (end == rest) return 0;
  return v < -1000 || v > 1000 ? -1 : (int)v;
}
}  // namespace

// Every scripted scene, in the order test runs go through them: the tours, the showcase scenes
// and the claim scenes, then the screens. The CI and the behaviour check read this list from
// the game (--list-scenes).
const char *const SCENES[] = {
  "tourstatue", "tourbridge", "tourstadium", "tourbase", "touryard", "tourpeak", "tourduck", "tourmoon",
  "tourmap", "tourgoal", "tourhub", "tourjob", "tourtier", "toursky", "ssfly", "heat", "rage", "combo",
  "tierup", "collapse", "beam", "fly", "ride", "forge", "gear", "god", "boss",
  "mis0", "mis1", "mis2", "mis3", "mis4", "mis5", "mis6", "mis7", "mis8", "mis9",
  "board", "menu", "clear", "fail", "title", "demo", "options", "options1", "options2", "options3",
};

void PrintScenes(FILE *out) {
  for (const char *s : SCENES) std::fprintf(out, "%s\n", s);
}

void SceneSetup(const char *name) {
  if (Is(name, "forge") || Is(name, "gear")) {
    Vector3 p = H.pos + V3(Sin(camYaw), 0, Cos(camYaw)) * 7.0f;
    if (Car *c = SpawnCar(KIND_TAXI, p, camYaw + 1.57f, Rest)) c->age = 0;
  }
  if (Is(name, "gear")) {
    H.mitts = 42; H.stompers = 10; H.plate = 650; H.knuckle = 14;
    H.mittsCol = {40, 90, 190, 255}; H.stompersCol = {230, 150, 30, 255}; H.plateCol = {238, 170, 40, 255};
  }
  if (Is(name, "boss") || Is(name, "god")) {
    H.mitts = 42; H.mittsCol = {196, 40, 40, 255};
    gMoney = 430000000.0;
  }
  if (Is(name, "demo")) { gGameState = GameState::Title; BeginAttractFade(); }
  if (Is(name, "heat")) gMoney = 210000000.0;
  if (Is(name, "rage")) H.rage = 100;
  if (Is(name, "ride")) { Place(-398, 0, 6); Look(2.5f, 0.2f); }
  if (Is(name, "tourstatue")) { Place(426, 0, -64); Look(0, 0.42f); }
  if (Is(name, "tourbridge")) { Place(276, 0, -48); Look(0.95f, 0.1f); }
  if (Is(name, "tourstadium")) { Place(-20, 0, 376); Look(0.6f, 0.02f); }
  if (Is(name, "tourbase")) { Place(-392, 0, -22); Look(-0.55f, 0.32f); }
  if (Is(name, "touryard")) { Place(-120, 0, -336); Look(3.14f, 0); }
  if (Is(name, "tourpeak")) { Place(170, 0, -271); Look(3.14f, 0.26f); }
  if (Is(name, "tourduck")) { Place(300, 0, -128); Look(0.9f, 0.06f); }
  if (Is(name, "tourmoon")) { Place(6008, 0, -30); Look(0.6f, 0.12f); }
  if (Is(name, "tourmap")) { gShowMap = true; Place(60, 0, 40); }
  if (Is(name, "tourgoal")) {
    if (gHubs.size() > 4) gHubs[4].taken = false;
    if (!gToys.empty()) { gToys[0].pos = V3(66, 5, 406); gToys[0].vel = V3(28, 6, 0); }
    Place(40, 0, 406); Look(4.71f, 0.05f);
  }
  if (Is(name, "tourhub") && gHubs.size() > 1) { Place(gHubs[1].pos.x, 0, gHubs[1].pos.z - 4); Look(0, 0); }
  if (Is(name, "tourjob") && !gJobs.empty()) { H.pos = gJobs[0].pos; Look(0, 0); }
  if (Begins(name, "mis")) StartMission(ClaimNumber(name + 3));
  if (Is(name, "board")) { gGameState = GameState::Board; gBoardSel = 2; }
  if (Is(name, "menu")) { gGameState = GameState::Title; gMenuSel = 0; }
  // The OPTIONS pages as opened from the title: options (CONTROLS), options1 .. options3.
  if (Begins(name, "options")) {
    gGameState = GameState::Options;  // set directly: opening it by hand makes a sound (a draw)
    gOptionsFrom = GameState::Title;
    gOptSel = gOptScroll = gOptSlot = 0;
    gOptPage = name[7] >= '1' && name[7] <= '3' && !name[8] ? name[7] - '0' : PAGE_CONTROLS;
  }
  if (Is(name, "clear")) {
    StartMission(2);
    gMisT = 60; gComboBest = 37; gMoney = 80000000.0;
    ClearMission();
  }
  if (Is(name, "fail")) { StartMission(4); FailMission("OUT OF TIME. THE CLAIM HAS LAPSED."); }
  if (Is(name, "tourtier")) {
    gTier = 4; gXP = 1300000000.0;
    Place(-150, 95.1f, 140); H.onGround = true; Look(0, 0.15f);
  }
  if (Is(name, "toursky")) {
    gTier = 5; gXP = 3100000000.0;
    Place(0, 240.1f, -4); H.onGround = true; Look(0, -0.05f);
  }
  if (Is(name, "ssfly")) { H.onGround = false; gTier = 4; gXP = 1300000000.0; H.pos.y = 70; camPitch = 0.05f; }
  if (Is(name, "tierup")) { gTier = 1; gXP = 130000000.0; Look(3.4f, 0.1f); }
  if (Is(name, "combo")) { gCombo = 27; gComboT = 3; H.hurtT = 0.6f; }
}

namespace {
float DistXZ(Vector3 a, Vector3 b) { return V3DistXZ(a, b); }

// Whether ripping this car would give gear the hero lacks.
bool GivesMissingGear(const Car &c) {
  switch (c.kind) {
    case KIND_SEDAN: case KIND_TAXI: case KIND_COP: return H.mitts <= 0;
    case KIND_VAN: return H.stompers <= 0;
    case KIND_BUS: return H.plate <= 0;
    case KIND_TANK: return true;
    default: return false;
  }
}

// Scenes where the bot only holds one control, or nothing (true: the frame's input is set).
bool FixedControls(const char *name, float dt) {
  if (Begins(name, "tour") || Is(name, "tierup")) return true;
  if (Is(name, "ssfly")) {
    camYaw += 0.25f * dt;
    In.moveZ = 1; In.sprint = true; In.jumpHeld = true;
    return true;
  }
  if (Is(name, "ride")) {
    if (acT <= 0) { acT = 1; In.grab = true; }
    return true;
  }
  if (Is(name, "fly")) {
    camPitch = sceneT < 2.2f ? -1.2f : -0.35f;
    In.beam = true;
    return true;
  }
  return false;
}

// The beam scene: the middle of the nearest whole building more than 20 away, high up.
Vector3 BeamSceneTarget() {
  Vector3 target;
  float best = 1e9f;
  bool found = false;
  for (const Building &b : gB) {
    if (b.state != 0 || b.shaped) continue;
    Vector3 c = V3(b.x + b.nx * b.cell / 2, 12, b.z + b.nz * b.cell / 2);
    float d = DistXZ(c, H.pos);
    if (d <= 20) continue;
    if (d < best) { best = d; target = c; found = true; }
  }
  if (!found) target = V3(H.pos.x, H.pos.y + 3, H.pos.z + 40);
  return target;
}

// The collapse scene: the foot of the nearest standing building.
Vector3 CollapseSceneTarget() {
  Vector3 target;
  float best = 1e9f;
  bool found = false;
  for (const Building &b : gB) {
    if (b.state != 0) continue;
    Vector3 c = V3(b.x + b.nx * b.cell / 2, 1, b.z + b.nz * b.cell / 2);
    float d = DistXZ(c, H.pos);
    if (d < best) { best = d; target = c; found = true; }
  }
  if (!found) target = V3(H.pos.x, H.pos.y, H.pos.z + 20);
  return target;
}

// Every other scene: the boss, else the nearest foot unit or car (a resting car counts as a
// little further). `cand` is the car to grab or punch when it comes within reach.
Vector3 FightTarget(int *cand) {
  Vector3 target;
  float best;
  if (B.alive && !B.dying) { target = B.pos + V3(0, 1, 0); best = 0; }
  else { target = V3(H.pos.x, H.pos.y, H.pos.z + 20); best = 1e9f; }
  if (best > 0)
    for (const Foe &f : gFoes) {
      if (!f.alive || f.ragdoll) continue;
      float d = DistXZ(f.pos, H.pos);
      if (d < best) { target = f.pos; best = d; }
    }
  for (int i = 0; i < MAX_CARS; i++) {
    const Car &c = gCars[i];
    if (!c.alive || i == H.held) continue;
    float d = DistXZ(c.pos, H.pos);
    float score = c.mode == Rest ? d + 9 : d;
    if (score < best) { target = c.pos; best = score; *cand = i; }
    if (d < 7.5f && !(c.kind == KIND_TANK && c.hp > 100)) *cand = i;
  }
  return target;
}

// The buttons toward a target `D` away: throw or rip what is held, climb, dive from the air,
// hold the beam a while, charge leaps, and punch, grab or clap what is in reach.
void Fight(float D, bool collapse, int cand, float dt) {
  if (H.held >= 0) {
    In.moveZ = 0.4f;
    if (acT > 0 || H.act != HeroAct::None) return;
    acT = 0.8f;
    if (GivesMissingGear(gCars[H.held])) In.rip = true;
    else In.punch = true;
    return;
  }
  if (H.clinging) {
    if (acT > 0) return;
    acT = 0.3f; In.jumpPressed = true; In.moveZ = 1;
    return;
  }
  if (!H.onGround) {
    In.moveZ = 1;
    if (H.vel.y < 3 && !H.diving) In.punch = true;
    return;
  }
  if (beamFor > 0) {
    beamFor -= dt;
    In.beam = true;
    return;
  }
  if (!collapse && H.beamE > 85 && D > 14 && D < 110 && Rf(0, 1) < 0.5f * dt) {
    beamFor = 2.6f;
    In.beam = true;
    return;
  }
  if (chargeT >= 0) {
    chargeT += dt;
    In.jumpHeld = true; In.moveZ = 1;
    if (chargeT > 0.62f) { chargeT = -1; In.jumpReleased = true; }
    return;
  }
  auto walk = [&]() {
    In.moveZ = 1; In.sprint = D > 14;
    if (H.rage >= 100) In.rage = true;
  };
  if (collapse) { walk(); chargeT = 0; In.jumpPressed = true; return; }
  if (cand >= 0 && acT <= 0 && H.act == HeroAct::None && DistXZ(gCars[cand].pos, H.pos) < 7.5f) {
    acT = 0.5f; In.moveZ = 1; In.sprint = D > 14;
    if (GivesMissingGear(gCars[cand])) In.grab = true;
    else if (Rf(0, 1) < 0.2f) In.grab = true;
    else In.punch = true;
    return;
  }
  walk();
  if (D < 9 && acT <= 0) {
    acT = 0.3f;
    if (Rf(0, 1) < 0.15f) In.clap = true;
    else In.punch = true;
    return;
  }
  if (D > 30) { chargeT = 0; In.jumpPressed = true; return; }
}
}  // namespace

void BotInput(float dt) {
  In = {};
  sceneT += dt;
  acT -= dt;
  const char *name = gScene;
  if (FixedControls(name, dt)) return;

  int cand = -1;
  bool aimOnly = Is(name, "beam"), collapse = Is(name, "collapse");
  Vector3 target = aimOnly ? BeamSceneTarget() : collapse ? CollapseSceneTarget() : FightTarget(&cand);

  // Aim the camera at the target.
  camYaw = Atan2(target.x - gCamPos.x, target.z - gCamPos.z);
  float pitch = Atan2(target.y - gCamPos.y, DistXZ(target, gCamPos));
  if (aimOnly) {
    camPitch = std::fmin(std::fmax(pitch, -0.5f), 0.5f);
    In.beam = sceneT > 0.5f;
    return;
  }
  pitch = std::fmin(std::fmax(pitch, -1.3f), 0.5f);
  if (H.onGround) pitch = std::fmin(std::fmax(pitch, -0.36f), 0.25f);
  camPitch = pitch;
  Fight(DistXZ(H.pos, target), collapse, cand, dt);
}

void WriteBotLog(FILE *f, float fps) {
  if (!f) return;
  int bld = 0, cars = 0;
  for (const Building &b : gB) bld += b.state == 0;
  for (int i = 0; i < MAX_CARS; i++) cars += gCars[i].alive;
  std::fprintf(f,
               "t=%.0f fps=%d money=%.0f heat=%d hp=%.0f rage=%.0f pos=%.0f,%.0f,%.0f bld=%d cars=%d foes=%d "
               "mitts=%.0f boots=%.0f plate=%.0f cannon=%d boss=%.0f won=%d\n",
               gSimClock, (int)fps, gMoney, gHeat, H.hp, H.rage, H.pos.x, H.pos.y, H.pos.z, bld, cars,
               (int)gFoes.size(), H.mitts, H.stompers, H.plate, H.knuckle, B.alive ? B.hp : -1.0f, (int)gWon);
  std::fflush(f);
}
