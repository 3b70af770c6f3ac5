// 2D shapes through the batch, in the units of the current Begin2D (y down).
#include <cmath>

#include "platform/platform.h"

namespace {
// Turns 2D shapes into four-cornered pieces for the batch. Each shape selects its texture, works
// out its corners and sends them through BatchQuad; the texture comes first because the vertices
// do not carry it. Rectangles list their corners as top left, bottom left, bottom right, top
// right, and colours and texture coordinates follow that order. Circles are rings with no hole,
// and render targets are drawn as textured rectangles. Angles come in as degrees and are converted
// with DEG.
const float DEG = 3.14159265358979f / 180.0f;

// Replaces whatever texture an earlier DrawTextureRect left selected.
void White() { BatchTexture(Texture{0, 1, 1}); }

void Quad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3, Color c0, Color c1,
          Color c2, Color c3) {
  Vertex q[4] = {{x0, y0, 0, 0, 0, c0}, {x1, y1, 0, 0, 1, c1}, {x2, y2, 0, 1, 1, c2}, {x3, y3, 0, 1, 0, c3}};
  BatchQuad(q);
}

// Segments for a curve of this radius and sweep: smooth at every size the HUD uses.
int AutoSegments(float radius, float sweepDeg) {
  // The count grows with the square root of the radius and in proportion to the sweep. Radius 16
  // over 360 degrees gives 8 + 4 * 6 = 32 segments, and over 90 degrees 8. The result is held
  // between 4 and 256.
  int n = (int)std::ceil(std::fabs(sweepDeg) / 360.0f * (8.0f + std::sqrt(std::fabs(radius)) * 6.0f));
  return n < 4 ? 4 : (n > 256 ? 256 : n);
}
}  // namespace

void FillRect(float x, float y, float w, float h, Color c) {
  White();
  Quad(x, y, x, y + h, x + w, y + h, x + w, y, c, c, c, c);
}

void StrokeRect(float x, float y, float w, float h, float t, Color c) {
  // Drawn inside the rectangle so the outer edge stays where it was asked for.
  if (t * 2 >= w || t * 2 >= h) {
    // The borders would meet or cross: with w = 10 and t = 5 no inside is left, so one filled
    // rectangle does.
    FillRect(x, y, w, h, c);
    return;
  }
  FillRect(x, y, w, t, c);
  FillRect(x, y + h - t, w, t, c);
  // The side strips stop short of the top and bottom ones, so a translucent colour is not blended
  // twice in the corners.
  FillRect(x, y + t, t, h - 2 * t, c);
  FillRect(x + w - t, y + t, t, h - 2 * t, c);
}

void FillRectGradientV(float x, float y, float w, float h, Color top, Color bottom) {
  White();
  Quad(x, y, x, y + h, x + w, y + h, x + w, y, top, bottom, bottom, top);
}

void FillRectGradientH(float x, float y, float w, float h, Color left, Color right) {
  White();
  Quad(x, y, x, y + h, x + w, y + h, x + w, y, left, left, right, right);
}

void FillCircle(Vector2 centre, float radius, Color c) { FillRing(centre, 0, radius, 0, 360, 0, c); }

void FillRing(Vector2 ctr, float rIn, float rOut, float startDeg, float endDeg, int segments, Color c) {
  // The end may lie before the start: the step is then negative and the ring is walked the other
  // way.
  if (rOut <= 0 || endDeg == startDeg) return;
  if (rIn < 0) rIn = 0;
  int n = segments > 0 ? segments : AutoSegments(rOut, endDeg - startDeg);
  White();
  BatchEnsure(n * 4);
  float step = (endDeg - startDeg) / n * DEG;
  float a = startDeg * DEG;
  float ca = Cos(a), sa = Sin(a);
  for (int i = 0; i < n; i++) {
    // Each angle is worked out from the start instead of adding up steps, so rounding errors do
    // not pile up.
    float b = startDeg * DEG + step * (i + 1);
    float cb = Cos(b), sb = Sin(b);
    // With rIn at 0 both inner corners fall on the centre and the piece becomes a triangle.
    Quad(ctr.x + ca * rIn, ctr.y + sa * rIn, ctr.x + ca * rOut, ctr.y + sa * rOut, ctr.x + cb * rOut,
         ctr.y + sb * rOut, ctr.x + cb * rIn, ctr.y + sb * rIn, c, c, c, c);
    // The next piece reuses exactly these values, so neighbours share an edge without a gap.
    ca = cb;
    sa = sb;
  }
}

void FillPolygon(Vector2 ctr, int sides, float radius, float rotationDeg, Color c) {
  if (sides < 3) return;
  White();
  BatchEnsure(sides * 4);
  float step = 360.0f / sides * DEG;
  float a = rotationDeg * DEG;
  for (int i = 0; i < sides; i++) {
    float b = a + step;
    float x0 = ctr.x + Cos(a) * radius, y0 = ctr.y + Sin(a) * radius;
    float x1 = ctr.x + Cos(b) * radius, y1 = ctr.y + Sin(b) * radius;
    // The repeated last corner makes a triangle out of the four-cornered piece.
    Quad(ctr.x, ctr.y, x0, y0, x1, y1, x1, y1, c, c, c, c);
    a = b;
  }
}

void FillTriangle(Vector2 a, Vector2 b, Vector2 c, Color col) {
  White();
  Quad(a.x, a.y, b.x, b.y, c.x, c.y, c.x, c.y, col, col, col, col);
}

void StrokeLine(Vector2 a, Vector2 b, float thickness, Color c) {
  float dx = b.x - a.x, dy = b.y - a.y;
  float len = std::sqrt(dx * dx + dy * dy);
  // Also keeps the division by len below away from zero.
  if (len < 1e-6f || thickness <= 0) return;
  // Half the thickness, at right angles to the line. From (0,0) to (10,0) with thickness 2 the
  // offset is (0,1), so the line covers y from -1 to 1.
  float nx = -dy / len * thickness * 0.5f, ny = dx / len * thickness * 0.5f;
  White();
  Quad(a.x + nx, a.y + ny, a.x - nx, a.y - ny, b.x - nx, b.y - ny, b.x + nx, b.y + ny, c, c, c, c);
}

void DrawTextureRect(Texture tex, Rect src, Rect dst, Vector2 origin, float rotationDeg, Color tint) {
  if (tex.width <= 0 || tex.height <= 0) return;
  // A negative source size means mirrored, not moved. With x = 16, width = -16 and a texture 64
  // wide, u runs from 0.25 to 0.5 and is then swapped.
  float u0 = src.x / tex.width, u1 = (src.x + std::fabs(src.width)) / tex.width;
  float v0 = src.y / tex.height, v1 = (src.y + std::fabs(src.height)) / tex.height;
  if (src.width < 0) std::swap(u0, u1);
  if (src.height < 0) std::swap(v0, v1);
  // Corners are measured from origin, the pivot, which lands on dst.x, dst.y and stays there under
  // rotation.
  float lx[4] = {-origin.x, -origin.x, dst.width - origin.x, dst.width - origin.x};
  float ly[4] = {-origin.y, dst.height - origin.y, dst.height - origin.y, -origin.y};
  float cs = 1, sn = 0;
  if (rotationDeg != 0) {
    cs = Cos(rotationDeg * DEG);
    sn = Sin(rotationDeg * DEG);
  }
  float uu[4] = {u0, u0, u1, u1}, vv[4] = {v0, v1, v1, v0};
  Vertex q[4];
  for (int i = 0; i < 4; i++) {
    // With y pointing down, a positive angle turns clockwise on the screen.
    q[i].x = dst.x + lx[i] * cs - ly[i] * sn;
    q[i].y = dst.y + lx[i] * sn + ly[i] * cs;
    q[i].z = 0;
    q[i].u = uu[i];
    q[i].v = vv[i];
    q[i].c = tint;
  }
  BatchTexture(tex);
  BatchQuad(q);
}

void DrawTarget(const RenderTarget &rt, Rect dst, Color tint) {
  const Texture &t = rt.color;
  // GL keeps the bottom row of a render target first, so the negative height flips it upright.
  DrawTextureRect(t, Rect{0, 0, (float)t.width, -(float)t.height}, dst, Vector2{0, 0}, 0, tint);
}
