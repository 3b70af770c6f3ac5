// The hero: record, input, locomotion, blows, landings, health and rage, pose, drawing.
#pragma once
#include "platform/platform.h"
#include <cstdint>

// ======================================================================== hero record and input snapshot (hero.cpp)

// (end of section)


// ======================================================================== locomotion, punch and clap, landings, pose, drawing (move.cpp, blows.cpp, landing.cpp, pose.cpp, hero_draw.cpp)

// (end of section)


// ======================================================================== health, rage and respawn (health.cpp)

// (end of section)


// ======================================================================== beam, car grab and gear, rocket (later)

// Seams for the beam, car handling and the rocket ride; their behaviour comes later.
// Weak definitions live in seams_lead.cpp.
struct Car;
void UpdateBeam(bool beamHeld, float dt);
Vector3 AimFrom(Vector3 from);   // unit direction toward the aim point, else the camera forward
void Forge(Car &car);            // rip the held car into gear
extern float gRideV;             // rocket speed
extern float gRideY;             // rocket height above its start

// (end of section)


