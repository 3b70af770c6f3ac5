// The settings file: what LoadSettings reads at start-up (normal play only).
#include "fuzz.h"
#include "app/app.h"
#include "hero/hero.h"
#include <cmath>

namespace {
// LoadSettings reads at most this much, NUL-terminated, and passes what it read; keep the two equal.
constexpr size_t SETTINGS_READ_MAX = KEPT_FILE_MAX;
char sText[SETTINGS_READ_MAX + 1];

bool Within(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

int FuzzSettings(const uint8_t *data, size_t size) {
  bool cut = false;
  size_t len = FuzzText(data, size, sText, SETTINGS_READ_MAX, &cut);
  Settings s;
  static Binding bind[ACTION_COUNT][BIND_SLOTS];
  DefaultBindings(bind);
  ParseSettings(sText, len, s, bind);
  // Whatever the file says, the game starts with values it can use.
  FUZZ_CHECK(Within(s.mouseSens, 0.1f, 4));
  FUZZ_CHECK(Within(s.padSens, 0.1f, 4));
  FUZZ_CHECK(Within(s.vibrationStrength, 0, 1));
  FUZZ_CHECK(Within(s.masterVolume, 0, 1));
  FUZZ_CHECK(Within(s.musicVolume, 0, 1));
  FUZZ_CHECK(Within(s.effectsVolume, 0, 1));
  FUZZ_CHECK(Within(s.shake, 0, 1));
  FUZZ_CHECK(Within(s.speedEffects, 0, 1));
  FUZZ_CHECK(s.displayMode == DISPLAY_WINDOWED || s.displayMode == DISPLAY_BORDERLESS);
  FUZZ_CHECK(s.renderScale >= RENDER_1080 && s.renderScale <= RENDER_50);
  FUZZ_CHECK(s.monitor >= -1);
  FUZZ_CHECK(s.windowW >= 0 && s.windowH >= 0);
  for (auto &action : bind)
    for (const Binding &b : action) {
      // A bound key or button is one the game knows (its code indexes the key tables).
      FUZZ_CHECK(b.device == BIND_NONE || b.device == BIND_KEY || b.device == BIND_MOUSE);
      FUZZ_CHECK(b.device == BIND_NONE || *BindingName(b));
    }
  return 0;
}
}  // namespace

FUZZ_TARGET(settings, FuzzSettings)
