// Drawing of every actor: vehicles, foot units, helicopters, set pieces, toys, hubcaps, shots.
// Models are assembled each frame from boxes and ellipsoids in the actor's local frame.
#include "opposition/opposition.h"

#include "app/state.h"
#include "app/camera.h"
#include "claims/claims.h"
#include "hero/hero.h"
#include "render/render.h"
#include "world/world.h"
#include <algorithm>
#include <cmath>

namespace {

// Builds the actors from simple shapes, placed by a matrix made from position and angles, and
// draws them around the camera. DrawActors skips much of what is too far away or out of view, then
// hands the rest to one drawing function per kind of actor. When gInk is set, the lamps, rotors,
// ball spots and hubcaps are left out and cars are drawn to a shorter distance. DrawCarShadows is
// a separate entry point that lays flat quads on the ground in a batch of its own.
constexpr Color WIN{44, 66, 90, 255};

// Clamps each channel before narrowing it: 240 * 1.1 is 264 and becomes 255, where a plain cast to
// a byte would wrap to 8. Alpha is kept.
Color Scale(Color c, float f) {
  auto ch = [f](unsigned char v) {
    float x = float(v) * f;
    int i = int(x);
    return (unsigned char)(i < 0 ? 0 : (i > 255 ? 255 : i));
  };
  return Color{ch(c.r), ch(c.g), ch(c.b), c.a};
}

// The first three numbers are the centre of the box and the next three are half its size.
void Piece(const Matrix &M, float x, float y, float z, float hx, float hy, float hz, Color col, bool flat = false) {
  Box(M, Vector3{x, y, z}, Vector3{hx, hy, hz}, col, flat);
}

// The radius also sets how high the body sits, since DrawCar measures the bodies of wheeled cars
// from r - h.
float WheelRadius(int kind) {
  switch (kind) {
  case KIND_VAN: return 0.46f;
  case KIND_BUS: return 0.62f;
  default: return 0.38f;
  }
}

} // namespace

void DrawCar(const Car &c) {
  const CarSpec &K = KIND[c.kind];
  const float w = K.halfW, h = K.halfH, l = K.halfL;
  const float s = c.scorch;
  // At full scorch k is 0.52, so the body is about half its height. The local origin is the car's
  // centre, which puts the ground at -h for a car standing on its wheels.
  const float k = 1 - 0.48f * s; // body and roof sink as the car burns
  const float r = WheelRadius(c.kind);

  Matrix M = MAt(c.pos, Vector3{c.pitch, c.yaw, c.roll});
  // Burnt cars sag to one side, and even and odd kinds lean opposite ways. The turn comes after M,
  // so it is made in the car's own frame.
  if (s > 0.2f) M = MatMul(M, MatRotateZ((c.kind % 2 == 0 ? 0.14f : -0.14f) * s));

  Color body = Scale(c.color, 1 - 0.3f * s);
  Color win = WIN;
  // Comes after the scorch tint so that a wreck's fixed colours replace it.
  if (c.wrecked) {
    body = Color{46, 40, 40, 255};
    win = Color{20, 20, 20, 255};
  }
  const bool lights = !c.wrecked && c.hp > 0;

  // The tank has its tracks instead, and a car scorched to 0.75 or more has lost its wheels.
  if (c.kind != KIND_TANK && s < 0.75f) {
    for (int sx = -1; sx <= 1; sx += 2)
      for (int sz = -1; sz <= 1; sz += 2)
        DrawWheel(M, Vector3{sx * (w - 0.1f), r - h, sz * 0.62f * l}, r, 0.2f);
  }

  switch (c.kind) {
  case KIND_VAN: {
    // Centre and half height both shrink with k, so the underside stays at y0 while the roof
    // sinks: from 1.9 above y0 to about 0.99 at full scorch.
    float y0 = r - h;
    Piece(M, 0, y0 + 0.95f * k, -0.1f, w, 0.95f * k, l - 0.1f, body);
    Piece(M, 0, y0 + 0.5f, l - 0.35f, w - 0.02f, 0.5f * k, 0.6f, body);
    Piece(M, 0, y0 + 1.3f * k, l - 0.55f, w - 0.08f, 0.42f * k, 0.42f, win);
    Piece(M, w, y0 + k, -0.4f, 0.02f, 0.4f * k, 0.5f * l, Scale(body, 0.7f));
    break;
  }
  case KIND_BUS: {
    // The centre is chosen so that the underside stays at 0.8 * r - h whatever k is.
    Piece(M, 0, (h - 0.5f * r) * k + 0.8f * r - h, 0, w, (h - 0.5f * r) * k, l, body);
    Piece(M, 0, 0.32f * h * k, 0, w + 0.03f, 0.55f * k, l - 0.35f, win);
    Piece(M, 0, 0.34f * h * k, l, w - 0.2f, 0.75f * k, 0.05f, win);
    Piece(M, 0, -0.25f * h * k, 0, w + 0.04f, 0.14f, l + 0.02f, Color{240, 240, 240, 255});
    break;
  }
  case KIND_TANK: {
    Piece(M, 0, 0.75f - h, 0, w, 0.7f * k, l, body);
    Piece(M, w - 0.35f, 0.55f - h, 0, 0.45f, 0.55f, 1.05f * l, Color{36, 36, 34, 255});
    Piece(M, -(w - 0.35f), 0.55f - h, 0, 0.45f, 0.55f, 1.05f * l, Color{36, 36, 34, 255});
    // c.turret is a heading in the world and M already holds the car's yaw, so the yaw is taken
    // off here. Otherwise the turret would swing along with the hull.
    Matrix T = MatMul(M, MatRotateY(c.turret - c.yaw)); // the turret keeps its own heading
    Piece(T, 0, h - 0.05f - 0.5f * s, -0.2f, 1.4f, 0.55f * k, 1.7f, Scale(body, 1.1f));
    Piece(T, 0, h - 0.5f * s, 2.4f, 0.17f, 0.17f, 3.3f, Scale(body, 0.7f));
    return; // no lamps
  }
  default: { // the sedan family: sedan, taxi, cop car, moon buggy
    float yb = r - h + 0.38f * k;
    // The cabin shrinks twice, by k and by the scorch again, so the roof caves in more than the
    // body: at full scorch 0.34 drops to about 0.09.
    float cabin = 0.34f * k * (1 - 0.5f * s);
    float yc = yb + 0.38f * k + 0.3f * k * (1 - 0.5f * s);
    Piece(M, 0, yb, 0, w, 0.38f * k, l, body);
    Piece(M, 0, yc, -0.2f, 0.88f * w, cabin, 0.5f * l, win);
    Piece(M, 0, yc + 0.32f * k, -0.2f, 0.84f * w, 0.05f, 0.42f * l, body);
    Piece(M, 0, yb - 0.3f * k, l + 0.03f, 0.96f * w, 0.12f, 0.05f, Color{170, 170, 180, 255});
    if (c.kind == KIND_TAXI) Piece(M, 0, yc + 0.52f * k, -0.2f, 0.45f, 0.14f, 0.2f, Color{255, 255, 220, 255}, true);
    if (c.kind == KIND_COP) {
      Piece(M, 0, yb + 0.05f, 0, w + 0.02f, 0.2f * k, 0.4f * l, Color{30, 30, 40, 255});
      if (lights) {
        // p is the fraction of the current cycle. At five cycles a second, the bright lamp changes
        // sides every 0.1 seconds.
        float p = 5 * gTime - std::floor(5 * gTime);
        bool a = p < 0.5f;
        Piece(M, -0.42f, yc + 0.48f * k, -0.2f, 0.38f, 0.11f, 0.17f, a ? Color{255, 40, 40, 255} : Color{90, 10, 10, 255}, true);
        Piece(M, 0.42f, yc + 0.48f * k, -0.2f, 0.38f, 0.11f, 0.17f, a ? Color{10, 20, 90, 255} : Color{50, 90, 255, 255}, true);
      }
    }
    break;
  }
  }

  if (lights && !gInk) {
    float f = c.kind == KIND_BUS ? 0.7f : 0.42f;
    float y = r - h + f * k;
    for (int sx = -1; sx <= 1; sx += 2) {
      float x = sx * 0.68f * w;
      Piece(M, x, y, l + 0.02f, 0.22f, 0.1f, 0.05f, Color{255, 250, 200, 255}, true);
      Piece(M, x, y, -(l + 0.02f), 0.22f, 0.1f, 0.05f, Color{240, 40, 30, 255}, true);
    }
  }
}

namespace {

void DrawFoe(const Foe &f) {
  static const Color LEGS[3] = {{32, 48, 104, 255}, {72, 84, 56, 255}, {96, 80, 48, 255}};
  static const Color TORSO[3] = {{40, 60, 130, 255}, {90, 106, 70, 255}, {120, 100, 60, 255}};
  static const Color HEAD[3] = {{30, 40, 90, 255}, {70, 84, 56, 255}, {70, 84, 56, 255}};
  // An unknown kind falls back to 0, so the colour tables are not read out of bounds.
  int kind = f.kind < 0 || f.kind > 2 ? 0 : f.kind;
  Matrix M;
  float d, q;
  if (f.ragdoll) {
    M = MAt(f.pos, f.rot);
    // A standing foe has its origin at the feet. Lowering the parts by 0.9 puts the origin near
    // the middle of the body, so a ragdoll tumbles about its waist.
    d = -0.9f;
    q = 0.13f;
  } else {
    M = MAt(f.pos, Vector3{0, f.yaw, 0});
    d = 0;
    // The legs get this offset with opposite signs, so one goes forward as the other goes back.
    q = 0.13f * Sin(f.walk);
  }
  Piece(M, -0.2f, 0.45f + d, q, 0.16f, 0.45f, 0.16f, LEGS[kind]);
  Piece(M, 0.2f, 0.45f + d, -q, 0.16f, 0.45f, 0.16f, LEGS[kind]);
  Piece(M, 0, 1.2f + d, 0, 0.36f, 0.42f, 0.22f, TORSO[kind]);
  Piece(M, 0, 1.82f + d, 0, 0.2f, 0.2f, 0.2f, Color{226, 180, 150, 255});
  Piece(M, 0, 2.0f + d, 0, 0.24f, 0.09f, 0.24f, HEAD[kind]);
  Piece(M, -0.44f, 1.35f + d, 0.3f, 0.1f, 0.1f, 0.34f, TORSO[kind]);
  Piece(M, 0.44f, 1.35f + d, 0.3f, 0.1f, 0.1f, 0.34f, TORSO[kind]);
  if (kind == 2) Piece(M, 0.3f, 1.7f + d, 0.2f, 0.14f, 0.14f, 0.8f, Color{50, 56, 44, 255});
  else Piece(M, 0, 1.33f + d, 0.64f, 0.07f, 0.07f, 0.42f, Color{30, 30, 34, 255});
}

void DrawHeli(const Heli &h) {
  const Color green{66, 76, 62, 255};
  Matrix M = MAt(h.pos, Vector3{h.tilt, h.yaw, h.roll});
  Blob(M, Vector3{0, 0, 0}, Vector3{1.6f, 1.5f, 2.9f}, green, false);
  Piece(M, 0, 0.25f, -4.8f, 0.25f, 0.32f, 3.0f, green);
  Piece(M, 0, 1.2f, -7.4f, 0.14f, 1.2f, 0.5f, green);
  Blob(M, Vector3{0, 0.3f, 2.4f}, Vector3{1.1f, 0.9f, 1.3f}, WIN, false);
  Piece(M, -1.0f, -1.7f, 0.4f, 0.12f, 0.1f, 2.4f, Color{40, 40, 44, 255});
  Piece(M, 1.0f, -1.7f, 0.4f, 0.12f, 0.1f, 2.4f, Color{40, 40, 44, 255});
  Piece(M, -2.1f, -0.4f, 0.2f, 0.44f, 0.3f, 1.1f, Color{40, 44, 40, 255});
  Piece(M, 2.1f, -0.4f, 0.2f, 0.44f, 0.3f, 1.1f, Color{40, 44, 40, 255});
  Piece(M, 0, 1.75f, 0, 0.2f, 0.3f, 0.2f, Color{40, 40, 44, 255});
  if (!gInk) {
    // The spin is applied before the lift to the mast, so the blades turn about the mast and not
    // about the helicopter's centre.
    Matrix R = MatMul(M, MatMul(MatTranslate(0, 2.1f, 0), MatRotateY(h.rotor)));
    Piece(R, 0, 0, 0, 7.6f, 0.04f, 0.3f, Color{30, 30, 34, 170});
    Piece(R, 0, 0, 0, 0.3f, 0.04f, 7.6f, Color{30, 30, 34, 170});
  }
}

void DrawSetPieces() {
  const Matrix I = MatIdentity();
  // The camera's place decides, not the hero's. The city pieces are skipped from here.
  if (OnMoon(gCamPos)) { // the return pod on the moon
    Blob(I, Vector3{6000, 3.5f, 24}, Vector3{3.6f, 3.6f, 3.6f}, Color{230, 230, 236, 255}, false);
    BoxW(Vector3{6000, 7.4f, 24}, Vector3{0.3f, 1.5f, 0.3f}, Color{214, 50, 40, 255});
    // The three legs stand about a third of a turn apart.
    for (float th : {0.0f, 2.09f, 4.18f})
      BoxW(Vector3{6000 + 3.4f * Sin(th), 0.9f, 24 + 3.4f * Cos(th)}, Vector3{0.3f, 0.9f, 0.3f},
           Color{90, 90, 100, 255});
    Blob(I, Vector3{6000, 4.4f, 27}, Vector3{1.4f, 1.2f, 0.7f}, WIN, false);
    return;
  }
  const Color white{240, 240, 244, 255};
  for (float x : {-82.0f, 82.0f}) { // goal frames at both ends of the pitch
    BoxW(Vector3{x, 7, 421}, Vector3{0.5f, 7, 0.5f}, white);
    BoxW(Vector3{x, 7, 391}, Vector3{0.5f, 7, 0.5f}, white);
    BoxW(Vector3{x, 14, 406}, Vector3{0.5f, 0.5f, 15.5f}, white);
  }
  // The sphere spans Y - 4 to Y + 40, enough for the fins at the bottom and the nose at Y + 37.
  if (!(H.act == HeroAct::Rocket && gRideY >= 720) && SphereInView(Vector3{-406, gRideY + 18, 0}, 22)) {
    const float Y = gRideY;
    const Color red{214, 50, 40, 255};
    Blob(I, Vector3{-406, Y + 18, 0}, Vector3{3.6f, 14, 3.6f}, Color{234, 234, 238, 255}, false);
    Blob(I, Vector3{-406, Y + 31, 0}, Vector3{2.6f, 6, 2.6f}, red, false);
    BoxW(Vector3{-406, Y + 8.5f, 0}, Vector3{3.6f, 0.6f, 3.6f}, Color{60, 60, 70, 255});
    for (int i = 0; i < 4; i++) {
      // Starts at an eighth of a turn and adds a quarter for each fin.
      float th = 0.78f + 1.57f * i;
      BoxW(Vector3{-406 + 4 * Sin(th), Y + 3.4f, 4 * Cos(th)}, Vector3{1.2f, 3.4f, 1.2f}, red);
    }
    BoxW(Vector3{-406, Y + 22, 3.5f}, Vector3{1.1f, 1.1f, 0.2f}, WIN);
  }
  // RocketRide sets gRideY back to 0 on arrival, which also brings the tower back.
  if (gRideY <= 0) { // the launch tower stands until the ride begins
    BoxW(Vector3{-398, 16, 0}, Vector3{0.8f, 16, 0.8f}, Color{90, 96, 104, 255});
    BoxW(Vector3{-401, 26, 0}, Vector3{3, 0.4f, 0.4f}, Color{90, 96, 104, 255});
  }
}

void SpottedBall(const Matrix &M, float R, Color base, Color spot, int n, int rings, float at, float size) {
  Blob(M, Vector3{0, 0, 0}, Vector3{R, R, R}, base, false);
  if (gInk) return;
  for (int i = 0; i < n; i++) {
    // t runs from near 1 at the top to near -1 at the bottom, which needs rings to be half of n,
    // as both callers pass. With 12 spots and 6 rings it goes from 0.917 to -0.917.
    float t = 1 - (i + 0.5f) / rings;
    // Radius of the unit sphere's circle at height t. The max keeps a rounding error from putting
    // a negative number under the root.
    float rho = std::sqrt(std::max(0.0f, 1 - t * t));
    // Turning by the golden angle, about 2.399 radians, spreads the spots without lining them up
    // in columns.
    float phi = 2.399f * i;
    Blob(M, Vector3{at * R * rho * Cos(phi), at * R * t, at * R * rho * Sin(phi)},
         Vector3{size * R, size * R, size * R}, spot, false);
  }
}

void DrawToy(const Toy &t) {
  Matrix M = MAt(t.pos, t.rot);
  const float R = t.r;
  switch (t.kind) {
  case 0: SpottedBall(M, R, Color{244, 244, 244, 255}, Color{30, 30, 36, 255}, 12, 6, 0.84f, 0.28f); break;
  case 1: {
    const Color yellow{255, 216, 50, 255};
    Blob(M, Vector3{0, 0, 0}, Vector3{R, 0.72f * R, 1.2f * R}, yellow, false);
    Blob(M, Vector3{0, 0.95f * R, 0.72f * R}, Vector3{0.58f * R, 0.58f * R, 0.58f * R}, yellow, false);
    Blob(M, Vector3{0, 0.85f * R, 1.32f * R}, Vector3{0.36f * R, 0.13f * R, 0.34f * R}, Color{245, 130, 30, 255}, false);
    Blob(M, Vector3{0, 0.45f * R, -1.15f * R}, Vector3{0.28f * R, 0.34f * R, 0.26f * R}, yellow, false);
    for (float sx : {-1.0f, 1.0f})
      Blob(M, Vector3{sx * 0.34f * R, 1.14f * R, 1.14f * R}, Vector3{0.11f * R, 0.11f * R, 0.08f * R},
           Color{20, 20, 24, 255}, false);
    break;
  }
  case 2:
    Blob(M, Vector3{0, -0.55f * R, 0}, Vector3{0.84f * R, 0.5f * R, 0.84f * R}, Color{240, 70, 70, 255}, false);
    Blob(M, Vector3{0, 0, 0}, Vector3{R, 0.6f * R, R}, Color{250, 250, 250, 255}, false);
    Blob(M, Vector3{0, 0.55f * R, 0}, Vector3{0.84f * R, 0.5f * R, 0.84f * R}, Color{70, 150, 240, 255}, false);
    break;
  default: SpottedBall(M, R, Color{246, 206, 90, 255}, Color{196, 150, 50, 255}, 8, 4, 0.88f, 0.22f); break;
  }
}

void DrawShot(const Shot &s) {
  // Points the long side of the shot along its velocity. The minus is there because a positive
  // pitch tips the nose down.
  float pitch = -Atan2(s.vel.y, std::sqrt(s.vel.x * s.vel.x + s.vel.z * s.vel.z));
  Matrix M = MAt(s.pos, Vector3{pitch, Atan2(s.vel.x, s.vel.z), 0});
  if (s.kind == 0) Piece(M, 0, 0, 0, 0.18f, 0.18f, 0.85f, Color{220, 220, 214, 255});
  else Piece(M, 0, 0, 0, 0.22f, 0.22f, 0.5f, Color{255, 220, 140, 255});
}

} // namespace

bool CarInView(const Car &c) {
  Vector3 d = c.pos - gCamPos;
  // The limit of -8 keeps a car whose centre is just behind the camera, since its body may still
  // reach into view.
  if (!c.alive || V3Dot(gCamFwd, d) <= -8 || V3Len(d) >= (gInk ? 150.0f : 420.0f)) return false;
  const CarSpec &K = KIND[c.kind];
  return SphereInView(c.pos, 1.5f * V3Len(V3(K.halfW, K.halfH, K.halfL)) + 2);  // barrel, lamps, lean
}

void DrawActors() {
  // Toys and hubcaps are drawn if they are on the same world as the camera.
  const bool moonCam = OnMoon(gCamPos);
  for (const Car &c : gCars)
    if (CarInView(c)) DrawCar(c);
  for (const Foe &f : gFoes)
    if (f.alive && V3Dist(f.pos, gCamPos) < 240 && SphereInView(f.pos, 3)) DrawFoe(f);
  for (const Heli &h : gHelis)
    if (h.alive) DrawHeli(h);
  if (B.alive) DrawBoss();
  DrawSetPieces();
  for (const Toy &t : gToys)
    if (OnMoon(t.pos) == moonCam && V3Dist(t.pos, gCamPos) <= 600 && SphereInView(t.pos, 2 * t.r + 1)) DrawToy(t);
  if (!gInk) {
    for (const Hub &hb : gHubs) {
      if (hb.taken || OnMoon(hb.pos) != moonCam || V3Dist(hb.pos, gCamPos) > 500) continue;
      if (!SphereInView(hb.pos, 2.5f)) continue;
      // Adding pos.x to the phase keeps neighbouring hubcaps from bobbing in step. The pitch of
      // 1.57 stands the disc on its edge.
      Matrix M = MAt(Vector3{hb.pos.x, hb.pos.y + 0.3f * Sin(2.4f * gTime + hb.pos.x), hb.pos.z},
                     Vector3{1.57f, 2.6f * gTime, 0});
      Blob(M, Vector3{0, 0, 0}, Vector3{1.7f, 0.3f, 1.7f}, Color{255, 208, 70, 255}, false);
      Blob(M, Vector3{0, 0.22f, 0}, Vector3{0.8f, 0.2f, 0.8f}, Color{255, 240, 170, 255}, false);
    }
  }
  DrawHero();
  for (const Shot &s : gShots)
    if (s.alive) DrawShot(s);
}

void DrawCarShadows() {
  BatchBegin(DrawMode::Quads);
  for (int i = 0; i < MAX_CARS; i++) {
    const Car &c = gCars[i];
    // A carried car is off the ground and gets no shadow.
    if (!c.alive || i == H.held || c.mode == Held) continue;
    if (V3DistXZ(c.pos, gCamPos) >= 170) continue;
    const CarSpec &K = KIND[c.kind];
    // Height above the resting position, as a share of 12. On the ground the alpha is 127, at 6
    // units up it is 63, and from 12 up the shadow is gone.
    float lift = (c.pos.y - K.halfH) / 12;
    lift = lift < 0 ? 0 : (lift > 1 ? 1 : lift);
    int a = int(255 * 0.5f * (1 - lift));
    if (a <= 0) continue;
    float w = K.halfW + 0.1f, l = K.halfL + 0.1f;
    // The yaw alone turns the quad, so a rolling or pitching car still casts a flat rectangle. The
    // corners sit at height 0.05 so that they do not flicker against the ground.
    float sy = Sin(c.yaw), cy = Cos(c.yaw);
    // local (x across, z along) turned by the car's heading; wound to face up
    const float cx[4] = {-w, -w, w, w}, cz[4] = {-l, l, l, -l};
    BatchEnsure(4);
    BatchColor(Color{14, 10, 22, (unsigned char)a});
    BatchTexCoord(0.5f, 0.5f);
    for (int k = 0; k < 4; k++)
      BatchVertex(c.pos.x + cx[k] * cy + cz[k] * sy, 0.05f, c.pos.z - cx[k] * sy + cz[k] * cy);
  }
  BatchEnd();
}
