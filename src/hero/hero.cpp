// The hero record, the input snapshot and their resets.
#include "hero/hero.h"
#include "world/world.h"
#include <cmath>
#include <cstring>

// Keeps the hero record and the input snapshot that the other hero code shares, builds their
// starting values, and owns the table of key bindings. Rebinding swaps, so a key does not end up
// on two actions, and names are translated both ways between bindings and text. Texts with {MARK}
// places are filled from gBind at the time of asking. KeyText notices a changed table by comparing
// it with its own copy, so whoever rebinds a key need not tell it.
Input In = {};
Hero H = HeroInitial();

// The empty initialiser zeroes the whole record, so only fields that start at something else are
// set. held must be -1 because 0 is a real car index, and squash and scale must be 1 because
// DrawHero multiplies the body by them.
Hero HeroInitial() {
  Hero h = {};
  h.onGround = true;
  h.hp = 1000;
  h.held = -1;
  h.armLSpread = h.armRSpread = 0.25f;
  h.armLBend = h.armRBend = 0.3f;
  h.squash = 1;
  h.scale = 1;
  h.beamE = 100;
  h.beamDir = V3(0, 0, 1);
  return h;
}

void ResetHero() {
  // Saved first, because assigning the whole record wipes it.
  bool pink = H.pink;
  H = HeroInitial();
  H.pink = pink;
  H.pos = V3(-32, 0, -32);
  gRideV = 0;
  gRideY = 0;
}

// Height is ignored; Impact tests it separately. At z = 0, x = 498 is exactly 72 away and gives
// false, while x = 500 gives true.
bool OverOpenWater(Vector3 p) {
  if (!(p.x > 280 && p.x < MOON_X)) return false;
  float dx = p.x - 426, dz = p.z;
  return dx * dx + dz * dz > 72.0f * 72.0f;
}

void MenuPose(float dt) {
  H.onGround = true;
  // Runs before the arm angles are set, so the hands-on-hips values win over the computed pose.
  PoseUpdate(dt, 0);
  H.armLPitch = H.armRPitch = 0.4f;
  H.armLSpread = H.armRSpread = 0.75f;
  H.armLBend = H.armRBend = 1.5f;
}

// The game's original keys, in Action order.
static constexpr Binding K(Key k) { return {BIND_KEY, (int)k}; }
static constexpr Binding B(MouseButton b) { return {BIND_MOUSE, (int)b}; }
static constexpr Binding NONE = {BIND_NONE, 0};
// The row number is the action, so a new Action needs its row at the same place. A row missing at
// the end still compiles and reads as BIND_NONE.
static const Binding DEFAULT_BINDINGS[ACTION_COUNT][BIND_SLOTS] = {
    {K(Key::W), NONE}, {K(Key::S), NONE}, {K(Key::A), NONE}, {K(Key::D), NONE},
    {K(Key::LeftShift), NONE},
    {K(Key::Space), NONE},
    {B(MouseButton::Left), NONE},
    {B(MouseButton::Right), NONE},
    {K(Key::E), NONE},
    {K(Key::F), NONE},
    {K(Key::Q), NONE},
    {K(Key::R), B(MouseButton::Middle)},
    {K(Key::Tab), NONE}, {K(Key::M), NONE}, {K(Key::P), NONE}, {K(Key::H), NONE}, {K(Key::C), NONE},
};
void DefaultBindings(Binding out[ACTION_COUNT][BIND_SLOTS]) {
  for (int a = 0; a < ACTION_COUNT; a++)
    for (int k = 0; k < BIND_SLOTS; k++) out[a][k] = DEFAULT_BINDINGS[a][k];
}

Binding gBind[ACTION_COUNT][BIND_SLOTS];
// Until this initialiser runs gBind is all zero, which reads as BIND_NONE everywhere.
[[maybe_unused]] static const bool BINDINGS_SET = (DefaultBindings(gBind), true); // before main: tests see them too

// With the defaults, putting SPACE on sprint gives jump LEFT SHIFT. Passing BIND_NONE clears the
// slot and swaps nothing. An action or slot out of range also returns false.
bool RebindIn(Binding table[ACTION_COUNT][BIND_SLOTS], int action, int slot, Binding b) {
  if (action < 0 || action >= ACTION_COUNT || slot < 0 || slot >= BIND_SLOTS) return false;
  if (b.device == BIND_KEY && b.code == (int)Key::Escape) return false; // ESC always pauses
  Binding old = table[action][slot];
  for (int a = 0; a < ACTION_COUNT; a++)
    for (int k = 0; k < BIND_SLOTS; k++)
      if (table[a][k].device == b.device && table[a][k].code == b.code && b.device != BIND_NONE) table[a][k] = old;
  // Written after the loop; if it came first, the loop would find b here and put the old binding
  // back.
  table[action][slot] = b;
  return true;
}

bool Rebind(int action, int slot, Binding b) { return RebindIn(gBind, action, slot, b); }

const char *BindingName(Binding b) {
  static const char *const KEYS[] = {
      "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
      "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
      "UP", "DOWN", "LEFT", "RIGHT", "ESC", "ENTER", "SPACE", "TAB", "BACKSPACE",
      "LEFT SHIFT", "RIGHT SHIFT", "LEFT CTRL", "RIGHT CTRL", "LEFT ALT", "RIGHT ALT",
      "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
  // This checks the count only. KEYS must also follow the order of Key, since the key code is the
  // index.
  static_assert(sizeof KEYS / sizeof KEYS[0] == (size_t)Key::Count, "a name for every key");
  static const char *const BUTTONS[] = {"MOUSE 1", "MOUSE 2", "MOUSE 3"};
  if (b.device == BIND_KEY && b.code >= 0 && b.code < (int)Key::Count) return KEYS[b.code];
  if (b.device == BIND_MOUSE && b.code >= 0 && b.code < (int)MouseButton::Count) return BUTTONS[b.code];
  return "";
}

const char *ActionKeyName(int action) {
  if (action < 0 || action >= ACTION_COUNT) return "";
  return BindingName(gBind[action][0]);
}

// Compares len characters of a, in any case and without needing a terminator, with the whole of b,
// which must be upper case. "F1" does not match "F12" because b has to end at len.
static bool SameText(const char *a, const char *b, size_t len) {
  for (size_t i = 0; i < len; i++) {
    char c = a[i];
    if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
    if (c != b[i] || !b[i]) return false;
  }
  return b[len] == 0;
}

Binding BindingFromName(const char *name, size_t len) {
  if (!name || len == 0) return NONE;
  for (int k = 0; k < (int)Key::Count; k++)
    if (SameText(name, BindingName(K((Key)k)), len)) return K((Key)k);
  for (int m = 0; m < (int)MouseButton::Count; m++) {
    Binding b = B((MouseButton)m);
    if (SameText(name, BindingName(b), len) || SameText(name, BindingScreenName(b), len)) return b;
  }
  // The short label from BindingLabel is in neither name table, so it needs its own test to be
  // read back.
  if (SameText(name, "SHIFT", len)) return K(Key::LeftShift);
  return NONE;
}

const char *BindingScreenName(Binding b) {
  if (b.device == BIND_MOUSE && b.code == (int)MouseButton::Left) return "LMB";
  if (b.device == BIND_MOUSE && b.code == (int)MouseButton::Right) return "RMB";
  if (b.device == BIND_MOUSE && b.code == (int)MouseButton::Middle) return "MMB";
  return BindingName(b);
}

const char *BindingLabel(Binding b) {
  if (b.device == BIND_KEY && b.code == (int)Key::LeftShift) return "SHIFT";
  return BindingScreenName(b);
}

const char *ActionLabel(int action) {
  if (action < 0 || action >= ACTION_COUNT) return "";
  return BindingLabel(gBind[action][0]);
}

// ---- texts that name keys

namespace {
struct Mark { const char *name; int action; };
const Mark MARKS[] = {
    {"FORWARD", ACTION_FORWARD}, {"BACK", ACTION_BACK}, {"LEFT", ACTION_LEFT}, {"RIGHT", ACTION_RIGHT},
    {"SPRINT", ACTION_SPRINT},   {"JUMP", ACTION_JUMP}, {"PUNCH", ACTION_PUNCH}, {"CLAP", ACTION_CLAP},
    {"GRAB", ACTION_GRAB},       {"RIP", ACTION_RIP},   {"RAGE", ACTION_RAGE},   {"BEAM", ACTION_BEAM},
    {"MAP", ACTION_MAP},         {"MUTE", ACTION_MUTE}, {"PINK", ACTION_PINK},   {"HELP", ACTION_HELP},
    {"COMIC", ACTION_COMIC},
};

// Appends text to a fixed buffer and drops what does not fit. One byte stays free for the
// terminator: with cap 4, three characters are stored.
struct Out {
  char *p;
  size_t cap, n;
  void Put(const char *s) {
    for (; *s; s++)
      if (n + 1 < cap) p[n++] = *s;
  }
};

// The four move keys as one word when each is a single letter ("WASD"), else with slashes.
void PutMove(Out &o) {
  // Not the enum's order, so that the default keys read WASD. One longer name, or an unbound key,
  // switches to slashes, as in UP/LEFT/DOWN/RIGHT.
  const int order[4] = {ACTION_FORWARD, ACTION_LEFT, ACTION_BACK, ACTION_RIGHT};
  bool letters = true;
  for (int a : order) letters = letters && std::strlen(ActionLabel(a)) == 1;
  for (int i = 0; i < 4; i++) {
    if (i > 0 && !letters) o.Put("/");
    o.Put(ActionLabel(order[i]));
  }
}

bool PutMark(Out &o, const char *name, size_t len) {
  if (len == 4 && std::strncmp(name, "MOVE", 4) == 0) { PutMove(o); return true; }
  if (len == 5 && std::strncmp(name, "BEAMS", 5) == 0) {
    o.Put(ActionLabel(ACTION_BEAM));
    const char *second = BindingLabel(gBind[ACTION_BEAM][1]);
    if (*second) { o.Put(" / "); o.Put(second); }
    return true;
  }
  // The length test is needed because strncmp alone would let {RA} match RAGE.
  for (const Mark &m : MARKS)
    if (std::strlen(m.name) == len && std::strncmp(m.name, name, len) == 0) { o.Put(ActionLabel(m.action)); return true; }
  return false;
}
}  // namespace

char *ExpandKeys(const char *tmpl, char *out, size_t cap) {
  if (!out || cap == 0) return out;
  Out o{out, cap, 0};
  for (const char *s = tmpl ? tmpl : ""; *s; s++) {
    const char *end = *s == '{' ? std::strchr(s, '}') : nullptr;
    // On a match s moves to the closing brace and the loop steps past it. An unknown mark has only
    // its opening brace copied here, so the rest follows as plain text.
    if (end && PutMark(o, s + 1, (size_t)(end - s - 1))) { s = end; continue; }
    char one[2] = {*s, 0};
    o.Put(one);
  }
  out[o.n] = 0;
  return out;
}

// The cache is looked up by the template's address, not its characters, so pass string literals or
// other text that stays put and unchanged.
const char *KeyText(const char *tmpl) {
  if (!tmpl || !std::strchr(tmpl, '{')) return tmpl;
  // A few dozen keyed texts exist; each keeps its slot for the run, so a pointer handed out
  // earlier (a banner's) keeps naming the same text.
  constexpr int SLOTS = 48;
  static const char *keys[SLOTS];
  static unsigned built[SLOTS];
  static char texts[SLOTS][192];
  static Binding seen[ACTION_COUNT][BIND_SLOTS];
  static unsigned gen = 1;
  static int used = 0, next = 0;
  if (std::memcmp(seen, gBind, sizeof seen) != 0) {
    std::memcpy(seen, gBind, sizeof seen);
    gen++;  // every text names the old keys: build each again when next asked for
  }
  int i = 0;
  while (i < used && keys[i] != tmpl) i++;
  if (i == used) {
    // The first 48 templates get a slot each; a 49th takes over slot 0, a 50th slot 1.
    i = used < SLOTS ? used++ : (next++ % SLOTS);
    keys[i] = tmpl;
    // gen starts at 1, so 0 marks the slot as stale and forces a build below.
    built[i] = 0;
  }
  if (built[i] != gen) {
    ExpandKeys(tmpl, texts[i], sizeof texts[i]);
    built[i] = gen;
  }
  return texts[i];
}

