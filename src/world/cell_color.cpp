// Per-cell colour schemes of the landmark shapes (drawing and debris both use them).
#include "world/world.h"

namespace {
// Derives a cell's colour from the building and the cell's indices alone, so repeated calls for
// one unchanged building agree. CellColor picks a base colour and a shade factor, and Sat limits
// the scaled channels to 0..255 before the byte cast: 246 * 1.06 is 260.76 and becomes 255.
inline unsigned char Sat(float v) { return (unsigned char)(v >= 255 ? 255 : v < 0 ? 0 : v); }
}

Color CellColor(const Building &b, int ix, int iy, int iz) {
  // 3 * ix is a multiple of 3, so the shade varies with iy and iz but not with ix; the factor is
  // 0.94, 1.00 or 1.06.
  float s = ((3 * ix + 5 * iy + 7 * iz) % 3) * 0.06f + 0.94f;
  switch (b.type) {
  case 1: {
    float e = (float)iy / (float)b.floors;
    if (e < 0.22f) return Color{Sat(84 * s), Sat(124 * s), Sat(76 * s), 255};
    if (e < 0.68f) return Color{Sat(122 * s), Sat(106 * s), Sat(98 * s), 255};
    return Color{Sat(238 * s), Sat(240 * s), Sat(246 * s), 255};
  }
  case 2:
    if (iy >= 25) return Color{Sat(255 * s), Sat(204 * s), Sat(60 * s), 255};
    if (iy < 5) return Color{Sat(176 * s), Sat(166 * s), Sat(150 * s), 255};
    return Color{Sat(b.col.r * s), Sat(b.col.g * s), Sat(b.col.b * s), b.col.a};
  case 3: {
    if (iy < 2) return Color{150, 40, 40, 255};
    if (iy == 2) return Color{36, 34, 44, 255};
    if (iz >= b.nz - 4) return Color{228, 228, 232, 255};
    static const Color BOX[4] = {{40, 96, 170, 255}, {210, 90, 40, 255}, {60, 140, 90, 255}, {220, 180, 50, 255}};
    return BOX[(ix / 2 + iz / 2 + iy) % 4];
  }
  case 4: {
    if (iy > 2) {
      static const Color SEAT[3] = {{60, 110, 200, 255}, {226, 226, 226, 255}, {200, 60, 60, 255}};
      return SEAT[(ix / 3 + iy) % 3];
    }
    return Color{Sat(170 * s), Sat(164 * s), Sat(156 * s), 255};
  }
  case 5:
    return Color{Sat(150 * s), Sat(150 * s), Sat(156 * s), 255};
  default:
    return Color{Sat(b.col.r * s), Sat(b.col.g * s), Sat(b.col.b * s), b.col.a};
  }
}
