#version 450
// Front-end drawing over the presented frame: vertices in window pixels, scaled and
// moved into clip space.
layout(push_constant) uniform OverlayCB {
  vec2 scale;
  vec2 translate;
}
gConstants;

layout(location = 0) in vec2 inPosition;
layout(location = 1) in vec2 inUV;
layout(location = 2) in vec4 inColor;

layout(location = 0) out vec2 outUV;
layout(location = 1) out vec4 outColor;

void main() {
  outUV = inUV;
  outColor = inColor;
  gl_Position = vec4(inPosition * gConstants.scale + gConstants.translate, 0.0, 1.0);
}
