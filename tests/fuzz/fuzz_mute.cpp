// The mute file: what LoadMute reads at start-up.
#include "fuzz.h"
#include "app/app.h"
#include <cstring>

namespace {
char sText[KEPT_FILE_MAX + 3];

int FuzzMute(const uint8_t *data, size_t size) {
  bool cut = false;
  size_t len = FuzzText(data, size, sText, KEPT_FILE_MAX, &cut);
  if (cut) len = DropCutItem(sText, len);
  bool muted = ParseMute(sText);
  // Only the first item counts: a zero after the text changes nothing.
  len = std::strlen(sText);
  std::memcpy(sText + len, "\n0", 3);
  FUZZ_CHECK(ParseMute(sText) == muted);
  return 0;
}
}  // namespace

FUZZ_TARGET(mute, FuzzMute)
