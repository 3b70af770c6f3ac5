// Linked with the simulation objects alone (no *_draw.cpp, no frame or program): the link fails
// when simulation code calls into drawing. Running it resets a game and moves its traffic.
#include "app/state.h"
#include "claims/claims.h"
#include "feedback/feedback.h"
#include "opposition/opposition.h"
#include "world/world.h"

int main() {
  gTestMode = true;
  gSeed = 987654321u;
  GenMissions();
  ResetGame();
  gGameState = GameState::Playing;
  for (int i = 0; i < 60; i++) {
    UpdateCars(1.0f / 60.0f);
    UpdateFx(1.0f / 60.0f);
  }
  return 0;
}
