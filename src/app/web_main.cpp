// Program entry of the browser build: the run is started here and then played one frame per
// animation frame (the browser's loop, not ours). Under node, where there is no page, a scripted
// run plays its frames in a plain loop. There is no watchdog thread in this build.
#include <emscripten/emscripten.h>

#include "app/camera.h"
#include "app/files.h"
#include "app/replay.h"
#include "app/state.h"
#include "claims/claims.h"
#include "hero/hero.h"

int GameBegin(int argc, char **argv);
bool GameStep();
int GameFinish();

static void Frame() {
  if (GameStep()) return;
  int rc = GameFinish();
  emscripten_cancel_main_loop();
  emscripten_force_exit(rc);  // the page's onExit hears the status
}

int main(int argc, char **argv) {
  int begun = GameBegin(argc, argv);
  if (begun >= 0) return begun;
  if (EM_ASM_INT(return typeof window === 'undefined')) {
    while (GameStep()) {
    }
    return GameFinish();
  }
  emscripten_set_main_loop(Frame, 0, true);
  return 0;
}

// What the page's tests read to see that keys and the mouse reached the game: where the hero is
// and where the camera looks.
extern "C" EMSCRIPTEN_KEEPALIVE float GrombyHeroX() { return H.pos.x; }
extern "C" EMSCRIPTEN_KEEPALIVE float GrombyHeroZ() { return H.pos.z; }
extern "C" EMSCRIPTEN_KEEPALIVE float GrombyCameraYaw() { return camYaw; }
// What they read to see that the player's files and the screens are the game's own: the comic
// setting (kept in the settings file), the screen shown (GameState's order), the claim running
// (-1 none), and whether a replay drives the frames and how many it has played.
extern "C" EMSCRIPTEN_KEEPALIVE int GrombyComic() { return gSettings.comic ? 1 : 0; }
extern "C" EMSCRIPTEN_KEEPALIVE int GrombyScreen() { return (int)gGameState; }
extern "C" EMSCRIPTEN_KEEPALIVE int GrombyClaim() { return gMis; }
extern "C" EMSCRIPTEN_KEEPALIVE int GrombyReplayPlaying() { return gReplayPlaying ? 1 : 0; }
extern "C" EMSCRIPTEN_KEEPALIVE double GrombyReplayFrames() { return (double)ReplayFramesPlayed(); }
