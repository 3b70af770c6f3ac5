// The save file: what LoadSave and WriteSave read.
#include "fuzz.h"
#include "app/app.h"
#include <cmath>
#include <cstring>

namespace {
char sText[KEPT_FILE_MAX + 1];

bool SameStars(const SaveData &a, const SaveData &b) {
  for (int i = 0; i < 16; i++)
    if (a.stars[i] != b.stars[i]) return false;
  return true;
}

int FuzzSave(const uint8_t *data, size_t size) {
  bool cut = false;
  size_t len = FuzzText(data, size, sText, KEPT_FILE_MAX, &cut);
  if (cut) DropCutItem(sText, len);
  SaveData d = ParseSave(sText);
  for (int s : d.stars) FUZZ_CHECK(s >= 0 && s <= 3);
  FUZZ_CHECK(std::isfinite(d.xp) && d.xp >= 0);

  // What the game writes back must read as the same progress (XP to the whole dollar) and
  // write the same text again.
  char once[512], twice[512];
  size_t n1 = FormatSave(d, once, sizeof once);
  FUZZ_CHECK(n1 + 1 < sizeof once);  // never cut: the whole save fits
  SaveData e = ParseSave(once);
  FUZZ_CHECK(!e.damaged);
  FUZZ_CHECK(SameStars(d, e));
  FUZZ_CHECK(e.xp == std::nearbyint(d.xp));
  size_t n2 = FormatSave(e, twice, sizeof twice);
  FUZZ_CHECK(n1 == n2 && std::memcmp(once, twice, n1) == 0);
  return 0;
}
}  // namespace

FUZZ_TARGET(save, FuzzSave)
