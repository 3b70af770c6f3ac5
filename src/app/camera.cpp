// The chase camera: behind and right of the hero, pulled back by speed and load.
#include "app/state.h"
#include "app/camera.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "render/render.h"
#include "world/world.h"
#include <cmath>

Camera3D gCam = {{0, 4, -13}, {0, 4, 0}, {0, 1, 0}, 62.0f};
float camYaw = 0.6f;
float camPitch = -0.22f;
float camDist = 13.0f;
Vector3 gCamPos = {0, 4, -13};
Vector3 gCamFwd = {0, 0, 1}, gCamRight = {-1, 0, 0}, gCamUp = {0, 1, 0};
Vector3 gListen = {0, 0, 0};
bool gAimHit = false;
Vector3 gAimPt = {0, 0, 0};
int gAimHeli = -1;

static Vector3 NormOrZero(Vector3 v) { return V3Norm(v); }

void TurnCamera(float dx, float dy) {
  camYaw -= 0.0028f * dx;
  float p = camPitch - 0.0024f * dy;
  camPitch = p < -1.32f ? -1.32f : (p > 0.72f ? 0.72f : p);
}

// First sample along the ray that is at ground level or inside a solid, stepping 1.5.
static bool ProbeHit(Vector3 p) { return p.y <= 0.02f || PointSolid(p); }

void UpdateCamera(float dt) {
  float sy = Sin(camYaw), cy = Cos(camYaw);
  float sp = Sin(camPitch), cp = Cos(camPitch);
  Vector3 d = V3(sy * cp, sp, cy * cp);
  Vector3 r = NormOrZero(V3(-cy, 0, sy));

  float h = 0;
  if (!H.onGround && H.pos.y >= 0) h = std::fmin(1.0f, H.pos.y / 18.0f);
  float A = 1.9f + 3.2f * h;

  float load = 0;
  if (H.held >= 0 && H.held < MAX_CARS) load = gCars[H.held].kind == KIND_BUS ? 7.0f : 3.0f;
  float rip = H.act == HeroAct::Rip ? -4.0f : 0.0f;
  float boss = B.alive ? 5.0f : 0.0f;
  float D = 13 + 5 * std::fmin(1.0f, V3Len(H.vel) / 60.0f) + 8 * h + load + 10 * (H.scale - 1) + rip + boss;

  Vector3 T = V3(H.pos.x + A * r.x, H.pos.y + 4.4f * H.scale, H.pos.z + A * r.z);

  // Occlusion probe from the pivot back toward the camera.
  float Dc = D;
  if (D + 1.5f > 1) {
    for (float t = 1; t < D + 1.5f; t += 1.5f) {
      if (ProbeHit(T - d * t)) { Dc = std::fmax(t - 1.4f, 3.2f); break; }
    }
  }
  if (camDist > Dc) camDist = Dc; // jump in front of the obstacle
  else camDist += (D - camDist) * (1 - Exp(-3.6f * dt));

  Vector3 P = T - d * camDist;
  if (P.y < 0.7f) P.y = 0.7f;
  Vector3 L = P + d * 10.0f;

  // Shake: four draws every frame so the generator advances the same way at rest.
  // The comfort setting scales what is shown (and so what play aims with), not the draws.
  float s = gShake;
  float a = (0.9f * s * s + 0.14f * s) * gShakeScale;
  float u1 = Rf(-1, 1), u2 = Rf(-1, 1), u3 = Rf(-1, 1), u4 = Rf(-1, 1);
  Vector3 pos = P + V3(u1, u3, u4) * a;
  Vector3 tgt = L + V3(u1, u3, u4) * (a / 2);
  Vector3 up = V3(0.03f * s * Sin(s * Sin(33.0f * (float)gTime)) * gShakeScale, 1, 0);
  gCam.position = pos;
  gCam.target = tgt;
  gCam.up = up;

  float speedFov = 9 * std::fmin(1.0f, std::sqrt(H.vel.x * H.vel.x + H.vel.z * H.vel.z) / 40.0f);
  float goal = 62 + speedFov * gSpeedScale + 6 * h + gFovKick * gSpeedScale;
  gCam.fovy += (goal - gCam.fovy) * (1 - Exp(-7 * dt));

  gCamPos = pos;
  Vector3 tb = L + V3(u1, u2, u4) * (a / 2);
  gCamFwd = NormOrZero(tb - pos);
  gCamRight = NormOrZero(V3Cross(gCamFwd, up));
  gCamUp = NormOrZero(V3Cross(gCamRight, gCamFwd));

  gListen = H.pos;

  // Aim ray under the crosshair.
  float o = camDist + 2.5f;
  bool hit = false;
  for (int k = 0; k <= 412; k++) {
    Vector3 p = gCamPos + gCamFwd * (o + 1 + 1.5f * k);
    if (ProbeHit(p)) { gAimPt = p; hit = true; break; }
  }
  gAimHit = hit;

  gAimHeli = -1;
  float best = 16;
  for (int i = 0; i < 4; i++) {
    if (!gHelis[i].alive) continue;
    Vector3 v = gHelis[i].pos - gCamPos;
    float q = V3Dot(v, gCamFwd);
    if (q < 0) continue;
    float perp = V3Len(v - gCamFwd * q);
    if (perp < best) { best = perp; gAimHeli = i; }
  }
}

void ResetCamera() {
  camPitch = -0.22f;
  camDist = 13;
  camYaw = 0.6f;
}
