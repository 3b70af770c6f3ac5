// The career claims: the ten claims, their steps, and the claim run from start to payout.
#include "app/state.h"
#include "app/camera.h"
#include "claims/claims.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "render/render.h"
#include "sound/sound.h"
#include "world/world.h"
#include <bitset>
#include <cmath>
#include <cstdio>

// Holds the table of claims and runs one from start to result. StartMission resets the game,
// places the hero and opens the first step; UpdateMission then advances the clock each frame,
// measures the step with StepProg, and either moves on through StartStep or ends in ClearMission
// or FailMission. StartStep has to run whenever gStep changes, because it records the baselines
// that progress is measured from. The globals below are the whole state of the run and are shared
// with the drawing code, which reads them to show the claim.
std::vector<Mission> gMissions;
// Index into gMissions, or -1 when there is no claim. It keeps its value after the result, so the
// panel can still read the claim.
int gMis = -1;
int gStep = 0;
float gMisT = 0;
float gStepT = 0;
// Value of the step's event counter when the step began; StepProg reports only what was added
// since.
int gStepBase = 0;
double gStepMoney = 0;
// Progress for kinds counted here rather than by a counter elsewhere: hoops passed, or cars
// crushed, in the current step.
int gMisTally = 0;
float gStepFlash = 0;
// 0 while the claim runs, 1 when paid, -1 when denied. UpdateMission stops the clock and all
// checks as soon as it is not 0.
int gMisEnd = 0;
float gMisEndT = 0;
std::string gFailWhy;
// Best star count per claim, by the same index as gMissions. Anything above 0 opens the claim
// after it.
int gStars[STAR_SLOTS] = {};
std::vector<Vector3> gHoops;
// Indices into gB, chosen when a Condemned step starts; progress, markers and roof marks all go
// through this list.
std::vector<int> gTargets;

namespace {
// A claim text with the bound keys in place of its {ACTION} marks.
std::string Keyed(const char *tmpl) {
  char buf[512];
  // buf dies with this call, so the text has to leave as a std::string that owns its characters.
  return ExpandKeys(tmpl, buf, sizeof buf);
}

// A claim's step: its kind, its count and its label, then where it is and how near counts.
struct StepBuilder {
  // At and Radius return altered copies, so a chain leaves the builder it started from unchanged.
  // The conversion to Step lets such a chain stand directly in a Steps list.
  Step s;
  StepBuilder At(float x, float z) const { StepBuilder b = *this; b.s.pos = V3(x, 0, z); return b; }
  StepBuilder Radius(float r) const { StepBuilder b = *this; b.s.radius = r; return b; }
  operator Step() const { return s; }
};
StepBuilder S(StepKind kind, int count, const char *label) {
  // Place and radius start at zero; kinds that don't use them simply omit At and Radius. Each
  // label passes through Keyed, so key marks work in all of them.
  return StepBuilder{Step{kind, count, V3(0, 0, 0), 0, Keyed(label)}};
}

// A claim written field by field, so every number in the table below is read by its name.
struct Claim {
  // Unlike StepBuilder, these setters change the object itself and return it, so the whole chain
  // fills one temporary, which is converted to a Mission at the end.
  Mission m{};
  explicit Claim(const char *title) { m.title = title; }
  Claim &Client(const char *v) { m.client = v; return *this; }
  Claim &Blurb(std::string v) { m.blurb = std::move(v); return *this; }
  Claim &Start(Vector3 pos, float yaw) { m.start = pos; m.startYaw = yaw; return *this; }
  Claim &Heat(int floor) { m.heat = floor; return *this; }
  Claim &Limit(float seconds) { m.limit = seconds; return *this; }
  Claim &ParTime(float seconds) { m.parTime = seconds; return *this; }
  Claim &ParDamages(double money) { m.parDamages = money; return *this; }
  Claim &Steps(std::vector<Step> v) { m.steps = std::move(v); return *this; }
  operator Mission() const { return m; }
};

void BuildMissions(std::vector<Mission> &out) {
  using K = StepKind;
  // The order of the entries is part of the game's rules: the index is the claim number shown, the
  // slot in gStars and the order of unlocking. Inserting a claim in the middle shifts all of these
  // for the later ones.
  out.clear();
  out.reserve(10);
  out.push_back(Claim("FIRST CLAIM")
                     .Client("Mrs. Henderson, Unit 4B")
                     .Blurb("Somebody parked in her spot. Several somebodies. Go have a word with their cars.")
                     .Start(V3(-32, 0, -32), 0.6f)
                     .Heat(0)
                     .Limit(150)
                     .ParTime(75)
                     .ParDamages(6000000)
                     .Steps({S(K::Reach, 1, "GET TO THE CAR PARK").At(60, 40).Radius(14),
                             S(K::Cars, 6, "TOTAL 6 CARS"),
                             S(K::Buildings, 1, "LEVEL A BUILDING (SPRINT INTO IT)")}));
  // The 8 is more than the goal: SpiralHoops lays exactly that many hoops when the step starts.
  out.push_back(Claim("RUSH HOUR")
                     .Client("City Transit Authority")
                     .Blurb(Keyed("The commute takes forty minutes. Make it forty seconds. Leap through every "
                                  "hoop - hold {JUMP} for big jumps, beam the floor to fly."))
                     .Start(V3(-32, 0, -32), 0.6f)
                     .Heat(0)
                     .Limit(110)
                     .ParTime(55)
                     .ParDamages(1000000)
                     .Steps({S(K::Hoops, 8, "LEAP THROUGH THE HOOPS")}));
  // The position here is not a place to reach. ChooseCondemned picks the suitable buildings
  // nearest to it.
  out.push_back(Claim("CONDEMNED")
                     .Client("Planning Department")
                     .Blurb("Four buildings failed inspection. Fail them harder. The marked ones only - "
                            "anything else is a bonus.")
                     .Start(V3(40, 0, -60), 3.1f)
                     .Heat(1)
                     .Limit(150)
                     .ParTime(80)
                     .ParDamages(60000000)
                     .Steps({S(K::Condemned, 4, "DEMOLISH THE CONDEMNED BUILDINGS").At(110, -110)}));
  out.push_back(Claim("RETURN THE RENTAL")
                     .Client("Fender Bender Car Hire")
                     .Blurb(Keyed("Customers keep forgetting to return the cars. Carry them to the crusher "
                                  "({GRAB} grab, {PUNCH} throw)."))
                     .Start(V3(-120, 0, -306), 3.1f)
                     .Heat(1)
                     .Limit(200)
                     .ParTime(110)
                     .ParDamages(20000000)
                     .Steps({S(K::Crusher, 3, "THROW CARS INTO THE CRUSHER").At(-60, -366).Radius(13)}));
  out.push_back(Claim("PITCH INVASION")
                     .Client("Stadium Mutual")
                     .Blurb("Half-time show. You ARE the half-time show. Score, then deal with the stewards.")
                     .Start(V3(0, 0, 316), 0)
                     .Heat(1)
                     .Limit(240)
                     .ParTime(140)
                     .ParDamages(60000000)
                     .Steps({S(K::Reach, 1, "GET TO THE STADIUM").At(0, 406).Radius(30),
                             S(K::Goals, 2, "PUNCH THE BALL INTO A GOAL"),
                             S(K::Kills, 15, "FLATTEN 15 RIOT COPS")}));
  // The damage step counts only money earned after the duck step ends, because StartStep records
  // gMoney afresh.
  out.push_back(Claim("DUCK SEASON")
                     .Client("Harbor Authority")
                     .Blurb("The duck is a navigational hazard. Also it looked at you funny. Punt it, then "
                            "make the harbour expensive.")
                     .Start(V3(236, 0, -60), 1.57f)
                     .Heat(0)
                     .Limit(220)
                     .ParTime(120)
                     .ParDamages(60000000)
                     .Steps({S(K::Duck, 3, "PUNT THE RUBBER DUCK"),
                             S(K::Damages, 30, "CAUSE $30M OF HARBOUR DAMAGE")}));
  out.push_back(Claim("FORT PREMIUM")
                     .Client("Dept. of Defense (Claims)")
                     .Blurb("The army filed a counter-claim. Contest it in person. Tanks can be worn.")
                     .Start(V3(-296, 0, 0), -1.57f)
                     .Heat(3)
                     .Limit(240)
                     .ParTime(150)
                     .ParDamages(150000000)
                     .Steps({S(K::Reach, 1, "STORM FORT PREMIUM").At(-406, 0).Radius(45),
                             S(K::Kills, 25, "FLATTEN 25 SOLDIERS"),
                             S(K::Tanks, 2, "WRECK 2 TANKS")}));
  out.push_back(Claim("AIR ADJUSTMENT")
                     .Client("Aviation Underwriters")
                     .Blurb("Four attack choppers. Aim at one in the air and click to dive through it. That's "
                            "the whole plan.")
                     .Start(V3(-32, 0, -32), 0.6f)
                     .Heat(4)
                     .Limit(200)
                     .ParTime(110)
                     .ParDamages(120000000)
                     .Steps({S(K::Choppers, 4, "DIVE THROUGH 4 CHOPPERS")}));
  // The Home step's position serves the marker and the rings on the moon. The step itself is done
  // by landing back on the ground, wherever that is.
  out.push_back(Claim("MOON CLAIM")
                     .Client("Lunar Holdings LLC")
                     .Blurb("The insurer moved head office to the moon to dodge you. Take the rocket, steal "
                            "their boots, come home the hard way.")
                     .Start(V3(-346, 0, 0), -1.57f)
                     .Heat(0)
                     .Limit(300)
                     .ParTime(160)
                     .ParDamages(30000000)
                     .Steps({S(K::Reach, 1, "GET TO THE ROCKET").At(-406, 0).Radius(12),
                             S(K::Boots, 1, "RIP A MOON BUGGY INTO BOOTS ({GRAB}, {RIP})"),
                             S(K::Home, 1, "{GRAB} AT THE POD: METEOR DROP HOME").At(6000, 24).Radius(11),
                             S(K::Damages, 15, "MAKE THE LANDING COST $15M")}));
  // The boss appears only when the second step starts, so the three cars come first; his arrival
  // also raises the heat floor from 2 to 3.
  out.push_back(Claim("THE ADJUSTER")
                     .Client("The Adjuster, personally")
                     .Blurb("Your premium is now larger than the GDP. He's here to collect. Bring gear - the "
                            "tanks are coming too.")
                     .Start(V3(-32, 0, -32), 0.6f)
                     .Heat(2)
                     .Limit(360)
                     .ParTime(200)
                     .ParDamages(1200000000)
                     .Steps({S(K::Cars, 3, "GEAR UP: TOTAL 3 CARS"),
                             S(K::Boss, 1, "ADJUST THE ADJUSTER")}));
}
}  // namespace

void GenMissions() { BuildMissions(gMissions); }

// Refreshes the texts that contain key names by building a second table and copying just blurbs
// and labels. The entries of gMissions stay where they are, so a claim in progress keeps its
// numbers and its step.
void RelabelMissions() {
  std::vector<Mission> fresh;
  BuildMissions(fresh);
  // Both sizes limit the loop, so a call made before GenMissions finds an empty table and does
  // nothing.
  for (size_t i = 0; i < fresh.size() && i < gMissions.size(); i++) {
    gMissions[i].blurb = fresh[i].blurb;
    for (size_t k = 0; k < fresh[i].steps.size() && k < gMissions[i].steps.size(); k++)
      gMissions[i].steps[k].label = fresh[i].steps[k].label;
  }
}

bool ClaimOpen(int i) {
  if (i < 0 || i >= (int)gMissions.size() || i >= STAR_SLOTS) return false;
  // The first claim needs no earlier stars, and testing i == 0 first also keeps i - 1 from going
  // below the array.
  return i == 0 || gTestMode || gStars[i - 1] > 0;
}

void ClockText(char *out, int size, float seconds) {
  if (size <= 0) return;
  // NaN and negatives read 0:00; rounding up so a claim with 0.2 s left still shows 0:01.
  int s = seconds > 0 ? (int)std::ceil(std::fmin(seconds, 1e7f)) : 0;
  // Rounding up happens before the split into minutes, so 59.2 becomes 60 and reads 1:00, not
  // 0:60. The cap of 1e7 keeps the conversion to int within range.
  std::snprintf(out, (size_t)size, "%d:%02d", s / 60, s % 60);
}

namespace {
const float HOOP_REACH = 11.5f;     // from the hero's chest to a hoop centre
const float CRUSH_TOP = 9.0f;       // cars above this still fly over the crusher
const float CONDEMNED_GAP = 40.0f;  // between the centres of two chosen targets
const int CONDEMNED_FLOORS = 6;
// The rocket's launch pad and how far from it the hero can board (E): boarding there counts as
// reaching a step placed at the pad, even though the boarding reach is wider than the step's.
const Vector3 ROCKET_PAD = {-406, 0, 0};
const float PAD_BOARD_REACH = 15.0f;

// Scrapyard wrecks already told off in this step (one telling per wreck).
std::bitset<MAX_CARS> gScrapTold;

const Color GOLD_FLARE = {255, 220, 140, 255};
const Color HOOP_FLARE = {255, 220, 90, 255};
const Color HOOP_WORD = {255, 226, 40, 255};
const Color CRUSH_GREEN = {140, 255, 160, 255};
const Color STEP_FLARE = {140, 255, 200, 255};
const Color PAID_FLARE = {255, 230, 120, 255};

// Says that a claim is selected, not that it is still undecided: it stays true after the result,
// so callers check gMisEnd where that matters.
bool Running() { return gMis >= 0 && gMis < (int)gMissions.size(); }

// The counter a step measures from its start (kinds that count events booked elsewhere).
int StepCounter(StepKind kind) {
  // These are running totals, so a single reading means little. StartStep stores one reading and
  // StepProg subtracts it from a later one.
  switch (kind) {
    case StepKind::Cars: return gCarsDone;
    case StepKind::Buildings: return gBldDone;
    case StepKind::Kills: return gKills;
    case StepKind::Duck: return gDuckHits;
    case StepKind::Goals: return gGoals;
    case StepKind::Choppers: return gHeliDone;
    case StepKind::Tanks: return gTanksDone;
    default: return 0;
  }
}

// Kinds done as soon as their progress is positive; the others need `count`.
bool Once(StepKind k) {
  return k == StepKind::Reach || k == StepKind::Boss || k == StepKind::Boots || k == StepKind::Home;
}

float CentreX(const Building &b) { return b.x + b.nx * b.cell / 2; }
float CentreZ(const Building &b) { return b.z + b.nz * b.cell / 2; }

void SpiralHoops(int count) {
  gHoops.clear();
  // The hero's own bearing around the world's origin, measured from +z, so the course begins near
  // wherever the player stands.
  float a = Atan2(H.pos.x, H.pos.z);
  for (int i = 0; i < count; i++) {
    // The first hoop lies 0.55 rad further round. The 0.92 leaves a gap before a full circle:
    // eight hoops sit about 0.72 rad apart.
    float t = a + 0.55f + (6.2831853f * i / count) * 0.92f;
    bool even = i % 2 == 0;
    float r = even ? 100.0f : 125.0f;
    // Hoops alternate between near and low and far and high, and climb 2.5 each: heights run 22,
    // 42.5, 27, 47.5 and so on.
    float y = (even ? 22.0f : 40.0f) + 2.5f * i;
    gHoops.push_back(V3(Sin(t) * r, y, Cos(t) * r));
  }
}

void ChooseCondemned(const Step &st) {
  gTargets.clear();
  // Each pass adds the nearest building that still qualifies, so the targets cluster around the
  // step's position but keep their spacing.
  for (int k = 0; k < st.count; k++) {
    int pick = -1;
    float best = 0;
    for (int i = 0; i < (int)gB.size(); i++) {
      const Building &b = gB[i];
      if (b.state != 0 || b.shaped || b.floors < CONDEMNED_FLOORS) continue;
      float cx = CentreX(b), cz = CentreZ(b);
      bool apart = true;
      // The gap test also rules out choosing a building twice, since its distance to itself is 0.
      for (int t : gTargets)
        if (Hypot(cx - CentreX(gB[t]), cz - CentreZ(gB[t])) < CONDEMNED_GAP) apart = false;
      if (!apart) continue;
      float d = Hypot(cx - st.pos.x, cz - st.pos.z);
      if (pick < 0 || d < best) { pick = i; best = d; }
    }
    if (pick >= 0) gTargets.push_back(pick);
  }
}

void BossArrives() {
  // He arrives 90 units ahead of the camera, in view. The clamp below holds him within 236 of the
  // centre: a hero at x 200 looking along +x puts him at 236, not 290.
  Vector3 p = H.pos + V3(Sin(camYaw), 0, Cos(camYaw)) * 90.0f;
  p.x = std::fmin(std::fmax(p.x, -236.0f), 236.0f);
  p.z = std::fmin(std::fmax(p.z, -236.0f), 236.0f);
  SpawnBoss(V3(p.x, 0, p.z));
  Banner("THE ADJUSTER", "\"We need to talk about your premium.\"", 4);
  Sfx(SFX_HUGE_BOOM, 1, 0.75f);
  Kick(0.8f, 0.3f, 0, 0);
  gHeatFloor = 3;
}

void PassHoops() {
  if (gMisTally >= (int)gHoops.size()) return;
  // Only the hoop at the tally is tested, so the course has to be flown in order and a later hoop
  // does nothing yet.
  Vector3 hoop = gHoops[gMisTally];
  // The point tested rises with the hero's scale, so growing moves it up with the body.
  Vector3 chest = H.pos + V3(0, 2.5f * H.scale, 0);
  if (V3Dist(chest, hoop) > HOOP_REACH) return;
  gMisTally++;
  H.beamE = std::fmin(H.beamE + 25, 100.0f);
  // The tally is already raised here, so the chime climbs from pitch 0.98 at the first hoop to
  // 1.54 at the eighth.
  Sfx(SFX_CHIME, 1, 0.9f + 0.08f * gMisTally);
  SfxAt(SFX_WHOOSH, hoop, 0.8f, 1);
  AddFlare(hoop, 34, HOOP_FLARE, 0.45f, 8);
  Confetti(hoop, 60, 22);
  gFovKick = std::fmax(gFovKick, 12.0f);
  gFlash = std::fmax(gFlash, 0.12f);
  bool last = gMisTally == (int)gHoops.size();
  Say(last ? "ON TIME!" : "HOOP!", hoop + V3(0, 6, 0), 110, HOOP_WORD);
}

void Crush(Car &c, Vector3 pos) {
  gMisTally++;
  c.alive = false;  // returned, not wrecked: no payout, not a counted wreck
  Sfx(SFX_CRUNCH, 1, 0.6f);
  Sfx(SFX_CLANG, 0.9f, 0.5f);
  Sfx(SFX_CHIME, 0.8f, 1.1f);
  Kick(0.5f, 0.2f, 0.05f, 0);
  for (int k = 0; k < 14; k++) {
    Vector3 vel = RandDir() * 16.0f + V3(0, 14, 0);
    Vector3 size = Vector3{Rf(0.3f, 0.9f), Rf(0.2f, 0.5f), Rf(0.3f, 0.9f)};
    Debris(pos + V3(0, 2, 0), vel, size, c.color, 2.5f, 0);
  }
  Sparks(pos + V3(0, 1, 0), 40, 30);
  Cash(pos + V3(0, 2, 0), 30);
  AddFlare(pos + V3(0, 2, 0), 24, CRUSH_GREEN, 0.45f, 6);
  Say("RETURNED!", pos + V3(0, 8, 0), 130, CRUSH_GREEN);
  AddMoney(2500000, "LATE RETURN FEE");
}

// The scrapyard's wrecks are not rentals and never count; a player who throws one in is told so
// instead of seeing nothing happen.
void ScrapNotRental(int i, const Car &c) {
  // One flag per car slot keeps the message from repeating every frame while the wreck lies in the
  // crusher; StartStep clears them.
  if (gScrapTold[i]) return;
  gScrapTold[i] = true;
  Say("SCRAP!", c.pos + V3(0, 8, 0), 120, Color{255, 90, 60, 255});
  Banner("THAT'S SCRAP, NOT A RENTAL", "Only traffic cars count - grab one off the street", 2.8f);
  Sfx(SFX_THUMP, 0.8f, 0.9f);
}

void RunCrusher(const Step &st) {
  for (int i = 0; i < MAX_CARS; i++) {
    Car &c = gCars[i];
    if (!c.alive || i == H.held) continue;
    // Only cars that are Loose or at Rest count, and the test above skips the one in the hero's
    // hands, so a car has to be let go to be accepted.
    if (c.mode != Loose && c.mode != Rest) continue;
    // The radius is level and the height is separate: a car passing over at 12 is ignored now and
    // taken once it falls below 9 inside the circle.
    if (V3DistXZ(c.pos, st.pos) > st.radius || c.pos.y >= CRUSH_TOP) continue;
    if (c.fixture) ScrapNotRental(i, c);
    else Crush(c, c.pos);
  }
}

void Celebrate(float dt) {
  // The remainder drops below dt only on the frame that crosses a multiple of 0.4, giving one
  // burst each time until 3.5 s. On the first frame it equals dt, so the first burst comes at 0.4.
  if (gMisEnd != 1 || gMisEndT >= 3.5f || std::fmod(gMisEndT, 0.4f) >= dt) return;
  Vector3 p = H.pos + Vector3{Rf(-30, 30), Rf(25, 45), Rf(-30, 30)};
  Confetti(p, 70, 26);
  AddFlare(p, 26, GOLD_FLARE, 0.5f, 8);
  SfxAt(SFX_BIG_BOOM, p, 0.5f, 1.4f);
}
}  // namespace

void StartMission(int i) {
  // Scenes and the board pass indices from outside; a claim that does not exist starts nothing.
  if (i < 0 || i >= (int)gMissions.size()) return;
  const Mission &m = gMissions[i];
  // The reset comes first, so that the values set below are not wiped by it.
  ResetGame();
  gMisNoBoss = true;
  H.pos = m.start;
  H.yaw = m.startYaw;
  camYaw = m.startYaw;
  gStep = 0;
  gMisT = 0;
  gHeatFloor = m.heat;
  gHelpT = i == 0 ? 14.0f : 0.0f;
  gMisEnd = 0;
  gMisEndT = 0;
  gMis = i;
  // The zone the claim starts in is not announced: its banner would replace the claim's own.
  gZone = ZoneAt(H.pos).code;
  char sub[160];
  std::snprintf(sub, sizeof sub, "CLAIM %02d  -  %s", i + 1, m.client.c_str());
  Banner(m.title.c_str(), sub, 3.4f);
  // StartStep needs gMis, gStep, the hero's position and camYaw in place: it looks up the step by
  // the first two, and hoops and boss are placed from the others.
  StartStep();
  gGameState = GameState::Playing;
  gStateT = 0;
  gWantsCursor = true;
  Sfx(SFX_ROAR, 0.9f, 1);
  Kick(0.5f, 0.3f, 0, 0);
}

void StartStep() {
  gStepT = 0;
  gMisTally = 0;
  // The money at this moment is the zero point for a Damages step.
  gStepMoney = gMoney;
  gScrapTold.reset();
  // Outside a valid step there is nothing to prepare, so the baselines are cleared and gMissions
  // is not indexed.
  if (!Running() || gStep < 0 || gStep >= (int)gMissions[gMis].steps.size()) {
    gStepBase = 0;
    return;
  }
  const Step &st = gMissions[gMis].steps[gStep];
  // If 4 cars are already wrecked when a step asks for 6, the base is 4 and the step is done at
  // 10.
  gStepBase = StepCounter(st.kind);
  switch (st.kind) {
    case StepKind::Hoops: SpiralHoops(st.count); break;
    case StepKind::Condemned: ChooseCondemned(st); break;
    case StepKind::Boss: BossArrives(); break;
    default: break;
  }
}

// Reads progress without changing anything, so the HUD can call it as freely as UpdateMission
// does. The result is not limited to the step's count.
int StepProg(const Step &st) {
  switch (st.kind) {
    case StepKind::Reach: {
      // Riding the rocket counts only at its pad, where the hero boarded it.
      const bool boarded = H.act == HeroAct::Rocket && !OnMoon(H.pos) && V3DistXZ(H.pos, ROCKET_PAD) <= PAD_BOARD_REACH;
      // A hero who boards 14 units from the pad is outside the moon claim's radius of 12, yet this
      // returns 1. The pad itself must lie inside the step's circle.
      if (boarded && V3DistXZ(ROCKET_PAD, st.pos) <= st.radius) return 1;
      // Away from the pad, being aboard the rocket does not count, so flying across the circle
      // completes nothing.
      return V3DistXZ(H.pos, st.pos) <= st.radius && H.act != HeroAct::Rocket ? 1 : 0;
    }
    case StepKind::Cars: case StepKind::Buildings: case StepKind::Kills: case StepKind::Duck:
    case StepKind::Goals: case StepKind::Choppers: case StepKind::Tanks:
      return StepCounter(st.kind) - gStepBase;
    case StepKind::AirTime: return (int)std::floor(H.airT);
    case StepKind::Hoops: case StepKind::Crusher: return gMisTally;
    case StepKind::Condemned: {
      int n = 0;
      // Any change from state 0 counts, whatever caused it, but only for the chosen buildings.
      for (int t : gTargets)
        if (t >= 0 && t < (int)gB.size() && gB[t].state != 0) n++;
      return n;
    }
    // Counts whole millions since the step began: 29.9 million gives 29 and does not yet meet a
    // goal of 30.
    case StepKind::Damages: return (int)std::floor((gMoney - gStepMoney) / 1000000.0);
    // During the death chain dying is set while alive still holds, so this turns 1 only when the
    // chain has ended.
    case StepKind::Boss: return B.dying && !B.alive ? 1 : 0;
    case StepKind::Boots: return H.moonBoots > 0 ? 1 : 0;
    case StepKind::Home: return !OnMoon(H.pos) && H.onGround && H.act != HeroAct::Rocket ? 1 : 0;
    case StepKind::Time: return (int)std::floor(gStepT);
  }
  return 0;
}

void UpdateMission(float dt) {
  if (!Running()) return;
  const Mission &m = gMissions[gMis];
  // Placed before the result check so the flash also fades after the last step.
  gStepFlash = std::fmax(gStepFlash - 2 * dt, 0.0f);
  if (gMisEnd != 0) {
    gMisEndT += dt;
    Celebrate(dt);
    return;
  }
  gMisT += dt;
  gStepT += dt;
  if (gStep < 0 || gStep >= (int)m.steps.size()) return;
  const Step &st = m.steps[gStep];
  // Hoops and crusher update the tally before StepProg reads it, so the last one finishes the step
  // in the same frame.
  if (st.kind == StepKind::Hoops) PassHoops();
  if (st.kind == StepKind::Crusher) RunCrusher(st);

  int p = StepProg(st);
  bool done = Once(st.kind) ? p > 0 : p >= st.count;
  // Completion is checked before failure: a step finished on the very frame the time runs out
  // still counts.
  if (done) {
    gStep++;
    gStepFlash = 1;
    AddFlare(H.pos + V3(0, 4, 0), 30, STEP_FLARE, 0.45f, 8);
    gFlash = std::fmax(gFlash, 0.2f);
    if (gStep >= (int)m.steps.size()) {
      ClearMission();
    } else {
      Sfx(SFX_CHIME, 1, 1);
      // gStep has already moved on, so this shows the label of the next step. StartStep follows
      // it, which lets the boss's own banner take its place.
      Banner("CHECK!", m.steps[gStep].label.c_str(), 2.2f);
      StartStep();
    }
    return;
  }
  // Once the boss's health is gone the claim is won: it is paid when his death chain ends, and
  // neither a knock-down nor the clock can deny it in the meantime.
  if (st.kind == StepKind::Boss && B.dying) return;
  // The knock-down is tested first, so it gives the reason when both happen in one frame.
  if (H.act == HeroAct::Down) FailMission("HOSPITALISED. YOUR POLICY DOES NOT COVER THIS.");
  else if (gMisT > m.limit) FailMission("OUT OF TIME. THE CLAIM HAS LAPSED.");
}

int ClaimStars(const Mission &m, float misT, double money) {
  // One star for finishing and one for each par met, equality included: the first claim in 70 s
  // with 5 million gives 2.
  return 1 + (misT <= m.parTime ? 1 : 0) + (money >= m.parDamages ? 1 : 0);
}

void ClearMission() {
  if (!Running()) return;
  const Mission &m = gMissions[gMis];
  int s = ClaimStars(m, gMisT, gMoney);
  // Only a better result is stored, so replaying a claim can't lower its stars.
  if (gMis < STAR_SLOTS && gStars[gMis] < s) gStars[gMis] = s;
  gProgressChanged = true;
  gMisEnd = 1;
  gMisEndT = 0;
  // Ends the current banner so it does not lie over the result panel.
  gBannerT = 0;
  gSlow = 1.6f;
  gFlash = 0.7f;
  Kick(1, 0.5f, 0.1f, 0);
  Confetti(H.pos + V3(0, 6, 0), 260, 40);
  AddFlare(H.pos + V3(0, 4, 0), 60, PAID_FLARE, 0.8f, 10);
  Sfx(SFX_ROAR, 1, 1.15f);
}

// Stops the claim without touching gStars, so a denied attempt leaves earlier stars as they were.
void FailMission(const char *why) {
  if (!Running()) return;
  gMisEnd = -1;
  gMisEndT = 0;
  gBannerT = 0;
  // Building a std::string from a null pointer is undefined, so a null reason becomes an empty
  // text.
  gFailWhy = why ? why : "";
  Sfx(SFX_THUMP, 1, 0.6f);
  Sfx(SFX_CLANG, 0.7f, 0.5f);
  gSlow = 0.8f;
}
