// Shader compilation and uniforms for the batch.
#include "platform/platform.h"

const char *const kDefaultVertexShader = R"(#version 330 core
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

const char *const kDefaultFragmentShader = R"(#version 330 core
in vec2 fragTexCoord;
in vec4 fragColor;
uniform sampler2D texture0;
out vec4 finalColor;
void main() { finalColor = texture(texture0, fragTexCoord) * fragColor; }
)";
