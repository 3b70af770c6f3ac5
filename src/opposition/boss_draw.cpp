// THE ADJUSTER's model (a giant in a grey suit, clipboard in one hand, the red stamp in the other)
// and the red warning rings under his coming slams.
#include "opposition/opposition.h"

#include "render/render.h"
#include <cmath>

namespace {

unsigned char Chan(float v) {
  int i = int(v);
  return (unsigned char)(i < 0 ? 0 : (i > 255 ? 255 : i));
}

void Piece(const Matrix &M, float x, float y, float z, float hx, float hy, float hz, Color col, bool flat = false) {
  Box(M, Vector3{x, y, z}, Vector3{hx, hy, hz}, col, flat);
}

// A child frame: its own rotation first, then moved to its origin, inside the parent.
Matrix Frame(const Matrix &parent, Vector3 origin, Vector3 rot) { return MatMul(parent, MAt(origin, rot)); }

} // namespace

void DrawBoss() {
  const float h = B.hurtFlash;
  const Color suit{Chan(58 + 197 * h), Chan(62 + 193 * h), Chan(78 + 177 * h), 255};
  const Color shade{Chan(suit.r * 0.75f), Chan(suit.g * 0.75f), Chan(suit.b * 0.75f), 255};
  const float s = B.attack == BossAttack::None ? 0.42f * Sin(2.2f * B.stride) : 0.0f;

  const Matrix root = MAt(B.pos, Vector3{0, B.yaw, 0});

  // Legs, the one at x = -3.4 first.
  for (int side = -1; side <= 1; side += 2) {
    Matrix L = Frame(root, Vector3{3.4f * side, 11.4f, 0}, Vector3{s * side, 0, 0});
    Piece(L, 0, -5.6f, 0, 1.75f, 5.7f, 2, shade);
    Piece(L, 0, -10.9f, 1, 1.95f, 0.6f, 3.3f, Color{20, 16, 18, 255});
  }

  // Body with a slight forward lean, swaying with the stride.
  const Matrix Bd = Frame(root, Vector3{0, 11.4f, 0}, Vector3{0.05f, 0.15f * s, 0});
  Piece(Bd, 0, 5.8f, 0, 5.7f, 6.1f, 3.3f, suit);
  Piece(Bd, 0, 7.7f, 3.35f, 2.4f, 4.1f, 0.06f, Color{232, 232, 236, 255});
  Piece(Bd, 0, 7.6f, 3.47f, 0.72f, 3.8f, 0.08f, Color{202, 40, 40, 255});
  Piece(Bd, 0, 11.4f, 3.49f, 0.95f, 0.5f, 0.1f, Color{170, 28, 28, 255});
  Piece(Bd, -3.6f, 8.4f, 3.42f, 1.2f, 3.4f, 0.1f, shade);
  Piece(Bd, 3.6f, 8.4f, 3.42f, 1.2f, 3.4f, 0.1f, shade);
  Piece(Bd, 0, 13.6f, 0, 2.8f, 2.4f, 2.6f, Color{190, 190, 200, 255});
  Piece(Bd, 0, 13.9f, 2.62f, 2.3f, 0.55f, 0.08f, Color{255, 44, 40, 255}, true);
  Piece(Bd, -1.2f, 13.9f, 2.7f, 1.1f, 0.85f, 0.06f, Color{24, 22, 28, 255});
  Piece(Bd, 1.2f, 13.9f, 2.7f, 1.1f, 0.85f, 0.06f, Color{24, 22, 28, 255});
  Piece(Bd, -1.2f, 13.9f, 2.78f, 0.5f, 0.28f, 0.03f, Color{255, 60, 40, 255}, true);
  Piece(Bd, 1.2f, 13.9f, 2.78f, 0.5f, 0.28f, 0.03f, Color{255, 60, 40, 255}, true);
  Piece(Bd, 0, 16.3f, 0, 2.9f, 0.32f, 2.7f, Color{26, 24, 30, 255});

  // Arm A holds the claim board.
  const Matrix A = Frame(Bd, Vector3{6.9f, 11, 0}, Vector3{0, 0, 0.12f});
  Piece(A, 0, -4.6f, 0, 1.3f, 4.8f, 1.5f, shade);
  Piece(A, 0, -11.2f, 0, 0.65f, 1.7f, 3.3f, Color{92, 58, 34, 255});
  Piece(A, 0, -9.6f, 0, 0.14f, 0.45f, 0.9f, Color{230, 200, 80, 255});

  // Arm B carries the stamp: raised with the slam's wind-up, held high through a volley.
  float raise = -0.2f;
  if (B.attack == BossAttack::Slam) raise = -2.6f * B.lift;
  else if (B.attack == BossAttack::Volley) raise = -2.2f;
  const Matrix Bm = Frame(Bd, Vector3{-6.9f, 11, 0}, Vector3{raise, 0, 0});
  Piece(Bm, 0, -4.6f, 0, 1.3f, 4.8f, 1.5f, shade);
  Piece(Bm, 0, -10.4f, 0, 0.65f, 1.1f, 0.65f, Color{120, 66, 40, 255});
  Piece(Bm, 0, -12, 0, 2.5f, 0.6f, 2.5f, Color{214, 40, 40, 255});
  Piece(Bm, 0, -12.7f, 0, 2.8f, 0.2f, 2.8f, Color{70, 20, 26, 255});
}

void DrawBossMarkers() {
  for (const Marker &m : gMarkers) {
    float k = m.life > 0 ? m.t / m.life : 1;
    k = k < 0 ? 0 : (k > 1 ? 1 : k);
    // A blinking red rim, faster as the stamp comes down, and a band that spreads from the
    // centre and reaches the rim at the moment the slam lands.
    float blink = 0.5f + 0.5f * Cos(m.t * (10 + 30 * k));
    Vector3 c{m.pos.x, m.pos.y + 0.32f, m.pos.z};
    Ring(c, m.radius - 1.4f, m.radius, Color{255, 40, 30, (unsigned char)(150 + 100 * blink)}, 48);
    float r = m.radius * k;
    if (r > 0.2f) Ring(c, r > 1.2f ? r - 1.2f : 0, r, Color{255, 60, 30, 210}, 48);
    Disc(Vector3{c.x, c.y - 0.02f, c.z}, m.radius, Color{255, 30, 20, 40}, 48);
  }
}
