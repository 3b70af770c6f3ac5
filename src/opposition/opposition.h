// Opposition: vehicles, shots, foot units, helicopters, heat, boss, actor drawing.
#pragma once
#include "platform/platform.h"
#include <cstdint>

// ======================================================================== vehicles, shots and tracers, actor drawing (cars.cpp, shots.cpp, actors_draw.cpp)

// ---- cars.cpp: vehicles and traffic
#include <vector>

// The modes of a vehicle (Car::mode).
enum CarMode { Drive = 0, Loose = 1, Held = 2, Rest = 3, Chase = 4 };
// The kinds of vehicle, each a row of KIND.
enum CarKind : int { KIND_SEDAN = 0, KIND_TAXI = 1, KIND_COP = 2, KIND_VAN = 3, KIND_BUS = 4, KIND_TANK = 5, KIND_BUGGY = 6 };

struct Car {
  bool alive;
  CarKind kind;
  int mode;        // CarMode
  Vector3 pos;     // body centre; on the ground y = KIND[kind].halfH
  Vector3 vel;
  float pitch, yaw, roll;
  Vector3 spin;    // rates of pitch, yaw, roll
  Color color;
  float hp;
  float scorch;    // 0..1
  float fireT;     // seconds until a burning car explodes
  float age;       // seconds since spawn or since it last came to rest
  float speed;     // driving speed
  float gunCd;     // tank: seconds until the next shell
  float turret;    // tank: turret heading
  bool burning;
  bool wrecked;
  bool thrown;     // detonates on its next impact
  bool airborne;
  bool fixture;    // set piece: never evicted, never counted by claim steps
  int waveId;      // last shockwave that touched it, 0 for none
  float hitCd;     // contact cooldown
};

struct CarSpec {
  float halfW, halfH, halfL, mass, hp, value;
  const char *name;
};

constexpr int MAX_CARS = 150;
extern const CarSpec KIND[7];
extern const Color CARCOL[8];
extern Car gCars[MAX_CARS];
extern int gCarsDone;   // vehicles wrecked this run
extern int gTanksDone;  // tanks wrecked this run

// New car in the first free slot (or evicting the oldest far resting car); nullptr when full.
Car *SpawnCar(CarKind kind, Vector3 pos, float yaw, int mode);
void UpdateCars(float dt);
void DamageCar(Car &car, float amount);
// Books a car's wreck (its value, the wreck counters, the combo) unless it is booked already:
// its health is run out to 0, so a second call does nothing.
void WreckCar(Car &car);
void WreckFx(Car &car, const char *word);   // word may be nullptr
int CarIndex(const Car &car);               // slot of a car in gCars

// World reset helpers, called by ResetGame in this order: ClearCars (step 1), then after the
// hero reset SpawnTraffic, SpawnScrapyard (returns false when the pool ran out: the reset
// stops there), SpawnBaseTanks, SpawnMoonBuggies.
void ClearCars();
// Every actor gone, the boss fresh, heat 0 and the run's counters cleared (heat.cpp).
void ResetOpposition();
void SpawnTraffic();
bool SpawnScrapyard();
void SpawnBaseTanks();
void SpawnMoonBuggies();

// ---- shots.cpp: rockets, shells and tracers
struct Shot {
  bool alive;
  int kind;        // 0 rocket, 1 shell
  Vector3 pos;
  Vector3 vel;
  float life;      // 8 at launch
  bool friendly;   // fired by the hero
  bool boss;       // one of THE ADJUSTER's rockets: steers hard onto the hero (see UpdateShots)
  bool locked;     // a boss rocket close enough to stop steering and fly on straight
};
struct Tracer {
  Vector3 from, to;
  float life;      // 0.1 at creation
};
constexpr int MAX_SHOTS = 64;
constexpr int MAX_TRACERS = 256;
extern Shot gShots[MAX_SHOTS];
extern std::vector<Tracer> gTracers;  // creation order; capacity reserved once

// Dropped when the pool is full. `boss` marks THE ADJUSTER's rockets.
void FireShot(int kind, Vector3 from, Vector3 vel, bool friendly, bool boss = false);
void UpdateShots(float dt);
void AddTracer(Vector3 from, Vector3 to);  // appends a 0.1 s tracer (drops the oldest when full)
void ClearShots();                         // frees every shot and empties the tracers (reset)

// ---- actors_draw.cpp: every actor model
void DrawActors();        // inside the 3D pass, once with gInk set and once lit
void DrawCarShadows();    // world pass, shadows step: one dark quad under each car
void DrawCar(const Car &car);   // one vehicle model in the current pass
bool CarInView(const Car &car); // the vehicle culling rule of the current pass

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
// One chaser of this kind (a police car or a tank) at a random road point, unless that point
// lies within 70 of the hero (in three dimensions): then nothing.
void AddChaser(CarKind kind);

// ======================================================================== the boss (boss.cpp, boss_draw.cpp)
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

// A ground warning ring under a coming slam; aged by the effects update, drawn with the world's markers.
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
void DrawBossMarkers();  // the slam warning rings; world pass, culling off
