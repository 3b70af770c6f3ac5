// Hero health, the bus plate, rage and getting back up.
#include "hero/hero.h"
#include "app/state.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "render/render.h"
#include "sound/sound.h"
#include "world/world.h"
#include <algorithm>
#include <cmath>
#include <cstring>

// Tracks what hits, rage and defeat do to the hero. HurtHero lowers damage by rage and then the
// plate, and at zero health puts him Down and starts gRespawn. DownUpdate counts that out,
// restores health, removes mitts, stompers, plate and knuckle, and clears foes within 50. TryRage
// needs a full meter and RageUpdate runs it down; being Down blocks damage, regeneration and a new
// rage.
float gRespawn = 0;

static const float HP_MAX = 1000.0f;
static const float RAGE_TIME = 14.0f;

Color RageColor() { return H.pink ? Color{255, 150, 220, 255} : Color{120, 220, 255, 255}; }

static bool GodScene() { return gTestMode && std::strcmp(gScene, "god") == 0; }

void HurtHero(float dmg) {
  if (H.act == HeroAct::Down || GodScene()) return;
  if (H.rageT > 0) dmg *= 0.5f;
  if (H.plate > 0) {
    // A hit of 100 costs the plate 75 and health 25; under rage the halving comes first, making it
    // 37.5 and 12.5.
    H.plate -= 0.75f * dmg;
    Sparks(H.pos + V3(0, 3.2f, 0), 5, 12);
    dmg *= 0.25f; // the breaking hit is still mostly soaked
    if (H.plate <= 0) {
      H.plate = 0;
      Say("BUSTED!", H.pos + V3(0, 5, 0), 70, Color{255, 120, 80, 255});
      Sfx(SFX_CLANG, 0.9f, 0.7f);
      for (int i = 0; i < 8; i++) {
        Vector3 d = RandDir();
        Debris(H.pos + V3(0, 3.2f, 0), d * 13 + V3(0, 7, 0), V3(0.5f, 0.3f, 0.1f), H.plateCol, 3.0f, 0);
      }
    }
  }
  H.hurtT = 1;
  // Each hit restarts the wait that HeroRegen checks before healing.
  H.regenDelay = 4;
  H.hp -= dmg;
  if (H.hp <= 0) {
    H.hp = 0;
    H.act = HeroAct::Down;
    H.actT = 0;
    gRespawn = 4;
    if (H.held >= 0) { // the carried car falls where he stands
      Car &c = gCars[H.held];
      c.mode = Loose;
      c.vel = V3(0, 2, 0);
      H.held = -1;
    }
    Banner("CLAIM DENIED", "Your policy does not cover being shot. Respawning...", 3.8f);
    Sfx(SFX_ROAR, 0.8f, 0.6f);
  }
}

void HeroRegen(float dt) {
  if (H.regenDelay <= 0 && H.act != HeroAct::Down) H.hp = std::min(H.hp + UnlockRegenRate() * dt, HP_MAX);
}

void RageUpdate(float dt) {
  if (H.rageT > 0) {
    // With 7 of the 14 seconds left the meter shows 50, so the next rage has to be earned from
    // empty.
    H.rage = std::max((H.rageT - dt) / RAGE_TIME * 100.0f, 0.0f); // the meter shows the time left
    H.rageT -= dt;
    // Eases towards the rage size at a pace that does not depend on frame length.
    H.scale += (1.28f - H.scale) * (1.0f - Exp(-6.0f * dt));
    if (Rf(0, 1) < 30.0f * dt) {
      float x = Rf(-2, 2), y = Rf(0, 5), z = Rf(-2, 2);
      Vector3 d = RandDir();
      float size = Rf(0.3f, 0.8f);
      Emit(H.pos + V3(x, y, z), d * 3 + V3(0, 3, 0), 0.35f, size, -0.5f, 0, 1, RageColor(), true);
    }
  } else {
    H.scale += (TierScale(gTier) - H.scale) * (1.0f - Exp(-4.0f * dt));
  }
}

void DownUpdate(float dt) {
  H.vel.x = 0;
  H.vel.z = 0;
  H.charging = false;
  H.diving = false;
  H.clinging = false;
  H.actT += dt;
  gRespawn -= dt;
  // Everything below runs once, on the frame the wait ends, because leaving Down stops the
  // countdown.
  if (gRespawn > 0) return;
  H.act = HeroAct::None;
  H.hp = HP_MAX;
  H.mitts = 0;
  H.stompers = 0;
  H.plate = 0;
  H.knuckle = 0;
  // Whoever stood over him is gone when he gets up.
  const Vector3 at = H.pos;
  // Freed in place, as everywhere else: the list order decides which slot the next spawn reuses.
  for (Foe &f : gFoes)
    if (f.alive && V3Dist(f.pos, at) <= 50.0f) f.alive = false;
  AddWave(H.pos, 40, 60, 1.2f, true);
  Sfx(SFX_ROAR, 1.0f, 1.0f);
}

void TryRage() {
  if (H.rage < 100 || H.rageT > 0 || H.act == HeroAct::Down) return;
  H.rageT = RAGE_TIME;
  H.hp = HP_MAX;
  Say("RAAAGH!!", H.pos + V3(0, 7, 0), 180, RageColor());
  Sfx(SFX_ROAR, 1.0f, 0.92f);
  Sfx(SFX_BIG_BOOM, 0.8f, 1.0f);
  Kick(1, 0.5f, 0.1f, 0.5f);
  gFlash = 0.5f;
  AddWave(H.pos, 34, 60, 1.2f, true);
}
