// The GL path of a Windows build before the whole platform layer builds there: SDL2 opens a
// hidden window with a 3.3 core context, our loader resolves every entry point through it, and a
// cleared pixel reads back. Exits non-zero, with one line, on the first thing that fails.
#include <SDL.h>

#include <cstdio>

#include "platform/gl.h"

static int Fail(const char *what, const char *why) {
  std::printf("gl_context_check: %s: %s\n", what, why);
  return 1;
}

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("cannot start video", SDL_GetError());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_Window *win = SDL_CreateWindow("gl check", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!win) return Fail("cannot open a window", SDL_GetError());
  SDL_GLContext ctx = SDL_GL_CreateContext(win);
  if (!ctx) return Fail("no OpenGL 3.3 core context", SDL_GetError());
  if (const char *missing = GlLoad(SDL_GL_GetProcAddress)) return Fail("the driver lacks", missing);
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  std::printf("GL %d.%d, %s\n", major, minor, (const char *)glGetString(GL_RENDERER));
  if (major * 10 + minor < 33) return Fail("version", "below 3.3");
  glClearColor(1.0f, 0.5f, 0.25f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  unsigned char px[4] = {0, 0, 0, 0};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  if (px[0] != 255 || px[1] != 128 || px[2] != 64 || px[3] != 255) {
    char got[64];
    std::snprintf(got, sizeof(got), "%d %d %d %d, not 255 128 64 255", px[0], px[1], px[2], px[3]);
    return Fail("cleared pixel", got);
  }
  SDL_GL_DeleteContext(ctx);
  SDL_DestroyWindow(win);
  SDL_Quit();
  return 0;
}
