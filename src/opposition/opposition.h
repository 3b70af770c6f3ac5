// Opposition: vehicles, shots, foot units, helicopters, heat, boss, actor drawing.
#pragma once
#include "platform/platform.h"
#include <cstdint>

// ======================================================================== vehicles, shots and tracers, actor drawing (cars.cpp, shots.cpp, actors_draw.cpp)

// (end of section)


// ======================================================================== foot units, helicopters, heat (foes.cpp, helis.cpp, heat.cpp)
#include <vector>
// --- foes.cpp: police, soldiers and rocket soldiers on foot
enum FoeKind { Officer = 0, Soldier = 1, Rocketeer = 2 };

struct Foe {
  bool alive;     // record in use
  int kind;       // FoeKind
  Vector3 pos;    // feet; a standing unit has y = 0 (a ragdoll: hips)
  Vector3 vel;    // ragdoll velocity
  Vector3 rot;    // ragdoll rotation angles
  Vector3 spin;   // ragdoll angular velocities
  float yaw;      // facing; faces the hero while standing
  float ragT;     // seconds since it was flung
  float shotCd;   // seconds until it may shoot
  float walk;     // walk-cycle phase (drawing)
  bool ragdoll;   // flung: no longer walks or shoots
  int waveId;     // last shockwave that touched it, 0 for none
};

constexpr int MAX_FOES = 40;
extern const float FOE_KEEP[3];  // preferred distance to the hero per FoeKind

// Growable list capped at MAX_FOES (capacity reserved once). Dead records stay and are
// reused by the next spawn; the world reset empties it with gFoes.clear().
extern std::vector<Foe> gFoes;
extern int gKills;  // foot units flung this game (each counts once)

// Place one unit of `kind` 55..95 from the hero on open, dry ground. Returns the unit,
// or nullptr when no place was found or the list is full.
Foe *SpawnFoeNear(int kind);
// Foot units, then the helicopters (UpdateHelis).
void UpdateFoes(float dt);
// Fling a standing unit; a unit already flung is left alone (no pay, no kill).
void FoeRag(Foe &foe, Vector3 vel);

// --- helis.cpp: attack helicopters
struct Heli {
  bool alive;    // slot in use
  Vector3 pos;
  Vector3 vel;
  float orbit;   // angle on its circle around the hero
  float gunCd;   // seconds until the next rocket
  float rotor;   // rotor angle (drawing)
  bool downed;   // shot down and falling
  float tilt;    // nose-down pitch from speed (drawing)
  float yaw;     // facing
  float roll;    // roll while falling
};

constexpr int MAX_HELIS = 4;
// Fixed slots; a free slot is cleared with gunCd = 3 (the world reset does the same).
extern Heli gHelis[MAX_HELIS];
extern int gHeliDone;  // helicopters shot down this game

// Called by UpdateFoes after the foot units.
void UpdateHelis(float dt);
// For an alive helicopter that is not downed yet (callers check both): pays and sends it down.
void KillHeli(Heli &heli);
// Put a new helicopter on its approach circle around the hero; nullptr when all slots are taken.
Heli *SpawnHeli();

// --- heat.cpp: the escalation ladder
extern int gHeat;         // 0..5, only rises during a game
extern int gHeatFloor;    // minimum effective level imposed by a running claim
extern float gSpawnT;     // seconds until the next top-up (2 after a reset)
extern bool gMisNoBoss;   // a claim is running: the heat boss stays away
extern bool gWon;         // the boss has been beaten this game

extern const double HEAT_MONEY[6];  // gMoney needed for each level (level 0: 0)

void UpdateHeat(float dt);
// (end of section)


// ======================================================================== the boss (later)
// --- boss.cpp: "THE ADJUSTER"
struct BossAttack { enum { None = 0, Slam = 1, Volley = 2 }; };

struct Boss {
  bool alive;        // present in the world
  bool dying;        // health ran out; death sequence running
  Vector3 pos;       // feet (y stays 0)
  float yaw;
  float hp;
  float maxHp;
  float walkT;       // seconds alive (animation clock)
  float attackCd;    // seconds until the next attack may start
  float attackT;     // seconds into the current attack
  float hurtFlash;   // 1 when hit, falls 6 per second (drawing)
  float stride;      // walk-cycle phase (drawing)
  float deathT;      // seconds into the death sequence
  float volleyCd;    // seconds until the next rocket of a volley
  float lift;        // slam wind-up 0..1 (raised arm, drawing)
  int attack;        // BossAttack
  int waveId;        // last hostile shockwave that hurt the hero (one hit per wave)
  Vector3 slamAt;    // where the slam will land
};
extern Boss B;  // starts absent with hp = maxHp = 2600, attackCd = 4

// A ground warning ring under a coming slam; aged and drawn by the effects code.
struct Marker {
  Vector3 pos;
  float radius;
  float t;     // age, seconds
  float life;  // seconds
};
extern std::vector<Marker> gMarkers;

// Bring the boss in at `pos` (y forced to 0): record zeroed, full health, first attack in 4 s.
void SpawnBoss(Vector3 pos);
void UpdateBoss(float dt);
void HurtBoss(float amount);
void DrawBoss();  // boss_draw.cpp, while B.alive
// (end of section)


