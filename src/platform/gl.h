// The OpenGL 3.3 core the platform layer draws with: the types, the constants and the entry
// points it calls, nothing more. The entry points are pointers filled by GlLoad once a context is
// current (through SDL_GL_GetProcAddress on every platform), so the game needs no loader library.
// Only platform/*.cpp include this; to call another GL function, add it to GL_FUNCTIONS.
#pragma once
#include <cstddef>

#if defined(_WIN32)
// Windows GL entry points use the stdcall convention, so a pointer type without it would unbalance
// the stack on 32-bit builds. The declarations below, the definitions and the cast in GlLoad must
// all carry this macro.
#define GROMBY_GLAPI __stdcall
#else
#define GROMBY_GLAPI
#endif

// Doubles as the underlying type of the constant enum below, so it has to be declared before it.
typedef unsigned int GLenum;
// Two mask constants joined with | give a plain unsigned int, which is this type, so the result
// goes to glClear without a cast.
typedef unsigned int GLbitfield;
typedef unsigned int GLuint;
// Signed because -1 is a real answer: glGetUniformLocation returns it for a name the linked
// program does not use, and the glUniform calls silently ignore that location.
typedef int GLint;
typedef int GLsizei;
// One byte wide, while GL_TRUE and GL_FALSE below are GLenum values. They convert implicitly when
// passed to glDepthMask or glVertexAttribPointer.
typedef unsigned char GLboolean;
// Unsigned, so the strings from glGetString and glGetStringi need a cast before the C string
// functions take them, as GlHasExtension does.
typedef unsigned char GLubyte;
typedef float GLfloat;
typedef char GLchar;
typedef std::ptrdiff_t GLsizeiptr; // pointer-sized and signed, on LP64 and on 64-bit Windows

// The fixed underlying type lets a constant pass as GLenum and also convert to the GLint that
// glTexParameteri and the internalFormat of glTexImage2D expect. These are enumerators, not
// macros: #ifdef cannot see them, and a system GL header included first would replace the names
// with numbers and break this list.
enum : GLenum {
  GL_FALSE = 0,
  // Shares its value with GL_ONE, as GL_FALSE does with GL_ZERO, so one switch cannot have a case
  // for both names.
  GL_TRUE = 1,
  // glClear
  GL_DEPTH_BUFFER_BIT = 0x00000100,
  // Clearing colour and depth together passes 0x4000 | 0x0100 = 0x4100. The depth part is skipped
  // while glDepthMask is off, so depth writes must be on again before the clear.
  GL_COLOR_BUFFER_BIT = 0x00004000,
  // primitives, blending, depth, faces
  GL_TRIANGLES = 0x0004,
  GL_ZERO = 0,
  GL_ONE = 1,
  GL_SRC_ALPHA = 0x0302,
  // With source alpha 0.5 on an opaque target, using this pair for alpha too stores 0.5 * 0.5 +
  // 0.5 * 1 = 0.75, leaving the target partly transparent. Giving glBlendFuncSeparate GL_ONE as
  // the source alpha factor keeps it at 1.
  GL_ONE_MINUS_SRC_ALPHA = 0x0303,
  // Lets a fragment at exactly the stored depth through, so the same geometry can be drawn again
  // over itself; GL's default comparison would reject it.
  GL_LEQUAL = 0x0203,
  // Passes every fragment yet can still write depth. Disabling GL_DEPTH_TEST differs: it stops
  // depth writes as well.
  GL_ALWAYS = 0x0207,
  GL_FRONT = 0x0404,
  // Which side counts as back follows GL's default, counter-clockwise being the front, since
  // glFrontFace is not among the entry points. A mirroring transform reverses the winding and so
  // the culled side.
  GL_BACK = 0x0405,
  GL_CULL_FACE = 0x0B44,
  GL_DEPTH_TEST = 0x0B71,
  GL_BLEND = 0x0BE2,
  // pixel transfer and data types
  GL_UNPACK_ALIGNMENT = 0x0CF5,
  // Applies to glReadPixels, the unpack one to glTexImage2D. At the default of 4, a three-pixel
  // RGB row of 9 bytes takes 12; RGBA byte rows are multiples of 4 and need no padding.
  GL_PACK_ALIGNMENT = 0x0D05,
  GL_UNSIGNED_BYTE = 0x1401,
  // As an index type it reaches vertex 65535 at most, so a larger mesh has to be split.
  GL_UNSIGNED_SHORT = 0x1403,
  GL_FLOAT = 0x1406,
  GL_RGBA = 0x1908,
  // The sized format for storage on the GPU; GL_RGBA above describes the layout of the pixels in
  // memory. glTexImage2D takes both, in different parameters.
  GL_RGBA8 = 0x8058,
  GL_DEPTH_COMPONENT24 = 0x81A6,
  // queries
  GL_RENDERER = 0x1F01,
  GL_VERSION = 0x1F02,
  // In a core profile this name works with glGetStringi, one index at a time, and is an error for
  // glGetString.
  GL_EXTENSIONS = 0x1F03,
  GL_MAJOR_VERSION = 0x821B,
  // Contexts older than 3.0 do not know the version number queries and leave the output variable
  // untouched, so give it a value before asking.
  GL_MINOR_VERSION = 0x821C,
  GL_NUM_EXTENSIONS = 0x821D,
  // textures
  GL_TEXTURE_2D = 0x0DE1,
  GL_NEAREST = 0x2600,
  GL_LINEAR = 0x2601,
  // Valid only as a minifying filter, and it needs the full mipmap chain, from glGenerateMipmap
  // for example. Without the chain the texture is incomplete and does not sample its image.
  GL_LINEAR_MIPMAP_LINEAR = 0x2703,
  GL_TEXTURE_MAG_FILTER = 0x2800,
  // GL's default here expects mipmaps, so a texture with a single level must be set to GL_NEAREST
  // or GL_LINEAR.
  GL_TEXTURE_MIN_FILTER = 0x2801,
  GL_TEXTURE_WRAP_S = 0x2802,
  GL_TEXTURE_WRAP_T = 0x2803,
  GL_REPEAT = 0x2901,
  GL_CLAMP_TO_EDGE = 0x812F,
  // Unit i is GL_TEXTURE0 + i for glActiveTexture, but a sampler uniform takes the bare index:
  // unit 2 is 0x84C2 for the first and 2 for glUniform1i.
  GL_TEXTURE0 = 0x84C0,
  // Not part of core 3.3: ask GlHasExtension for the anisotropic filtering extension before using
  // this or the maximum below.
  GL_TEXTURE_MAX_ANISOTROPY_EXT = 0x84FE,
  GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT = 0x84FF,
  // buffers
  GL_ARRAY_BUFFER = 0x8892,
  // This binding is stored in the bound vertex array, unlike GL_ARRAY_BUFFER, so unbinding it
  // while the array is bound removes the array's indices.
  GL_ELEMENT_ARRAY_BUFFER = 0x8893,
  GL_STREAM_DRAW = 0x88E0,
  GL_STATIC_DRAW = 0x88E4,
  // shaders
  GL_FRAGMENT_SHADER = 0x8B30,
  GL_VERTEX_SHADER = 0x8B31,
  GL_COMPILE_STATUS = 0x8B81,
  // Asked of a program through glGetProgramiv; GL_COMPILE_STATUS is asked of a shader through
  // glGetShaderiv.
  GL_LINK_STATUS = 0x8B82,
  // framebuffers
  GL_FRAMEBUFFER_BINDING = 0x8CA6,
  GL_FRAMEBUFFER_COMPLETE = 0x8CD5,
  GL_COLOR_ATTACHMENT0 = 0x8CE0,
  GL_DEPTH_ATTACHMENT = 0x8D00,
  // Binds for drawing and reading at once, so glReadPixels then reads from the same framebuffer.
  GL_FRAMEBUFFER = 0x8D40,
  GL_RENDERBUFFER = 0x8D41,
};

// Every entry point used: X(return type, name, parameters).
#define GL_FUNCTIONS(X)                                                                             \
  X(void, glActiveTexture, (GLenum texture))                                                        \
  X(void, glAttachShader, (GLuint program, GLuint shader))                                          \
  X(void, glBindAttribLocation, (GLuint program, GLuint index, const GLchar *name))                  \
  X(void, glBindBuffer, (GLenum target, GLuint buffer))                                             \
  X(void, glBindFramebuffer, (GLenum target, GLuint framebuffer))                                   \
  X(void, glBindRenderbuffer, (GLenum target, GLuint renderbuffer))                                 \
  X(void, glBindTexture, (GLenum target, GLuint texture))                                           \
  X(void, glBindVertexArray, (GLuint array))                                                        \
  X(void, glBlendFuncSeparate, (GLenum srcRgb, GLenum dstRgb, GLenum srcAlpha, GLenum dstAlpha))     \
  X(void, glBufferData, (GLenum target, GLsizeiptr size, const void *data, GLenum usage))            \
  X(GLenum, glCheckFramebufferStatus, (GLenum target))                                              \
  X(void, glClear, (GLbitfield mask))                                                               \
  X(void, glClearColor, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha))                   \
  X(void, glCompileShader, (GLuint shader))                                                         \
  X(GLuint, glCreateProgram, (void))                                                                \
  X(GLuint, glCreateShader, (GLenum type))                                                          \
  X(void, glCullFace, (GLenum mode))                                                                \
  X(void, glDeleteBuffers, (GLsizei n, const GLuint *buffers))                                      \
  X(void, glDeleteFramebuffers, (GLsizei n, const GLuint *framebuffers))                            \
  X(void, glDeleteProgram, (GLuint program))                                                        \
  X(void, glDeleteRenderbuffers, (GLsizei n, const GLuint *renderbuffers))                           \
  X(void, glDeleteShader, (GLuint shader))                                                          \
  X(void, glDeleteTextures, (GLsizei n, const GLuint *textures))                                    \
  X(void, glDeleteVertexArrays, (GLsizei n, const GLuint *arrays))                                  \
  X(void, glDepthFunc, (GLenum func))                                                               \
  X(void, glDepthMask, (GLboolean flag))                                                            \
  X(void, glDisable, (GLenum cap))                                                                  \
  X(void, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const void *indices))            \
  X(void, glEnable, (GLenum cap))                                                                   \
  X(void, glEnableVertexAttribArray, (GLuint index))                                                \
  X(void, glFinish, (void))                                                                         \
  X(void, glFramebufferRenderbuffer, (GLenum target, GLenum attachment, GLenum rbTarget, GLuint rb)) \
  X(void, glFramebufferTexture2D,                                                                   \
    (GLenum target, GLenum attachment, GLenum texTarget, GLuint texture, GLint level))               \
  X(void, glGenBuffers, (GLsizei n, GLuint *buffers))                                               \
  X(void, glGenFramebuffers, (GLsizei n, GLuint *framebuffers))                                     \
  X(void, glGenRenderbuffers, (GLsizei n, GLuint *renderbuffers))                                   \
  X(void, glGenTextures, (GLsizei n, GLuint *textures))                                             \
  X(void, glGenVertexArrays, (GLsizei n, GLuint *arrays))                                           \
  X(void, glGenerateMipmap, (GLenum target))                                                        \
  X(void, glGetFloatv, (GLenum name, GLfloat *data))                                                \
  X(void, glGetIntegerv, (GLenum name, GLint *data))                                                \
  X(void, glGetProgramInfoLog, (GLuint program, GLsizei size, GLsizei *length, GLchar *log))         \
  X(void, glGetProgramiv, (GLuint program, GLenum name, GLint *value))                              \
  X(void, glGetShaderInfoLog, (GLuint shader, GLsizei size, GLsizei *length, GLchar *log))           \
  X(void, glGetShaderiv, (GLuint shader, GLenum name, GLint *value))                                \
  X(const GLubyte *, glGetString, (GLenum name))                                                    \
  X(const GLubyte *, glGetStringi, (GLenum name, GLuint index))                                     \
  X(void, glGetTexParameterfv, (GLenum target, GLenum name, GLfloat *params))                         \
  X(void, glGetTexParameteriv, (GLenum target, GLenum name, GLint *params))                           \
  X(GLint, glGetUniformLocation, (GLuint program, const GLchar *name))                              \
  X(void, glLinkProgram, (GLuint program))                                                          \
  X(void, glPixelStorei, (GLenum name, GLint value))                                                \
  X(void, glReadPixels,                                                                             \
    (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void *pixels))     \
  X(void, glRenderbufferStorage, (GLenum target, GLenum format, GLsizei width, GLsizei height))      \
  X(void, glShaderSource, (GLuint shader, GLsizei count, const GLchar *const *text, const GLint *len)) \
  X(void, glTexImage2D,                                                                             \
    (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,  \
     GLenum format, GLenum type, const void *pixels))                                               \
  X(void, glTexParameterf, (GLenum target, GLenum name, GLfloat value))                             \
  X(void, glTexParameteri, (GLenum target, GLenum name, GLint value))                               \
  X(void, glUniform1f, (GLint location, GLfloat v0))                                                \
  X(void, glUniform1i, (GLint location, GLint v0))                                                  \
  X(void, glUniform3f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2))                         \
  X(void, glUniform4f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3))             \
  X(void, glUniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat *m)) \
  X(void, glUseProgram, (GLuint program))                                                           \
  X(void, glVertexAttribPointer,                                                                    \
    (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void *offset)) \
  X(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height))

// In a namespace of their own: the pointers must not take the names of the C functions that a GL
// library loaded into the process exports.
namespace glfn {
// Turns X(void, glClear, (GLbitfield mask)) into an extern pointer named glClear. It stays null
// until GlLoad succeeds, and calling it before then is a null call.
#define GROMBY_GL_DECLARE(ret, name, params) extern ret(GROMBY_GLAPI *name) params;
// gl_loader.cpp expands the same list to define, reset and resolve the pointers, so one new entry
// reaches all four places.
GL_FUNCTIONS(GROMBY_GL_DECLARE)
#undef GROMBY_GL_DECLARE
} // namespace glfn
using namespace glfn;

// Resolves a GL function's address by name, null when the driver lacks it.
typedef void *(*GlResolver)(const char *name);

// Fills every entry point through resolve. Returns null when all are there, else the name of the
// first one missing; then none is left set.
const char *GlLoad(GlResolver resolve);
// Whether the current context lists the extension (core-profile query, one name at a time).
bool GlHasExtension(const char *name);
