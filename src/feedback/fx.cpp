// Particle pool, the shared spawners, star flares and the per-frame effects update.
#include "feedback/feedback.h"

#include "app/state.h"
#include "app/camera.h"
#include "destruction/destruction.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "world/world.h"

#include <algorithm>

// Runs the short-lived effects: spawners fill a fixed particle ring through Emit, AddFlare keeps a
// capped list of flares, and UpdateFx advances both by dt. A life of zero or less marks a particle
// as dead, so slots need no freeing. UpdateFx also steps debris and ages words and markers,
// erasing what has expired. AddFlare drops the oldest flare once MAX_FLARES are held, so the list
// stays within the capacity reserved here and does not reallocate.
static std::vector<Flare> ReservedFlares() { std::vector<Flare> v; v.reserve(MAX_FLARES + 1); return v; }

Particle gP[MAX_PARTICLES] = {};
int gPI = 0;
std::vector<Flare> gFlares = ReservedFlares();
const Color CONFETTI[5] = {{255, 80, 80, 255}, {255, 226, 40, 255}, {90, 200, 255, 255}, {120, 240, 120, 255},
                           {255, 140, 220, 255}};

// Clamps before the cast, because converting an out-of-range float to unsigned char is undefined.
// A channel of 250 brightened by 1.05 gives 262.5 and is stored as 255.
static unsigned char Chan(float v) { return (unsigned char)std::min(255.0f, std::max(0.0f, v)); }

void Emit(Vector3 pos, Vector3 vel, float life, float size, float grow, float grav, float drag, Color col,
          bool additive) {
  // Overwrites the slot written longest ago even if its particle is still alive, so a large burst
  // cuts older effects short instead of failing.
  gPI = (gPI + 1) % MAX_PARTICLES;
  Particle &p = gP[gPI];
  p.pos = pos;
  p.vel = vel;
  p.life = life;
  p.maxLife = life;
  p.size = size;
  p.grow = grow;
  p.grav = grav;
  p.drag = drag;
  p.col = col;
  p.additive = additive;
  p.rot = 6.28f * Rf(0, 1);
}

void Sparks(Vector3 pos, int n, float speed) {
  for (int i = 0; i < n; i++) {
    float c = Rf(0, 1);
    float size = 0.08f + 0.14f * Rf(0, 1);
    float life = 0.2f + 0.5f * Rf(0, 1);
    float s = 0.3f * speed + 0.7f * speed * Rf(0, 1);
    Vector3 d = RandDir();
    Color col = c < 0.5f ? Color{255, 220, 130, 255} : Color{255, 150, 60, 255};
    Emit(pos, d * s, life, size, -0.1f, 26, 0.6f, col, true);
  }
}

void Dust(Vector3 pos, int n, float radius, float speed, float sizeScale, Color col) {
  for (int i = 0; i < n; i++) {
    Vector3 d = RandDir();
    float m = 0.8f + 0.25f * Rf(0, 1);
    float factor = 0.6f + 0.7f * Rf(0, 1);
    float life = 0.9f + 1.5f * Rf(0, 1);
    float s = 0.3f * speed + 0.7f * speed * Rf(0, 1);
    float o = radius * Rf(0, 1);
    // Folds the direction into a flattened upper half, so puffs start at or above pos and spread
    // more than they climb.
    Vector3 e = {d.x, 0.7f * std::fabs(d.y), d.z};
    Color c = {Chan(col.r * m), Chan(col.g * m), Chan(col.b * m), 158};
    Emit(pos + e * o, e * s, life, factor * sizeScale, 1.1f * sizeScale, -0.4f, 1.7f, c, false);
  }
}

void Confetti(Vector3 pos, int n, float speed) {
  for (int i = 0; i < n; i++) {
    float size = 0.25f + 0.35f * Rf(0, 1);
    float life = 1.4f + 1.6f * Rf(0, 1);
    float s = 0.2f * speed + 0.8f * speed * Rf(0, 1);
    Vector3 d = RandDir();
    // Colour cycles by five and additive blending by three, so the pairing repeats every 15
    // pieces.
    Emit(pos, d * s + Vector3{0, 0.4f * speed, 0}, life, size, 0, 12, 0.9f, CONFETTI[i % 5], i % 3 == 0);
  }
}

void Cash(Vector3 pos, int n) {
  for (int i = 0; i < n; i++) {
    Vector3 d = RandDir();
    bool coin = Rf(0, 1) >= 0.6f;
    float size = coin ? 0.2f + 0.12f * Rf(0, 1) : 0.35f + 0.25f * Rf(0, 1);
    float life = 1.6f + 1.4f * Rf(0, 1);
    float s = 6 + 12 * Rf(0, 1);
    // The added 0.5 makes every piece start upwards: at the lowest s of 6 it still rises at 3 or
    // more.
    Vector3 vel = Vector3{d.x, std::fabs(d.y) + 0.5f, d.z} * s;
    if (coin)
      Emit(pos, vel, life, size, 0, 20, 0.4f, Color{255, 214, 80, 255}, true);
    else
      Emit(pos, vel, life, size, 0, 3.5f, 1.8f, Color{110, 220, 120, 255}, false);
  }
}

void AddFlare(Vector3 pos, float size, Color col, float life, int rays) {
  if ((int)gFlares.size() > MAX_FLARES - 1) gFlares.erase(gFlares.begin());
  Flare f;
  f.pos = pos;
  f.size = size;
  f.life = life;
  f.maxLife = life;
  f.col = col;
  f.rays = rays;
  f.rot = 6.28f * Rf(0, 1);
  gFlares.push_back(f);
}

static void UpdateParticles(float dt) {
  for (Particle &p : gP) {
    if (p.life <= 0) continue;
    p.life -= dt;
    // Capped so that a long step stops the particle instead of reversing it: drag 1.8 with dt 0.6
    // gives 1.08, hence k = 0.
    float k = 1 - std::min(1.0f, p.drag * dt);
    p.vel.y -= p.grav * dt;
    p.vel *= k;
    p.pos += p.vel * dt;
    p.size = std::max(p.size + p.grow * dt, 0.02f);
    // Particles with gravity of 1 or less skip the floor; dust, at -0.4, drifts upwards and needs
    // no bounce.
    if (p.pos.y < 0.1f && p.grav > 1) {
      p.pos.y = 0.1f;
      p.vel.y *= -0.3f;
    }
  }
}

static void UpdateDebris(float dt) {
  for (DebrisPiece &d : gD) {
    if (!d.active) continue;
    // A waiting piece neither moves nor loses life, so its full lifetime starts after the delay.
    if (d.delay > 0) {
      d.delay -= dt;
      continue;
    }
    d.life -= dt;
    if (d.life <= 0) d.active = false;
    d.vel.y -= G * dt;
    d.rot += d.spin * dt;
    d.pos += d.vel * dt;
    // size.y is the clearance kept between the piece's centre and ground level at y = 0.
    if (d.pos.y < d.size.y) {
      d.pos.y = d.size.y;
      d.vel.x *= 0.65f;
      d.vel.z *= 0.65f;
      d.vel.y *= -0.35f;
      d.spin *= 0.6f;
    }
  }
}

// Two glowing streaks a frame behind a fast or dive-bombing hero.
static void HeroTrail() {
  if (gGameState != GameState::Playing || H.act == HeroAct::Down) return;
  // No trail while camera and hero are on different worlds.
  if (OnMoon(gCamPos) != OnMoon(H.pos)) return;
  if (!(V3Len(H.vel) > 34 || H.diving)) return;
  Color col = H.rageT > 0 ? Color{150, 235, 255, 255} : H.pink ? Color{255, 120, 200, 255} : Color{70, 140, 255, 255};
  col.a = gTier == 0 ? 178 : 102;
  for (int i = 0; i < 2; i++) {
    float u1 = Rf(0, 1), u2 = Rf(0, 1), u3 = Rf(0, 1), u4 = Rf(0, 1);
    Vector3 pos = H.pos + Vector3{1.6f * u2 - 0.8f, H.scale * (1 + 3 * u3), 1.6f * u4 - 0.8f};
    // Shrinks by 0.875 over its 0.35 s life, so the smallest streaks end at the 0.02 floor set in
    // UpdateParticles.
    Emit(pos, H.vel * -0.05f, 0.35f, (0.8f + 0.7f * u1) * H.scale, -2.5f, 0, 0, col, true);
  }
}

// The trail is emitted after the particle step, so new streaks stay at their spawn point until the
// next call.
void UpdateFx(float dt) {
  UpdateParticles(dt);
  UpdateDebris(dt);
  for (Flare &f : gFlares) f.life -= dt;
  gFlares.erase(std::remove_if(gFlares.begin(), gFlares.end(), [](const Flare &f) { return f.life <= 0; }),
                gFlares.end());
  UpdateCombo(dt);
  HeroTrail();
  for (Word &w : gWords) w.age += dt;
  gWords.erase(std::remove_if(gWords.begin(), gWords.end(), [](const Word &w) { return w.age >= w.life; }),
               gWords.end());
  UpdateFeed(dt);
  for (Marker &m : gMarkers) m.t += dt;
  gMarkers.erase(std::remove_if(gMarkers.begin(), gMarkers.end(), [](const Marker &m) { return m.t > m.life; }),
                 gMarkers.end());
}

void ResetFeedback() {
  // Zero life is enough to retire a slot, since update and drawing both skip it; gPI can stay
  // where it is.
  for (Particle &p : gP) p.life = 0;
  gFlares.clear();
  gWords.clear();
  gBannerT = 0;
}
