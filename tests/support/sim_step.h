// The frame step and the seeds the tests drive the simulation with, named once.
#pragma once
#include <cstdint>

constexpr float DT = 1.0f / 60.0f;           // one frame: scripted runs and replays step exactly this
constexpr uint32_t GAME_SEED = 987654321u;   // the fixed seed of the game's scripted runs
constexpr uint32_t CITY_SEED = 0x3ADE68B1u;  // the city the hero, camera and landmark tests walk
constexpr uint32_t TEST_SEED = 12345u;       // any seed: the fixtures' draws in a known order
