// The command line: options, the --help text, and the run state they set up.
#include "app/state.h"
#include "app/shell.h"
#include "app/bots.h"
#include "render/render.h"
#include "opposition/opposition.h"
#include "claims/claims.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "progress/progress.h"
#include "sound/sound.h"
#include "world/world.h"
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

// A whole decimal number (optional sign); anything else, or one beyond 64 bits, is not a value.
// 64 bits on every target, so that range checks see the number given (long is 32 bits on some).
static bool ParseInt(const char *s, long long *out) {
  if (!s || !*s || std::isspace((unsigned char)*s)) return false;
  char *end = nullptr;
  errno = 0;
  long long v = std::strtoll(s, &end, 10);
  if (end == s || *end != '\0' || errno == ERANGE) return false;
  *out = v;
  return true;
}

static bool IsOption(const char *s) { return s[0] == '-' && s[1] == '-'; }

// --shot's frame list, comma separated whole numbers, into o.shots; false with o.error set
// when an item is not a frame number or there are too many. Frames count from 1: a frame 0
// would never be saved.
static bool ParseFrameList(const char *fr, RunOpts &o) {
  int n = 0, lim = 0;
  for (const char *p = fr;;) {
    const char *comma = std::strchr(p, ',');
    size_t len = comma ? (size_t)(comma - p) : std::strlen(p);
    char item[16];
    long long v;
    bool ok = len < sizeof item;
    if (ok) {
      std::memcpy(item, p, len);
      item[len] = 0;
      ok = ParseInt(item, &v) && v >= 1 && v <= 100000000;
    }
    if (!ok) {
      std::snprintf(o.error, sizeof o.error, "--shot: '%.*s' in the frame list '%.60s%s' is not a frame number (1 to 100000000)",
                    (int)(len < 40 ? len : 40), p, fr, std::strlen(fr) > 60 ? "..." : "");
      return false;
    }
    if (n == 64) {
      std::snprintf(o.error, sizeof o.error, "--shot: more than 64 frames listed");
      return false;
    }
    o.shots[n++] = (int)v;
    if (v > lim) lim = (int)v;
    if (!comma) break;
    p = comma + 1;
  }
  o.shotCount = n;
  o.frameLimit = lim;
  return true;
}

// A claim scene "misN" names one of the claims by its number ("mis" alone is the first); a
// number that names none, or letters, would quietly run another claim or none. False with
// o.error set. Any other name is a scene or, unknown, a plain run.
static bool ClaimSceneOk(const char *opt, const char *sc, RunOpts &o) {
  if (std::strncmp(sc, "mis", 3) != 0 || !sc[3]) return true;
  if (gMissions.empty()) GenMissions();  // a fixed list: building it early changes nothing
  const int count = (int)gMissions.size();
  bool digits = true;
  for (const char *p = sc + 3; *p; p++) digits = digits && *p >= '0' && *p <= '9';
  long long v;
  if (digits && ParseInt(sc + 3, &v) && v < count) return true;
  std::snprintf(o.error, sizeof o.error, "%s: '%.40s' names no claim (mis0 to mis%d)", opt, sc, count - 1);
  return false;
}

// --shot SCENE PREFIX FRAMES; false with o.error set when a value cannot be used. A scripted
// run that cannot do what was asked must fail, never fall back to a game that waits for a
// player.
static bool ParseShot(const char *sc, const char *pre, const char *fr, RunOpts &o) {
  if (std::strlen(sc) >= sizeof o.scene) {
    std::snprintf(o.error, sizeof o.error, "--shot: the scene name is too long (at most %d characters)", (int)sizeof o.scene - 1);
    return false;
  }
  if (std::strlen(pre) >= sizeof o.prefix) {
    std::snprintf(o.error, sizeof o.error, "--shot: the prefix is too long (at most %d characters)", (int)sizeof o.prefix - 1);
    return false;
  }
  if (!ClaimSceneOk("--shot", sc, o) || !ParseFrameList(fr, o)) return false;
  o.test = true; o.soak = false;
  std::snprintf(o.scene, sizeof o.scene, "%s", sc);
  std::snprintf(o.prefix, sizeof o.prefix, "%s", pre);
  return true;
}

// --soak SCENE SECONDS; false with o.error set when a value cannot be used.
static bool ParseSoak(const char *sc, const char *sec, RunOpts &o) {
  long long v;
  if (std::strlen(sc) >= sizeof o.scene) {
    std::snprintf(o.error, sizeof o.error, "--soak: the scene name is too long (at most %d characters)", (int)sizeof o.scene - 1);
    return false;
  }
  if (!ClaimSceneOk("--soak", sc, o)) return false;
  // 0 would be no limit at all: a scripted run that never ends.
  if (!ParseInt(sec, &v) || v < 1 || v > 10000000) {
    std::snprintf(o.error, sizeof o.error, "--soak: '%.60s' is not a whole number of seconds (1 to 10000000)", sec);
    return false;
  }
  o.test = true; o.soak = true;
  std::snprintf(o.scene, sizeof o.scene, "%s", sc);
  o.shotCount = 0;
  o.frameLimit = (int)(v * 60);
  return true;
}

RunOpts ParseArgs(int argc, char **argv) {
  RunOpts o;
  auto value = [&](int i) -> const char * { return (i < argc && !IsOption(argv[i])) ? argv[i] : nullptr; };
  for (int i = 1; i < argc; i++) {
    const char *a = argv[i];
    if (!std::strcmp(a, "--monitor")) {
      long long v;
      // Any index outside the monitors leaves the window where the system put it.
      if (ParseInt(value(i + 1), &v)) { o.monitor = v >= 0 && v <= 1000 ? (int)v : -1; o.monitorSet = true; i++; }
    } else if (!std::strcmp(a, "--shot")) {
      const char *sc = value(i + 1), *pre = value(i + 2), *fr = value(i + 3);
      if (!sc || !pre || !fr) {
        std::snprintf(o.error, sizeof o.error, "--shot needs SCENE PREFIX F1,F2,... (see gromby --help)");
        return o;
      }
      if (!ParseShot(sc, pre, fr, o)) return o;
      i += 3;
    } else if (!std::strcmp(a, "--soak")) {
      const char *sc = value(i + 1), *sec = value(i + 2);
      if (!sc || !sec) {
        std::snprintf(o.error, sizeof o.error, "--soak needs SCENE SECONDS (see gromby --help)");
        return o;
      }
      if (!ParseSoak(sc, sec, o)) return o;
      i += 2;
    } else if (!std::strcmp(a, "--audio")) {
      o.audio = true;
    } else if (!std::strcmp(a, "--nocomic")) {
      o.noComic = true;
    } else if (!std::strcmp(a, "--autopilot")) {
      o.autopilot = true;
    } else if (!std::strcmp(a, "--seed")) {
      // 0 would stick the generator at zero; a number cut to 32 bits would be another seed.
      const char *n = value(i + 1);
      long long v;
      if (!n) {
        std::snprintf(o.error, sizeof o.error, "--seed needs a number from 1 to 4294967295");
        return o;
      }
      if (!ParseInt(n, &v) || v < 1 || v > 4294967295LL) {
        std::snprintf(o.error, sizeof o.error, "--seed: '%.60s' is not a seed (a whole number from 1 to 4294967295)", n);
        return o;
      }
      o.seed = (uint32_t)v;
      o.seedSet = true;
      i++;
    } else if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
      o.help = true;
    } else if (!std::strcmp(a, "--version")) {
      o.version = true;
    } else if (!std::strcmp(a, "--list-scenes")) {
      o.listScenes = true;
    } else if (!std::strcmp(a, "--record") || !std::strcmp(a, "--replay") || !std::strcmp(a, "--reseal") ||
               !std::strcmp(a, "--data")) {
      // A missing path would otherwise start a plain game that writes the player's own folder.
      const char *f = value(i + 1);
      if (!f || !*f) {
        std::snprintf(o.error, sizeof o.error, "%s needs %s", a, std::strcmp(a, "--data") ? "FILE" : "DIR");
        return o;
      }
      i++;
      if (!std::strcmp(a, "--record")) o.record = f;
      else if (!std::strcmp(a, "--replay")) o.replay = f;
      else if (!std::strcmp(a, "--data")) o.data = f;
      else o.reseal = f, o.verify = true;
    } else if (!std::strcmp(a, "--verify")) {
      o.verify = true;
    } else if (a[0] == '-') {
      // Still ignored, as always; named once so a typo does not pass unnoticed.
      bool seen = false;
      for (int k = 0; k < o.unknownCount; k++) seen = seen || !std::strcmp(o.unknown[k], a);
      if (!seen && o.unknownCount < 8) o.unknown[o.unknownCount++] = a;
    }
  }
  if (o.verify && !o.replay) std::snprintf(o.error, sizeof o.error, "--verify needs --replay FILE");
  if (o.replay && o.test) std::snprintf(o.error, sizeof o.error, "--replay cannot be combined with --shot or --soak");
  return o;
}

const char *UsageText() {
  return "Usage: gromby [OPTION]...\n"
         "A super-strong hero wrecks a city; every wreck is booked as insurance damages.\n"
         "\n"
         "  --monitor N                   open on monitor N (0-based)\n"
         "  --nocomic                     start with the comic-book filter off\n"
         "  --data DIR                    keep the player's files (save, mute, settings, replays) in DIR\n"
         "  --shot SCENE PREFIX F1,F2,... scripted run of SCENE; saves the listed frames as PREFIX_F.png\n"
         "  --soak SCENE SECONDS          scripted run with the built-in bot; writes bot_log.txt\n"
         "  --autopilot                   with --soak misN: the autopilot plays the claim instead of the bot\n"
         "  --seed N                      in a scripted run, seed the generator with N (1 to 4294967295) instead of the fixed seed\n"
         "  --audio                       in a scripted run, still create the sounds (muted)\n"
         "  --record FILE                 also record every attempt of this run into FILE\n"
         "  --replay FILE                 play the replay FILE (SPACE pause, F faster, ESC leave)\n"
         "  --verify                      with --replay: no window, check every checksum (exit 0 all matched,\n"
         "                                3 diverged or none compared, 2 unreadable or damaged)\n"
         "  --reseal FILE                 with --replay: play it under this game's rules and write it to FILE with their checksums\n"
         "  --help, -h                    print this help and exit\n"
         "  --version                     print the version and exit\n"
         "  --list-scenes                 print the scripted scenes (for --shot and --soak), one a line, and exit\n"
         "\n"
         "The player's files live in $XDG_DATA_HOME/gromby/ (default ~/.local/share/gromby/);\n"
         "on Windows in %APPDATA%\\gromby\\.\n"
         "Exit status: 0 done, 1 a failed write or a lost display, 2 an unusable value or a damaged\n"
         "file, 3 a replay that diverged or verified nothing, 128+N ended by signal N.\n"
         "See gromby(6) for the scenes, files and environment variables.\n";
}

int EarlyOptions(const RunOpts &o, FILE *out, FILE *err) {
  if (o.help) {
    std::fputs(UsageText(), out);
    return 0;
  }
  if (o.version) {
    std::fprintf(out, "gromby %s\n", GAME_VERSION);
    return 0;
  }
  if (o.listScenes) {
    PrintScenes(out);
    return 0;
  }
  for (int k = 0; k < o.unknownCount; k++)
    std::fprintf(err, "gromby: unknown option %s ignored (see gromby --help)\n", o.unknown[k]);
  return -1;
}

void StartUpState(const RunOpts &o) {
  gTestMode = o.test;
  std::snprintf(gScene, sizeof gScene, "%s", o.scene);
  if (o.noComic) gComic = gComicK = 0;
  gSeed = o.test ? (o.seedSet ? o.seed : 987654321u) : ((uint32_t)std::time(nullptr) | 1u);
  gAutopilot = o.test && o.soak && o.autopilot;
  gAuto = Autopilot{};
  ResetBot();
  gSun = V3Norm(V3(0.62f, 0.5f, 0.45f));
}

int ChooseMonitor(const RunOpts &o, int count) {
  int m = o.monitorSet ? o.monitor : (count >= 2 ? 1 : -1);
  // A negative or unknown index leaves the window where the system put it.
  return (m >= 0 && m < count) ? m : -1;
}
