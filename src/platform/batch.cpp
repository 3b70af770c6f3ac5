// The immediate-mode batch: CPU vertex store, matrix stack, render state and the GL draw.
// The CPU side runs without a GL context (flushes are then only counted), so the batch
// logic can be tested headless; GfxInit() attaches it to the context once one exists.

#include <cstring>

#include "platform/gl.h"
#include "platform/platform.h"

namespace {

constexpr int STACK_DEPTH = 32;
const float PI = 3.14159265358979f;

struct RenderState {
  unsigned texture;   // 0 = white
  BlendMode blend;
  CullMode cull;
  bool depthMask;
  bool depthTest;
  bool depthOver;     // with the test on: every fragment passes and writes its depth
  unsigned program;   // 0 = default shader
  int locMvp, locTexture;
};

// CPU store: vertices in groups of four, one quad (or padded triangle) each.
Vertex sVerts[BATCH_VERTICES];
int sCount = 0;
DrawMode sMode = DrawMode::Quads;
int sTriPhase = 0;                 // vertices of the current triangle so far
Color sColor = {255, 255, 255, 255};
float sU = 0, sV = 0;

Matrix sStack[STACK_DEPTH];
int sDepth = 0;
Matrix sCur = MatIdentity();
bool sCurIdentity = true;

RenderState sWant = {0, BlendMode::Alpha, CullMode::None, true, false, false, 0, -1, -1};
Matrix sProjView = MatIdentity();
float sNear = 0.8f, sFar = 2600.0f;
BatchStats sStats = {0, 0, 0};

// GL side.
bool sGl = false;
GLuint sVao = 0, sVbo = 0, sEbo = 0, sWhite = 0;
Shader sDefault = {0, -1, -1};
RenderState sApplied;
bool sAppliedValid = false;
unsigned sAppliedProgramRaw = 0; // program last made current by anyone in this file
int sViewW = 1920, sViewH = 1080;  // current viewport
int sWinW = 1600, sWinH = 900;     // window drawable
bool sInTarget = false;

bool IsIdentity(const Matrix &m) {
  static const Matrix id = MatIdentity();
  return std::memcmp(&m, &id, sizeof(Matrix)) == 0;
}

void ApplyState(const RenderState &s) {
  bool all = !sAppliedValid;
  if (all || s.blend != sApplied.blend) {
    glEnable(GL_BLEND);
    if (s.blend == BlendMode::Additive)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else  // keep destination alpha opaque so targets stay opaque when copied later
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  if (all || s.cull != sApplied.cull) {
    if (s.cull == CullMode::None) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(s.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
  }
  if (all || s.depthMask != sApplied.depthMask) glDepthMask(s.depthMask ? GL_TRUE : GL_FALSE);
  if (all || s.depthTest != sApplied.depthTest || s.depthOver != sApplied.depthOver) {
    if (s.depthTest) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(s.depthOver ? GL_ALWAYS : GL_LEQUAL);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
  }
  sApplied = s;
  sAppliedValid = true;
}

void UseProgram(unsigned id) {
  if (id != sAppliedProgramRaw) {
    glUseProgram(id);
    sAppliedProgramRaw = id;
  }
}

// Changes one piece of wanted state, flushing what was submitted under the old state.
template <class T>
void SetWanted(T RenderState::*field, T value) {
  if (sWant.*field == value) return;
  if (sCount > 0) BatchFlush();
  sWant.*field = value;
}

inline void Emit(float x, float y, float z) {
  if ((sCount & 3) == 0 && sCount + 4 > BATCH_VERTICES) BatchFlush();
  if (!sCurIdentity) {
    const float *m = sCur.m;
    float tx = m[0] * x + m[4] * y + m[8] * z + m[12];
    float ty = m[1] * x + m[5] * y + m[9] * z + m[13];
    float tz = m[2] * x + m[6] * y + m[10] * z + m[14];
    x = tx; y = ty; z = tz;
  }
  Vertex &v = sVerts[sCount++];
  v.x = x; v.y = y; v.z = z; v.u = sU; v.v = sV; v.c = sColor;
  if (sMode == DrawMode::Triangles && ++sTriPhase == 3) {
    sVerts[sCount] = v;  // the third corner repeats: a degenerate second triangle
    sCount++;
    sTriPhase = 0;
  }
}

}  // namespace

// ---- called by the window code once the GL context exists / before it goes away
void GfxInit(int windowW, int windowH) {
  glGenVertexArrays(1, &sVao);
  glBindVertexArray(sVao);
  glGenBuffers(1, &sVbo);
  glBindBuffer(GL_ARRAY_BUFFER, sVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(sVerts), nullptr, GL_STREAM_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void *)offsetof(Vertex, x));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void *)offsetof(Vertex, u));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), (void *)offsetof(Vertex, c));
  // Fixed index buffer: quad q uses vertices 4q..4q+3 as triangles (0,1,2) and (0,2,3).
  static unsigned short idx[BATCH_VERTICES / 4 * 6];
  for (int q = 0; q < BATCH_VERTICES / 4; q++) {
    unsigned short b = (unsigned short)(q * 4);
    unsigned short *p = idx + q * 6;
    p[0] = b; p[1] = (unsigned short)(b + 1); p[2] = (unsigned short)(b + 2);
    p[3] = b; p[4] = (unsigned short)(b + 2); p[5] = (unsigned short)(b + 3);
  }
  glGenBuffers(1, &sEbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sEbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(idx), idx, GL_STATIC_DRAW);

  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &sWhite);
  glBindTexture(GL_TEXTURE_2D, sWhite);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  sGl = true;  // ShaderLoad needs the context flagged
  sDefault = ShaderLoad(DEFAULT_VERTEX_SHADER, DEFAULT_FRAGMENT_SHADER);
  sWinW = windowW;
  sWinH = windowH;
  sViewW = windowW;
  sViewH = windowH;
  glViewport(0, 0, windowW, windowH);
  sAppliedValid = false;
  sAppliedProgramRaw = 0;
  sInTarget = false;
  sCount = 0;
}

void GfxShutdown() {
  if (!sGl) return;
  sCount = 0;
  glDeleteBuffers(1, &sVbo);
  glDeleteBuffers(1, &sEbo);
  glDeleteVertexArrays(1, &sVao);
  glDeleteTextures(1, &sWhite);
  ShaderFree(sDefault);
  sGl = false;
}

bool GfxReady() { return sGl; }

// The window's drawable size changed (resize, borderless toggle).
void GfxWindowResized(int w, int h) {
  sWinW = w;
  sWinH = h;
  if (sGl && !sInTarget) {
    BatchFlush();
    sViewW = w;
    sViewH = h;
    glViewport(0, 0, w, h);
  }
}

// Render targets move the viewport; the batch needs to know for Begin2D and ClearScreen.
void GfxBindFramebuffer(unsigned fbo, int w, int h) {
  BatchFlush();
  sInTarget = fbo != 0;
  if (!sInTarget) { w = sWinW; h = sWinH; }
  sViewW = w;
  sViewH = h;
  if (!sGl) return;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, w, h);
}

// Clearing depth needs depth writes on; restore the batch's idea of the mask afterwards.
void GfxClear(Color c) {
  BatchFlush();
  if (!sGl) return;
  glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (sAppliedValid && !sApplied.depthMask) glDepthMask(GL_FALSE);
}

// A uniform is about to change on this program: draw pending work first, make it current.
void GfxPrepareUniform(unsigned program) {
  BatchFlush();
  if (sGl) UseProgram(program);
}

void GfxForgetProgram(unsigned program) {
  if (sWant.program == program) { BatchFlush(); sWant.program = 0; sWant.locMvp = sWant.locTexture = -1; }
  if (sAppliedProgramRaw == program) sAppliedProgramRaw = 0;
}

unsigned GfxWhiteTexture() { return sWhite; }

// ---- public batch API
void BatchBegin(DrawMode mode) {
  // Pending quads and padded triangles share one store, so a mode switch never flushes.
  sCount &= ~3;
  sMode = mode;
  sTriPhase = 0;
}

void BatchEnd() {
  sCount &= ~3;  // an incomplete primitive is dropped
  sTriPhase = 0;
}

void BatchEnsure(int vertices) {
  int slots = sMode == DrawMode::Quads ? (vertices + 3) & ~3 : (vertices + 2) / 3 * 4;
  if (sCount + slots > BATCH_VERTICES) BatchFlush();
}

void BatchColor(Color c) { sColor = c; }
void BatchTexCoord(float u, float v) { sU = u; sV = v; }
void BatchVertex(float x, float y, float z) { Emit(x, y, z); }
void BatchVertex2(float x, float y) { Emit(x, y, 0); }

void BatchQuad(const Vertex q[4]) {
  sCount &= ~3;
  sTriPhase = 0;
  if (sCount + 4 > BATCH_VERTICES) BatchFlush();
  Vertex *d = sVerts + sCount;
  if (sCurIdentity) {
    std::memcpy(d, q, 4 * sizeof(Vertex));
  } else {
    const float *m = sCur.m;
    for (int i = 0; i < 4; i++) {
      float x = q[i].x, y = q[i].y, z = q[i].z;
      d[i].x = m[0] * x + m[4] * y + m[8] * z + m[12];
      d[i].y = m[1] * x + m[5] * y + m[9] * z + m[13];
      d[i].z = m[2] * x + m[6] * y + m[10] * z + m[14];
      d[i].u = q[i].u; d[i].v = q[i].v; d[i].c = q[i].c;
    }
  }
  sCount += 4;
}

void BatchFlush() {
  int quads = sCount >> 2;
  int rest = sCount & 3;
  if (quads == 0) return;
  sStats.flushes++;
  sStats.vertices += quads * 4;
  if (sGl) {
    ApplyState(sWant);
    const Shader &sh = sWant.program ? Shader{sWant.program, sWant.locMvp, sWant.locTexture} : sDefault;
    UseProgram(sh.id);
    if (sh.locMvp >= 0) glUniformMatrix4fv(sh.locMvp, 1, GL_FALSE, sProjView.m);
    if (sh.locTexture >= 0) glUniform1i(sh.locTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sWant.texture ? sWant.texture : sWhite);
    glBindVertexArray(sVao);
    glBindBuffer(GL_ARRAY_BUFFER, sVbo);
    // Re-specifying the store orphans the old one, so the driver never waits on the GPU.
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)quads * 4 * sizeof(Vertex), sVerts, GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
    sStats.drawCalls++;
  }
  if (rest) std::memmove(sVerts, sVerts + quads * 4, rest * sizeof(Vertex));
  sCount = rest;
}

void BatchTexture(Texture tex) { SetWanted(&RenderState::texture, tex.id); }
void BatchBlend(BlendMode m) { SetWanted(&RenderState::blend, m); }
void BatchCull(CullMode m) { SetWanted(&RenderState::cull, m); }
void BatchDepthMask(bool write) { SetWanted(&RenderState::depthMask, write); }
void BatchDepthTest(bool on) { SetWanted(&RenderState::depthTest, on); }
void BatchDepthOverwrite(bool on) { SetWanted(&RenderState::depthOver, on); }

void ShaderBind(const Shader &sh) {
  if (sWant.program == sh.id && sWant.locMvp == sh.locMvp) return;
  if (sCount > 0) BatchFlush();
  sWant.program = sh.id;
  sWant.locMvp = sh.locMvp;
  sWant.locTexture = sh.locTexture;
}

void ShaderUnbind() { ShaderBind(Shader{0, -1, -1}); }

void BatchPush() {
  if (sDepth < STACK_DEPTH) sStack[sDepth++] = sCur;
}

void BatchPop() {
  if (sDepth > 0) {
    sCur = sStack[--sDepth];
    sCurIdentity = IsIdentity(sCur);
  }
}

void BatchIdentity() {
  sCur = MatIdentity();
  sCurIdentity = true;
}

void BatchMultiply(const Matrix &m) {
  sCur = MatMul(sCur, m);
  sCurIdentity = IsIdentity(sCur);
}

void BatchTranslate(float x, float y, float z) { BatchMultiply(MatTranslate(x, y, z)); }
void BatchRotate(Vector3 axis, float angle) { BatchMultiply(MatRotateAxis(axis, angle)); }
void BatchScale(float x, float y, float z) { BatchMultiply(MatScale(x, y, z)); }
Matrix BatchCurrentMatrix() { return sCur; }

void SetClipPlanes(float nearZ, float farZ) {
  sNear = nearZ;
  sFar = farZ;
}
float ClipNear() { return sNear; }
float ClipFar() { return sFar; }

void Begin3D(const Camera3D &cam) {
  BatchFlush();
  sProjView = MatMul(MatPerspective(cam.fovy * PI / 180.0f, 16.0f / 9.0f, sNear, sFar),
                     MatLookAt(cam.position, cam.target, cam.up));
  sDepth = 0;
  BatchIdentity();
  sWant.depthTest = true;
  sWant.depthOver = false;
  sWant.depthMask = true;
  sWant.cull = CullMode::Back;
  sWant.blend = BlendMode::Alpha;
}

static void RestoreFlat() {
  BatchFlush();
  sDepth = 0;
  BatchIdentity();
  sWant.depthTest = false;
  sWant.depthOver = false;
  sWant.depthMask = true;
  sWant.cull = CullMode::None;
  sWant.blend = BlendMode::Alpha;
  sWant.texture = 0;
}

void End3D() { RestoreFlat(); }

void Begin2D(float width, float height) {
  RestoreFlat();
  sProjView = MatOrtho(0, width, height, 0, -1, 1);
}

void End2D() { RestoreFlat(); }

BatchStats GetBatchStats() { return sStats; }
void ResetBatchStats() { sStats = BatchStats{0, 0, 0}; }
int BatchPending() { return sCount; }

// Viewport of the current target (window drawable with no target bound).
int GfxViewWidth() { return sViewW; }
int GfxViewHeight() { return sViewH; }
const Vertex *BatchPendingData() { return sVerts; }
