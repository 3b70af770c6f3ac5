// Lighting rule, transforms and the primitive tables. Pure: the simulation and tests use them too.
#include "render/render.h"

const signed char FACE[6][4][3] = {
    {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},     // +z
    {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}, // -z
    {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}},     // +x
    {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}, // -x
    {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}},     // +y
    {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}, // -y
};
const Vector3 FN[6] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
Vector3 gSph[9][13];
bool gInk = false;
float gInkW = 0.07f;

void InitSphere() {
  const float PI = 3.14159265358979f;
  for (int i = 0; i < 9; i++) {
    float lat = -PI / 2 + i * PI / 8;
    for (int j = 0; j < 13; j++) {
      float lon = 2 * PI * (j % 12) / 12;
      gSph[i][j] = {std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
    }
  }
}

