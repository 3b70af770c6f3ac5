// The one random generator of the program. Every random draw of the game goes through it, one
// step per draw, in a fixed order: a scripted run then plays the same on every build.
#pragma once
#include "platform/platform.h"
#include <cstdint>

// Generator state: xorshift32 (13, 17, 5). 12345 until the program seeds it.
extern uint32_t gSeed;
// One generator step; returns the new 32-bit state (the integer picks: x % n, x & mask).
uint32_t Rnd();
// One step; a + (x & 0xFFFFFF) / 16777215 * (b - a), in [a, b].
float Rf(float a, float b);
// A random unit direction: three draws in [-1, 1] (x, y, z), again until their length lies in
// (0.1, 1], then normalised.
Vector3 RandDir();
