// The hero as a jointed figure of lit blobs and boxes, posed by the pose angles.
#include "app/state.h"
#include "claims/claims.h"
#include "hero/hero.h"
#include "progress/progress.h"
#include "render/render.h"
#include <cmath>

namespace {

// Draws the hero from blobs and boxes hung on a chain of matrices: world position and yaw, then
// squash and scale, then hips and torso, with the head and arms under the torso. DrawHero chooses
// the colours once through MakePalette and hands each part its parent matrix, so a part inherits
// the turns and stretching above it. Offsets are therefore in the parent's frame, before scaling.
// The hero record is only read here, so the pose angles must be up to date before the call.
Matrix Scale(float x, float y, float z) {
  Matrix m = MatIdentity();
  m.m[0] = x;
  m.m[5] = y;
  m.m[10] = z;
  return m;
}
Matrix Mul(const Matrix &a, const Matrix &b) { return MatMul(a, b); }
Matrix At(const Matrix &m, float x, float y, float z) { return MatMul(m, MatTranslate(x, y, z)); }

// Clamping comes before the cast because converting an out-of-range float to a byte is undefined.
// Brightened colours do go over: 240 * 1.1 = 264 becomes 255.
unsigned char Ch(float v) { return (unsigned char)(v < 0 ? 0 : (v > 255 ? 255 : v)); }
Color Rgb(float r, float g, float b) { return Color{Ch(r), Ch(g), Ch(b), 255}; }
Color Mulc(Color c, float k) { return Rgb(c.r * k, c.g * k, c.b * k); }

struct Palette {
  Color S, D, T, K, eyes, hair, pecs, abs;
  bool hairFlat;
};

// e says how far the suit colour moves toward its lighter end. It rests at 0.12 and swings between
// 0.12 and 0.62 during rage, so the red of the blue suit goes from 54 up to 91.
Palette MakePalette() {
  Palette p;
  float e = 0.12f;
  if (H.rageT > 0) e += 0.25f * (Sin(22.0f * (float)gTime) + 1);
  Color S;
  if (UnlockGoldSuit()) {
    S = H.pink ? Rgb(246 + 9 * e, 190, 50 + 185 * e) : Rgb(246 - 126 * e, 190 + 30 * e, 50 + 205 * e);
  } else {
    S = H.pink ? Rgb(236 + 19 * e, 92 + 98 * e, 170 + 65 * e) : Rgb(46 + 74 * e, 104 + 116 * e, 226 + 29 * e);
  }
  // Blends the suit toward white, 70 percent of the way at hurtT = 1. It comes before the shades
  // below are derived, so they flash as well.
  if (H.hurtT > 0) {
    float f = 0.7f * H.hurtT;
    S = Rgb(S.r + (255 - S.r) * f, S.g + (255 - S.g) * f, S.b + (255 - S.b) * f);
  }
  p.S = S;
  p.D = Mulc(S, 0.8f);
  p.pecs = Mulc(S, 1.07f);
  p.abs = Mulc(S, 1.1f);
  p.T = H.pink ? Color{30, 170, 160, 255} : Color{238, 118, 26, 255};
  p.K = H.pink ? Color{21, 119, 112, 255} : Color{166, 82, 18, 255};
  p.eyes = H.rageT > 0 ? Color{255, 255, 255, 255} : Color{255, 244, 150, 255};
  // From tier 1 on, the tier colour replaces the hair colour of both schemes.
  if (gTier >= 1) p.hair = TierColor(gTier, (float)gTime);
  else p.hair = H.pink ? Color{255, 240, 150, 255} : Color{245, 250, 255, 255};
  p.hairFlat = gTier >= 1;
  return p;
}

const Color HEADLIGHT = {255, 248, 190, 255};
const Color DARK_GLASS = {44, 66, 90, 255};

// A little car worn over a fist (the fist frame points down the arm, -y).
void DrawMitt(const Matrix &w, Color col) {
  // forgeGlow swells the freshly made gear: 1.5 times the size at a glow of 1, back to normal at
  // 0.
  float g = 1 + 0.5f * H.forgeGlow;
  Box(w, V3(0, -0.1f, 0), V3(0.92f * g, 0.92f * g, 0.8f * g), col, false);
  Box(w, V3(0, 0.42f, 0), V3(0.78f * g, 0.42f * g, 0.86f * g), Mulc(col, 0.72f), false);
  Box(w, V3(0, -1.02f * g, 0), V3(0.8f * g, 0.14f * g, 0.7f * g), Color{172, 172, 182, 255}, false);
  // Stepping by 2 from -1 gives just -1 and 1, which mirrors the part across the middle.
  for (int s = -1; s <= 1; s += 2)
    Box(w, V3(0.42f * g * s, -1.1f * g, 0.34f * g), V3(0.22f * g, 0.1f * g, 0.14f * g), HEADLIGHT, true);
  Box(w, V3(0, -0.2f, 0.82f * g), V3(0.72f * g, 0.46f * g, 0.05f * g), DARK_GLASS, false);
  for (int s = -1; s <= 1; s += 2) DrawWheel(w, V3(0.96f * g * s, -0.45f * g, 0), 0.42f * g, 0.16f * g);
  if (!gInk) {
    Box(w, V3(0, 0.2f, -0.82f * g), V3(0.5f * g, 0.04f, 0.02f), Color{30, 30, 34, 255}, false);
    Box(w, V3(0, -0.5f, -0.82f * g), V3(0.5f * g, 0.04f, 0.02f), Color{30, 30, 34, 255}, false);
  }
}

// A little van worn over a boot (ankle frame, z forward).
void DrawStomper(const Matrix &w, Color col) {
  float g = 1 + 0.4f * H.forgeGlow;
  Box(w, V3(0, 0.14f, 0.28f), V3(0.72f * g, 0.52f * g, 1.14f * g), col, false);
  Box(w, V3(0, 0.32f, 1.1f), V3(0.6f * g, 0.26f * g, 0.34f * g), DARK_GLASS, false);
  for (int s = -1; s <= 1; s += 2) Box(w, V3(0.4f * s, -0.08f, 1.42f * g), V3(0.16f, 0.1f, 0.04f), HEADLIGHT, true);
  for (int s = -1; s <= 1; s += 2) {
    DrawWheel(w, V3(0.76f * g * s, -0.08f, 0.62f), 0.32f, 0.12f);
    DrawWheel(w, V3(0.76f * g * s, -0.08f, -0.4f), 0.32f, 0.12f);
  }
}

// Each joint first moves along its parent, then rotates, so the limb bends about the joint itself.
// The lengths 0.92 and 0.9 are used again in DrawHero to find the hip height; change them
// together.
void DrawLeg(const Matrix &body, int side, float pitch, float bend, const Palette &p) {
  // Forward pitch is a negative rotation about x in this frame; knees fold back.
  Matrix hip = Mul(At(body, 0.58f * side, -0.1f, 0), MatRotateX(-pitch));
  Blob(hip, V3(0, -0.44f, 0), V3(0.58f, 0.68f, 0.6f), p.T, false);
  Matrix knee = Mul(At(hip, 0, -0.92f, 0), MatRotateX(bend));
  Blob(knee, V3(0, -0.2f, 0), V3(0.5f, 0.4f, 0.5f), p.K, false);
  Blob(knee, V3(0, -0.52f, 0), V3(0.42f, 0.52f, 0.46f), p.S, false);
  // The shin is turned by bend - pitch in all, and this takes back 40 percent to keep the foot
  // flatter. With pitch 0.5 and a straight knee the foot tilts by 0.3.
  Matrix ankle = Mul(At(knee, 0, -0.9f, 0), MatRotateX(0.4f * (pitch - bend)));
  Box(ankle, V3(0, -0.03f, 0.3f), V3(0.42f, 0.17f, 0.68f), p.D, false);
  // Stompers hide moon boots when both are on, as only one pair fits the ankle.
  if (H.stompers > 0) DrawStomper(ankle, H.stompersCol);
  else if (H.moonBoots > 0) DrawStomper(ankle, Color{214, 218, 230, 255});
}

// Multiplying spread by side mirrors it, so equal values open both arms outward. The elbow takes
// -bend where the knee takes +bend, because arms fold forward and knees fold back.
void DrawArm(const Matrix &torso, int side, float pitch, float spread, float bend, const Palette &p) {
  Matrix sh = Mul(Mul(At(torso, 1.7f * side, 1.78f, 0), MatRotateZ(spread * side)), MatRotateX(-pitch));
  Blob(sh, V3(0, 0, 0), V3(0.84f, 0.8f, 0.84f), p.S, false);
  Blob(sh, V3(0, -0.6f, 0), V3(0.64f, 0.82f, 0.66f), p.S, false);
  Matrix el = Mul(At(sh, 0, -1.22f, 0), MatRotateX(-bend));
  Blob(el, V3(0, -0.58f, 0), V3(0.7f, 0.84f, 0.7f), p.S, false);
  if (side < 0 && H.knuckle > 0) { // tank barrel on the right forearm
    Box(el, V3(0, -0.6f, 0.78f), V3(0.42f, 0.8f, 0.3f), Color{90, 108, 70, 255}, false);
    Box(el, V3(0, -1.95f, 0.78f), V3(0.14f, 1.2f, 0.14f), Color{67, 81, 52, 255}, false);
    Box(el, V3(0, -3.1f, 0.78f), V3(0.2f, 0.18f, 0.2f), Color{49, 59, 38, 255}, false);
  }
  Matrix wr = At(el, 0, -1.36f, 0);
  // A mitt takes the place of the fist and knuckles.
  if (H.mitts > 0) {
    DrawMitt(wr, H.mittsCol);
  } else {
    Blob(wr, V3(0, -0.05f, 0), V3(0.72f, 0.72f, 0.72f), p.D, false);
    for (int j = -1; j <= 1; j++) Blob(wr, V3(0.34f * j, -0.58f, 0.24f), V3(0.18f, 0.18f, 0.2f), p.S, false);
  }
}

void DrawHead(const Matrix &torso, const Palette &p) {
  // Undoes 60 percent of the torso's lean so the face stays up: a lean of 0.5 leaves the head
  // tilted by 0.2.
  Matrix hd = Mul(At(torso, 0, 2.42f, 0), MatRotateX(-0.6f * H.lean));
  Blob(hd, V3(0, 0, 0), V3(0.44f, 0.5f, 0.48f), p.S, false);
  Box(hd, V3(0, -0.28f, 0.16f), V3(0.42f, 0.22f, 0.36f), p.D, false);
  Box(hd, V3(0, 0.15f, 0.42f), V3(0.42f, 0.09f, 0.1f), p.D, false);
  for (int s = -1; s <= 1; s += 2) Box(hd, V3(0.2f * s, 0.05f, 0.47f), V3(0.1f, 0.05f, 0.03f), p.eyes, true);
  Box(hd, V3(0, -0.3f, 0.52f), V3(0.26f, 0.08f, 0.03f), Color{240, 240, 226, 255}, false);
  // The crest grows with the tier up to 3: 1 at tier 0, 1.45 at tier 1, 2.35 from tier 3 on.
  float z = 1 + 0.45f * (float)(gTier < 3 ? gTier : 3);
  // The centre rises with the height, so a taller crest grows upward and not down into the head.
  Box(hd, V3(0, 0.4f + 0.13f * z, -0.04f), V3(0.09f, 0.13f * z, 0.4f), p.hair, p.hairFlat);
  Box(hd, V3(0, 0.5f + 0.12f * z, 0.26f), V3(0.07f, 0.12f * z, 0.12f), p.hair, p.hairFlat);
  if (gTier >= 2) {
    for (int s = -1; s <= 1; s += 2) {
      Box(hd, V3(0.22f * s, 0.5f + 0.1f * z, 0), V3(0.06f, 0.1f * z, 0.18f), p.hair, true);
      Box(hd, V3(0.1f * s, 0.55f + 0.14f * z, -0.25f), V3(0.06f, 0.14f * z, 0.1f), p.hair, true);
    }
  }
}

void DrawPlate(const Matrix &torso) {
  float g = 1 + 0.25f * H.forgeGlow;
  Box(torso, V3(0, 1.15f, 0.92f), V3(1.52f * g, 1.02f * g, 0.42f), H.plateCol, false);
  Box(torso, V3(0, 1.62f, 1.34f), V3(1.34f * g, 0.45f * g, 0.05f), DARK_GLASS, false);
  Box(torso, V3(0, 2.2f, 1.2f), V3(0.6f, 0.16f, 0.05f), Color{255, 150, 40, 255}, true);
  for (int s = -1; s <= 1; s += 2) Box(torso, V3(1.05f * s, 0.42f, 1.35f), V3(0.22f, 0.14f, 0.04f), HEADLIGHT, true);
  Box(torso, V3(0, 0.14f, 1.2f), V3(1.4f * g, 0.14f, 0.16f), Color{170, 170, 180, 255}, false);
}

} // namespace

void DrawHero() {
  Palette p = MakePalette();
  // The body widens as it flattens, to keep its volume: squash 0.64 gives a width of 1.25, and
  // 0.64 * 1.25 * 1.25 = 1. The floor of 0.4 keeps the divisor away from zero and limits the
  // widening to about 1.58.
  float sq = std::fmax(H.squash, 0.4f);
  float sxz = H.scale / std::sqrt(sq);
  float sy = H.scale * H.squash;
  // How far each ankle hangs below the hip, 1.82 for a straight leg. The longer leg sets the body
  // height, so that foot carries him while the other is lifted, and 0.55 is the least height when
  // both are folded.
  float hl = Cos(H.legLPitch) * 0.92f + Cos(H.legLBend - H.legLPitch) * 0.9f;
  float hr = Cos(H.legRPitch) * 0.92f + Cos(H.legRBend - H.legRPitch) * 0.9f;
  float h = std::fmax(std::fmax(hl, hr), 0.55f);
  Matrix body = MatMul(MatTranslate(H.pos.x, H.pos.y, H.pos.z), MatRotateY(H.yaw));
  // Scaling sits inside the move to H.pos, so he squashes toward his feet and not toward the world
  // origin.
  body = Mul(body, Scale(sxz, sy, sxz));
  body = At(body, 0, 0.14f + h, 0);

  Blob(body, V3(0, 0, 0), V3(0.98f, 0.62f, 0.7f), p.T, false);
  Box(body, V3(0, 0.42f, 0), V3(0.98f, 0.12f, 0.72f), Color{66, 46, 34, 255}, false);
  Box(body, V3(0, 0.42f, 0.72f), V3(0.24f, 0.17f, 0.05f), Color{230, 210, 110, 255}, false);
  // He faces +z, which puts his right side at -x, so side -1 takes the R angles.
  DrawLeg(body, -1, H.legRPitch, H.legRBend, p);
  DrawLeg(body, 1, H.legLPitch, H.legLBend, p);

  // Legs hang from body and not from torso, so twist and lean leave them alone.
  Matrix torso = Mul(Mul(body, MatRotateY(H.twist)), MatRotateX(H.lean));
  Blob(torso, V3(0, 0.42f, 0.04f), V3(1.02f, 0.78f, 0.74f), p.S, false);
  Blob(torso, V3(0, 1.34f, 0.06f), V3(1.56f, 1.02f, 1.04f), p.S, false);
  for (int s = -1; s <= 1; s += 2) Blob(torso, V3(0.68f * s, 1.34f, 0.76f), V3(0.72f, 0.5f, 0.42f), p.pecs, false);
  Blob(torso, V3(0, 2.05f, -0.26f), V3(1.0f, 0.55f, 0.72f), p.D, false);
  for (int i = 0; i < 3; i++)
    for (int s = -1; s <= 1; s += 2)
      Blob(torso, V3(0.26f * s, 0.72f - 0.34f * i, 0.68f - 0.02f * i), V3(0.24f, 0.15f, 0.12f), p.abs, false);
  if (H.plate > 0) DrawPlate(torso);
  DrawHead(torso, p);
  DrawArm(torso, -1, H.armRPitch, H.armRSpread, H.armRBend, p);
  DrawArm(torso, 1, H.armLPitch, H.armLSpread, H.armLBend, p);
}
