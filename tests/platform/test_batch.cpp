// The batch's CPU side: room checks, flush rules and storage, without needing a window.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/platform.h"

#include "support/alloc_counter.h"

namespace {

class Batch : public ::testing::Test {
 protected:
  void SetUp() override {
    BatchFlush();
    Begin2D();
    BatchBegin(DrawMode::Quads);
    ResetBatchStats();
  }
  void TearDown() override { End2D(); }
  static void Quad(float x) {
    BatchEnsure(4);
    BatchVertex(x, 0, 0);
    BatchVertex(x, 1, 0);
    BatchVertex(x + 1, 1, 0);
    BatchVertex(x + 1, 0, 0);
  }
};

TEST_F(Batch, FlushesOnlyWhenFull) {
  const int perBuffer = BATCH_VERTICES / 4;
  for (int i = 0; i < perBuffer; i++) Quad((float)i);
  EXPECT_EQ(GetBatchStats().flushes, 0);
  EXPECT_EQ(BatchPending(), BATCH_VERTICES);
  Quad(0);  // no room left: the full buffer goes out in one flush
  EXPECT_EQ(GetBatchStats().flushes, 1);
  EXPECT_EQ(GetBatchStats().vertices, BATCH_VERTICES);
  EXPECT_EQ(BatchPending(), 4);
  // A primitive that does not fit in the rest of the buffer flushes before it starts.
  for (int i = 0; i < perBuffer - 2; i++) Quad(0);
  BatchEnsure(384);
  EXPECT_EQ(GetBatchStats().flushes, 2);
  EXPECT_EQ(BatchPending(), 0);
  // Without room checks the batch still never overruns.
  for (int i = 0; i < 3 * perBuffer; i++) {
    BatchVertex(0, 0, 0); BatchVertex(0, 1, 0); BatchVertex(1, 1, 0); BatchVertex(1, 0, 0);
  }
  EXPECT_EQ(GetBatchStats().flushes, 4);
  EXPECT_EQ(BatchPending(), BATCH_VERTICES);
}

TEST_F(Batch, StateChangesFlushPendingWorkOnlyWhenTheyChangeSomething) {
  struct Case { const char *what; void (*same)(); void (*differ)(); } cases[] = {
      {"texture", [] { BatchTexture(Texture{0, 1, 1}); }, [] { BatchTexture(Texture{77, 4, 4}); }},
      {"blend", [] { BatchBlend(BlendMode::Alpha); }, [] { BatchBlend(BlendMode::Additive); }},
      {"cull", [] { BatchCull(CullMode::None); }, [] { BatchCull(CullMode::Front); }},
      {"depth mask", [] { BatchDepthMask(true); }, [] { BatchDepthMask(false); }},
      {"depth test", [] { BatchDepthTest(false); }, [] { BatchDepthTest(true); }},
      {"shader", [] { ShaderUnbind(); }, [] { ShaderBind(Shader{999, -1, -1}); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Begin2D();  // back to the 2D defaults
    ShaderUnbind();
    ResetBatchStats();
    c.differ();  // nothing pending: no flush
    EXPECT_EQ(GetBatchStats().flushes, 0);
    Begin2D();
    ShaderUnbind();
    Quad(0);
    c.same();
    EXPECT_EQ(GetBatchStats().flushes, 0);
    c.differ();
    EXPECT_EQ(GetBatchStats().flushes, 1);
    EXPECT_EQ(BatchPending(), 0);
  }
  ShaderUnbind();
  // The same program with other uniform locations is another shader.
  Begin2D();
  ShaderBind(Shader{999, 1, 2});
  ResetBatchStats();
  Quad(0);
  ShaderBind(Shader{999, 1, 2});
  EXPECT_EQ(GetBatchStats().flushes, 0);
  ShaderBind(Shader{999, 3, 2});
  EXPECT_EQ(GetBatchStats().flushes, 1);
  ShaderUnbind();
  // 3D drawing starts depth-tested, writing depth, back faces culled.
  Camera3D cam{};
  cam.position = V3(0, 0, 10);
  cam.up = V3(0, 1, 0);
  cam.fovy = 60;
  Begin3D(cam);
  ResetBatchStats();
  Quad(0);
  BatchCull(CullMode::Back);
  BatchDepthTest(true);
  BatchDepthMask(true);
  BatchBlend(BlendMode::Alpha);
  EXPECT_EQ(GetBatchStats().flushes, 0);
  End3D();
  // Colour, texture coordinates, mode and the matrix stack never flush.
  Begin2D();
  ResetBatchStats();
  Quad(0);
  BatchColor(Color{1, 2, 3, 4});
  BatchTexCoord(0.5f, 0.5f);
  BatchBegin(DrawMode::Triangles);
  BatchPush();
  BatchTranslate(1, 2, 3);
  BatchPop();
  EXPECT_EQ(GetBatchStats().flushes, 0);
}

TEST_F(Batch, StoresTrianglesAsPaddedQuadsAndAppliesTheMatrixStack) {
  BatchBegin(DrawMode::Triangles);
  BatchColor(Color{9, 8, 7, 6});
  BatchTexCoord(0.25f, 0.75f);
  BatchPush();
  BatchTranslate(10, 0, 0);
  BatchRotate(V3(0, 0, 1), 3.14159265f / 2);  // translate after rotating
  BatchVertex(1, 0, 0);
  BatchVertex(0, 1, 0);
  BatchPop();
  BatchVertex(5, 5, 5);
  ASSERT_EQ(BatchPending(), 4);
  const Vertex *v = BatchPendingData();
  EXPECT_NEAR(v[0].x, 10, 1e-5f);
  EXPECT_NEAR(v[0].y, 1, 1e-5f);
  EXPECT_NEAR(v[1].x, 9, 1e-5f);
  EXPECT_NEAR(v[1].y, 0, 1e-5f);
  EXPECT_EQ(v[2].x, 5);
  EXPECT_EQ(v[3].x, 5);  // the third corner repeats
  EXPECT_EQ(v[3].c.r, 9);
  EXPECT_EQ(v[3].c.a, 6);
  EXPECT_EQ(v[0].u, 0.25f);
  EXPECT_EQ(v[0].v, 0.75f);
  // An unfinished primitive is dropped at the end of the run, and a stack pop past the
  // bottom is harmless.
  BatchVertex(1, 1, 1);
  BatchEnd();
  EXPECT_EQ(BatchPending(), 4);
  BatchPop();
  BatchPop();
  EXPECT_EQ(BatchCurrentMatrix().m[12], 0);
  // Room for 12 triangle vertices means 16 stored slots.
  BatchFlush();
  ResetBatchStats();
  BatchBegin(DrawMode::Triangles);
  for (int i = 0; i < (BATCH_VERTICES - 12) / 4 * 3; i++) BatchVertex2(0, 0);
  EXPECT_EQ(BatchPending(), BATCH_VERTICES - 12);
  BatchEnsure(9);
  EXPECT_EQ(GetBatchStats().flushes, 0);
  BatchEnsure(12);
  EXPECT_EQ(GetBatchStats().flushes, 1);
}

// Under translate (1, 2, 3) then a quarter turn about z, a point (x, y, z) lands on
// (1 - y, 2 + x, 3 + z), whether its quad comes corner by corner or whole.
TEST_F(Batch, CornersAndWholeQuadsLandAlike) {
  BatchPush();
  BatchTranslate(1, 2, 3);
  BatchRotate(V3(0, 0, 1), 3.14159265f / 2);
  const Vector3 in[4] = {{2, 1, 5}, {-3, 4, -6}, {0.5f, -2, 7}, {6, 0, -1}};
  for (const Vector3 &p : in) BatchVertex(p.x, p.y, p.z);
  Vertex q[4] = {};
  for (int i = 0; i < 4; i++) {
    q[i].x = in[i].x;
    q[i].y = in[i].y;
    q[i].z = in[i].z;
  }
  BatchQuad(q);
  BatchPop();
  ASSERT_EQ(BatchPending(), 8);
  const Vertex *v = BatchPendingData();
  for (int k = 0; k < 2; k++)
    for (int i = 0; i < 4; i++) {
      const Vertex &got = v[4 * k + i];
      SCOPED_TRACE(k ? "whole quad" : "corner by corner");
      EXPECT_NEAR(got.x, 1 - in[i].y, 1e-5f) << i;
      EXPECT_NEAR(got.y, 2 + in[i].x, 1e-5f) << i;
      EXPECT_NEAR(got.z, 3 + in[i].z, 1e-5f) << i;
    }
}

// A flush sends whole primitives only; the corners of a started one wait for the rest of it.
TEST_F(Batch, FlushKeepsTheStartedPrimitive) {
  BatchBegin(DrawMode::Triangles);
  BatchVertex(0, 0, 0);
  BatchVertex(1, 0, 0);
  BatchVertex(0, 1, 0);
  BatchVertex(7, 8, 9);
  ASSERT_EQ(BatchPending(), 5);
  BatchFlush();
  EXPECT_EQ(GetBatchStats().vertices, 4);
  ASSERT_EQ(BatchPending(), 1);
  EXPECT_EQ(BatchPendingData()[0].z, 9);
  BatchEnd();
}

// Thirty-two levels of the matrix stack, each a step further along x: every pop goes back
// exactly one step.
TEST_F(Batch, MatrixStackHoldsThirtyTwoLevels) {
  for (int i = 0; i < 32; i++) {
    BatchPush();
    BatchTranslate(1, 0, 0);
  }
  for (int left = 31; left >= 0; left--) {
    BatchPop();
    EXPECT_EQ(BatchCurrentMatrix().m[12], left);
  }
}

TEST_F(Batch, SubmittingAndFlushingNeverAllocates) {
  Font none{};
  gAllocs = 0;
  gCounting = true;
  for (int i = 0; i < 3 * BATCH_VERTICES / 24; i++) {
    BatchEnsure(24);
    BatchPush();
    BatchTranslate((float)i, 0, 0);
    for (int f = 0; f < 6; f++) Quad((float)f);
    BatchPop();
  }
  FillRing(V2(100, 100), 10, 20, 0, 270, 0, Color{255, 255, 255, 255});
  StrokeLine(V2(0, 0), V2(10, 10), 3, Color{255, 255, 255, 255});
  TextDraw(none, "X", V2(0, 0), V2(0, 0), 0, 10, 1, Color{255, 255, 255, 255});
  BatchFlush();
  gCounting = false;
  EXPECT_EQ(gAllocs, 0);
  EXPECT_GE(GetBatchStats().flushes, 2);
}

}  // namespace
