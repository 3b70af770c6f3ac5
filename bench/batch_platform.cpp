// CPU cost of feeding the batch: 5,000 boxes (6 quads each) per iteration, the way the
// drawing primitives submit them (room check, matrix push, per-face colour). No GL context,
// so flushes are counted but not drawn: this measures only our side of the batch.
#include <benchmark/benchmark.h>

#include "platform/platform.h"

namespace {

const float FACE[6][4][3] = {
    {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},     {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}},
    {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}},     {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},
    {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}},     {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}};

// Vertex by vertex through BatchVertex, each box placed by a matrix (the general path).
void BM_Boxes5000_Vertices(benchmark::State &st) {
  Begin2D();
  BatchBegin(DrawMode::Quads);
  BatchTexCoord(0.5f, 0.5f);
  for (auto _ : st) {
    for (int b = 0; b < 5000; b++) {
      Matrix m = MatMul(MatTranslate((float)(b % 100), 0, (float)(b / 100)), MatRotateY(b * 0.01f));
      BatchEnsure(24);
      for (int f = 0; f < 6; f++) {
        BatchColor(Color{(unsigned char)(40 * f), 100, 200, 255});
        for (int k = 0; k < 4; k++) {
          Vector3 p = MatPoint(m, V3(FACE[f][k][0] * 2, FACE[f][k][1] * 3, FACE[f][k][2]));
          BatchVertex(p.x, p.y, p.z);
        }
      }
    }
    BatchFlush();
  }
  st.SetItemsProcessed(st.iterations() * 5000);
  End2D();
}
BENCHMARK(BM_Boxes5000_Vertices)->Unit(benchmark::kMillisecond);

// Whole quads through BatchQuad with the matrix stack doing the placement.
void BM_Boxes5000_QuadsStack(benchmark::State &st) {
  Begin2D();
  for (auto _ : st) {
    for (int b = 0; b < 5000; b++) {
      BatchPush();
      BatchTranslate((float)(b % 100), 0, (float)(b / 100));
      BatchEnsure(24);
      for (int f = 0; f < 6; f++) {
        Color c = {(unsigned char)(40 * f), 100, 200, 255};
        Vertex q[4];
        for (int k = 0; k < 4; k++)
          q[k] = Vertex{FACE[f][k][0] * 2, FACE[f][k][1] * 3, FACE[f][k][2], 0.5f, 0.5f, c};
        BatchQuad(q);
      }
      BatchPop();
    }
    BatchFlush();
  }
  st.SetItemsProcessed(st.iterations() * 5000);
  End2D();
}
BENCHMARK(BM_Boxes5000_QuadsStack)->Unit(benchmark::kMillisecond);

}  // namespace
