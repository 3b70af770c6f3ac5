// The shared generator and the random direction built on it.
#include "world/random.h"
#include <cmath>

// Steps one shared 32-bit state by shifts and xors, through which Rf and RandDir draw; the state
// must not be zero, since zero steps to zero forever.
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

Vector3 RandDir() {
  for (;;) {
    float x = Rf(-1, 1);
    float y = Rf(-1, 1);
    float z = Rf(-1, 1);
    float l = std::sqrt(x * x + y * y + z * z);
    if (l > 0.1f && l <= 1.0f) return Vector3{x / l, y / l, z / l};
  }
}
