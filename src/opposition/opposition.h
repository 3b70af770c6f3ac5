// Opposition: vehicles, shots, foot units, helicopters, heat, boss, actor drawing.
#pragma once
#include "platform/platform.h"
#include <cstdint>

// ======================================================================== vehicles, shots and tracers, actor drawing (cars.cpp, shots.cpp, actors_draw.cpp)

// ---- cars.cpp: vehicles and traffic
#include <vector>

// The modes of a vehicle (Car::mode).
enum CarMode { Drive = 0, Loose = 1, Held = 2, Rest = 3, Chase = 4 };
// Rows of KIND.
enum CarKindId { KIND_SEDAN = 0, KIND_TAXI, KIND_COP, KIND_VAN, KIND_BUS, KIND_TANK, KIND_BUGGY };

struct Car {
  bool alive;
  int kind;        // row of KIND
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

struct CarKind {
  float halfW, halfH, halfL, mass, hp, value;
  const char *name;
};

constexpr int MAX_CARS = 150;
extern const CarKind KIND[7];
extern const Color CARCOL[8];
extern Car gCars[MAX_CARS];
extern int gCarsDone;   // vehicles wrecked this run
extern int gTanksDone;  // tanks wrecked this run

// New car in the first free slot (or evicting the oldest far resting car); nullptr when full.
Car *SpawnCar(int kind, Vector3 pos, float yaw, int mode);
void UpdateCars(float dt);
void DamageCar(Car &car, float amount);
void CarDied(Car &car);                     // books the wreck; does not change the car
void WreckFx(Car &car, const char *word);   // word may be nullptr
int CarIndex(const Car &car);               // slot of a car in gCars

// World reset helpers, called by ResetGame in this order: ClearCars (step 1), then after the
// hero reset SpawnTraffic, SpawnScrapyard (returns false when the pool ran out: the reset
// stops there), SpawnBaseTanks, SpawnMoonBuggies.
void ClearCars();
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
};
struct Tracer {
  Vector3 from, to;
  float life;      // 0.1 at creation
};
constexpr int MAX_SHOTS = 64;
constexpr int MAX_TRACERS = 256;
extern Shot gShots[MAX_SHOTS];
extern std::vector<Tracer> gTracers;  // creation order; capacity reserved once

void FireShot(int kind, Vector3 from, Vector3 vel, bool friendly);  // dropped when the pool is full
void UpdateShots(float dt);
void AddTracer(Vector3 from, Vector3 to);  // appends a 0.1 s tracer (drops the oldest when full)
void ClearShots();                         // frees every shot and empties the tracers (reset)

// ---- actors_draw.cpp: every actor model
void DrawActors();        // inside the 3D pass, once with gInk set and once lit
void DrawCarShadows();    // world pass, shadows step: one dark quad under each car

// (end of section)


// ======================================================================== foot units, helicopters, heat (foes.cpp, helis.cpp, heat.cpp)

// (end of section)


// ======================================================================== the boss (later)

// (end of section)


