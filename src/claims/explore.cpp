// Hubcaps and side jobs: the optional goals that feed the collection count and its perks.
#include "claims/claims.h"
#include "destruction/destruction.h"
#include "feedback/feedback.h"
#include "hero/hero.h"
#include "opposition/opposition.h"
#include "progress/progress.h"
#include "sound/sound.h"
#include "world/world.h"
#include <cmath>
#include <cstdio>

int gJob = -1;
float gJobT = 0;
int gJobBase = 0;
int gJobTally = 0;
int gJobFailed = -1;

namespace {
const Color GOLD = {255, 214, 80, 255};
const float HUB_REACH = 6.5f;    // from the hero's chest
const float BEACON_REACH = 8.0f; // horizontal, to start a job
const float BEACON_LEAVE = 12.0f; // horizontal, to re-arm a failed job
const float BEACON_TOP = 12.0f;   // no starting a job from higher up

// The beacon the hero must walk away from before it can start again (-1 none).
int offBeacon = -1;

int Counter(int goal) {
  switch (goal) {
  case 0: return gCarsDone;
  case 1: return gBldDone;
  case 2: return gKills;
  default: return 0;
  }
}

int Progress(const Job &j) {
  switch (j.goal) {
  case 0: case 1: case 2: return Counter(j.goal) - gJobBase;
  case 3: return (int)H.airT; // only the current uninterrupted stretch counts
  case 4: return gJobTally;
  default: return 0;
  }
}

void TakeHub(Hub &h) {
  const int before = HubCount();
  h.taken = true;
  Sfx(SFX_CHIME, 0.9f, 1);
  Say("HUBCAP!", h.pos + V3(0, 3, 0), 88, GOLD);
  H.beamE = std::fmin(H.beamE + 30, 100.0f);
  AddMoney(250000, nullptr);
  for (int i = 0; i < 26; i++) {
    Vector3 d = RandDir();
    float s = Rf(4, 16);
    Emit(h.pos, d * s, 0.8f, 0.35f, -0.3f, 0, 1.2f, GOLD, true);
  }
  char line[32];
  std::snprintf(line, sizeof line, "HUBCAPS %d", HubCount());
  PushFeed(line);
  Unlocks(before);
}

// The running job: pay out, time out, or keep counting.
void RunJob(float dt) {
  Job &j = gJobs[gJob];
  gJobT -= dt;
  if (Progress(j) >= j.count) {
    const int before = HubCount();
    j.done = true;
    gJob = -1;
    Banner("CLAIM PAID", "Side job done. Full beam and rage", 3);
    Sfx(SFX_CHIME, 1, 1);
    Sfx(SFX_ROAR, 0.7f, 1.2f);
    H.beamE = 100;
    H.rage = 100;
    AddMoney(15000000, "SIDE JOB");
    Unlocks(before);
  } else if (gJobT <= 0) {
    gJobFailed = gJob;
    gJob = -1;
    Banner("CLAIM DENIED", "Out of time. Walk back into the beacon to retry", 2.6f);
    Sfx(SFX_THUMP, 0.8f, 0.7f);
  }
}

void StartJob(int i) {
  const Job &j = gJobs[i];
  gJobT = j.time;
  gJobTally = 0;
  gJobBase = Counter(j.goal);
  gJob = i;
  Banner(j.name, "Side job. Clock's running", 2.2f);
  Sfx(SFX_CHIME, 0.8f, 0.75f);
}
}  // namespace

void UpdateExplore(float dt) {
  const Vector3 chest = H.pos + V3(0, 2.2f, 0);
  for (Hub &h : gHubs)
    if (!h.taken && V3Dist(h.pos, chest) <= HUB_REACH) TakeHub(h);

  if (gMis >= 0) return; // side jobs are a free-roam thing
  const int n = (int)gJobs.size();
  if (gJob >= n) gJob = -1; // the list was rebuilt under a stale index
  if (gJob >= 0) {
    RunJob(dt);
    return;
  }
  if (gJobFailed >= 0) {
    offBeacon = gJobFailed;
    gJobFailed = -1;
  }
  if (offBeacon >= 0 && (offBeacon >= n || V3DistXZ(H.pos, gJobs[offBeacon].pos) > BEACON_LEAVE)) offBeacon = -1;
  for (int i = 0; i < n; i++) {
    const Job &j = gJobs[i];
    if (j.done || i == offBeacon || H.pos.y > BEACON_TOP || V3DistXZ(H.pos, j.pos) > BEACON_REACH) continue;
    StartJob(i);
    break;
  }
}

int HubCount() {
  int n = 0;
  for (const Hub &h : gHubs) n += h.taken ? 1 : 0;
  for (const Job &j : gJobs) n += j.done ? 1 : 0;
  return n;
}

void ResetClaims() {
  gHubs.clear();
  gJob = -1;
  gMis = -1;
  gMisEnd = 0;
  gHoops.clear();
  gTargets.clear();
}
