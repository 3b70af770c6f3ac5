// Screen-effect levels, their decay, and the pixels of the generated textures.
#include "render/render.h"
#include <algorithm>
#include <cmath>

// Holds the screen-effect levels and fills the pixel buffers of the generated textures. Kick and
// AddShake raise the levels, and DecayEffects fades all but gHitstop and gSlow, which it leaves
// alone. The Shown functions apply the player-facing scales on reading, so the stored levels stay
// unscaled.
float gShake = 0, gBlur = 0, gChroma = 0, gFlash = 0, gHitstop = 0, gSlow = 0, gFovKick = 0;
float gComic = 1, gComicK = 1;
float gShakeScale = 1, gSpeedScale = 1, gFlashCap = 1;

float ShownFlash() { return std::min(gFlash, gFlashCap); }
float ShownBlur() { return gBlur * gSpeedScale; }
// Peaks at 150 with the cap at 1; a cap of 0.5 limits it to 127.
int VignetteAlpha(float v) { return (int)std::min(150 * std::min(1.0f, v), 255 * gFlashCap); }

void AddShake(float shake) { gShake = std::min(gShake + shake, SHAKE_MAX); }

// Shake adds up, while the rest keep the larger value, so a weak hit never shortens a strong one.
void Kick(float shake, float blur, float hitstop, float slow) {
  AddShake(shake);
  gBlur = std::max(gBlur, blur);
  gChroma = std::max(gChroma, 0.9f * blur);
  gHitstop = std::max(gHitstop, hitstop);
  gSlow = std::max(gSlow, slow);
}

void DecayEffects(float dt) {
  // The constant 0.5 lets shake reach exactly zero; a purely proportional decay would only
  // approach it.
  gShake = std::max(gShake - dt * 2.6f * (gShake + 0.5f), 0.0f);
  gBlur *= Exp(-7.0f * dt);
  gChroma *= Exp(-6.0f * dt);
  gFlash *= Exp(-9.0f * dt);
  gFovKick *= Exp(-5.5f * dt);
}

void EaseComic(float dt) { gComicK += (gComic - gComicK) * (1.0f - Exp(-8.0f * dt)); }

void GenWhitePixels(uint8_t *rgba) { std::fill(rgba, rgba + 4 * 4 * 4, 255); }

void GenPuffPixels(uint8_t *rgba) {
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) {
      float dx = x - 31.5f, dy = y - 31.5f;
      // 1 at the centre, 0 at radius 32 and negative in the corners, which stay transparent.
      float t = 1.0f - std::sqrt(dx * dx + dy * dy) / 32.0f;
      int alpha = 0;
      if (t >= 0) {
        float a = std::min(t, 1.0f);
        alpha = (int)(255.0f * a * a * (3.0f - 2.0f * a));
      }
      uint8_t *p = rgba + 4 * (y * 64 + x);
      p[0] = p[1] = p[2] = 255;
      p[3] = (uint8_t)alpha;
    }
}

void GenWinPixels(uint8_t *rgba) {
  // Own generator so the window pattern never depends on the game's seed.
  uint32_t s = 4242;
  // Xorshift must never start from zero, or it would return zero for ever.
  auto next = [&s]() {
    s ^= s << 13; s ^= s >> 17; s ^= s << 5;
    return (float)(s & 0xFFFFFF) / 16777215.0f;
  };
  for (int cy = 0; cy < 8; cy++)
    for (int cx = 0; cx < 8; cx++) {
      float u = next();
      int kind = u < 0.2f ? 0 : (u < 0.3f ? 1 : 2);
      static const uint8_t CELL[3][3] = {{255, 214, 130}, {255, 170, 110}, {36, 44, 72}};
      for (int m = 0; m < 64; m++)
        for (int g = 0; g < 64; g++) {
          const uint8_t *c;
          static const uint8_t WHITE[3] = {255, 255, 255}, SILL[3] = {205, 200, 195}, STREAK[3] = {90, 104, 136};
          // Columns 10..53 and rows 13..50 are glass; the rest is wall, with a sill from row 56.
          if (g >= 10 && g <= 53 && m >= 13 && m <= 50) {
            float d = g + 0.6f * m;
            c = (kind == 2 && d > 28 && d < 44) ? STREAK : CELL[kind];
          } else {
            c = m <= 55 ? WHITE : SILL;
          }
          uint8_t *p = rgba + 4 * ((cy * 64 + m) * 512 + cx * 64 + g);
          p[0] = c[0]; p[1] = c[1]; p[2] = c[2]; p[3] = 255;
        }
    }
}
