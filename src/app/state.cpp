// The state of the game every part reads: the current screen, the clocks, the run's kind, the
// zones, and what the simulation asks of the shell at the end of the frame.
#include "app/state.h"
#include <cmath>

GameState gGameState = GameState::Title;
float gStateT = 0;
float gTime = 0;
bool gTestMode = false;
bool gDemo = false;
char gScene[64] = "";
float gHelpT = 16;
int gZone = -1;
Vector3 gSun = {0, 0, 0};
bool muted = false;
float G = 40;
int gFrame = 0;
double gSimClock = 0;
bool gProgressChanged = false;
bool gWantsCursor = false;
bool (*gPadLastUsed)() = nullptr;

// The named zone around a point; the simulation keeps it because a claim's start reads it too.
Zone ZoneAt(Vector3 p) {
  if (p.x > 3000) return {0, nullptr, nullptr};
  float dx = p.x - 426, dz = p.z;
  if (std::sqrt(dx * dx + dz * dz) < 72) return {149, "LIABILITY ISLAND", "Home of the Statue of Liability"};
  if (p.x > 280) return {156, "THE HARBOR", "Knee deep. Watch out for the duck"};
  if (p.z > 296) return {167, "THE STADIUM", "Punch the ball into a goal"};
  if (p.x < -296) return {102, "FORT PREMIUM", "{GRAB} at the rocket. Nobody will stop you, they'll just shoot"};
  if (p.z < -286 && p.x < 20) return {167, "THE SCRAPYARD", "Free gear, stacked high"};
  if (p.z < -286) return {161, "MOUNT DEDUCTIBLE", "There's a cave on the far side"};
  return {0, nullptr, nullptr};
}

void ResetPlayState() {
  gZone = -1;
  gHelpT = 16;
}

