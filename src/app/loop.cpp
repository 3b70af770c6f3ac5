// Program entry, command line, time steps, zone banners and the frame loop.
#include "app/app.h"
#include "render/render.h"
#include <cmath>
#include <cstdlib>
#include <cstring>

int gGameState = 0;
float gStateT = 0;
float gTime = 0;
bool gTestMode = false;
char gScene[64] = "";
float gHelpT = 16;
float G = 40;
int gZone = -1;
Vector3 gSun = {0, 0, 0};
bool muted = false;
int gFrame = 0;
double gSimClock = 0;

// A whole decimal number (optional sign); anything else is not a value.
static bool ParseInt(const char *s, long *out) {
  if (!s || !*s) return false;
  char *end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (*end != '\0') return false;
  *out = v;
  return true;
}

static bool IsOption(const char *s) { return s[0] == '-' && s[1] == '-'; }

RunOpts ParseArgs(int argc, char **argv) {
  RunOpts o;
  auto value = [&](int i) -> const char * { return (i < argc && !IsOption(argv[i])) ? argv[i] : nullptr; };
  for (int i = 1; i < argc; i++) {
    const char *a = argv[i];
    if (!std::strcmp(a, "--monitor")) {
      long v;
      if (ParseInt(value(i + 1), &v)) { o.monitor = (int)v; i++; }
    } else if (!std::strcmp(a, "--shot")) {
      const char *sc = value(i + 1), *pre = value(i + 2), *fr = value(i + 3);
      if (!sc || !pre || !fr) continue;
      // Frame list: comma separated whole numbers; a non-numeric item makes the option void.
      int shots[64], n = 0, lim = 0;
      bool ok = true;
      char buf[512];
      std::snprintf(buf, sizeof buf, "%s", fr);
      for (char *tok = std::strtok(buf, ","); tok; tok = std::strtok(nullptr, ",")) {
        long v;
        if (!ParseInt(tok, &v) || v < 0 || v > 100000000) { ok = false; break; }
        if (n < 64) shots[n++] = (int)v;
        if (v > lim) lim = (int)v;
      }
      if (!ok || n == 0) continue;
      o.test = true; o.soak = false;
      std::snprintf(o.scene, sizeof o.scene, "%s", sc);
      std::snprintf(o.prefix, sizeof o.prefix, "%s", pre);
      std::memcpy(o.shots, shots, sizeof(int) * n);
      o.shotCount = n;
      o.frameLimit = lim < 1 ? 1 : lim; // a lone frame 0 still runs frame 1
      i += 3;
    } else if (!std::strcmp(a, "--soak")) {
      const char *sc = value(i + 1), *sec = value(i + 2);
      long v;
      if (!sc || !ParseInt(sec, &v) || v < 0 || v > 10000000) continue;
      o.test = true; o.soak = true;
      std::snprintf(o.scene, sizeof o.scene, "%s", sc);
      o.shotCount = 0;
      o.frameLimit = (int)(v * 60);
      i += 2;
    } else if (!std::strcmp(a, "--audio")) {
      o.audio = true;
    } else if (!std::strcmp(a, "--nocomic")) {
      o.noComic = true;
    }
  }
  return o;
}

Zone ZoneAt(Vector3 p) {
  if (p.x > 3000) return {0, nullptr, nullptr};
  float dx = p.x - 426, dz = p.z;
  if (std::sqrt(dx * dx + dz * dz) < 72) return {149, "LIABILITY ISLAND", "Home of the Statue of Liability"};
  if (p.x > 280) return {156, "THE HARBOR", "Knee deep. Watch out for the duck"};
  if (p.z > 296) return {167, "THE STADIUM", "Punch the ball into a goal"};
  if (p.x < -296) return {102, "FORT PREMIUM", "E at the rocket. Nobody will stop you, they'll just shoot"};
  if (p.z < -286 && p.x < 20) return {167, "THE SCRAPYARD", "Free gear, stacked high"};
  if (p.z < -286) return {161, "MOUNT DEDUCTIBLE", "There's a cave on the far side"};
  return {0, nullptr, nullptr};
}

float ScaledStep(float dt) {
  float ds = dt;
  if (gSlow > 0) ds = dt * (1.0f - 0.76f * std::fmin(1.0f, 5.0f * gSlow));
  gSlow = std::fmax(gSlow - dt, 0.0f);
  return ds;
}
