// The career claims: the ten claims, their steps, and the claim run from start to payout.
#include "app/app.h"
#include "claims/claims.h"
#include <cmath>
#include <cstdio>

std::vector<Mission> gMissions;
int gMis = -1;
int gStep = 0;
float gMisT = 0;
float gStepT = 0;
int gStepBase = 0;
double gStepMoney = 0;
int gMisTally = 0;
float gStepFlash = 0;
int gMisEnd = 0;
float gMisEndT = 0;
std::string gFailWhy;
int gStars[16] = {};
std::vector<Vector3> gHoops;
std::vector<int> gTargets;

namespace {
Step S(StepKind kind, int count, const char *label, float x = 0, float z = 0, float radius = 0) {
  return Step{(int)kind, count, V3(x, 0, z), radius, label};
}
}  // namespace

void GenMissions() {
  using K = StepKind;
  gMissions.clear();
  gMissions.reserve(10);
  gMissions.push_back(Mission{
      "FIRST CLAIM", "Mrs. Henderson, Unit 4B",
      "Somebody parked in her spot. Several somebodies. Go have a word with their cars.",
      V3(-32, 0, -32), 0.6f, 0, 150, 75, 6000000,
      {S(K::Reach, 1, "GET TO THE CAR PARK", 60, 40, 14), S(K::Cars, 6, "TOTAL 6 CARS"),
       S(K::Buildings, 1, "LEVEL A BUILDING (SPRINT INTO IT)")}});
  gMissions.push_back(Mission{
      "RUSH HOUR", "City Transit Authority",
      "The commute takes forty minutes. Make it forty seconds. Leap through every hoop - hold SPACE for big "
      "jumps, beam the floor to fly.",
      V3(-32, 0, -32), 0.6f, 0, 110, 55, 1000000, {S(K::Hoops, 8, "LEAP THROUGH THE HOOPS")}});
  gMissions.push_back(Mission{
      "CONDEMNED", "Planning Department",
      "Four buildings failed inspection. Fail them harder. The marked ones only - anything else is a bonus.",
      V3(40, 0, -60), 3.1f, 1, 150, 80, 60000000,
      {S(K::Condemned, 4, "DEMOLISH THE CONDEMNED BUILDINGS", 110, -110)}});
  gMissions.push_back(Mission{
      "RETURN THE RENTAL", "Fender Bender Car Hire",
      "Customers keep forgetting to return the cars. Carry them to the crusher (E grab, LMB throw).",
      V3(-120, 0, -306), 3.1f, 1, 200, 110, 20000000,
      {S(K::Crusher, 3, "THROW CARS INTO THE CRUSHER", -60, -366, 13)}});
  gMissions.push_back(Mission{
      "PITCH INVASION", "Stadium Mutual",
      "Half-time show. You ARE the half-time show. Score, then deal with the stewards.", V3(0, 0, 316), 0, 1,
      240, 140, 60000000,
      {S(K::Reach, 1, "GET TO THE STADIUM", 0, 406, 30), S(K::Goals, 2, "PUNCH THE BALL INTO A GOAL"),
       S(K::Kills, 15, "FLATTEN 15 RIOT COPS")}});
  gMissions.push_back(Mission{
      "DUCK SEASON", "Harbor Authority",
      "The duck is a navigational hazard. Also it looked at you funny. Punt it, then make the harbour expensive.",
      V3(236, 0, -60), 1.57f, 0, 220, 120, 60000000,
      {S(K::Duck, 3, "PUNT THE RUBBER DUCK"), S(K::Damages, 30, "CAUSE $30M OF HARBOUR DAMAGE")}});
  gMissions.push_back(Mission{
      "FORT PREMIUM", "Dept. of Defense (Claims)",
      "The army filed a counter-claim. Contest it in person. Tanks can be worn.", V3(-296, 0, 0), -1.57f, 3,
      240, 150, 150000000,
      {S(K::Reach, 1, "STORM FORT PREMIUM", -406, 0, 45), S(K::Kills, 25, "FLATTEN 25 SOLDIERS"),
       S(K::Tanks, 2, "WRECK 2 TANKS")}});
  gMissions.push_back(Mission{
      "AIR ADJUSTMENT", "Aviation Underwriters",
      "Four attack choppers. Aim at one in the air and click to dive through it. That's the whole plan.",
      V3(-32, 0, -32), 0.6f, 4, 200, 110, 120000000, {S(K::Choppers, 4, "DIVE THROUGH 4 CHOPPERS")}});
  gMissions.push_back(Mission{
      "MOON CLAIM", "Lunar Holdings LLC",
      "The insurer moved head office to the moon to dodge you. Take the rocket, steal their boots, come home "
      "the hard way.",
      V3(-346, 0, 0), -1.57f, 0, 300, 160, 30000000,
      {S(K::Reach, 1, "GET TO THE ROCKET", -406, 0, 12), S(K::Boots, 1, "RIP A MOON BUGGY INTO BOOTS (E, F)"),
       S(K::Home, 1, "E AT THE POD: METEOR DROP HOME", 6000, 24, 11),
       S(K::Damages, 15, "MAKE THE LANDING COST $15M")}});
  gMissions.push_back(Mission{
      "THE ADJUSTER", "The Adjuster, personally",
      "Your premium is now larger than the GDP. He's here to collect. Bring gear - the tanks are coming too.",
      V3(-32, 0, -32), 0.6f, 2, 360, 200, 1200000000,
      {S(K::Cars, 3, "GEAR UP: TOTAL 3 CARS"), S(K::Boss, 1, "ADJUST THE ADJUSTER")}});
}

bool ClaimOpen(int i) {
  if (i < 0 || i >= (int)gMissions.size() || i >= 16) return false;
  return i == 0 || gTestMode || gStars[i - 1] > 0;
}

void ClockText(char *out, int size, float seconds) {
  if (size <= 0) return;
  // NaN and negatives read 0:00; rounding up so a claim with 0.2 s left still shows 0:01.
  int s = seconds > 0 ? (int)std::ceil(std::fmin(seconds, 1e7f)) : 0;
  std::snprintf(out, (size_t)size, "%d:%02d", s / 60, s % 60);
}
