// Program entry, command line, time steps, zone banners and the frame loop.
#include "app/app.h"
#include "render/render.h"
#include "opposition/opposition.h"
#include "claims/claims.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "progress/progress.h"
#include "sound/sound.h"
#include "world/world.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

// Holds the run's shared state and turns the command line into a RunOpts before play begins.
// ParseArgs only fills in options; StartUpState then copies the test flag and the scene into the
// globals, applies the comic switch and seeds the generator. ResetPlayState puts back just the
// zone and the help timer. ChooseMonitor and WindowOnMonitor work from their arguments alone: one
// picks an index, the other centres a window on that monitor's rectangle.
int gGameState = STATE_TITLE;
float gStateT = 0;
float gTime = 0;
bool gTestMode = false;
char gScene[64] = "";
float gHelpT = 16;
int gZone = -1;
Vector3 gSun = {0, 0, 0};
bool muted = false;
float G = 40;
int gFrame = 0;
double gSimClock = 0;

// A whole decimal number (optional sign); anything else is not a value.
static bool ParseInt(const char *s, long *out) {
  // Null is refused here, so a missing operand can be passed straight in; without the empty check,
  // "" would parse as 0.
  if (!s || !*s) return false;
  char *end = nullptr;
  long v = std::strtol(s, &end, 10);
  if (*end != '\0') return false;
  *out = v;
  return true;
}

// Two dashes are needed, so "-1" still counts as a value.
static bool IsOption(const char *s) { return s[0] == '-' && s[1] == '-'; }

RunOpts ParseArgs(int argc, char **argv) {
  RunOpts o;
  // Null past the end or at another option, so "--shot --audio" does not swallow "--audio".
  auto value = [&](int i) -> const char * { return (i < argc && !IsOption(argv[i])) ? argv[i] : nullptr; };
  for (int i = 1; i < argc; i++) {
    const char *a = argv[i];
    if (!std::strcmp(a, "--monitor")) {
      long v;
      if (ParseInt(value(i + 1), &v)) { o.monitor = (int)v; o.monitorSet = true; i++; }
    } else if (!std::strcmp(a, "--shot")) {
      const char *sc = value(i + 1), *pre = value(i + 2), *fr = value(i + 3);
      if (!sc || !pre || !fr) continue;
      // Frame list: comma separated whole numbers; a non-numeric item makes the option void.
      int shots[64], n = 0, lim = 0;
      bool ok = true;
      char buf[512];
      std::snprintf(buf, sizeof buf, "%s", fr);
      // strtok writes into its input, hence the copy in buf; it also skips empty items, so "5,,9"
      // gives 5 and 9.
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
      // Sixty frames a second: 10 gives 600, and the largest accepted value gives 600000000, which
      // still fits an int.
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

void ResetPlayState() {
  gZone = -1;
  gHelpT = 16;
}

void StartUpState(const RunOpts &o) {
  gTestMode = o.test;
  std::snprintf(gScene, sizeof gScene, "%s", o.scene);
  if (o.noComic) gComic = gComicK = 0;
  // A fixed seed makes scripted runs repeat; in play, the low bit keeps the seed from being zero.
  gSeed = o.test ? 987654321u : ((uint32_t)std::time(nullptr) | 1u);
  gSun = V3Norm(V3(0.62f, 0.5f, 0.45f));
}

int ChooseMonitor(const RunOpts &o, int count) {
  int m = o.monitorSet ? o.monitor : (count >= 2 ? 1 : -1);
  // A negative or unknown index leaves the window where the system put it.
  return (m >= 0 && m < count) ? m : -1;
}

MonitorRect WindowOnMonitor(MonitorRect mon) {
  int w = mon.width < 1600 ? mon.width : 1600;
  // A 1280 wide monitor gets 1280x720, while a 1920x1080 one gets 1600x900, set in by 160 and 90.
  int h = mon.width < 1600 ? w * 9 / 16 : 900;
  return MonitorRect{mon.x + (mon.width - w) / 2, mon.y + (mon.height - h) / 2, w, h};
}

