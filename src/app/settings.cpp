// The player's settings: the record the OPTIONS screen changes and the file that keeps it.
#include "app/app.h"
#include "hero/hero.h"

Settings gSettings;
const char *gSettingsPath = "gromby_settings.txt";

// First cut: the record in memory only; the file and the effects come next.
bool ParseSettings(const char *, size_t, Settings &, Binding[ACTION_COUNT][BIND_SLOTS]) { return false; }
void LoadSettings() {}
bool SaveSettings() { return false; }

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

void ApplySettings() { ApplyDisplaySettings(); }
