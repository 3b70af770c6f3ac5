// Replay files: what --replay and the claims board read.
#include "fuzz.h"
#include "app/app.h"

namespace {
int FuzzReplay(const uint8_t *data, size_t size) {
  static Replay r;
  char why[256] = "";
  if (!ParseReplay(data, size, r, why, sizeof why)) {
    FUZZ_CHECK(why[0] != 0);  // a refusal always says why
    return 0;
  }
  // An accepted file is a whole replay: every segment's frames as many as its header says.
  for (const ReplaySegment &s : r.segs) {
    FUZZ_CHECK(s.frames.size() == s.head.frames);
    for (const ReplayFrame &f : s.frames) FUZZ_CHECK(f.evN <= REPLAY_MAX_EVENTS);
  }
  return 0;
}
}  // namespace

FUZZ_TARGET(replay, FuzzReplay)
