// What recording costs a frame: the snapshot, the look, the frame's bytes into the fixed pool
// and, once a second, the state checksum, on the busiest world (chaos.h). Budget: under 20 µs a
// frame, with no heap allocation once the attempt has started.
#include <benchmark/benchmark.h>

#include "chaos.h"

#include "../tests/support/alloc_counter.h"

namespace {

void BM_RecordFrame(benchmark::State &state) {
  chaos::Build();
  gTestMode = false;  // recording is for played runs
  gDataFolder = nullptr;
  ReplayAttemptStart(REPLAY_ROAM);
  gGameState = GameState::Playing;
  long frame = 0;
  gAllocs = 0;
  for (auto _ : state) {
    // A player's frame: a varying step, movement, now and then a button and a turn.
    float dt = 0.0166f + 0.0001f * (float)(frame % 7);
    ReplayFrameBegin(dt);
    float yaw0 = camYaw, pitch0 = camPitch;
    In = Input{};
    In.moveZ = 1;
    In.sprint = frame % 90 < 40;
    In.punch = frame % 23 == 0;
    if (frame % 3 == 0) camYaw -= 0.0028f * (float)(frame % 11);
    ReplayNoteInput(yaw0, pitch0);
    ReplayFrameEnd();
    frame++;
  }
  state.counters["allocs"] = (double)gAllocs.load();
  ReplayFinish();
}
// Ten minutes of frames at 60 a second fit the pool many times over.
BENCHMARK(BM_RecordFrame)->Iterations(36000)->Unit(benchmark::kMicrosecond);

}  // namespace
