// A whole frame at peak chaos (the state the frame benchmark holds) never touches the heap once
// it has warmed up: 600 frames of the play update, the camera and the full draw.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "../../bench/chaos.h"

#include "sound/sound.h"
#include "support/alloc_counter.h"

namespace {

TEST(FrameAlloc, PeakChaosFramesDoNotAllocate) {
  const int savedTier = gTier;
  const double savedXP = gXP;
  // Whether sounds draw from the generator decides how the chaos plays out; another test may
  // have left it either way.
  const bool savedDraws = gSfxDraws;
  gSfxDraws = false;
  gCounting = false;  // only the frames below are counted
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
    RunFrame(chaos::DT, FrameInput::Given);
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
  gSfxDraws = savedDraws;
  gXP = savedXP;
  ResetGame();
  gTestMode = false;
}

// The OPTIONS screen open over a paused game, every page drawn and its keys read each frame.
TEST(FrameAlloc, OptionsScreenFramesDoNotAllocate) {
  gCounting = false;
  chaos::Build();
  gTestMode = false;  // the screen's keys are read outside scripted runs only
  gGameState = GameState::Paused;
  OpenOptions();
  // Every page and the capture prompt once before counting: what an earlier test left behind
  // (a recording to close, texts to build for other bindings) settles on the first pass.
  for (int pass = 0; pass < 2; pass++) {
    gAllocs = 0;
    for (int i = 0; i < 4 * 60; i++) {
      gOptPage = i / 60;
      gOptSel = i % 7;
      gOptCapture = i % 60 > 50;
      gCounting = pass == 1;
      RunFrame(chaos::DT, FrameInput::Given);
      gCounting = false;
    }
  }
  EXPECT_EQ(gAllocs.load(), 0);
  EXPECT_EQ(gGameState, GameState::Options);
  gOptCapture = false;
  gGameState = GameState::Title;
  ResetGame();
}

}  // namespace
