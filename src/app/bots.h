// The players that are not the player: the scripted scenes with their soak bot, and the
// autopilot that plays a claim through the player's controls.
#pragma once
#include "platform/platform.h"
#include <cstdio>

// ======================================================================== bots (scenes.cpp, autopilot.cpp)

// ---- scenes.cpp: scripted scenes and the soak bot
extern float sceneT, acT, chargeT, beamFor;
void ResetBot();                        // the soak bot's state at the start of a run
void PrintScenes(FILE *out);            // --list-scenes: every scripted scene, one a line
void SceneSetup(const char *name);
void BotInput(float dt);
void WriteBotLog(FILE *f, float fps);   // one status line

// ---- autopilot.cpp: plays the running claim through the player's controls (--autopilot)
// What the current step asks of the hero, as a player would read it off the screen.
enum class AutoAct { Idle, Go, Smash, Ram, Kick, Hoop, Grab, Carry, Dive, Mount, Forge };
struct AutoGoal {
  AutoAct act;
  Vector3 at;    // where to go or what to hit
  int car;       // car (Grab, Carry, Forge, Smash) or helicopter (Dive) slot, -1 none
  Vector3 dest;  // where a carried car or a kicked ball should end up
  float size = 0;  // half the footprint of a building to bring down
};
struct Autopilot {  // Autopilot{} is the state of a fresh drive
  float t = 0;          // seconds driven
  float pressCd = 0;    // seconds until the next button press
  float chargeT = -1;   // below 0: no leap charging; else seconds SPACE has been held
  float chargeFor = 0;  // seconds to hold SPACE for this leap
  float stuckT = 0;     // seconds on the ground without getting nearer the goal
  float bestD = 1e9f;   // nearest the hero has come to the goal of this step
  int step = -1;        // step the tracking above belongs to
  int startStars = -1;  // best stars of the claim when it started, -1 not seen yet
  int stars = 0;        // stars the claim was paid with, 0 until paid
  int retreat = 0;      // 1 while backing off to heal
  int beaming = 0;      // 1 while the beam is held
};
extern bool gAutopilot;   // scripted runs: the autopilot drives instead of the soak bot
extern Autopilot gAuto;
AutoGoal AutopilotGoal();
void AutopilotInput(float dt);   // fills In and the camera angles; draws nothing from the generator
void WriteClaimOutcome(FILE *f); // the claim's last line of an autopilot soak
