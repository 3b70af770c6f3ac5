// Particles and flares at the effect stage of the world pass.
#include "feedback/feedback.h"

#include "app/camera.h"
#include "render/render.h"

#include <algorithm>


static void DrawParticles(bool additive, float fade) {
  for (const Particle &p : gP) {
    if (p.life <= 0 || p.additive != additive) continue;
    Color c = p.col;
    float a = Clamp01(fade * p.life / p.maxLife);
    // Dust thins out near the camera: a puff at the lens would fill the screen for seconds.
    if (!additive) a *= Clamp01((V3Len(p.pos - gCamPos) - p.size) / (3 * p.size + 2));
    c.a = (unsigned char)(c.a * a);
    Billboard(p.pos, p.size, c, p.rot);
  }
}

void DrawParticlesNormal() { DrawParticles(false, 1.6f); }

void DrawParticlesAdditive() { DrawParticles(true, 1.5f); }

void DrawFlares() {
  for (const Flare &f : gFlares) {
    if (f.life <= 0 || f.maxLife <= 0) continue; // a zero-life flare has nothing to show
    float t = 1 - f.life / f.maxLife;
    float k = (1 - t) * (1 - t);
    Color glow = f.col;
    glow.a = (unsigned char)std::min(255.0f, 255 * 0.85f * k);
    Billboard(f.pos, f.size * (0.6f + 0.8f * t), glow, f.rot);
    Billboard(f.pos, 0.35f * f.size * (1 - 0.5f * t), Color{255, 255, 255, (unsigned char)std::min(255.0f, 255 * k)},
              f.rot);
  }
  // Star rays: thin view-plane triangles with the plain white texture.
  BatchTexture(Texture{0, 1, 1});
  for (const Flare &f : gFlares) {
    if (f.rays <= 0 || f.life <= 0 || f.maxLife <= 0) continue;
    float t = 1 - f.life / f.maxLife;
    Color c = f.col;
    c.a = (unsigned char)(255 * Clamp01(1 - t));
    float hw = 0.035f * f.size * (1 - t);
    BatchEnsure(3 * f.rays);
    BatchBegin(DrawMode::Triangles);
    BatchColor(c);
    BatchTexCoord(0.5f, 0.5f);
    for (int i = 0; i < f.rays; i++) {
      float th = 6.2831853f * i / f.rays + f.rot;
      Vector3 dir = gCamRight * Cos(th) + gCamUp * Sin(th);
      Vector3 across = gCamUp * Cos(th) - gCamRight * Sin(th);
      float len = f.size * (0.7f + 1.4f * t) * (i % 2 ? 0.6f : 1.0f);
      Vector3 base = f.pos + dir * (0.1f * f.size);
      // Counter-clockwise as seen from the camera, so back-face culling keeps it.
      BatchVertex(base - across * hw);
      BatchVertex(f.pos + dir * len);
      BatchVertex(base + across * hw);
    }
    BatchEnd();
  }
}
