// The shared random generator and the city generator (ResetGame).
#include "world/world.h"
#include "app/state.h"
#include "app/camera.h"
#include "claims/claims.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include <cmath>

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

// A city building as generated: every cell standing.
static Building CityBuilding(float x, float z, int nx, int nz, int floors) {
  Building b{};
  b.x = x;
  b.z = z;
  b.nx = nx;
  b.nz = nz;
  b.floors = floors;
  b.cell = 6;
  b.floorH = 4;
  b.cells.assign((size_t)nx * nz * floors, 1);
  b.pristine = true;
  b.left = b.total = nx * nz * floors;
  b.base = nx * nz;
  b.cellValue = 40000;
  return b;
}

// Step 2 of the reset: blocks, parks, buildings and street props, in the generator's order.
static void GenCity() {
  for (int bx = 0; bx < 8; bx++) {
    for (int bz = 0; bz < 8; bz++) {
      gBlockB[bx][bz].clear();
      float cx = (bx + 0.5f) * 64 - 256, cz = (bz + 0.5f) * 64 - 256;
      bool park = (bx == 3 && bz == 3) || (bx == 4 && bz == 4);
      if (!park) park = Rf(0, 1) < 0.07f;
      gPark[bx][bz] = park;
      if (park) {
        for (int t = 0; t < 12; t++) {
          float dx = Rf(0, 1) * 36 - 18;
          float dz = Rf(0, 1) * 36 - 18;
          int bl = (int)(Rf(0, 1) * 20 + 60);
          int gr = (int)(Rf(0, 1) * 40 + 110);
          int rd = (int)(Rf(0, 1) * 60 + 60);
          Prop p{};
          p.alive = true;
          p.kind = 3;
          p.pos = V3(cx + dx, 0, cz + dz);
          p.waveId = 0;
          p.col = Color{(unsigned char)rd, (unsigned char)gr, (unsigned char)bl, 255};
          gProps.push_back(p);
        }
      } else {
        bool single = Rf(0, 1) < 0.28f;
        int slots = single ? 1 : 4;
        bool nearCentre = std::sqrt(cx * cx + cz * cz) < 170;
        for (int j = 0; j < slots; j++) {
          int nx, nz, floors;
          float x, z;
          if (single) {
            nx = (int)(Rnd() % 3) + 5;
            nz = (int)(Rnd() % 3) + 5;
            floors = (int)(Rnd() % 6) + 4;
            x = cx - 3 * nx;
            z = cz - 3 * nz;
          } else {
            if (Rf(0, 1) < 0.12f) continue; // empty slot
            nx = (int)(Rnd() & 1) + 2;
            nz = (int)(Rnd() & 1) + 2;
            float sx = (j & 1) ? 11.5f : -11.5f, sz = (j & 2) ? 11.5f : -11.5f;
            x = cx + sx - 3 * nx;
            z = cz + sz - 3 * nz;
            uint32_t k = Rnd();
            if (nearCentre) {
              if (Rf(0, 1) < 0.2f)
                floors = (int)(Rnd() % 9) + 20;
              else
                floors = (int)(k % 17) + 6;
            } else {
              floors = (int)(k & 7) + 3;
            }
          }
          Building b = CityBuilding(x, z, nx, nz, floors);
          b.col = PALETTE[Rnd() & 7];
          b.winA = (float)(Rnd() & 7) * 0.25f;
          b.winB = (float)(Rnd() & 7) * 0.125f;
          b.style = (int)(Rnd() & 3);
          gBlockB[bx][bz].push_back((int)gB.size());
          gB.push_back(std::move(b));
        }
      }
      for (int s = 0; s < 4; s++) {
        for (int k = -1; k <= 1; k++) {
          Vector3 at;
          if (s == 0) at = V3(cx + 16 * k, 0, cz - 25);
          else if (s == 1) at = V3(cx + 16 * k, 0, cz + 25);
          else if (s == 2) at = V3(cx - 25, 0, cz + 16 * k);
          else at = V3(cx + 25, 0, cz + 16 * k);
          float r = Rf(0, 1);
          if (r >= 0.8f) continue;
          Prop p{};
          p.alive = true;
          p.kind = r < 0.55f ? 0 : 1;
          p.pos = at;
          gProps.push_back(p);
        }
      }
    }
  }
}

// Step 4: lane dashes every 7 units, none in the 14 units after each crossing.
static void GenDashes() {
  gDashes.clear();
  for (int i = 0; i <= 8; i++) {
    float c = 64.0f * i - 256;
    for (int k = 0; k <= 73; k++) {
      float t = -256.0f + 7 * k;
      float m = std::fmod(t + 320, 64.0f);
      if (m < 14) continue;
      const float y = 0.03f, w = 0.14f, l = 3.5f;
      gDashes.push_back(Dash{{V3(c - w, y, t), V3(c - w, y, t + l), V3(c + w, y, t + l), V3(c + w, y, t)}});
      gDashes.push_back(Dash{{V3(t, y, c + w), V3(t + l, y, c + w), V3(t + l, y, c - w), V3(t, y, c - w)}});
    }
  }
}

// Step 5: 90 far boxes around the horizon.
static void GenSkyline() {
  gSkyline.clear();
  for (int i = 0; i < 90; i++) {
    float a = Rf(0, 1) * 6.28f;
    float d = Rf(0, 1) * 240 + 860;
    float w = Rf(0, 1) * 26 + 20;
    float h = Rf(0, 1) * 52 + 18;
    float bl = Rf(0, 1) * 30 + 100;
    float gr = Rf(0, 1) * 20 + 60;
    float rd = Rf(0, 1) * 40 + 80;
    Tower t;
    t.pos = V3(Sin(a) * d, 0, Cos(a) * d);
    t.size = V3(w, h, w);
    t.col = Color{(unsigned char)rd, (unsigned char)gr, (unsigned char)bl, 255};
    gSkyline.push_back(t);
  }
}

// Step 6: the five sky islands, each with a hubcap over its lawn.
static void GenIslands() {
  gIslands.assign(ISLANDS, ISLANDS + 5);
  for (const Island &is : gIslands) gHubs.push_back(Hub{V3(is.x, is.top + 2.6f, is.z), false});
}

void ResetWorld() {
  gWaves.clear();
  gB.clear();
  for (auto &row : gBlockB)
    for (std::vector<int> &list : row) list.clear();
  gProps.clear();
  gExtra.clear();
  gIslands.clear();
  gGoals = 0;
  gDuckHits = 0;
}

void ResetGame() {
  gWorldGen++;

  // 1. Actors, effects and the world's containers, each module its own. Nothing here draws from
  // the generator and generation reads none of it, so the per-run state of steps 7 and 8 that
  // belongs to these modules is cleared with them.
  ResetOpposition();
  ResetDestruction();
  ResetFeedback();
  ResetClaims();
  ResetWorld();

  // 2-6. The city, the landmarks, lane markings, skyline and sky islands.
  GenCity();
  GenLandmarks();
  GenDashes();
  GenSkyline();
  GenIslands();

  // 7-8. Hero, camera, damages and the frame loop's per-run state.
  ResetHero();
  ResetCamera();
  ResetLedger();
  ResetPlayState();

  // 9-12. Traffic, then the parked wrecks, tanks and buggies (a full car pool ends it).
  SpawnTraffic();
  if (!SpawnScrapyard()) return;
  SpawnBaseTanks();
  SpawnMoonBuggies();
}
