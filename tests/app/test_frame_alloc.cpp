// A whole frame at peak chaos (the state the frame benchmark holds) never touches the heap once
// it has warmed up: 600 frames of the play update, the camera and the full draw.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "../../bench/chaos.h"

namespace {
std::atomic<long> gAllocs{0};
std::atomic<bool> gCounting{false};

void *Allocate(std::size_t n) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocs++;
  if (void *p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void *operator new(std::size_t n) { return Allocate(n); }
void *operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(FrameAlloc, PeakChaosFramesDoNotAllocate) {
  const int savedTier = gTier;
  const double savedXP = gXP;
  chaos::Build();
  for (int i = 0; i < 120; i++) {
    chaos::Hold();
    chaos::Update();
    chaos::Draw();
  }
  long buildingsHit = 0;
  int beamFrames = 0, standing = 0;
  gAllocs = 0;
  for (int i = 0; i < 600; i++) {
    chaos::Hold();
    gCounting = true;
    RunFrame(chaos::kDt, FrameInput::Given);
    gCounting = false;
    beamFrames += H.beamOn;
    for (const Foe &f : gFoes) standing += f.alive && !f.ragdoll;
  }
  for (const Building &b : gB) buildingsHit += !b.pristine;
  EXPECT_EQ(gAllocs.load(), 0);
  // The frames were as busy as meant: the beam firing, units standing, buildings being carved.
  EXPECT_EQ(beamFrames, 600);
  EXPECT_GT(standing, 600 * 30);
  EXPECT_GT(buildingsHit, 5);
  gTier = savedTier;
  gXP = savedXP;
  ResetGame();
  gTestMode = false;
}

}  // namespace
