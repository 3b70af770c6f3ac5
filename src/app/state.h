// The state every part of the game reads: the current screen, the clocks, the kind of run, the
// zones, and what the simulation asks of the shell once a frame is over.
#pragma once
#include "platform/platform.h"

// ======================================================================== game state (state.cpp)

// The screens (gGameState).
enum class GameState : int { Title = 0, Playing = 1, Paused = 2, Board = 3, Options = 4 };
extern GameState gGameState;
extern float gStateT;     // seconds in the current screen
extern float gTime;       // seconds since start, never reset
extern bool gTestMode;    // scripted run (--shot / --soak)
extern bool gDemo;        // the title's attract mode is playing: no save, no replay, career untouched
extern char gScene[64];   // scene name of a scripted run
extern float gHelpT;      // seconds the controls panel stays up (initial 16)
extern int gZone;         // code of the zone last announced (initial -1)
extern Vector3 gSun;      // unit sun direction
extern bool muted;        // last state chosen with M
extern float G;           // gravity: 40, 14 on the moon (set before the hero update)
extern int gFrame;        // frame counter (first drawn frame is 1)
extern double gSimClock;  // sum of the scaled play steps that advanced the world
// What the simulation asks of the shell, which acts on it once the frame is over
// (ServeSimRequests): the simulation itself writes no file and touches no window.
extern bool gProgressChanged; // stars or a tier were won: the save is written
extern bool gWantsCursor;     // a claim started: the mouse is captured (normal play)
// Whether the player last touched a controller, so texts name its buttons: the shell sets the
// question (PadLastUsed); without a shell the keys are named.
extern bool (*gPadLastUsed)();
inline bool PadInHand() { return gPadLastUsed && gPadLastUsed(); }

// Zones announced with a banner when the hero enters them.
struct Zone { int code; const char *title; const char *sub; };
void ResetPlayState();       // a new game: no zone announced yet, the controls panel up again
Zone ZoneAt(Vector3 p);       // the zone row for a hero position (code 0: none; the moon is 0)
