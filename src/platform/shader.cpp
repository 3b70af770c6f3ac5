// Shader compilation and uniforms for the batch.
#include "platform/gl.h"
#include "platform/platform.h"

// Compiles and links GL programs and sets their uniforms. ShaderLoad passes both sources through
// Compile, which fits them to the kind of GL in use, then links them and looks up the two uniforms
// named in the defaults here. A failed load leaves its reason with PlatformSetError and returns id
// 0, which the other calls treat as nothing to work on. They also check GfxReady first, since no
// GL call may be made without a context.
const char *const DEFAULT_VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec2 inTexCoord;
layout(location = 2) in vec4 inColor;
uniform mat4 mvp;
out vec2 fragTexCoord;
out vec4 fragColor;
out vec3 fragPosition;
void main() {
  fragTexCoord = inTexCoord;
  fragColor = inColor;
  fragPosition = inPosition;
  gl_Position = mvp * vec4(inPosition, 1.0);
}
)";

// The texel is multiplied by the vertex colour, so a white texel gives the plain colour and a
// white vertex colour gives the plain texture.
const char *const DEFAULT_FRAGMENT_SHADER = R"(#version 330 core
in vec2 fragTexCoord;
in vec4 fragColor;
uniform sampler2D texture0;
out vec4 finalColor;
void main() { finalColor = texture(texture0, fragTexCoord) * fragColor; }
)";

#include <cstdio>
#include <cstring>
#include <string>

bool GfxReady();
// glUniform calls write to the program in use, so the setters call this just before them.
void GfxPrepareUniform(unsigned program);
void GfxForgetProgram(unsigned program);
void PlatformSetError(const char *msg);

// One source serves both kinds of GL: written for desktop GLSL 3.30, it gets the version line
// and the precisions of GLSL ES 3.00 when the context is OpenGL ES (WebGL2). Desktop sources go
// to the driver as they are.
static std::string ForThisGl(const char *src) {
  const GLubyte *v = glGetString(GL_VERSION);
  // Nine is the length of "OpenGL ES", which starts the version string of an ES context. Without a
  // version string the source stays as it is.
  if (!v || std::strncmp((const char *)v, "OpenGL ES", 9) != 0) return src;
  const char *body = src;
  if (std::strncmp(body, "#version", 8) == 0) {
    body = std::strchr(body, '\n');
    // GLSL accepts #version only at the start, so the old line is cut before the new one goes in
    // front. A source with nothing after that line leaves an empty body.
    body = body ? body + 1 : "";
  }
  return std::string("#version 300 es\nprecision highp float;\nprecision highp int;\n") + body;
}

// Returns 0 and fills log on failure; otherwise the caller owns the shader and must delete it.
static GLuint Compile(GLenum type, const char *text, std::string *log) {
  GLuint s = glCreateShader(type);
  std::string source = ForThisGl(text);
  // The pointer is into source, which has to live until glShaderSource has copied the text.
  const char *src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[1024] = {0};
    glGetShaderInfoLog(s, sizeof(buf) - 1, nullptr, buf);
    *log = buf;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// First line of a GL info log, for the one-line error.
static std::string FirstLine(const std::string &s) {
  size_t n = s.find('\n');
  return n == std::string::npos ? s : s.substr(0, n);
}

Shader ShaderLoad(const char *vertexSrc, const char *fragmentSrc) {
  Shader sh = {0, -1, -1};
  if (!GfxReady()) {
    PlatformSetError("shader: no GL context");
    return sh;
  }
  std::string log;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSrc ? vertexSrc : DEFAULT_VERTEX_SHADER, &log);
  if (!vs) {
    PlatformSetError(("vertex shader: " + FirstLine(log)).c_str());
    return sh;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSrc ? fragmentSrc : DEFAULT_FRAGMENT_SHADER, &log);
  if (!fs) {
    // The vertex shader has already compiled by now and would leak on this return.
    glDeleteShader(vs);
    PlatformSetError(("fragment shader: " + FirstLine(log)).c_str());
    return sh;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  // Shaders that do not use layout qualifiers still get the batch's attribute slots.
  glBindAttribLocation(p, 0, "inPosition");
  glBindAttribLocation(p, 1, "inTexCoord");
  glBindAttribLocation(p, 2, "inColor");
  // Attribute bindings take effect only at link time, so they must be set before this call.
  glLinkProgram(p);
  // GL keeps an attached shader until its program is deleted, so the program still works after
  // this.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[1024] = {0};
    glGetProgramInfoLog(p, sizeof(buf) - 1, nullptr, buf);
    glDeleteProgram(p);
    PlatformSetError(("shader link: " + FirstLine(buf)).c_str());
    return sh;
  }
  sh.id = p;
  // A program that does not use one of these uniforms gets -1 for it, which does not fail the
  // load.
  sh.locMvp = glGetUniformLocation(p, "mvp");
  sh.locTexture = glGetUniformLocation(p, "texture0");
  return sh;
}

int ShaderLocation(const Shader &sh, const char *uniformName) {
  if (!GfxReady() || !sh.id) return -1;
  return glGetUniformLocation(sh.id, uniformName);
}

void ShaderSetFloat(const Shader &sh, int loc, float v) {
  if (!GfxReady() || !sh.id || loc < 0) return;
  GfxPrepareUniform(sh.id);
  glUniform1f(loc, v);
}

void ShaderSetVec3(const Shader &sh, int loc, Vector3 v) {
  if (!GfxReady() || !sh.id || loc < 0) return;
  GfxPrepareUniform(sh.id);
  glUniform3f(loc, v.x, v.y, v.z);
}

void ShaderSetVec4(const Shader &sh, int loc, float x, float y, float z, float w) {
  if (!GfxReady() || !sh.id || loc < 0) return;
  GfxPrepareUniform(sh.id);
  glUniform4f(loc, x, y, z, w);
}

void ShaderFree(Shader &sh) {
  if (sh.id && GfxReady()) {
    // Done before the delete, because GL may give the same number to a later program.
    GfxForgetProgram(sh.id);
    glDeleteProgram(sh.id);
  }
  // Clearing the handle makes a second ShaderFree harmless.
  sh = Shader{0, -1, -1};
}
