// Immediate-mode 3D primitives (boxes, ellipsoids, discs, billboards) and the 2D helpers.
#include "render/render.h"
#include "app/camera.h"
#include <cmath>

namespace {
// Builds each shape from quads on the CPU and sends them to the batch between BatchBegin and
// BatchEnd. Box and Blob transform their points to world space and light them per face or per
// vertex; the other 3D shapes take their colour as given. While gInk is set, those two draw a
// slightly larger dark copy for the outline and skip flat shapes. The 2D helpers below draw text,
// stars and bars directly.
const float PI = 3.14159265358979f;
const Matrix IDENTITY = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// Matrices are column-major, with the translation in elements 12 to 14. Rot leaves those out,
// because directions must not move with the object.
inline Vector3 Xf(const Matrix &M, Vector3 p) {
  const float *m = M.m;
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}
inline Vector3 Rot(const Matrix &M, Vector3 d) {
  const float *m = M.m;
  return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
          m[2] * d.x + m[6] * d.y + m[10] * d.z};
}
inline Vertex Vx(Vector3 p, float u, float v, Color c) { return Vertex{p.x, p.y, p.z, u, v, c}; }
// All four corners use the same texture point, so the texture adds no pattern across the quad.
inline void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color col) {
  const Vertex q[4] = {Vx(a, 0.5f, 0.5f, col), Vx(b, 0.5f, 0.5f, col), Vx(c, 0.5f, 0.5f, col),
                       Vx(d, 0.5f, 0.5f, col)};
  BatchQuad(q);
}
const Color INK = {16, 10, 24, 255};
}  // namespace

// h holds half sizes, so the box spans c - h to c + h in the space of M.
void Box(const Matrix &M, Vector3 c, Vector3 h, Color col, bool flat) {
  if (gInk) {
    if (flat) return;
    h = h + V3(gInkW, gInkW, gInkW);
  }
  // The eight corners once; corner index bit 0 = +x, bit 1 = +y, bit 2 = +z.
  Vector3 corner[8];
  for (int i = 0; i < 8; i++)
    corner[i] = Xf(M, V3(c.x + (i & 1 ? h.x : -h.x), c.y + (i & 2 ? h.y : -h.y), c.z + (i & 4 ? h.z : -h.z)));
  // Face colours: opposite faces see opposite normals, so each axis is normalised once; the
  // ink pass paints every face ink and needs no normal at all.
  Color fcol[6];
  if (flat || gInk) {
    Color one = flat ? col : INK;
    for (Color &fc : fcol) fc = one;
  } else {
    // Relies on FN listing each axis as a + and - pair, so one normal serves two faces with its
    // sign flipped.
    for (int f = 0; f < 6; f += 2) {
      Vector3 n = V3Norm(Rot(M, FN[f]));
      fcol[f] = Lit(col, n);
      fcol[f + 1] = Lit(col, -n);
    }
  }
  // Corner index of each face vertex, decoded from FACE once.
  static const struct Corners {
    // Built on the first call and reused. The corner (-1, 1, 1) has its y and z bits set and
    // becomes index 2 + 4 = 6.
    unsigned char at[6][4];
    Corners() {
      for (int f = 0; f < 6; f++)
        for (int k = 0; k < 4; k++) {
          const signed char *s = FACE[f][k];
          at[f][k] = (unsigned char)((s[0] > 0) | ((s[1] > 0) << 1) | ((s[2] > 0) << 2));
        }
    }
  } CI;
  BatchBegin(DrawMode::Quads);
  BatchEnsure(24);
  for (int f = 0; f < 6; f++) {
    Color fc = fcol[f];
    Vertex q[4];
    for (int k = 0; k < 4; k++) q[k] = Vx(corner[CI.at[f][k]], 0.5f, 0.5f, fc);
    BatchQuad(q);
  }
  BatchEnd();
}

void BoxW(Vector3 c, Vector3 h, Color col) { Box(IDENTITY, c, h, col, false); }

void Blob(const Matrix &M, Vector3 c, Vector3 r, Color col, bool flat) {
  if (gInk) {
    if (flat) return;
    r = r + V3(gInkW, gInkW, gInkW);
  }
  Vector3 pt[9][13];
  Color pc[9][13];
  // Ellipsoid normal p / r; a flat radius still gives a finite normal.
  auto inv = [](float v) { return 1.0f / (std::fabs(v) < 1e-6f ? 1e-6f : v); };
  // A stretched sphere's normal needs dividing by the radii, not multiplying. With radii (2, 1, 1)
  // the point (0.71, 0.71, 0) gets the direction (0.35, 0.71, 0), leaning towards the flatter
  // side.
  Vector3 ir = V3(inv(r.x), inv(r.y), inv(r.z));
  // Column 12 closes the ring on column 0 (the same sphere points), so it is copied; the ink
  // pass paints everything ink and skips the normals.
  bool shade = !flat && !gInk;
  Color one = flat ? col : INK;
  for (int i = 0; i < 9; i++) {
    for (int j = 0; j < 12; j++) {
      Vector3 p = gSph[i][j];
      pt[i][j] = Xf(M, c + V3Mul(r, p));
      pc[i][j] = shade ? Lit(col, V3Norm(Rot(M, V3Mul(p, ir)))) : one;
    }
    pt[i][12] = pt[i][0];
    pc[i][12] = pc[i][0];
  }
  BatchBegin(DrawMode::Quads);
  // 8 bands of 12 quads with 4 vertices each. At the poles one edge of the quad shrinks to a
  // point.
  BatchEnsure(384);
  for (int i = 0; i < 8; i++)
    for (int j = 0; j < 12; j++) {
      const Vertex q[4] = {Vx(pt[i][j], 0.5f, 0.5f, pc[i][j]), Vx(pt[i][j + 1], 0.5f, 0.5f, pc[i][j + 1]),
                           Vx(pt[i + 1][j + 1], 0.5f, 0.5f, pc[i + 1][j + 1]),
                           Vx(pt[i + 1][j], 0.5f, 0.5f, pc[i + 1][j])};
      BatchQuad(q);
    }
  BatchEnd();
}

void DrawWheel(const Matrix &M, Vector3 c, float rad, float w) {
  Box(M, c, V3(w, rad, rad), Color{24, 24, 28, 255}, false);
  // The hub is 10% wider than the tyre, so it shows on both sides instead of being buried in it.
  Box(M, c, V3(1.1f * w, 0.45f * rad, 0.45f * rad), Color{160, 160, 170, 255}, false);
}

void Disc(Vector3 c, float rad, Color col, int n) {
  if (n <= 0) return;
  BatchBegin(DrawMode::Quads);
  BatchEnsure(4 * n);
  Vector3 prev = c + V3(0, 0, rad);
  for (int k = 1; k <= n; k++) {
    float a = 2 * PI * k / n;
    Vector3 cur = c + V3(rad * Sin(a), 0, rad * Cos(a));
    // Repeating cur turns the quad into a triangle, so the fan can share the quad batch. The
    // points run counter-clockwise seen from above.
    Quad(c, prev, cur, cur, col);
    prev = cur;
  }
  BatchEnd();
}

void Ring(Vector3 c, float rIn, float rOut, Color col, int n) {
  if (n <= 0) return;
  BatchBegin(DrawMode::Quads);
  BatchEnsure(4 * n);
  // Sine and cosine of angle 0; each step hands its pair on, so every angle is worked out once and
  // neighbouring quads share exact edges.
  float ps = 0, pc = 1;
  for (int k = 1; k <= n; k++) {
    float a = 2 * PI * k / n, s = Sin(a), co = Cos(a);
    Quad(c + V3(rIn * ps, 0, rIn * pc), c + V3(rOut * ps, 0, rOut * pc), c + V3(rOut * s, 0, rOut * co),
         c + V3(rIn * s, 0, rIn * co), col);
    ps = s; pc = co;
  }
  BatchEnd();
}

void Hoop(Vector3 c, Vector3 axis, float rad, float w, Color col) {
  // The helper direction must not be parallel to axis, or the cross product would vanish, so a
  // nearly vertical axis uses x instead of y.
  Vector3 k = std::fabs(axis.y) >= 0.9f ? V3(1, 0, 0) : V3(0, 1, 0);
  Vector3 u = V3Norm(V3Cross(axis, k));
  // Not normalised, so axis should have length 1 or the hoop turns into an ellipse.
  Vector3 v = V3Cross(axis, u);
  if (V3Len(v) < 1e-5f) v = V3(0, 0, 0);
  auto at = [&](float s, float co, float rho) { return c + (v * s + u * co) * rho; };
  BatchBegin(DrawMode::Quads);
  BatchEnsure(4 * 36);
  float ps = 0, pc = 1;
  for (int i = 1; i <= 36; i++) {
    float a = i * PI / 18, s = Sin(a), co = Cos(a);
    Quad(at(ps, pc, rad - w), at(s, co, rad - w), at(s, co, rad + w), at(ps, pc, rad + w), col);
    ps = s; pc = co;
  }
  BatchEnd();
}

void Billboard(Vector3 p, float size, Color col, float angle) {
  float s = Sin(angle), co = Cos(angle);
  // D and V are half extents turned by angle within the camera plane, so the quad is 2 * size
  // across. gCamRight and gCamUp must already belong to the current view.
  Vector3 D = (gCamRight * co + gCamUp * s) * size;
  Vector3 V = (gCamUp * co - gCamRight * s) * size;
  const Vertex q[4] = {Vx(p - D + V, 0, 0, col), Vx(p - D - V, 0, 1, col), Vx(p + D - V, 1, 1, col),
                       Vx(p + D + V, 1, 0, col)};
  BatchBegin(DrawMode::Quads);
  BatchEnsure(4);
  BatchQuad(q);
  BatchEnd();
}

void FaceUV(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color colLow, Color colHigh, float uLo, float vLo,
            float uHi, float vHi) {
  // The edge a-b takes colLow and vHi, the edge c-d takes colHigh and vLo, so colour and texture
  // both run from one edge to the other. No lighting is applied here.
  const Vertex q[4] = {Vx(a, uLo, vHi, colLow), Vx(b, uHi, vHi, colLow), Vx(c, uHi, vLo, colHigh),
                       Vx(d, uLo, vLo, colHigh)};
  BatchBegin(DrawMode::Quads);
  BatchEnsure(4);
  BatchQuad(q);
  BatchEnd();
}

void GroundRect(float x0, float z0, float x1, float z1, float y, Color col) {
  // Ground is drawn opaque whatever alpha the caller passes.
  col.a = 255;
  BatchBegin(DrawMode::Quads);
  BatchEnsure(4);
  Quad(V3(x0, y, z1), V3(x1, y, z1), V3(x1, y, z0), V3(x0, y, z0), col);
  BatchEnd();
}

// ---- 2D

float TextSpacing(float size) { return gHasFont ? 1.0f : FontSpacing(gFont, size); }

void TextO(const char *text, float x, float y, float size, Color col, float outline, Color outlineCol,
           float alignX, float rotation) {
  float sp = TextSpacing(size);
  Vector2 m = TextMeasure(gFont, text, size, sp);
  // alignX is a share of the measured width: 0 for left, 0.5 for centred, 1 for right. Vertically
  // the text is centred on y.
  Vector2 origin = V2(alignX * m.x, 0.5f * m.y);
  // Eight copies at 45 degree steps form the outline. They come before the main text, which must
  // cover their middles.
  if (outline > 0)
    for (int i = 0; i < 8; i++) {
      float a = i * PI / 4;
      TextDraw(gFont, text, V2(x + outline * Cos(a), y + outline * Sin(a)), origin, rotation, size, sp,
               outlineCol);
    }
  TextDraw(gFont, text, V2(x, y), origin, rotation, size, sp, col);
}

void DrawStar(float x, float y, float rad, Color col, float rot) {
  Vector2 p[11];
  for (int j = 0; j <= 10; j++) {
    // With rot 0 the first tip lies at y - rad. Even points are tips and odd ones the inner
    // corners; j % 10 makes the last point repeat the first, which closes the star.
    float a = rot - PI / 2 + (j % 10) * PI / 5;
    float r = (j % 2) ? 0.45f * rad : rad;
    p[j] = V2(x + r * Cos(a), y + r * Sin(a));
  }
  // Nothing is culled in 2D, so one triangle per point covers both windings.
  for (int j = 0; j < 10; j++) FillTriangle(V2(x, y), p[j], p[j + 1], col);
}

namespace {
// Corners must go round the shape in order, since both triangles share the diagonal from a to c.
void Para(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Color col) {
  FillTriangle(a, b, c, col);
  FillTriangle(a, c, d, col);
}
}  // namespace

void BarSkew(float x, float y, float w, float h, float frac, Color fillCol, Color backCol) {
  // The top edge is shifted right by half the height, so a bar 20 high leans by 10. Frame,
  // background and fill are painted in that order, each over the last.
  float s = 0.5f * h;
  Para(V2(x - 5 + s, y), V2(x - 5, y + h), V2(x + w + 5, y + h), V2(x + w + 5 + s, y), Color{14, 8, 20, 255});
  Para(V2(x + s, y), V2(x, y + h), V2(x + w, y + h), V2(x + w + s, y), backCol);
  // frac is not limited at the top: above 1 the fill would run past the frame, so callers keep it
  // within 0..1.
  if (frac > 0)
    Para(V2(x + s, y), V2(x, y + h), V2(x + w * frac, y + h), V2(x + w * frac + s, y), fillCol);
}
