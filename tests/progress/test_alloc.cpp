// Booking damages happens many times a frame: it must not touch the heap.
#include "progress_fixture.h"
#include <atomic>
#include <cstdlib>
#include <new>

#include "support/alloc_counter.h"
#include "support/sim_step.h"

using NoAlloc = ProgressTest;

TEST_F(NoAlloc, BookingAndCombosStayOffTheHeap) {
  // Warm up: fill the feed and the word list to their caps.
  for (int i = 0; i < 10; i++) AddMoney(2000000, "WARM UP");
  gCombo = 0;
  Combo(500, V3(0, 0, 0));
  for (int i = 0; i < 10; i++) Combo(1, V3(0, 0, 0));
  const long before = gAllocs.load();
  for (int i = 0; i < 1000; i++) {
    AddMoney(50000 + i, "OFFICE SPACE");
    AddMoney(4000, nullptr);
    if (i % 100 == 0) gCombo = 0; // cross every threshold again
    Combo(7, V3(1, 2, 3));
    UpdateCombo(DT);
    UpdateFeed(DT);
  }
  gComboT = 0.001f;
  gCombo = 12;
  UpdateCombo(0.01f); // payout booking
  char buf[64];
  CommasTo(buf, sizeof buf, 123456789.0);
  EXPECT_EQ(gAllocs.load() - before, 0);
}
