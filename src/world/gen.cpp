// The shared random generator and the city generator (ResetGame).
#include "world/world.h"
#include "claims/claims.h"

uint32_t gSeed = 12345;

uint32_t Rnd() {
  uint32_t x = gSeed;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  gSeed = x;
  return x;
}

float Rf(float a, float b) {
  uint32_t x = Rnd();
  float t = (float)(x & 0xFFFFFFu) / 16777215.0f;
  return a + t * (b - a);
}

std::vector<Building> gB;
std::vector<int> gBlockB[8][8];
bool gPark[8][8];
std::vector<int> gExtra;
std::vector<Prop> gProps;
std::vector<Dash> gDashes;
std::vector<Tower> gSkyline;
std::vector<Island> gIslands;
std::vector<Hub> gHubs;
std::vector<Job> gJobs;
int gWorldGen = 0;

const Color PALETTE[8] = {{190, 158, 126, 255}, {150, 84, 72, 255},  {120, 142, 158, 255},
                          {176, 176, 160, 255}, {116, 104, 140, 255}, {210, 174, 120, 255},
                          {92, 118, 122, 255},  {166, 110, 88, 255}};
const Island ISLANDS[5] = {{-150, 95, 150, 18, true},
                           {160, 125, 175, 16, true},
                           {185, 155, -140, 17, true},
                           {-165, 185, -160, 16, true},
                           {0, 240, 10, 26, true}};
