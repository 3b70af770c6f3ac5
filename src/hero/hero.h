// The hero: record, input, locomotion, blows, landings, health and rage, pose, drawing.
#pragma once
#include "platform/platform.h"
#include <cstdint>

// ======================================================================== hero record and input snapshot (hero.cpp)

// One frame of player intent, zeroed before sampling and again after the hero and beam used it.
struct Input {
  float moveX;       // +1 D, -1 A
  float moveZ;       // +1 W, -1 S
  bool sprint;       // LEFT SHIFT held
  bool jumpHeld;     // SPACE held
  bool jumpPressed;  // SPACE went down this frame
  bool jumpReleased; // SPACE went up this frame
  bool punch;        // left mouse button went down
  bool clap;         // right mouse button went down
  bool grab;         // E went down
  bool rip;          // F went down
  bool rage;         // Q went down
  bool beam;         // R held, or the middle mouse button held
};

// The hero. Every hero file writes it; everyone else reads it.
// What the hero is busy with (H.act).
enum class HeroAct : int {
  None = 0,
  Punch = 1,   // a punch of the chain, also the throw pose
  Rip = 2,     // ripping a carried car into gear
  Land = 3,    // recovering from a hard landing
  Clap = 4,    // the thunder-clap
  Down = 5,    // knocked out, waiting to get up
  Rocket = 6,  // riding the rocket
};

struct Hero {
  Vector3 pos;
  Vector3 vel;
  float yaw;
  bool onGround;
  float hp;
  float rage;
  float rageT;
  float stride;
  float hurtT;
  HeroAct act;
  float actT;
  int punchN;
  float chainT;
  bool actFired;
  float charge;
  bool charging;
  bool diving;
  bool clinging;
  Vector3 wallN;
  Vector3 diveDir;
  float clapCd;
  float stepDist;
  float regenDelay;
  float chargeCue;
  int held; // index into gCars, -1 none
  float mitts;
  float stompers;
  float plate;
  int knuckle;
  Color mittsCol;
  Color stompersCol;
  Color plateCol;
  float forgeGlow;
  float lean;
  float twist;
  float armLPitch;
  float armLSpread;
  float armLBend;
  float armRPitch;
  float armRSpread;
  float armRBend;
  float legLPitch;
  float legLBend;
  float legRPitch;
  float legRBend;
  float squash;
  float scale;
  bool pink;
  float beamE;
  float beamHold;
  float beamLen;
  float beamTick;
  float beamRamp;
  float moonBoots;
  float airT;
  bool beamOn;
  bool beamDry;
  bool reentry;
  Vector3 beamDir;
  Vector3 beamFrom;
  Vector3 scorchAt;
};

extern Input In;
extern Hero H;

// The player's key bindings: every play action and the screen toggles, each on up to two
// keys or mouse buttons. The defaults are the game's original keys; ESC is never bindable.
enum Action : int {
  ACTION_FORWARD, ACTION_BACK, ACTION_LEFT, ACTION_RIGHT, // W S A D
  ACTION_SPRINT,   // LEFT SHIFT
  ACTION_JUMP,     // SPACE: jump, leap, fly
  ACTION_PUNCH,    // left mouse button
  ACTION_CLAP,     // right mouse button
  ACTION_GRAB,     // E: grab, ride, board
  ACTION_RIP,      // F
  ACTION_RAGE,     // Q
  ACTION_BEAM,     // R, and the middle mouse button
  ACTION_MAP,      // TAB
  ACTION_MUTE,     // M
  ACTION_PINK,     // P
  ACTION_HELP,     // H
  ACTION_COMIC,    // C
  ACTION_COUNT
};
enum BindDevice : int { BIND_NONE, BIND_KEY, BIND_MOUSE };
struct Binding {
  int device;  // BindDevice
  int code;    // Key or MouseButton value
};
constexpr int BIND_SLOTS = 2;
extern Binding gBind[ACTION_COUNT][BIND_SLOTS];
void DefaultBindings(Binding out[ACTION_COUNT][BIND_SLOTS]);
// Binds `b` to slot 0 or 1 of `action`; an action that already has `b` gets this action's
// old binding in its place (the two swap). False, and nothing changed, for ESC.
bool Rebind(int action, int slot, Binding b);
const char *BindingName(Binding b);     // "E", "SPACE", "LEFT SHIFT", "MOUSE 1" .. "MOUSE 3", "" for none
const char *ActionKeyName(int action);  // the name of the action's first binding
// Rebind on any table (the settings file fills one before it is put into force).
bool RebindIn(Binding table[ACTION_COUNT][BIND_SLOTS], int action, int slot, Binding b);
// The binding a name stands for (BindingName's names, or the short LMB/RMB/MMB/SHIFT, any
// case); BIND_NONE for an unknown name.
Binding BindingFromName(const char *name, size_t len);
// How a screen names a binding in full (OPTIONS' key slots): BindingName, but the mouse
// buttons as the hints write them, "LMB", "RMB", "MMB". The settings file keeps BindingName's.
const char *BindingScreenName(Binding b);
// How on-screen texts name a binding: BindingScreenName, but "SHIFT" for the left shift key,
// as the game always wrote them.
const char *BindingLabel(Binding b);
const char *ActionLabel(int action);    // BindingLabel of the action's first binding
// A text naming keys, written with {ACTION} marks ({GRAB}, {JUMP}, {MOVE} for the four move
// keys together, {BEAMS} for both beam bindings, ...), with the bound keys in their place.
// Texts without marks come back as they are; the others from a small cache that is rebuilt
// when the bindings change, so drawing them every frame allocates nothing.
const char *KeyText(const char *tmpl);
// The same into a caller's buffer (always NUL-terminated); returns `out`.
char *ExpandKeys(const char *tmpl, char *out, size_t cap);

// hero.cpp
Hero HeroInitial();          // the record before the first game (pos at the origin)
void ResetHero();            // a game reset: clear everything, keep pink, pos (-32, 0, -32); rocket ride stopped
void MenuPose(float dt);     // title/board screens: standing pose with hands on hips
bool OverOpenWater(Vector3 p); // the harbour: 280 < x < 3000 and farther than 72 from (426, 0)

// ======================================================================== locomotion, punch and clap, landings, pose, drawing (move.cpp, blows.cpp, landing.cpp, pose.cpp, hero_draw.cpp)

// move.cpp
extern bool gFlying;    // flying this frame
extern float gFlyWind;  // countdown to the next wind sound while flying
Vector3 MoveDir(const Input &in);            // camera-relative input direction, length <= 1
void TurnToward(float target, float k, float dt); // shortest-way easing of H.yaw
void UpdateHero(const Input &in, float dt);
void StartDive();                            // dive-bomb toward the aim
// A leap's upward speed for a charge 0..1 (before rage, unlocks, moon boots and tier), and the
// charge that gives an upward speed (0 below the uncharged leap's, 1 above the full one's).
float LeapUpSpeed(float charge);
float LeapChargeFor(float up);

// blows.cpp
void StartPunch();
void StartClap();
void RunAction(float dt);                    // advances a running punch, clap or landing recovery
void DoPunch();
void DoClap();
void BreakGear(float &durability, Color col, Vector3 at, const char *name);

// landing.cpp
void LandNow(float vy);
void Impact(Vector3 at, float s);

// pose.cpp
void PoseUpdate(float dt, float speed);

// hero_draw.cpp
void DrawHero();
void DrawHeroOverlays(); // beam_draw.cpp: beam and glows, rage sparks, landing target rings

// Steps of the frame that belong to the car/gear and rocket work (health steps: next section).
// UpdateHero calls them in frame order; they live in cars_hero.cpp and rocket.cpp.
void RocketRide(float dt);   // HeroAct::Rocket
void ReentryFire(float dt);  // fire trail while falling from the moon (rocket)
bool TryLaunchRocket();      // E at the pad: true when launched (rocket)
bool TryMoonPod();           // E at the moon pod: true when used (rocket)
void GrabCar();              // E with no car held (car grab)
void DropCar();              // E while carrying (car grab)
void ThrowCar();             // left button while carrying (car grab)
void CarSlamDive();          // right button in the air while carrying (car grab)
void KnuckleShot();          // right button with knuckle shots (gear)
void StartRip();             // F while carrying (gear)
void RipUpdate(float dt);    // HeroAct::Rip (gear)
void CarryUpdate();          // places the carried car at the end of the frame (car grab)

// ======================================================================== health, rage and respawn (health.cpp)

extern float gRespawn; // seconds until the downed hero gets up

// The single entry point for damage to the hero (rage halving, bus plate, going down).
void HurtHero(float dmg);
// UpdateHero frame step 1, after the timers (regenDelay, hurtT) ran: health regeneration.
void HeroRegen(float dt);
// UpdateHero frame step 3: rage timer, meter, body scale, rage sparkles.
void RageUpdate(float dt);
// UpdateHero frame step 5, while H.act == HeroAct::Down: the down state and getting up.
void DownUpdate(float dt);
// UpdateHero frame step 7 when In.rage: starts rage if the meter is full.
void TryRage();
// Colour of rage words and sparkles: light blue, or pink in the pink scheme.
Color RageColor();

// ======================================================================== beam, car grab and gear, rocket (beam.cpp, cars_hero.cpp, rocket.cpp)

struct Car;

// beam.cpp
void UpdateBeam(bool beamHeld, float dt);
Vector3 AimFrom(Vector3 from);   // unit direction toward the aim point, else the camera forward
Color BeamColor();               // light blue, pink in the pink scheme
float BeamRadius();              // radius w of the firing beam this frame

// cars_hero.cpp
int GrabPick();                  // the car E would lift now, -1 for none
void Forge(Car &car);            // rip the held car into gear

// rocket.cpp
extern float gRideV;             // rocket speed
extern float gRideY;             // rocket height above its start
