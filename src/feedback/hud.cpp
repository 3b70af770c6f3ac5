// The HUD's decisions: which rows, hints, fills and colours the instruments show.
#include "app/state.h"
#include "claims/claims.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "world/world.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

// Turns game state into what the instruments show: texts, bar fills, colours, counts and map
// positions, without drawing anything itself. The functions read shared globals such as H, gJobs
// and gHubs and write results to the caller's buffers or return them. HudHint serves two users,
// the code that draws the hint and HudTextOver, which must know whether that hint occupies its
// area. Names of controls switch between pad and keyboard on each call, so a change of device or
// binding shows at once.
const char *const GEAR_NAME[5] = {"TANK KNUCKLE", "BUS PLATE", "VAN STOMPERS", "MOON BOOTS", "STEEL MITTS"};

// With {ACTION} marks for the bound keys (KeyText): with the original keys they read
// "WASD  MOVE", "SHIFT  SPRINT (through walls)", ...
const char *const CONTROLS_LIST[12] = {
    "{MOVE}  MOVE",
    "{SPRINT}  SPRINT (through walls)",
    "HOLD {JUMP}  SUPER LEAP",
    "AIR + {PUNCH}  DIVE-BOMB",
    "{PUNCH}  PUNCH (3 HIT)",
    "{CLAP}  THUNDER-CLAP",
    "HOLD {BEAMS}  BIG DEDUCTIBLE BEAM",
    "BEAM AT THE FLOOR  FLY",
    "{GRAB}  GRAB A CAR",
    "{RIP}  RIP IT INTO GEAR",
    "{MAP}  MAP      {RAGE}  RAGE",
    "{PINK}  PINK   {MUTE}  MUTE   {COMIC}  COMIC   {HELP}  LIST",
};

// The same list for a pad (buttons by their Xbox positions).
const char *const CONTROLS_LIST_PAD[12] = {
    "LEFT STICK  MOVE      RIGHT STICK  LOOK",
    "L3 (CLICK)  SPRINT (through walls)",
    "HOLD A  SUPER LEAP",
    "AIR + X  DIVE-BOMB",
    "X  PUNCH (3 HIT)",
    "Y  THUNDER-CLAP",
    "HOLD RT  BIG DEDUCTIBLE BEAM",
    "BEAM AT THE FLOOR  FLY",
    "B  GRAB A CAR",
    "D-PAD DOWN  RIP IT INTO GEAR",
    "HOLD BACK  MAP      LB + RB  RAGE",
    "START  PAUSE   {PINK}  PINK   {MUTE}  MUTE   {HELP}  LIST",
};

// An index outside the 12 rows gives an empty string rather than null. The pad list goes through
// KeyText too, because its last row still carries {PINK}, {MUTE} and {HELP} marks.
const char *ControlsLine(int i) {
  if (i < 0 || i >= 12) return "";
  return KeyText(PadInHand() ? CONTROLS_LIST_PAD[i] : CONTROLS_LIST[i]);
}

// Names of the play controls in the hint lines, for the device in the player's hands.
namespace {
// Filled by position in PAD_NAMES and KeyNames, so a new or moved field must be changed in both.
struct HintNames { const char *jump, *punch, *clap, *grab, *rip, *sprint, *forward; };
const HintNames PAD_NAMES = {"A", "X", "Y", "B", "D-PAD DOWN", "L3", "LEFT STICK"};
// The keyboard's names are the keys bound now.
HintNames KeyNames() {
  return {ActionLabel(ACTION_JUMP), ActionLabel(ACTION_PUNCH), ActionLabel(ACTION_CLAP), ActionLabel(ACTION_GRAB),
          ActionLabel(ACTION_RIP),  ActionLabel(ACTION_SPRINT), ActionLabel(ACTION_FORWARD)};
}
}  // namespace

// Packs the worn gear to the front in a fixed order and returns how many entries were written; the
// rest of rows stays unset. With stompers and mitts alone, rows starts GEAR_STOMPERS, GEAR_MITTS
// and the result is 2.
int GearRows(int rows[5]) {
  int n = 0;
  if (H.knuckle > 0) rows[n++] = GEAR_KNUCKLE;
  if (H.plate > 0) rows[n++] = GEAR_PLATE;
  if (H.stompers > 0) rows[n++] = GEAR_STOMPERS;
  if (H.moonBoots > 0) rows[n++] = GEAR_BOOTS;
  if (H.mitts > 0) rows[n++] = GEAR_MITTS;
  return n;
}

// The knuckle's fill is capped, so 21 shows a full bar rather than 1.5. The other ratios are
// returned as they are, for instance 325 on the plate gives 0.5.
float GearFill(int row) {
  switch (row) {
  case GEAR_KNUCKLE: return std::fmin(H.knuckle / 14.0f, 1.0f);
  case GEAR_PLATE: return H.plate / 650.0f;
  case GEAR_STOMPERS: return H.stompers / 10.0f;
  case GEAR_BOOTS: return H.moonBoots / 60.0f;
  default: return H.mitts / 42.0f;
  }
}

bool HudPlayScreen() { return gGameState == GameState::Playing || gGameState == GameState::Paused; }

bool HudTextOver(float x0, float y0, float x1, float y1) {
  if (!HudPlayScreen()) return false;
  struct Area { bool shown; float x0, y0, x1, y1; };
  // Needed because HudHint writes its text somewhere; here just its true or false answer counts.
  char hint[160];
  // Each area holds its text's widest case, at the places the HUD draws it.
  const Area areas[] = {
      {BannerShown(), 240, 240, 1680, 410},                                     // banner and its line
      {gHelpT > 0, 20, 270, 660, 660},                                          // the controls list
      {H.act != HeroAct::Down && HudHint(hint, sizeof hint), 360, 920, 1560, 990}, // the hint line
      {gMis >= 0 && gMisEnd == 0, 520, 16, 1400, 290},  // the claim's header, at either height (the boss's bar above)
  };
  // Strict comparisons, so boxes that merely share an edge do not overlap: one starting at x = 660
  // clears the controls list.
  for (const Area &a : areas)
    if (a.shown && x0 < a.x1 && a.x0 < x1 && y0 < a.y1 && a.y0 < y1) return true;
  return false;
}

Color HealthColor(float hp, bool pink, float time) {
  // Below 300 the bar blinks red four times a second: at time 1.1 the fraction is 0.4 and it is
  // red, at 1.2 it is 0.8 and the normal colour returns.
  if (hp < 300 && time * 4 - std::floor(time * 4) < 0.5f) return Color{255, 80, 60, 255};
  return pink ? Color{236, 92, 170, 255} : Color{60, 126, 245, 255};
}

// Tier 5 has no next threshold, so it returns full before the table is read. The caller must pass
// a tier of at least 0. With thresholds of 100 and 300, an xp of 150 would give 0.25.
float TierBarFrac(int tier, double xp) {
  if (tier >= 5) return 1;
  double f = (xp - TIER_XP[tier]) / (TIER_XP[tier + 1] - TIER_XP[tier]);
  return (float)(f < 0 ? 0 : (f > 1 ? 1 : f));
}

// Null means there is nothing to show, so callers must test it. Active rage wins over a full
// meter.
const char *RageLabel() {
  if (H.rageT > 0) return "RAGING";
  if (H.rage >= 100) return PadInHand() ? "LB + RB  -  RAGE!" : KeyText("{RAGE}  -  RAGE!");
  return nullptr;
}

// Leaves out untouched when it returns false. The amount is held at zero or more in case gXP has
// already passed the threshold.
bool NextTierText(char *out, int cap) {
  int t = gTier < 0 ? 0 : gTier;
  if (t >= 5) return false;  // nothing left to reach
  char num[48];
  std::snprintf(out, cap, "NEXT  $%s", CommasTo(num, sizeof num, std::max(0.0, TIER_XP[t + 1] - gXP)));
  return true;
}

namespace {
// These names repeat the GEAR_NAME texts, so a renamed piece needs changing in both. Every kind
// not listed yields mitts.
const char *GearOfKind(CarKind kind) {
  if (kind == KIND_BUS) return "BUS PLATE";
  if (kind == KIND_TANK) return "TANK KNUCKLE";
  if (kind == KIND_VAN) return "VAN STOMPERS";
  return "STEEL MITTS";
}
float FlatDist(float x0, float z0, float x1, float z1) { return Hypot(x1 - x0, z1 - z0); }
} // namespace

// The first matching case wins, so a held car hides every later hint. out is written just when the
// result is true.
bool HudHint(char *out, int cap) {
  // No hints under a claim's result panel: its key line sits where the hint would.
  if (gMis >= 0 && gMisEnd != 0) return false;
  const Vector3 p = H.pos;
  const HintNames n = PadInHand() ? PAD_NAMES : KeyNames();
  if (H.held >= 0 && H.held < MAX_CARS) {
    // Stays empty on the ground, so the last %s below adds nothing.
    char slam[32] = "";
    if (!H.onGround) std::snprintf(slam, sizeof slam, "     %s SLAM IT", n.clap);
    std::snprintf(out, cap, "%s THROW     %s RIP INTO %s     %s DROP%s", n.punch, n.rip, GearOfKind(gCars[H.held].kind),
                  n.grab, slam);
    return true;
  }
  if (H.clinging) {
    std::snprintf(out, cap, "%s  WALL-LEAP", n.jump);
    return true;
  }
  if (H.onGround && OnMoon(p) && FlatDist(p.x, p.z, 6000, 24) < 11) {
    std::snprintf(out, cap, "%s  DROP BACK TO EARTH, HARD", n.grab);
    return true;
  }
  // The same spot that DrawMap marks with a dot at (-406, 0).
  if (H.onGround && !OnMoon(p) && FlatDist(p.x, p.z, -406, 0) < 15) {
    std::snprintf(out, cap, "%s  RIDE THE ROCKET", n.grab);
    return true;
  }
  if (H.onGround && H.act == HeroAct::None) {
    // Same reach rule as the grab itself.
    Vector3 hand = p + Vector3{0, 1.4f, 0};
    int best = -1;
    // Serves as both the reach limit and the nearest distance so far. A car with halfL 5 whose
    // centre is 11.5 away counts as 8.5 and is still in reach.
    float bestD = 9;
    for (int i = 0; i < MAX_CARS; i++) {
      const Car &c = gCars[i];
      if (!c.alive) continue;
      // A tank above 100 hp is passed over, so a nearby car can be offered instead.
      if (c.kind == KIND_TANK && c.hp > 100) continue;
      float d = V3Dist(c.pos, hand) - 0.6f * KIND[c.kind].halfL;
      if (d < bestD) { bestD = d; best = i; }
    }
    if (best >= 0) {
      std::snprintf(out, cap, "%s  GRAB %s", n.grab, KIND[gCars[best].kind].name);
      return true;
    }
  }
  if (!H.onGround && !H.diving) {
    if (gFlying)
      std::snprintf(out, cap, "%s  FLY WHERE YOU LOOK     %s  FASTER     %s  DIVE-BOMB", n.forward, n.sprint, n.punch);
    else if (gTier > 2) std::snprintf(out, cap, "HOLD %s  FLY     %s  DIVE-BOMB", n.jump, n.punch);
    else std::snprintf(out, cap, "%s  DIVE-BOMB WHERE YOU AIM", n.punch);
    return true;
  }
  return false;
}

// Goals 0 to 2 subtract gJobBase from running totals: 57 cars with a base of 50 is 7. That base is
// one shared value, so the result is meaningful for the job it was set for. Air time is cut to
// whole units, 4.9 giving 4.
int JobProgress(int job) {
  if (job < 0 || job >= (int)gJobs.size()) return 0;
  switch (gJobs[job].goal) {
  case 0: return gCarsDone - gJobBase;
  case 1: return gBldDone - gJobBase;
  case 2: return gKills - gJobBase;
  case 3: return (int)H.airT;
  default: return gJobTally;
  }
}

// With moon false this counts hubs everywhere, the moon's included, not just those on Earth.
int HubsTaken(bool moon) {
  int n = 0;
  for (const Hub &h : gHubs)
    if (h.taken && (!moon || OnMoon(h.pos))) n++;
  return n;
}

int HubsTotal(bool moon) {
  int n = 0;
  for (const Hub &h : gHubs)
    if (!moon || OnMoon(h.pos)) n++;
  return n;
}

// Fits 1112 world units into 960 pixels around the screen centre, with both axes flipped. World
// (-406, 0) lands at about (1310.5, 540).
Vector2 MapPoint(float x, float z) {
  const float k = 960.0f / 1112.0f;
  return Vector2{960 - k * x, 540 - k * z};
}
