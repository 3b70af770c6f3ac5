// The player's settings: the record the OPTIONS screen changes, the file that keeps it, and
// putting it into force.
#include "app/state.h"
#include "app/files.h"
#include "app/menus.h"
#include "claims/claims.h"
#include "hero/hero.h"
#include "render/render.h"
#include "sound/sound.h"
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

Settings gSettings;
const char *gSettingsPath = "gromby_settings.txt";
bool gSettingsWarned = false;

namespace {

enum FieldType { F_FLOAT, F_BOOL, F_INT, F_CHOICE };
// Names of the choices of an F_CHOICE field, by value.
const char *const DISPLAY_NAMES[] = {"windowed", "borderless", nullptr};
const char *const SCALE_NAMES[] = {"1080", "window", "75", "50", nullptr};

struct Field {
  const char *name;
  int type;
  size_t offset;
  float lo, hi;                 // F_FLOAT and F_INT range
  const char *const *choices;   // F_CHOICE
};

#define AT(m) offsetof(Settings, m)
const Field FIELDS[] = {
    {"mouse_sensitivity", F_FLOAT, AT(mouseSens), 0.1f, 4, nullptr},
    {"invert_mouse_y", F_BOOL, AT(invertMouseY), 0, 1, nullptr},
    {"pad_sensitivity", F_FLOAT, AT(padSens), 0.1f, 4, nullptr},
    {"invert_pad_y", F_BOOL, AT(invertPadY), 0, 1, nullptr},
    {"vibration", F_BOOL, AT(vibration), 0, 1, nullptr},
    {"vibration_strength", F_FLOAT, AT(vibrationStrength), 0, 1, nullptr},
    {"sprint_toggle", F_BOOL, AT(sprintToggle), 0, 1, nullptr},
    {"master_volume", F_FLOAT, AT(masterVolume), 0, 1, nullptr},
    {"music_volume", F_FLOAT, AT(musicVolume), 0, 1, nullptr},
    {"effects_volume", F_FLOAT, AT(effectsVolume), 0, 1, nullptr},
    {"display_mode", F_CHOICE, AT(displayMode), 0, 0, DISPLAY_NAMES},
    {"monitor", F_INT, AT(monitor), -1, 63, nullptr},
    {"vsync", F_BOOL, AT(vsync), 0, 1, nullptr},
    {"render_scale", F_CHOICE, AT(renderScale), 0, 0, SCALE_NAMES},
    {"window_x", F_INT, AT(windowX), -100000, 100000, nullptr},
    {"window_y", F_INT, AT(windowY), -100000, 100000, nullptr},
    {"window_width", F_INT, AT(windowW), 0, 16384, nullptr},
    {"window_height", F_INT, AT(windowH), 0, 16384, nullptr},
    {"screen_shake", F_FLOAT, AT(shake), 0, 1, nullptr},
    {"cap_flashes", F_BOOL, AT(capFlashes), 0, 1, nullptr},
    {"speed_effects", F_FLOAT, AT(speedEffects), 0, 1, nullptr},
    {"comic", F_BOOL, AT(comic), 0, 1, nullptr},
};
#undef AT

// File names of the bindings, in Action order.
const char *const KEY_FIELDS[ACTION_COUNT] = {
    "key_forward", "key_back", "key_left", "key_right", "key_sprint", "key_jump", "key_punch", "key_clap", "key_grab",
    "key_rip",     "key_rage", "key_beam", "key_map",   "key_mute",  "key_pink", "key_help", "key_comic",
};

constexpr size_t MAX_LINE = 255;

float &FloatAt(Settings &s, const Field &f) { return *reinterpret_cast<float *>(reinterpret_cast<char *>(&s) + f.offset); }
bool &BoolAt(Settings &s, const Field &f) { return *reinterpret_cast<bool *>(reinterpret_cast<char *>(&s) + f.offset); }
int &IntAt(Settings &s, const Field &f) { return *reinterpret_cast<int *>(reinterpret_cast<char *>(&s) + f.offset); }
float FloatOf(const Settings &s, const Field &f) { return FloatAt(const_cast<Settings &>(s), f); }
bool BoolOf(const Settings &s, const Field &f) { return BoolAt(const_cast<Settings &>(s), f); }
int IntOf(const Settings &s, const Field &f) { return IntAt(const_cast<Settings &>(s), f); }

bool Space(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool SameWord(const char *a, size_t len, const char *word) {
  size_t n = std::strlen(word);
  if (n != len) return false;
  for (size_t i = 0; i < len; i++) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

bool NameChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

// A number filling the whole value, finite. `v` is NUL-terminated (a copy of the line).
bool Number(const char *v, double &out) {
  if (!*v) return false;
  char *end = nullptr;
  double d = std::strtod(v, &end);
  if (end == v || *end || !std::isfinite(d)) return false;
  out = d;
  return true;
}

bool Flag(const char *v, size_t len, bool &out) {
  for (const char *w : {"1", "on", "true", "yes"})
    if (SameWord(v, len, w)) { out = true; return true; }
  for (const char *w : {"0", "off", "false", "no"})
    if (SameWord(v, len, w)) { out = false; return true; }
  return false;
}

float Clamp(double v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : (float)v); }

// One value into its field; false (and the default in place) when it is unusable.
bool SetField(Settings &s, const Field &f, const char *v, size_t len) {
  static const Settings DEFAULTS;
  double d = 0;
  bool b = false;
  switch (f.type) {
  case F_FLOAT:
    if (Number(v, d)) { FloatAt(s, f) = Clamp(d, f.lo, f.hi); return true; }
    FloatAt(s, f) = FloatOf(DEFAULTS, f);
    return false;
  case F_INT:
    if (Number(v, d)) { IntAt(s, f) = (int)std::lround(Clamp(d, f.lo, f.hi)); return true; }
    IntAt(s, f) = IntOf(DEFAULTS, f);
    return false;
  case F_BOOL:
    if (Flag(v, len, b)) { BoolAt(s, f) = b; return true; }
    BoolAt(s, f) = BoolOf(DEFAULTS, f);
    return false;
  default:
    for (int i = 0; f.choices[i]; i++)
      if (SameWord(v, len, f.choices[i])) { IntAt(s, f) = i; return true; }
    IntAt(s, f) = IntOf(DEFAULTS, f);
    return false;
  }
}

// "R" or "R, MOUSE 3": the action's slots in order, each moved there with the usual swap. An
// unknown name, ESC, or more than two names leave the action as it was.
bool SetBinding(Binding bind[ACTION_COUNT][BIND_SLOTS], int action, const char *v, size_t len) {
  Binding want[BIND_SLOTS] = {{BIND_NONE, 0}, {BIND_NONE, 0}};
  int n = 0;
  size_t i = 0;
  while (i <= len) {
    size_t j = i;
    while (j < len && v[j] != ',') j++;
    size_t a = i, b = j;
    while (a < b && Space(v[a])) a++;
    while (b > a && Space(v[b - 1])) b--;
    if (n == BIND_SLOTS) return false;
    Binding got = BindingFromName(v + a, b - a);
    if (got.device == BIND_NONE || (got.device == BIND_KEY && got.code == (int)Key::Escape)) return false;
    if (n == 1 && got.device == want[0].device && got.code == want[0].code) return false;
    want[n++] = got;
    i = j + 1;
  }
  for (int k = 0; k < BIND_SLOTS; k++) {
    if (want[k].device != BIND_NONE) RebindIn(bind, action, k, want[k]);
    else bind[action][k] = want[k];  // the slot is emptied: nothing else loses a key
  }
  return true;
}

void Keep(SettingsKept *kept, const char *line, size_t len) {
  if (!kept || kept->len + len + 1 >= sizeof kept->text) return;  // full: the rest is dropped
  std::memcpy(kept->text + kept->len, line, len);
  kept->len += len;
  kept->text[kept->len++] = '\n';
  kept->text[kept->len] = 0;
}

// One line (without its line break). Returns false for a damaged line.
bool ParseLine(const char *line, size_t len, Settings &s, Binding bind[ACTION_COUNT][BIND_SLOTS], SettingsKept *kept) {
  size_t a = 0, b = len;
  while (a < b && Space(line[a])) a++;
  while (b > a && Space(line[b - 1])) b--;
  if (a == b || line[a] == '#') return true;
  if (b - a > MAX_LINE) return false;
  char copy[MAX_LINE + 1];
  std::memcpy(copy, line + a, b - a);
  copy[b - a] = 0;
  size_t n = b - a;
  size_t nameEnd = 0;
  while (nameEnd < n && NameChar(copy[nameEnd])) nameEnd++;
  size_t eq = nameEnd;
  while (eq < n && Space(copy[eq])) eq++;
  if (nameEnd == 0 || eq >= n || copy[eq] != '=') return false;
  size_t v = eq + 1;
  while (v < n && Space(copy[v])) v++;
  const char *value = copy + v;
  size_t valueLen = n - v;
  for (const Field &f : FIELDS)
    if (SameWord(copy, nameEnd, f.name)) return SetField(s, f, value, valueLen);
  for (int act = 0; act < ACTION_COUNT; act++)
    if (SameWord(copy, nameEnd, KEY_FIELDS[act])) return SetBinding(bind, act, value, valueLen);
  Keep(kept, copy, n);  // someone else's setting: not ours to judge
  return true;
}

// The shortest text that reads back as exactly `v`.
void PutFloat(char *out, size_t cap, float v) {
  for (int digits = 1; digits <= 9; digits++) {
    std::snprintf(out, cap, "%.*g", digits, (double)v);
    if (std::strtof(out, nullptr) == v) return;
  }
}

}  // namespace

bool ParseSettings(const char *text, size_t len, Settings &s, Binding bind[ACTION_COUNT][BIND_SLOTS],
                   SettingsKept *kept) {
  if (kept) {
    kept->len = 0;
    kept->text[0] = 0;
    kept->damaged = 0;
  }
  if (!text) return len == 0;
  if (len >= 3 && (unsigned char)text[0] == 0xEF && (unsigned char)text[1] == 0xBB && (unsigned char)text[2] == 0xBF) {
    text += 3;  // a byte-order mark some editors put first
    len -= 3;
  }
  // A binary file is not a settings file at all, however many '=' it happens to hold.
  for (size_t i = 0; i < len; i++) {
    unsigned char c = (unsigned char)text[i];
    if (c < 0x20 && c != '\n' && c != '\r' && c != '\t') return false;
  }
  int good = 0, damaged = 0;
  size_t start = 0;
  while (start < len) {
    size_t end = start;
    while (end < len && text[end] != '\n') end++;
    if (ParseLine(text + start, end - start, s, bind, kept)) good++;
    else damaged++;
    start = end + 1;
  }
  if (kept) kept->damaged = damaged;
  // Only damage and nothing that reads as settings: this is some other text.
  return good > 0 || damaged == 0;
}

size_t FormatSettings(const Settings &s, const Binding bind[ACTION_COUNT][BIND_SLOTS], const SettingsKept *kept,
                      char *out, size_t cap) {
  size_t n = 0;
  bool fits = true;
  auto put = [&](const char *a, const char *b) {
    int w = std::snprintf(out + n, cap - n, "%s = %s\n", a, b);
    if (w < 0 || (size_t)w >= cap - n) fits = false;
    else n += (size_t)w;
  };
  if (!out || cap == 0) return 0;
  out[0] = 0;
  const char *head = "# GROMBY settings: one `name = value` a line (see the README).\n";
  if (std::strlen(head) < cap) {
    std::memcpy(out, head, std::strlen(head) + 1);
    n = std::strlen(head);
  } else {
    fits = false;
  }
  char value[64];
  for (const Field &f : FIELDS) {
    switch (f.type) {
    case F_FLOAT: PutFloat(value, sizeof value, FloatOf(s, f)); break;
    case F_BOOL: std::snprintf(value, sizeof value, "%s", BoolOf(s, f) ? "on" : "off"); break;
    case F_INT: std::snprintf(value, sizeof value, "%d", IntOf(s, f)); break;
    default: {
      int c = IntOf(s, f), count = 0;
      while (f.choices[count]) count++;
      std::snprintf(value, sizeof value, "%s", f.choices[c >= 0 && c < count ? c : 0]);
    }
    }
    put(f.name, value);
  }
  for (int a = 0; a < ACTION_COUNT; a++) {
    const char *first = BindingName(bind[a][0]), *second = BindingName(bind[a][1]);
    std::snprintf(value, sizeof value, "%s%s%s", first, *second ? ", " : "", second);
    if (*value) put(KEY_FIELDS[a], value);
  }
  if (kept && kept->len > 0) {
    if (n + kept->len < cap) {
      std::memcpy(out + n, kept->text, kept->len);
      n += kept->len;
      out[n] = 0;
    } else {
      fits = false;
    }
  }
  return fits ? n : 0;
}

namespace {
SettingsKept sKept;  // the file's lines this version does not know, written back on save
bool sLeaveAlone = false;  // the file could not be read, or not kept as .bad: never replace it
std::string sLeftPath;     // the file that verdict is about: another path starts clean
bool LeaveAlone() { return sLeaveAlone && sLeftPath == gSettingsPath; }
}  // namespace

void LoadSettings() {
  if (gTestMode || !gSettingsPath || !*gSettingsPath) return;
  sKept = SettingsKept{};  // what an earlier file kept or counted is not this file's
  static char buf[KEPT_FILE_MAX];
  sLeaveAlone = false;
  sLeftPath = gSettingsPath;
  FileRead r = ReadSmallFile(gSettingsPath, buf, sizeof buf);
  Settings s;
  Binding bind[ACTION_COUNT][BIND_SLOTS];
  DefaultBindings(bind);
  const char *problem = nullptr;
  if (r.state == FILE_BAD) problem = r.why ? r.why : std::strerror(r.err ? r.err : EIO);
  else if (r.cut) problem = "too long";
  else if (r.state == FILE_PRESENT && !ParseSettings(buf, r.len, s, bind, &sKept)) problem = "not a settings file";
  // A damaged file is kept as .bad before anything replaces it (every byte: a file too long to
  // read whole included); one that could not be read, or kept, is never replaced.
  char kept[SYS_PATH_MAX + 16] = "";
  const char *keepWhy = nullptr;
  if (r.state == FILE_BAD) {
    sLeaveAlone = true;
  } else if (problem || sKept.damaged > 0) {
    char target[SYS_PATH_MAX];
    int err = 0;
    if (CheckFile(gSettingsPath, target, sizeof target).state != FILE_PRESENT ||
        !KeepBadCopy(gSettingsPath, target, buf, r.len, kept, sizeof kept, &err)) {
      sLeaveAlone = true;
      kept[0] = 0;
      keepWhy = std::strerror(err ? err : EIO);
    }
  }
  char tail[SYS_PATH_MAX + 128];
  if (sLeaveAlone)
    std::snprintf(tail, sizeof tail, "; the file is left as it is and changes will not be kept%s%s%s",
                  keepWhy ? " (cannot keep a copy: " : "", keepWhy ? keepWhy : "", keepWhy ? ")" : "");
  else
    std::snprintf(tail, sizeof tail, "; the file is kept as %s", kept);
  if (problem) {
    s = Settings{};
    DefaultBindings(bind);
    sKept.len = 0;
    sKept.damaged = 0;
    std::fprintf(stderr, "gromby: could not read the settings (%s): %s; playing with the defaults%s\n", gSettingsPath,
                 problem, tail);
  } else if (sKept.damaged > 0) {
    std::fprintf(stderr, "gromby: the settings (%s) have %d damaged line(s); those keep their defaults%s\n", gSettingsPath,
                 sKept.damaged, tail);
  }
  gSettings = s;
  std::memcpy(gBind, bind, sizeof bind);
  gComicK = gComic = gSettings.comic ? 1.0f : 0.0f;  // no fade at start-up
  ApplySettings();
}

bool SaveSettings() {
  if (gTestMode || !gSettingsPath || !*gSettingsPath || LeaveAlone()) return false;
  static char text[KEPT_FILE_MAX + 16 * 1024];  // every kept line fits
  size_t n = FormatSettings(gSettings, gBind, &sKept, text, sizeof text);
  const char *why = nullptr;
  int err = 0;
  if (n > 0 && WriteFileSafely(gSettingsPath, text, n, &why, &err)) return true;
  if (!gSettingsWarned) {
    gSettingsWarned = true;
    std::fprintf(stderr, "gromby: could not save the settings (%s): %s\n", gSettingsPath,
                 n == 0 ? "too long" : (why ? why : std::strerror(err ? err : EIO)));
  }
  return false;
}

void ResetSettingsPage(int page) {
  Settings d;
  Settings &s = gSettings;
  switch (page) {
  case PAGE_CONTROLS:
    s.mouseSens = d.mouseSens, s.invertMouseY = d.invertMouseY, s.padSens = d.padSens;
    s.invertPadY = d.invertPadY, s.vibration = d.vibration, s.vibrationStrength = d.vibrationStrength;
    s.sprintToggle = d.sprintToggle;
    DefaultBindings(gBind);
    break;
  case PAGE_SOUND:
    s.masterVolume = d.masterVolume, s.musicVolume = d.musicVolume, s.effectsVolume = d.effectsVolume;
    break;
  case PAGE_DISPLAY:
    s.displayMode = d.displayMode, s.monitor = d.monitor, s.vsync = d.vsync, s.renderScale = d.renderScale;
    break;
  case PAGE_COMFORT:
    s.shake = d.shake, s.capFlashes = d.capFlashes, s.speedEffects = d.speedEffects, s.comic = d.comic;
    break;
  }
}

void ApplySettings() {
  const Settings &s = gSettings;
  // Sound: M's silence stays until M lifts it.
  if (!muted) AudioSetMasterVolume(s.masterVolume);
  gEffectsVolume = s.effectsVolume;
  SetMusicVolume(s.musicVolume);
  // Comfort.
  gShakeScale = s.shake;
  gSpeedScale = s.speedEffects;
  gFlashCap = s.capFlashes ? FLASH_CAP : 1.0f;
  gComic = s.comic ? 1.0f : 0.0f;
  // Controls (the mouse and pad sensitivities are read where they turn the camera).
  gSprintToggle = s.sprintToggle;
  // Claim texts are strings: rebuilt only when a binding changed, so applying a volume or a
  // slider every frame allocates nothing.
  static Binding labelled[ACTION_COUNT][BIND_SLOTS];
  static bool once = false;
  if (!once || std::memcmp(labelled, gBind, sizeof labelled) != 0) {
    std::memcpy(labelled, gBind, sizeof labelled);
    once = true;
    RelabelMissions();
  }
  ApplyDisplaySettings();
}
