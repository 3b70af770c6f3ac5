// Building drawing: textured outer walls (window pass) and plain faces (roofs, damage, landmarks).
// Damaged and shaped buildings are drawn cell face by cell face; the list of exposed faces of
// each such building is kept between frames and rebuilt only when the building lost cells.
#include "world/world.h"
#include "render/render.h"
#include <algorithm>

namespace {

const Color INK = {16, 10, 24, 255};

inline unsigned char Ch(float v) { return (unsigned char)(v >= 255 ? 255 : v <= 0 ? 0 : (int)v); }

inline Color Scale(Color c, float k) {
  return Color{Ch(c.r * k), Ch(c.g * k), Ch(c.b * k), c.a};
}

// Face order of the cell loop: top, bottom, +z, -z, +x, -x (indices into FACE / FN).
const int ORDER[6] = {4, 5, 0, 1, 2, 3};

// Exposed faces of one building, in drawing order: cell index * 8 + FACE index.
struct FaceList {
  int gen = -1;
  int left = -1;
  float x = 0, z = 0;
  int dims = -1;
  std::vector<uint32_t> plain; // faces drawn in the plain pass
  std::vector<uint32_t> walls; // outer-boundary faces of a damaged city building (window pass)
};
std::vector<FaceList> sFaces;

inline bool On(const Building &b, int ix, int iy, int iz) {
  return b.cells[CellIndex(b, ix, iy, iz)] != 0;
}

// Room for every face the building can ever expose (six per cell, its whole outline of wall
// faces), so that later damage never reallocates the lists while drawing.
void ReserveFaces(const Building &b, FaceList &fl) {
  size_t cells = (size_t)std::max(b.nx, 0) * std::max(b.nz, 0) * std::max(b.floors, 0);
  fl.plain.reserve(6 * cells);
  fl.walls.reserve(2 * (size_t)(std::max(b.nx, 0) + std::max(b.nz, 0)) * std::max(b.floors, 0));
}

void BuildFaces(const Building &b, FaceList &fl) {
  ReserveFaces(b, fl);
  fl.plain.clear();
  fl.walls.clear();
  const int nx = b.nx, nz = b.nz, ny = b.floors;
  for (int iy = 0; iy < ny; iy++)
    for (int iz = 0; iz < nz; iz++)
      for (int ix = 0; ix < nx; ix++) {
        if (!On(b, ix, iy, iz)) continue;
        uint32_t ci = (uint32_t)(ix + nx * (iz + nz * iy)) * 8;
        if (iy == ny - 1 || !On(b, ix, iy + 1, iz)) fl.plain.push_back(ci + 4);
        if (iy > 0 && !On(b, ix, iy - 1, iz)) fl.plain.push_back(ci + 5);
        // Sides: +z, -z, +x, -x. City buildings leave their outer boundary to the window pass.
        const bool edge[4] = {iz == nz - 1, iz == 0, ix == nx - 1, ix == 0};
        const int nb[4][2] = {{ix, iz + 1}, {ix, iz - 1}, {ix + 1, iz}, {ix - 1, iz}};
        for (int f = 0; f < 4; f++) {
          if (edge[f]) {
            if (b.shaped) fl.plain.push_back(ci + f);
            continue;
          }
          if (!On(b, nb[f][0], iy, nb[f][1])) fl.plain.push_back(ci + f);
        }
        if (!b.shaped)
          for (int f = 0; f < 4; f++)
            if (edge[f]) fl.walls.push_back(ci + f);
      }
  fl.left = b.left;
  fl.x = b.x;
  fl.z = b.z;
  fl.dims = b.nx * 1000003 + b.nz * 1009 + b.floors;
}

FaceList &FacesOf(const Building &b) {
  size_t i = (size_t)(&b - gB.data());
  if (i >= gB.size()) { // not one of gB's records: no caching
    static FaceList tmp;
    BuildFaces(b, tmp);
    return tmp;
  }
  // A new city: every building gets its room now, not on the frame it is first damaged.
  static int reservedGen = -1;
  if (sFaces.size() < gB.size() || reservedGen != gWorldGen) {
    if (sFaces.size() < gB.size()) sFaces.resize(gB.size());
    for (size_t k = 0; k < gB.size(); k++) ReserveFaces(gB[k], sFaces[k]);
    reservedGen = gWorldGen;
  }
  FaceList &fl = sFaces[i];
  // Cells are only ever cleared (and then `left` drops) until the next reset rebuilds gB.
  if (fl.gen != gWorldGen || fl.left != b.left || fl.x != b.x || fl.z != b.z ||
      fl.dims != b.nx * 1000003 + b.nz * 1009 + b.floors) {
    BuildFaces(b, fl);
    fl.gen = gWorldGen;
  }
  return fl;
}

inline Vector3 Corner(const Building &b, int ix, int iy, int iz, int f, int k) {
  float hc = b.cell * 0.5f, hy = b.floorH * 0.5f;
  return V3(b.x + (ix + 0.5f) * b.cell + FACE[f][k][0] * hc, (iy + 0.5f) * b.floorH + FACE[f][k][1] * hy,
            b.z + (iz + 0.5f) * b.cell + FACE[f][k][2] * hc);
}

inline void Decode(const Building &b, uint32_t e, int &ix, int &iy, int &iz, int &f) {
  int ci = (int)(e >> 3), per = b.nx * b.nz;
  f = (int)(e & 7);
  iy = ci / per;
  int rem = ci - iy * per;
  iz = rem / b.nx;
  ix = rem - iz * b.nx;
}

Color RoofColor(const Building &b) {
  if (gInk) return INK;
  Color c{(unsigned char)(b.col.r * 0.62f), (unsigned char)(b.col.g * 0.62f), (unsigned char)(b.col.b * 0.62f), b.col.a};
  return Lit(c, V3(0, 1, 0));
}

} // namespace

void DrawBuildingWalls(Building &b) {
  if (b.shaped) return;
  Color L[4];
  for (int f = 0; f < 4; f++) L[f] = Lit(b.col, FN[f]);
  const float W = b.nx * b.cell, D = b.nz * b.cell, Ht = b.floors * b.floorH;
  if (b.pristine) {
    const Vector3 c = V3(b.x + W / 2, Ht / 2, b.z + D / 2), h = V3(W / 2, Ht / 2, D / 2);
    for (int f = 0; f < 4; f++) {
      Vector3 p[4];
      for (int k = 0; k < 4; k++) p[k] = V3(c.x + FACE[f][k][0] * h.x, c.y + FACE[f][k][1] * h.y, c.z + FACE[f][k][2] * h.z);
      float span = (f < 2 ? b.nx : b.nz) * 0.25f;
      float u0 = b.winA + 0.25f * f;
      FaceUV(p[0], p[1], p[2], p[3], Scale(L[f], 0.62f), L[f], u0, b.winB, u0 + span, b.winB + 0.125f * b.floors);
    }
    return;
  }
  FaceList &fl = FacesOf(b);
  for (uint32_t e : fl.walls) {
    int ix, iy, iz, f;
    Decode(b, e, ix, iy, iz, f);
    float s = std::min(1.0f, 0.62f + 0.38f * (iy + 1) / b.floors);
    Color c = Scale(L[f], s);
    float u = b.winA + 0.25f * iz + 0.25f * ix, v = b.winB + 0.125f * iy;
    FaceUV(Corner(b, ix, iy, iz, f, 0), Corner(b, ix, iy, iz, f, 1), Corner(b, ix, iy, iz, f, 2),
           Corner(b, ix, iy, iz, f, 3), c, c, u, v, u + 0.25f, v + 0.125f);
  }
}

void DrawBuildingPlain(Building &b) {
  const Color roof = RoofColor(b);
  const float W = b.nx * b.cell, D = b.nz * b.cell, Ht = b.floors * b.floorH;
  if (b.pristine) {
    BatchBegin(DrawMode::Quads);
    BatchEnsure(4);
    BatchColor(roof);
    BatchTexCoord(0.5f, 0.5f);
    BatchVertex(b.x, Ht, b.z + D);
    BatchVertex(b.x + W, Ht, b.z + D);
    BatchVertex(b.x + W, Ht, b.z);
    BatchVertex(b.x, Ht, b.z);
    BatchEnd();
    Color par = Scale(b.col, 0.8f);
    BoxW(V3(b.x + W / 2, Ht + 0.35f, b.z + 0.25f), V3(W / 2, 0.35f, 0.25f), par);
    BoxW(V3(b.x + W / 2, Ht + 0.35f, b.z + D - 0.25f), V3(W / 2, 0.35f, 0.25f), par);
    BoxW(V3(b.x + 0.25f, Ht + 0.35f, b.z + D / 2), V3(0.25f, 0.35f, D / 2), par);
    BoxW(V3(b.x + W - 0.25f, Ht + 0.35f, b.z + D / 2), V3(0.25f, 0.35f, D / 2), par);
    if (b.style >= 1) BoxW(V3(b.x + 0.35f * W, Ht + 0.9f, b.z + 0.4f * D), V3(1.4f, 0.9f, 1.2f), Color{130, 130, 140, 255});
    if (b.style >= 2) BoxW(V3(b.x + 0.68f * W, Ht + 1.6f, b.z + 0.66f * D), V3(1, 1.6f, 1), Color{110, 96, 90, 255});
    return;
  }
  // Lit gives the ink colour itself in the outline pass.
  const Color concrete{120, 112, 112, 255}, sideBase{84, 76, 86, 255}, bottom{60, 54, 62, 255};
  Color citySide[4];
  for (int f = 0; f < 4; f++) citySide[f] = Lit(sideBase, FN[f]);
  FaceList &fl = FacesOf(b);
  BatchBegin(DrawMode::Quads);
  BatchTexCoord(0.5f, 0.5f);
  for (uint32_t e : fl.plain) {
    int ix, iy, iz, f;
    Decode(b, e, ix, iy, iz, f);
    Color c;
    if (b.shaped) {
      Color k = CellColor(b, ix, iy, iz);
      if (f == 5) c = gInk ? INK : Color{(unsigned char)(k.r * 0.45f), (unsigned char)(k.g * 0.45f), (unsigned char)(k.b * 0.45f), k.a};
      else c = Lit(k, FN[f]);
    } else {
      if (f == 4) c = gInk ? INK : (iy == b.floors - 1 ? roof : concrete);
      else if (f == 5) c = gInk ? INK : bottom;
      else c = citySide[f];
    }
    BatchEnsure(4);
    BatchColor(c);
    BatchTexCoord(0.5f, 0.5f);
    for (int k = 0; k < 4; k++) BatchVertex(Corner(b, ix, iy, iz, f, k));
  }
  BatchEnd();
}
