// The running claim on screen: objective, clock and marker; the result panel; world markers.
#include "claims/claims.h"
#include "app/state.h"
#include "app/camera.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "render/render.h"
#include "sound/sound.h"
#include "world/world.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// Draws the claim over the game: the flat HUD or result panel through DrawMissionHUD, and rings,
// shafts and hoops in the world through DrawMission3D. Both read the claim globals (gMis, gStep,
// gMisEnd, gHoops, gTargets) and leave them unchanged, so the claim run decides what shows. While
// a claim runs, MarkerTarget finds the point to go to and PlaceMarker turns it into a screen spot
// or an arrow at the edge. Once it has ended, the panel is a timeline over gMisEndT, and lastT
// keeps the previous frame's time so that its sounds fire once. Screen positions are written for
// 1920x1080.
const Color INK{14, 8, 20, 255};
const Color GOLD{255, 214, 80, 255};
const Color WHITE{255, 255, 255, 255};
const Color MINT{140, 255, 200, 255};
const float PI_F = 3.14159265358979f;

// gMisEndT of the previous drawn frame, for the one-shot stamp and medal effects.
float lastT = -1;

// Replaces the alpha of c rather than scaling it. The clamp comes before the cast because
// converting a float outside 0..255 to unsigned char is undefined.
Color Alpha(Color c, float a) {
  c.a = (unsigned char)std::clamp(a * 255.0f, 0.0f, 255.0f);
  return c;
}


// Clip-space x, y and w of a world point for the 1920x1080 view of cam.
void Clip(const Camera3D &cam, Vector3 p, float *x, float *y, float *w) {
  // The view is applied first, then the projection; the matrix is column-major, so each row is
  // read four elements apart. No divide by w happens here, because PlaceMarker needs the sign of w
  // first.
  Matrix vp = MatMul(MatPerspective(cam.fovy * PI_F / 180.0f, 1920.0f / 1080.0f, 0.8f, 2600.0f),
                     MatLookAt(cam.position, cam.target, cam.up));
  *x = vp.m[0] * p.x + vp.m[4] * p.y + vp.m[8] * p.z + vp.m[12];
  *y = vp.m[1] * p.x + vp.m[5] * p.y + vp.m[9] * p.z + vp.m[13];
  *w = vp.m[3] * p.x + vp.m[7] * p.y + vp.m[11] * p.z + vp.m[15];
}

// b.x and b.z are a corner of the footprint, so half of the cells are added on each axis: x 10
// with 4 cells of 5 gives 20. The height is half of all floors.
Vector3 BuildingCentre(const Building &b) {
  return V3(b.x + b.nx * b.cell / 2, b.floors * b.floorH / 2, b.z + b.nz * b.cell / 2);
}

// The range test comes before the index into gB. State 0 is what StepProg treats as not yet
// demolished, so marks vanish in step with the count.
bool StandingTarget(int idx) { return idx >= 0 && idx < (int)gB.size() && gB[idx].state == 0; }

// A rectangle (in coordinates about the pivot) turned by `deg` about the pivot.
void TurnedRect(Vector2 pivot, float deg, float x, float y, float w, float h, Color col) {
  // Screen y grows downward, so a negative angle lifts the right-hand side; the stamp's -8
  // therefore rises to the right.
  float c = Cos(deg * PI_F / 180), s = Sin(deg * PI_F / 180);
  auto at = [&](float px, float py) { return V2(pivot.x + px * c - py * s, pivot.y + px * s + py * c); };
  Vector2 a = at(x, y), b = at(x, y + h), d = at(x + w, y + h), e = at(x + w, y);
  // Both triangles share the diagonal a-d and run round in the same direction; keep that order if
  // the corners are changed.
  FillTriangle(a, b, d, col);
  FillTriangle(a, d, e, col);
}

// Four bars of thickness t along the inside of a w x h frame centred on the pivot.
void TurnedFrame(Vector2 pivot, float deg, float w, float h, float t, Color col) {
  TurnedRect(pivot, deg, -w / 2, -h / 2, w, t, col);
  TurnedRect(pivot, deg, -w / 2, h / 2 - t, w, t, col);
  // The side bars stop t short at both ends. Full-length ones would overlap the top and bottom
  // bars, and the corners would show darker while the colour is translucent.
  TurnedRect(pivot, deg, -w / 2, -h / 2 + t, t, h - 2 * t, col);
  TurnedRect(pivot, deg, w / 2 - t, -h / 2 + t, t, h - 2 * t, col);
}

void DrawMarker(const Step &st) {
  Vector3 target;
  if (!MarkerTarget(st, &target)) return;
  MarkerPlace mp = PlaceMarker(target, H.pos, gCam);
  // Mode 0 is the untouched default: the target is on the other world, or the hero already stands
  // within 14 units of it.
  if (mp.mode == 0) return;
  const Color col = MarkerColor(st.kind);
  const float b = 6 * Sin(6 * gTime);
  char label[32];
  std::snprintf(label, sizeof label, "%.0fm", mp.dist);
  // The distance gives way to HUD text it would run into; the arrow stays.
  auto labelAt = [&](float x, float y) {
    if (!HudTextOver(x - 45, y - 16, x + 45, y + 16)) TextO(label, x, y, 26, WHITE, 2, INK, 0.5f);
  };
  if (mp.mode == 1) {
    // The 90 is in the same y-down degrees as the edge arrow's angle, so this triangle points down
    // at the target 40 pixels below it.
    FillPolygon(V2(mp.x, mp.y - 40 + b), 3, 22, 90, INK);
    FillPolygon(V2(mp.x, mp.y - 40 + b), 3, 15, 90, col);
    labelAt(mp.x, mp.y - 80 + b);
  } else {
    const float deg = mp.angle * 180 / PI_F;
    FillPolygon(V2(mp.x, mp.y), 3, 30 + b / 2, deg, INK);
    FillPolygon(V2(mp.x, mp.y), 3, 22 + b / 2, deg, col);
    // The distance is moved 54 pixels back along the arrow's direction, toward the middle of the
    // screen, so it doesn't run off the edge.
    labelAt(mp.x - Cos(mp.angle) * 54, mp.y - Sin(mp.angle) * 54);
  }
}

void RunningHud(const Mission &m) {
  char buf[192], t[32];
  const float top = MissionHudTop();
  std::snprintf(buf, sizeof buf, "CLAIM %02d  %s", gMis + 1, m.title.c_str());
  TextO(buf, 960, top, 30, GOLD, 3, INK, 0.5f);

  const int steps = (int)m.steps.size();
  if (gStep >= 0 && gStep < steps) {
    const Step &st = m.steps[gStep];
    // UpdateMission sets gStepFlash to 1 when a step is done and drains it by 2 a second, so the
    // new label shrinks from 59.8 to 46 in half a second.
    TextO(st.label.c_str(), 960, top + 44, 46 * (1 + 0.3f * gStepFlash), gStepFlash > 0 ? MINT : WHITE, 4, INK, 0.5f);
    float fill;
    // fill is left unset when ProgressText returns false, so the bar may only be drawn inside this
    // branch.
    if (ProgressText(st, buf, sizeof buf, &fill)) {
      BarSkew(760, top + 76, 400, 14, fill, MINT, Color{36, 28, 50, 255});
      TextO(buf, 960, top + 110, 32, MINT, 3, INK, 0.5f);
    }
  }
  for (int i = 0; i < steps; i++) {
    // Subtracting half of the last index centres the row on 960: four steps land at 915, 945, 975
    // and 1005.
    Vector2 c = V2(960 + (i - (steps - 1) / 2.0f) * 30, top + 136);
    FillCircle(c, 9, INK);
    FillCircle(c, 6, i < gStep ? MINT : i == gStep ? GOLD : Color{70, 60, 90, 255});
  }

  // gMisT can pass the limit while the boss is dying, since UpdateMission does not fail the claim
  // then; the clock stays at zero instead of going negative.
  const float left = std::max(m.limit - gMisT, 0.0f);
  ClockLook cl = ClockStyle(left, gTime);
  ClockText(t, sizeof t, left);
  TextO(t, 1886, 220, cl.size, cl.col, 4, INK, 1);
  Color pc;
  ParLine(buf, sizeof buf, gMisT, m.parTime, &pc);
  TextO(buf, 1886, 262, 24, pc, 2, INK, 1);

  if (gStep >= 0 && gStep < steps) DrawMarker(m.steps[gStep]);
}

// Everything is timed by e, the seconds since the result: black bars at once, dimming from 0.35,
// the stamp from 0.4, the figures from 0.9, medals from 1.2 and the key hints from 1.8.
void ResultPanel(const Mission &m) {
  const float e = gMisEndT;
  if (e < lastT) lastT = -1;  // a new result: its one-shots fire again
  const bool paid = gMisEnd == 1;
  char buf[192], t[32];

  const float bar = std::min(3 * e, 1.0f) * 110;
  FillRect(0, 0, 1920, bar, Color{8, 4, 14, 255});
  FillRect(0, 1080 - bar, 1920, bar, Color{8, 4, 14, 255});
  if (e > 0.35f) FillRect(0, 0, 1920, 1080, Color{10, 6, 18, (unsigned char)(std::min((e - 0.35f) * 2, 1.0f) * 120)});

  if (e > 0.4f) {
    const float u = std::min((e - 0.4f) / 0.22f, 1.0f);
    // The stamp falls from 3.2 times its size to 1, and squaring u makes it speed up: halfway
    // through the 0.22 s it is still at 2.65.
    const float o = 3.2f - 2.2f * u * u;
    const float A = std::min((e - 0.4f) * 6, 1.0f);
    const Color sc = paid ? Color{80, 230, 120, 255} : Color{240, 50, 40, 255};
    const Vector2 pv = V2(960, 300);
    const float w = 900 * o, h = 190 * o;
    TurnedRect(pv, -8, -w / 2, -h / 2, w, h, Alpha(sc, 0.18f * A));
    TurnedFrame(pv, -8, w, h, 12 * o, Alpha(sc, A));
    TurnedFrame(pv, -8, w, h, 12 * o, Alpha(sc, A));
    TurnedFrame(pv, -8, w - 36 * o, h - 36 * o, 6 * o, Alpha(sc, A));
    TextO(paid ? "CLAIM APPROVED" : "CLAIM DENIED", 960, 300, 120 * o, Alpha(sc, A), 0, INK, 0.5f, -8);
    // 0.62 is 0.4 + 0.22, the moment the stamp reaches full size. Testing that the time was
    // crossed, not equalled, makes the boom fire once at whatever frame rate.
    if (lastT < 0.62f && e >= 0.62f) {
      AddShake(0.9f);
      Sfx(SFX_BIG_BOOM, 0.8f, 1.6f);
    }
  }

  if (e > 0.9f) {
    TextO(m.title.c_str(), 960, 470, 48, GOLD, 3, INK, 0.5f);
    if (paid) {
      // gMisT stands still once gMisEnd is set, so this is the final time of the claim.
      ClockText(t, sizeof t, gMisT);
      std::snprintf(buf, sizeof buf, "TIME  %s", t);
      TextO(buf, 700, 540, 40, WHITE, 3, INK, 0.5f);
      char money[48];
      std::snprintf(buf, sizeof buf, "DAMAGES  $%s", CommasTo(money, sizeof money, gMoney));
      TextO(buf, 1160, 540, 40, WHITE, 3, INK, 0.5f);
      std::snprintf(buf, sizeof buf, "BEST COMBO  x%d", gComboBest);
      TextO(buf, 960, 592, 34, Color{120, 255, 200, 255}, 3, INK, 0.5f);
      static const char *const NAMES[3] = {"CLAIM PAID", "UNDER PAR TIME", "DAMAGES OVER PAR"};
      for (int k = 0; k < 3; k++) {
        // The medals come in one after another, at 1.2, 1.55 and 1.9 seconds.
        const float tk = 1.2f + 0.35f * k;
        if (e < tk) continue;
        const float N = std::clamp((e - tk) / 0.2f, 0.0f, 1.0f);
        const float rot = 0.1f * Sin(k + 2 * gTime);
        const float x = 790.0f + 170 * k;
        if (MedalEarned(k)) {
          // An earned star drops from radius 130 to 48 in 0.2 s, ending at the size an unearned
          // one is drawn with from the start.
          const float r = 130 - 82 * N;
          DrawStar(x, 690, r + 5, INK, rot);
          DrawStar(x, 690, r, GOLD, rot);
          TextO(NAMES[k], x, 760, 22, Color{255, 240, 200, 255}, 2, INK, 0.5f);
          if (lastT < tk) Sfx(SFX_CHIME, 1, 1 + 0.15f * k);
        } else {
          DrawStar(x, 690, 53, INK, rot);
          DrawStar(x, 690, 48, Color{60, 52, 78, 255}, rot);
          TextO(NAMES[k], x, 760, 22, Color{120, 110, 140, 255}, 2, INK, 0.5f);
        }
      }
    } else {
      TextO(gFailWhy.c_str(), 960, 560, 38, Color{255, 200, 190, 255}, 3, INK, 0.5f);
    }
  }

  if (e > 1.8f) {
    const Color kc = std::fmod(gTime, 1.0f) < 0.7f ? WHITE : Color{200, 200, 220, 255};
    TextO(ResultKeys(), 960, 920, 36, kc, 3, INK, 0.5f);
  }
  // This must stay last: the one-shot tests above compare e with the time of the previous drawn
  // frame.
  lastT = e;
}
}  // namespace

float MissionHudTop() { return B.alive ? 120.0f : 40.0f; }

// Writes the counter text and bar fraction of a step. It returns false and leaves out and fill
// alone for steps with nothing to count: the yes-or-no kinds and counts below 2.
bool ProgressText(const Step &st, char *out, int cap, float *fill) {
  const StepKind k = st.kind;
  const bool single = k == StepKind::Reach || k == StepKind::Boss || k == StepKind::Boots ||
                      k == StepKind::Home;
  if (single || st.count < 2) return false;
  // Progress can overshoot or drop below zero, so it is held to 0..count: 7 cars of 6 reads "6 /
  // 6" and the bar never passes full.
  const int n = std::max(std::min(StepProg(st), st.count), 0);
  if (k == StepKind::Damages)
    std::snprintf(out, cap, "$%dM / $%dM", n, st.count);
  else if (k == StepKind::Time)
    std::snprintf(out, cap, "%ds / %ds", n, st.count);
  else
    std::snprintf(out, cap, "%d / %d", n, st.count);
  // count is at least 2 here because of the early return, so the division is sound.
  if (fill) *fill = (float)n / st.count;
  return true;
}

ClockLook ClockStyle(float left, float time) {
  // In the last 20 seconds the size swings 8 percent around 64, between about 59 and 69.
  if (left < 20) return ClockLook{Color{255, 80, 60, 255}, 64 * (1 + 0.08f * Sin(12 * time))};
  return ClockLook{WHITE, 64};
}

const char *ParLine(char *out, int cap, float misT, float parTime, Color *col) {
  // Finishing exactly on par still counts as within it, as in MedalEarned and ClaimStars. With a
  // par of 75 at 30 seconds the line reads "PAR 0:45".
  if (misT <= parTime) {
    char t[32];
    ClockText(t, sizeof t, std::max(parTime - misT, 0.0f));
    std::snprintf(out, cap, "PAR %s", t);
    if (col) *col = GOLD;
  } else {
    std::snprintf(out, cap, "OVER PAR");
    if (col) *col = Color{150, 140, 170, 255};
  }
  return out;
}

// Finds the point the step's marker should lead to. out is written only when the result is true,
// so callers must test it before using the vector.
bool MarkerTarget(const Step &s, Vector3 *out) {
  float best = 1e30f;
  bool found = false;
  switch (s.kind) {
  case StepKind::Reach:
  case StepKind::Crusher:
  case StepKind::Home:
    *out = s.pos;
    return true;
  case StepKind::Duck:
  case StepKind::Goals: {
    const int want = s.kind == StepKind::Duck ? 1 : 0;
    for (const Toy &t : gToys)
      if (t.kind == want) {
        *out = t.pos;
        return true;
      }
    return false;
  }
  case StepKind::Hoops:
    // gMisTally counts the hoops passed, which makes it the index of the next one; after the last
    // it equals the size and there is nothing to point at.
    if (gMisTally < 0 || gMisTally >= (int)gHoops.size()) return false;
    *out = gHoops[gMisTally];
    return true;
  case StepKind::Condemned:
    for (int idx : gTargets) {
      if (!StandingTarget(idx)) continue;
      Vector3 c = BuildingCentre(gB[idx]);
      // Distance is taken on the ground plane, so a tall building is not treated as farther away
      // than a low one beside it.
      float d = V3DistXZ(c, H.pos);
      if (d < best) { best = d; *out = c; found = true; }
    }
    return found;
  case StepKind::Choppers:
    for (const Heli &h : gHelis) {
      if (!h.alive || h.downed) continue;
      float d = V3Dist(h.pos, H.pos);
      if (d < best) { best = d; *out = h.pos; found = true; }
    }
    return found;
  case StepKind::Tanks:
    for (const Car &c : gCars) {
      if (!c.alive || c.kind != KIND_TANK || c.mode == Rest) continue;
      float d = V3DistXZ(c.pos, H.pos);
      if (d < best) { best = d; *out = c.pos; found = true; }
    }
    return found;
  case StepKind::Boss:
    if (!B.alive) return false;
    *out = B.pos + V3(0, 12, 0);
    return true;
  case StepKind::Boots:
    // This step has two stages: on the ground the marker leads to the way up, and on the moon to
    // the nearest live buggy.
    if (!OnMoon(H.pos)) {
      *out = V3(-406, 0, 0);  // the rocket
      return true;
    }
    for (const Car &c : gCars) {
      if (!c.alive || c.kind != KIND_BUGGY) continue;
      float d = V3Dist(c.pos, H.pos);
      if (d < best) { best = d; *out = c.pos; found = true; }
    }
    return found;
  default:
    return false;
  }
}

Color MarkerColor(StepKind kind) {
  switch (kind) {
  case StepKind::Condemned:
  case StepKind::Choppers:
  case StepKind::Tanks:
  case StepKind::Boss:
    return Color{255, 80, 60, 255};
  case StepKind::Crusher:
    return Color{140, 255, 160, 255};
  default:
    return GOLD;
  }
}

MarkerPlace PlaceMarker(Vector3 target, Vector3 hero, const Camera3D &cam) {
  MarkerPlace mp{};
  // Hero and target on different worlds give no marker. The moon claim's Home step, placed at x
  // 6000, gets one only while the hero is up there.
  if (OnMoon(target) != OnMoon(hero)) return mp;
  mp.dist = V3Dist(target, hero);
  // Standing at the objective needs no pointer, whichever way the camera looks.
  if (mp.dist <= 14) return mp;
  float cx, cy, w;
  Clip(cam, target, &cx, &cy, &w);
  // Only a clearly positive w may be divided by; at or below zero the point is level with or
  // behind the camera.
  const bool front = w > 1e-6f;
  if (front) {
    // Turns -1..1 into pixels and flips y: 0.5, 0.5 becomes 1440, 270. The upper limit of 250
    // below keeps the marker out of the HUD text.
    const float x = (cx / w + 1) * 960, y = (1 - cy / w) * 540;
    if (x > 80 && x < 1840 && y > 250 && y < 1000) {
      mp.mode = 1;
      mp.x = x;
      mp.y = y;
      return mp;
    }
  }
  // Off screen. Behind the camera the projection comes out mirrored through the centre;
  // turning it back is the same as dividing by |w|, so one formula serves both sides.
  const float a = Atan2(-cy * 540, cx * 960);
  const float c = Cos(a), s = Sin(a);
  // The ray from the centre is cut where it first meets a box of half-size 870 by 450. Straight
  // right gives k 870 and x 1830; the 0.001 floor avoids dividing by zero.
  const float k = std::min(450 / std::max(std::fabs(s), 0.001f), 870 / std::max(std::fabs(c), 0.001f));
  mp.mode = 2;
  mp.angle = a;
  mp.x = 960 + c * k;
  // Straight up would end at y 90, among the HUD text, so the arrow is pushed down to 250 while
  // keeping its angle.
  mp.y = std::max(540 + s * k, 250.0f);
  return mp;
}

// The tests must match ClaimStars, or the medals shown would differ from the stars stored.
bool MedalEarned(int k) {
  if (gMis < 0 || gMis >= (int)gMissions.size()) return k == 0;
  const Mission &m = gMissions[gMis];
  if (k == 0) return true;
  if (k == 1) return gMisT <= m.parTime;
  return gMoney >= m.parDamages;
}

const char *ResultKeys() {
  bool pad = PadLastUsed();
  // The next claim is offered only after a paid one, and not after the last in the list.
  if (gMisEnd == 1 && gMis + 1 < (int)gMissions.size())
    return pad ? "A  NEXT CLAIM      X  RETRY      B  CLAIMS BOARD" : "ENTER  NEXT CLAIM      R  RETRY      ESC  CLAIMS BOARD";
  return pad ? "A  CLAIMS BOARD      X  RETRY" : "ENTER  CLAIMS BOARD      R  RETRY";
}

void DrawMissionHUD() {
  if (gMis < 0 || gMis >= (int)gMissions.size() || gGameState == GameState::Title || gGameState == GameState::Board) return;
  const Mission &m = gMissions[gMis];
  if (gMisEnd == 0) {
    // Clearing this on each running frame lets the next result play its sounds from the start.
    lastT = -1;
    RunningHud(m);
  } else {
    ResultPanel(m);
  }
}

namespace {
void Strip(Vector3 c, float ang, float from, float to, float halfW, Color col) {
  // d points along the strip and s across it, both level; angle 0 faces +z.
  const Vector3 d = V3(Sin(ang), 0, Cos(ang)), s = V3(Cos(ang), 0, -Sin(ang));
  const Vector3 a = c + d * from, b = c + d * to;
  const Vector3 p[4] = {a - s * halfW, b - s * halfW, b + s * halfW, a + s * halfW};
  Vertex q[4];
  for (int i = 0; i < 4; i++) q[i] = Vertex{p[i].x, p[i].y, p[i].z, 0.5f, 0.5f, col};
  BatchBegin(DrawMode::Quads);
  BatchQuad(q);
  BatchEnd();
}

// The axis of hoop i: toward the next hoop, the last one carrying on the line before it.
Vector3 HoopAxis(int i) {
  const int n = (int)gHoops.size();
  Vector3 d = V3(0, 0, 1);
  if (i + 1 < n) d = gHoops[i + 1] - gHoops[i];
  else if (i > 0) d = gHoops[i] - gHoops[i - 1];
  Vector3 u = V3Norm(d);
  // Two hoops at the same point leave no direction, so +z stands in; a lone hoop uses +z too.
  return V3Len(u) > 0 ? u : V3(0, 0, 1);
}

void TargetRings(const Step &st, Color col) {
  const Vector3 p = V3(st.pos.x, 0.3f, st.pos.z);
  // For Reach and Crusher steps this is the same radius StepProg and RunCrusher test, so the outer
  // edge shows the real limit.
  const float r = st.radius;
  Ring(p, r - 1.2f, r, Alpha(col, 200 / 255.0f), 48);
  const float f = std::fmod(gTime, 1.0f);
  // Once a second a thin ring grows from 30 to 100 percent of the radius and fades as it goes.
  const float rr = (0.3f + 0.7f * f) * r;
  Ring(p, rr - 0.6f, rr, Alpha(col, (1 - f) * 0.8f), 48);
  MisShaft(p, 0.25f * r, 140, Alpha(col, 127 / 255.0f));
}
}  // namespace

void DrawMission3D() {
  if (gMis < 0 || gMis >= (int)gMissions.size() || gMisEnd != 0 || gInk) return;
  // Behind the title or the claims board the claim is not running (it may have been abandoned).
  if (gGameState == GameState::Title || gGameState == GameState::Board) return;
  const Mission &m = gMissions[gMis];
  if (gStep < 0 || gStep >= (int)m.steps.size()) return;
  const Step &st = m.steps[gStep];
  const float pulse = 1 + 0.08f * Sin(6 * gTime);
  BatchTexture(gWhite);
  switch (st.kind) {
  case StepKind::Hoops: {
    const int i = gMisTally;
    if (i < 0 || i >= (int)gHoops.size()) break;
    const Vector3 c = gHoops[i], ax = HoopAxis(i);
    Hoop(c, ax, 10 * pulse, 0.9f, Color{255, 210, 60, 230});
    Hoop(c, ax, 12.5f + 1.5f * Sin(4 * gTime), 0.25f, Color{255, 255, 200, 120});
    // The shaft ends 10 below the hoop's centre, at its lower rim, so it does not cross the
    // opening.
    MisShaft(V3(c.x, 0, c.z), 1.2f, c.y - 10, Color{255, 210, 60, 90});
    if (i + 1 < (int)gHoops.size()) Hoop(gHoops[i + 1], HoopAxis(i + 1), 10, 0.5f, Color{255, 160, 60, 90});
    break;
  }
  case StepKind::Condemned:
    for (int idx : gTargets) {
      if (!StandingTarget(idx)) continue;
      const Building &b = gB[idx];
      const Vector3 ctr = BuildingCentre(b);
      const float y = b.floors * b.floorH + 1;
      // 0.62 of the longer side is a little over half: a 40 wide roof gets radius 24.8, which
      // clears the walls' midpoints.
      const float J = 0.62f * std::max(b.nx * b.cell, b.nz * b.cell);
      const Vector3 roof = V3(ctr.x, y, ctr.z);
      MisShaft(roof, 2.4f, 90, Color{255, 50, 40, 170});
      Ring(roof, J - 1.2f, J, Color{255, 60, 40, 220}, 40);
      Ring(V3(ctr.x, 0.3f, ctr.z), pulse * J + 2, pulse * J + 3.2f, Color{255, 60, 40, 160}, 40);
      for (int q = 0; q < 4; q++)
        Strip(V3(ctr.x, y + 0.1f, ctr.z), 1.5f * gTime + q * PI_F / 2, 0.2f * J, J, 1.4f, Color{255, 60, 40, 200});
    }
    break;
  case StepKind::Reach:
    TargetRings(st, Color{90, 220, 255, 255});
    break;
  case StepKind::Home:
    if (OnMoon(gCamPos)) TargetRings(st, Color{90, 220, 255, 255});
    break;
  case StepKind::Crusher:
    TargetRings(st, Color{120, 255, 150, 255});
    break;
  case StepKind::Boss:
    if (B.alive && !B.dying) Ring(V3(B.pos.x, 0.3f, B.pos.z), 16, 17.2f * pulse, Color{255, 60, 40, 200}, 48);
    break;
  default:
    break;
  }
}
