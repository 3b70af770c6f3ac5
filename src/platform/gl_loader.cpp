// Fills the GL entry points of gl.h once a context is current.
#include <cstring>

#include "platform/gl.h"

namespace glfn {
#define GROMBY_GL_DEFINE(ret, name, params) ret(GROMBY_GLAPI *name) params = nullptr;
GL_FUNCTIONS(GROMBY_GL_DEFINE)
#undef GROMBY_GL_DEFINE
} // namespace glfn

static void GlForget() {
#define GROMBY_GL_RESET(ret, name, params) glfn::name = nullptr;
  GL_FUNCTIONS(GROMBY_GL_RESET)
#undef GROMBY_GL_RESET
}

const char *GlLoad(GlResolver resolve) {
  // All or nothing: a context missing one function is not drawn with at all.
#define GROMBY_GL_RESOLVE(ret, name, params)                                \
  glfn::name = reinterpret_cast<ret(GROMBY_GLAPI *) params>(resolve(#name)); \
  if (!glfn::name) {                                                        \
    GlForget();                                                             \
    return #name;                                                           \
  }
  GL_FUNCTIONS(GROMBY_GL_RESOLVE)
#undef GROMBY_GL_RESOLVE
  return nullptr;
}

bool GlHasExtension(const char *name) {
  GLint n = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &n);
  for (GLint i = 0; i < n; i++) {
    const GLubyte *e = glGetStringi(GL_EXTENSIONS, (GLuint)i);
    if (e && std::strcmp(reinterpret_cast<const char *>(e), name) == 0) return true;
  }
  return false;
}
