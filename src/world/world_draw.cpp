// The frame's 3D pass: sky, ground, skyline, buildings, rubble, islands, props, shadows,
// debris, actors with their outlines, effects, markers and hero overlays. Earth, or the moon
// when the camera is beyond x = 3000.
#include "world/world.h"
#include "app/state.h"
#include "app/camera.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "claims/claims.h"
#include "render/render.h"
#include <algorithm>
#include <cmath>

namespace {

const Color SHADOW = {14, 10, 22, 255};

void UseWhite() { BatchTexture(gWhite); }
void UseWin() { BatchTexture(gWin); }
void UsePuff() { BatchTexture(gPuff); }

// Fog uniforms of the scene shader: camera, colour, additive mode, strength.
void FogSet(Vector3 cam, Vector3 col, int additive, float strength) {
  ShaderSetVec3(gFog, locCam, cam);
  ShaderSetVec3(gFog, locFogCol, col);
  ShaderSetFloat(gFog, locAdd, (float)additive);
  ShaderSetFloat(gFog, locFogK, strength);
}

inline Color WithA(Color c, int a) { return Color{c.r, c.g, c.b, (unsigned char)std::clamp(a, 0, 255)}; }
inline float HDist(Vector3 a, Vector3 b) { return V3DistXZ(a, b); }

void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color col) {
  BatchBegin(DrawMode::Quads);
  BatchEnsure(4);
  BatchColor(col);
  BatchTexCoord(0.5f, 0.5f);
  BatchVertex(a);
  BatchVertex(b);
  BatchVertex(c);
  BatchVertex(d);
  BatchEnd();
}

bool HidesHero(Vector3 c, float r) { return StandsBetween(gCamPos, H.pos, H.scale, c, r); }

// The camera inside a building's box: its walls would fill the screen.
bool EyeInside(const Building &b) {
  const float m = 0.5f;
  return gCamPos.x > b.x - m && gCamPos.x < b.x + b.nx * b.cell + m && gCamPos.z > b.z - m &&
         gCamPos.z < b.z + b.nz * b.cell + m && gCamPos.y < b.floors * b.floorH + m;
}

// Draws the building list in one pass, skipping far, hidden and fallen ones.
bool BuildingVisible(const Building &b) {
  if (b.state == 2) return false;
  if (b.state == 0 && !b.shaped && EyeInside(b)) return false;  // a landmark is open, not a box
  Vector3 h = V3(b.nx * b.cell / 2, b.floors * b.floorH / 2, b.nz * b.cell / 2);
  Vector3 m = V3(b.x + h.x, h.y, b.z + h.z);
  float R = V3Len(h);
  Vector3 v = m - gCamPos;
  if (V3Len(v) - R > 1000 || V3Dot(v, gCamFwd) <= -R - 4) return false;
  // Roof furniture stands up to 3.2 above the roof; a collapsing building leans off its box.
  return b.state != 0 || SphereInView(m, R + 5);
}

void DrawBuildings() {
  UseWin();
  for (Building &b : gB) {
    if (b.shaped || !BuildingVisible(b)) continue;
    if (b.state == 1) {
      PushCollapse(b);
      DrawBuildingWalls(b);
      BatchPop();
    } else {
      DrawBuildingWalls(b);
    }
  }
  UseWhite();
  for (Building &b : gB) {
    if (!BuildingVisible(b)) continue;
    if (b.state == 1) {
      PushCollapse(b);
      DrawBuildingPlain(b);
      BatchPop();
    } else {
      DrawBuildingPlain(b);
    }
  }
}

void DrawProps() {
  for (const Prop &p : gProps) {
    if (!p.alive || HDist(p.pos, gCamPos) >= 230) continue;
    if (!SphereInView(p.pos + V3(0, 3.5f, 0), 4.5f)) continue;  // lamp top 7, tree crown 6.3
    if (p.kind == 0) {
      Color pole{70, 74, 86, 255};
      BoxW(p.pos + V3(0, 3.4f, 0), V3(0.13f, 3.4f, 0.13f), pole);
      BoxW(p.pos + V3(0, 6.9f, 0), V3(0.42f, 0.13f, 0.24f), pole);
      Box(MatIdentity(), p.pos + V3(0, 6.72f, 0), V3(0.32f, 0.06f, 0.18f), Color{255, 240, 180, 255}, true);
    } else if (p.kind == 1) {
      BoxW(p.pos + V3(0, 0.42f, 0), V3(0.22f, 0.42f, 0.22f), Color{214, 50, 40, 255});
      BoxW(p.pos + V3(0, 0.92f, 0), V3(0.14f, 0.1f, 0.14f), Color{240, 200, 60, 255});
    } else {
      // A tree in front of the hero is left out: its crown would hide him whole.
      if (HidesHero(p.pos + V3(0, 4.2f, 0), 2.1f) || HidesHero(p.pos + V3(0, 1.4f, 0), 1.0f)) continue;
      BoxW(p.pos + V3(0, 1.4f, 0), V3(0.26f, 1.4f, 0.26f), Color{90, 66, 44, 255});
      Blob(MatIdentity(), p.pos + V3(0, 4.2f, 0), V3(2.1f, 2.1f, 2.1f), p.col, false);
    }
  }
}

// Height of the hero's shadow: the top of the floor under him, else the ground.
float HeroShadowY() {
  for (float y = H.pos.y + 0.5f; y > 0; y -= 2)
    if (PointSolid(V3(H.pos.x, y, H.pos.z))) return std::ceil(y / 4) * 4 + 0.06f;
  return 0.06f;
}

void DrawFoeShadows() {
  for (const Foe &f : gFoes) {
    if (!f.alive || HDist(f.pos, gCamPos) >= 130) continue;
    float a = f.ragdoll ? 90 : 120;
    Disc(V3(f.pos.x, 0.05f, f.pos.z), 0.9f, WithA(SHADOW, (int)a), 12);
  }
}

void DrawShadows(bool moon) {
  BatchDepthMask(false);
  UseWhite();
  if (!moon) {
    DrawCarShadows();
    float g = HeroShadowY();
    int a = (int)(150 - 90 * Clamp01((H.pos.y - g) / 45));
    Disc(V3(H.pos.x, g, H.pos.z), 2.5f * H.scale, WithA(SHADOW, a), 20);
  }
  DrawFoeShadows();
}

void DrawDebris() {
  BatchDepthMask(true);
  UseWhite();
  for (const DebrisPiece &d : gD) {
    if (!d.active || d.delay > 0) continue;
    if (V3Dot(d.pos - gCamPos, gCamFwd) < -5) continue;
    if (!SphereInView(d.pos, V3Len(d.size))) continue;
    Vector3 h = d.size;
    if (d.life < 0.5f) h = h * (2 * d.life);
    Box(MAt(d.pos, d.rot), V3(0, 0, 0), h, d.col, false);
  }
}

void DrawTracers() {
  UseWhite();
  const Color c{255, 230, 150, 220};
  for (const Tracer &t : gTracers) {
    Vector3 dir = t.to - t.from;
    Vector3 side = V3Norm(V3Cross(dir, gCamPos - t.from)) * 0.05f;
    Quad(t.from - side, t.from + side, t.to + side, t.to - side, c);
  }
}

void DrawMarkers(bool moon) {
  UseWhite();
  for (const Hub &h : gHubs) {
    if (h.taken || OnMoon(h.pos) != moon) continue;
    float d = HDist(h.pos, gCamPos);
    if (d < 12 || d > 620) continue;
    MisShaft(V3(h.pos.x, h.pos.y - 2, h.pos.z), 1.1f, 46, Color{255, 214, 80, 130});
  }
  if (!moon) {
    if (gMis < 0)
      for (int i = 0; i < (int)gJobs.size(); i++) {
        const Job &j = gJobs[i];
        if (j.done || i == gJob) continue;
        MisShaft(j.pos, 3.4f, 95, Color{255, 110, 30, 170});
        Ring(V3(j.pos.x, 0.3f, j.pos.z), 7.2f, 8, Color{255, 130, 40, 230}, 28);
      }
    if (H.act != HeroAct::Rocket) MisShaft(V3(-406, 0, 0), 2.6f, 130, Color{120, 230, 255, 120});
    DrawBossMarkers();
  } else {
    MisShaft(V3(6000, 0, 24), 2.2f, 90, Color{120, 230, 255, 170});
  }
  DrawMission3D();
}

} // namespace

void DrawWorld3D() {
  const bool moon = OnMoon(gCamPos);
  BeginViewCull(gCam);
  const Matrix I = MatIdentity();

  // 1-2. Sky, unfogged.
  FogSet(gCamPos, moon ? V3(0.05f, 0.05f, 0.09f) : V3(0.96f, 0.6f, 0.44f), 0, 0);
  UseWhite();
  DrawSky();

  // 3. The sun (no depth writes: its soft corners must not hide anything drawn later).
  BatchDepthMask(false);
  BatchBlend(BlendMode::Additive);
  UsePuff();
  Vector3 sun = gCamPos + gSun * 860;
  Billboard(sun, 300, Color{255, 190, 110, 150}, 0);
  Billboard(sun, 74, Color{255, 244, 210, 255}, 0);

  if (moon) {
    // 4. Stars from a fixed sequence; the game's generator is left as it was.
    uint32_t saved = gSeed;
    gSeed = 777;
    for (int i = 0; i < 240; i++) {
      Vector3 u;
      float l;
      do {
        u = Vector3{Rf(0, 1) * 2 - 1, Rf(0, 1) * 2 - 1, Rf(0, 1) * 2 - 1};
        l = V3Len(u);
      } while (!(l > 0.1f && l <= 1));
      u = u / l;
      Vector3 n = V3Norm(V3(u.x, std::fabs(u.y) + 0.03f, u.z));
      float size = Rf(0, 1) * 1.6f + 0.8f;
      int alpha = (int)(Rf(0, 1) * 135 + 120);
      Billboard(gCamPos + n * 850, size, Color{255, 255, 255, (unsigned char)alpha}, 0);
    }
    gSeed = saved;
    BatchDepthMask(true);
    BatchBlend(BlendMode::Alpha);
    UseWhite();
    Vector3 E = gCamPos + V3(-473.62f, 397.84f, 568.34f);
    Blob(I, E, V3(84, 84, 84), Color{60, 120, 220, 255}, false);
    Blob(I, E + V3(24, 20, -50), V3(38, 26, 38), Color{80, 160, 90, 255}, false);
    Blob(I, E + V3(-34, -14, -48), V3(30, 34, 34), Color{90, 170, 100, 255}, false);
    Blob(I, E + V3(0, 64, -34), V3(46, 16, 42), Color{244, 248, 255, 255}, false);
    FogSet(gCamPos, V3(0.05f, 0.05f, 0.09f), 0, 1);
    DrawGround();
    // The moon rocks and the moon tower are buildings too: without them the moon would hold
    // invisible solid walls and an invisible hubcap roof. The distance rule keeps Earth out.
    DrawBuildings();
    UseWhite();
    for (const Slab &s : gSlabs)
      if (V3Dist(s.pos, gCamPos) < 300 && SphereInView(s.pos, V3Len(s.size))) Box(s.xf, V3(0, 0, 0), s.size, s.col, false);
  } else {
    // 5. Ground and skyline.
    BatchDepthMask(true);
    BatchBlend(BlendMode::Alpha);
    UseWhite();
    FogSet(gCamPos, V3(0.96f, 0.6f, 0.44f), 0, 1);
    DrawGround();
    for (const Tower &t : gSkyline)
      if (SphereInView(t.pos + V3(0, t.size.y, 0), V3Len(t.size))) BoxW(t.pos + V3(0, t.size.y, 0), t.size, t.col);
    // 6. Buildings.
    DrawBuildings();
    // 7. Rubble.
    UseWhite();
    for (const Slab &s : gSlabs)
      if (V3Dist(s.pos, gCamPos) < 300 && SphereInView(s.pos, V3Len(s.size))) Box(s.xf, V3(0, 0, 0), s.size, s.col, false);
    // 8-9. Islands and street props.
    DrawIslands();
    DrawProps();
  }

  // 10-11. Shadows and debris.
  DrawShadows(moon);
  DrawDebris();

  // 12. Actors: ink hulls first, then lit.
  BatchCull(CullMode::Front);
  gInk = true;
  gInkW = 0.06f;
  DrawActors();
  gInk = false;
  BatchCull(CullMode::Back);
  DrawActors();

  // 13. Particles, flares and tracers.
  BatchDepthMask(false);
  UsePuff();
  DrawParticlesNormal();
  BatchBlend(BlendMode::Additive);
  FogSet(gCamPos, moon ? V3(0.05f, 0.05f, 0.09f) : V3(0.96f, 0.6f, 0.44f), 1, 1);
  DrawParticlesAdditive();
  DrawFlares();
  DrawTracers();
  BatchBlend(BlendMode::Alpha);
  FogSet(gCamPos, moon ? V3(0.05f, 0.05f, 0.09f) : V3(0.96f, 0.6f, 0.44f), 0, 1);

  // 14. Shockwave rings.
  BatchCull(CullMode::None);
  UseWhite();
  DrawWaveRings();

  // 15-16. Markers, and the light shafts over uncollected power orbs.
  DrawMarkers(moon);
  if (!moon && !gInk)
    for (const Island &is : gIslands)
      if (is.orb) MisShaft(V3(is.x, is.top, is.z), 1.4f, 60, Color{140, 255, 220, 110});

  // 17. Hero overlays, then the default state back.
  BatchBlend(BlendMode::Additive);
  DrawHeroOverlays();
  BatchBlend(BlendMode::Alpha);
  BatchCull(CullMode::Back);
  BatchDepthMask(true);
  UseWhite();
  EndViewCull();
}

void DrawSky() {
  BatchDepthMask(false);
  BatchCull(CullMode::None);
  const bool moon = OnMoon(gCamPos);
  static const float EL[6] = {-0.1f, 0.05f, 0.18f, 0.38f, 0.75f, 1.57f};
  static const Color EARTH[6] = {{250, 172, 104, 255}, {246, 142, 104, 255}, {214, 100, 120, 255},
                                 {140, 72, 130, 255},  {70, 52, 120, 255},   {40, 36, 92, 255}};
  static const Color MOON[6] = {{30, 30, 44, 255}, {14, 14, 26, 255}, {8, 8, 18, 255},
                                {5, 5, 12, 255},   {3, 3, 8, 255},    {2, 2, 6, 255}};
  const Color *col = moon ? MOON : EARTH;
  const float R = 900;
  BatchBegin(DrawMode::Quads);
  for (int r = 0; r < 5; r++) {
    float e0 = EL[r], e1 = EL[r + 1];
    float c0 = Cos(e0) * R, s0 = Sin(e0) * R, c1 = Cos(e1) * R, s1 = Sin(e1) * R;
    for (int j = 0; j < 24; j++) {
      float a0 = 6.2831853f * j / 24, a1 = 6.2831853f * (j + 1) / 24;
      float x0 = Sin(a0), z0 = Cos(a0), x1 = Sin(a1), z1 = Cos(a1);
      BatchEnsure(4);
      BatchTexCoord(0.5f, 0.5f);
      BatchColor(col[r]);
      BatchVertex(gCamPos + V3(x0 * c0, s0, z0 * c0));
      BatchVertex(gCamPos + V3(x1 * c0, s0, z1 * c0));
      BatchColor(col[r + 1]);
      BatchVertex(gCamPos + V3(x1 * c1, s1, z1 * c1));
      BatchVertex(gCamPos + V3(x0 * c1, s1, z0 * c1));
    }
  }
  BatchEnd();
  BatchDepthMask(true);
  BatchCull(CullMode::Back);
}

// The ground is a base plane and layers a few millimetres above it (roads, lots, parks, marks),
// painted over it in order, lowest first, each one writing its depth for what comes after.
// Millimetres over a plane kilometres wide are below what some depth buffers and rasterisers tell
// apart (WebGL's software renderer drew the base over every layer): the order needs no depth
// precision. Nothing but the sky is drawn before the ground.
void DrawGround() {
  BatchCull(CullMode::None);
  if (OnMoon(gCamPos)) {
    GroundRect(3000, -3000, 9000, 3000, 0, Color{136, 136, 142, 255});
    BatchDepthOverwrite(true);
    for (int i = 0; i < 36; i++) {
      float a = 2.399f * i, d = 15.0f * i + 26;
      float k = (float)((7 * i) % 19 + 7);
      Vector3 c = V3(6000 + d * Sin(a), 0.03f + 0.002f * (i % 8), d * Cos(a));
      Disc(c, 1.2f * k, Color{164, 164, 170, 255}, 20);
      Disc(c + V3(0, 0.003f, 0), k, Color{92, 92, 100, 255}, 20);
    }
    for (int i = 0; i < (int)gCraters.size(); i++) {
      const Crater &c = gCraters[i];
      if (OnMoon(c.pos)) Disc(V3(c.pos.x, 0.05f + 0.002f * (i % 12), c.pos.z), c.r, Color{50, 50, 56, 255}, 22);
    }
    BatchDepthOverwrite(false);
    BatchCull(CullMode::Back);
    return;
  }
  GroundRect(-3000, -3000, 3000, 3000, 0, Color{112, 94, 82, 255});
  BatchDepthOverwrite(true);
  GroundRect(-268, -268, 268, 268, 0.006f, Color{62, 56, 70, 255});
  GroundRect(268, -3000, 280, 3000, 0.006f, Color{170, 150, 110, 255});
  GroundRect(280, -3000, 3000, 3000, 0.008f, Color{38, 104, 150, 255});
  GroundRect(-100, 342, 100, 470, 0.01f, Color{64, 138, 66, 255});
  for (int i = -3; i <= 3; i += 2) GroundRect(12.0f * i - 12, 356, 12.0f * i + 12, 456, 0.011f, Color{74, 150, 74, 255});
  GroundRect(-0.6f, 356, 0.6f, 456, 0.014f, Color{240, 240, 240, 255});
  GroundRect(-494, -88, -318, 88, 0.01f, Color{120, 118, 108, 255});
  GroundRect(-168, -420, -72, -332, 0.01f, Color{92, 74, 62, 255});
  GroundRect(-14, -316, 14, -268, 0.009f, Color{62, 56, 70, 255});
  Disc(V3(426, 0.012f, 0), 76, Color{222, 198, 140, 255}, 40);
  Disc(V3(426, 0.014f, 0), 60, Color{92, 140, 84, 255}, 40);
  Ring(V3(0, 0.014f, 406), 15, 16.2f, Color{240, 240, 240, 255}, 32);
  Disc(V3(-406, 0.012f, 0), 15, Color{190, 170, 60, 255}, 28);
  Disc(V3(-406, 0.014f, 0), 11, Color{70, 70, 76, 255}, 28);

  for (int bx = 0; bx < 8; bx++)
    for (int bz = 0; bz < 8; bz++) {
      float cx = (bx + 0.5f) * 64 - 256, cz = (bz + 0.5f) * 64 - 256;
      if (V3Dist(V3(cx, 0, cz), gCamPos) > 800) continue;
      GroundRect(cx - 27.5f, cz - 27.5f, cx + 27.5f, cz + 27.5f, 0.015f, Color{176, 166, 158, 255});
      GroundRect(cx - 27, cz - 27, cx + 27, cz + 27, 0.02f, Color{140, 126, 120, 255});
      if (gPark[bx][bz]) GroundRect(cx - 22, cz - 22, cx + 22, cz + 22, 0.025f, Color{84, 124, 76, 255});
    }

  const Color dash{238, 208, 120, 255};
  BatchBegin(DrawMode::Quads);
  BatchTexCoord(0.5f, 0.5f);
  for (const Dash &d : gDashes) {
    if (HDist(d.p[0], gCamPos) >= 330) continue;
    BatchEnsure(4);
    BatchColor(dash);
    BatchTexCoord(0.5f, 0.5f);
    for (int k = 0; k < 4; k++) BatchVertex(d.p[k]);
  }
  BatchEnd();

  for (int i = 0; i < (int)gCraters.size(); i++) {
    const Crater &c = gCraters[i];
    if (!SphereInView(c.pos, 1.5f * c.r)) continue;  // the cracks reach 1.45 r
    float y = 0.035f + 0.002f * (i % 12);
    Disc(V3(c.pos.x, y, c.pos.z), c.r, Color{30, 26, 34, 255}, 22);
    Ring(V3(c.pos.x, y + 0.001f, c.pos.z), 0.45f * c.r, 0.92f * c.r, Color{44, 38, 46, 255}, 22);
    // Cracks: thin jagged wedges from the ring out past the crater edge.
    for (int j = 0; j < 9; j++) {
      float a = 7 * c.pos.x + 3 * c.pos.z + 0.7f * j;
      Vector3 dir = V3(Sin(a), 0, Cos(a)), side = V3(dir.z, 0, -dir.x);
      float r0 = 0.85f * c.r, r1 = c.r * (1.25f + 0.2f * Sin(a * 3.1f)), w = 0.07f * c.r;
      Vector3 base = V3(c.pos.x, y + 0.002f, c.pos.z);
      Vector3 mid = base + dir * ((r0 + r1) * 0.5f) + side * (0.4f * w * Sin(a * 5.3f));
      Quad(base + dir * r0 - side * w, base + dir * r0 + side * w, mid + side * 0.4f * w, mid - side * 0.4f * w,
           Color{26, 22, 30, 255});
      Quad(mid - side * 0.4f * w, mid + side * 0.4f * w, base + dir * r1, base + dir * r1, Color{26, 22, 30, 255});
    }
  }
  BatchDepthOverwrite(false);
  BatchCull(CullMode::Back);
}

void DrawIslands() {
  if (OnMoon(gCamPos)) return;
  const Matrix I = MatIdentity();
  for (const Island &is : gIslands) {
    float x = is.x, top = is.top, z = is.z, r = is.r;
    if (!SphereInView(V3(x, top, z), 2 * r + 10)) continue;  // rock tip 1.6 r down, orb 7.2 up
    Blob(I, V3(x, top - 0.35f * r, z), V3(r, 0.55f * r, r), Color{120, 96, 84, 255}, false);
    Blob(I, V3(x, top - 0.8f * r, z), V3(0.6f * r, 0.5f * r, 0.6f * r), Color{100, 80, 72, 255}, false);
    Blob(I, V3(x + 0.2f * r, top - 1.2f * r, z), V3(0.25f * r, 0.4f * r, 0.25f * r), Color{86, 70, 64, 255}, false);
    Box(I, V3(x, top - 0.6f, z), V3(0.68f * r, 0.6f, 0.68f * r), Color{96, 180, 90, 255}, false);
    Box(I, V3(x, top - 0.55f, z), V3(0.45f * r, 0.6f, 0.82f * r), Color{90, 170, 84, 255}, false);
    Box(I, V3(x, top - 0.55f, z), V3(0.82f * r, 0.6f, 0.45f * r), Color{90, 170, 84, 255}, false);
    for (int j = 0; j < 3; j++) {
      float a = x + 2.1f * j;
      float tx = x + 0.55f * r * Sin(a), tz = z + 0.55f * r * Cos(a);
      Box(I, V3(tx, top + 2, tz), V3(0.4f, 2, 0.4f), Color{110, 80, 60, 255}, false);
      Blob(I, V3(tx, top + 5, tz), V3(2.4f, 2.2f, 2.4f), Color{70, 160, 90, 255}, false);
    }
    if (is.orb)
      Blob(I, V3(x, top + 5 + 0.6f * Sin(3 * gTime + z), z), V3(1.6f, 1.6f, 1.6f), Color{140, 255, 220, 255}, true);
  }
}

bool StandsBetween(Vector3 eye, Vector3 hero, float scale, Vector3 c, float r) {
  const float reach = 1.6f * scale;  // the hero's half width
  if (V3Len(c - eye) < r + 0.5f) return true;
  Vector3 d = hero + V3(0, 2.2f * scale, 0) - eye;
  float len = V3Len(d);
  if (len < 1e-3f) return false;
  float t = V3Dot(c - eye, d) / (len * len);
  // Only what is in front of him: level with him or beyond, it does not hide him.
  if (t <= 0 || t * len >= len - reach) return false;
  return V3Len(c - (eye + d * t)) < r + reach;
}
