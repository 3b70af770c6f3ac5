// Replay files: what --replay and the claims board read.
#include "fuzz.h"
#include "app/app.h"
#include <zlib.h>
#include <vector>

namespace {
void Check(const uint8_t *data, size_t size) {
  static Replay r;
  char why[256] = "";
  if (!ParseReplay(data, size, r, why, sizeof why)) {
    FUZZ_CHECK(why[0] != 0);  // a refusal always says why
    FUZZ_CHECK(r.segs.empty());
    return;
  }
  // An accepted file is a whole replay: every segment's frames as many as its header says.
  for (const ReplaySegment &s : r.segs) {
    FUZZ_CHECK(s.frames.size() == s.head.frames);
    for (const ReplayFrame &f : s.frames) FUZZ_CHECK(f.evN <= REPLAY_MAX_EVENTS);
  }
  for (const char *c = r.game; *c; c++) FUZZ_CHECK(*c >= 0x20 && *c <= 0x7e);
}

int FuzzReplay(const uint8_t *data, size_t size) {
  Check(data, size);
  // Mutations almost never keep the file's checksum right: the same bytes again with their
  // checksum made to match, so the reader behind it is fuzzed too.
  if (size < 4) return 0;
  static std::vector<uint8_t> sealed;
  sealed.assign(data, data + size);
  uint32_t c = (uint32_t)crc32(0L, sealed.data(), (uInt)(size - 4));
  for (int i = 0; i < 4; i++) sealed[size - 4 + i] = (uint8_t)(c >> (8 * i));
  Check(sealed.data(), size);
  return 0;
}
}  // namespace

FUZZ_TARGET(replay, FuzzReplay)
