// Vehicles: the car pool, traffic, chasers, loose and thrown cars, damage and wrecks.
#include "opposition/opposition.h"

const CarKind KIND[7] = {
    {1.05f, 0.75f, 2.3f, 1.0f, 60, 38000, "SEDAN"},
    {1.05f, 0.75f, 2.3f, 1.0f, 60, 52000, "TAXI"},
    {1.05f, 0.75f, 2.4f, 1.1f, 90, 95000, "COP CAR"},
    {1.2f, 1.25f, 2.8f, 1.5f, 90, 64000, "VAN"},
    {1.45f, 1.7f, 6.2f, 2.6f, 160, 410000, "CITY BUS"},
    {2.1f, 1.15f, 4.0f, 3.2f, 220, 4300000, "TANK"},
    {1.1f, 0.8f, 2.2f, 0.9f, 80, 2500000, "MOON BUGGY"},
};

const Color CARCOL[8] = {
    {196, 40, 40, 255}, {230, 230, 230, 255}, {40, 44, 54, 255},  {40, 90, 190, 255},
    {230, 150, 30, 255}, {60, 150, 90, 255},  {160, 160, 170, 255}, {140, 40, 110, 255},
};

static Car MakeCarPool() {
  Car c{};
  c.hp = 60;
  return c;
}
Car gCars[MAX_CARS] = {};
static const bool kPoolInit = [] {
  for (Car &c : gCars) c = MakeCarPool();
  return true;
}();
int gCarsDone = 0;
int gTanksDone = 0;
