#version 450
#extension GL_EXT_samplerless_texture_functions : require
// Draws the changed pixels of a decoded framebuffer change into a colour target.
layout(push_constant) uniform FbChangesDrawCommonCB { uvec2 Resolution; }
gConstants;

layout(set = 0, binding = 1) uniform texture2D gColor;
layout(set = 0, binding = 3) uniform utexture2D gBoolean;

layout(location = 0) in vec2 inUV;
layout(location = 0) out vec4 outColor;

void main() {
  const ivec2 texel = ivec2(uvec2(inUV * vec2(gConstants.Resolution)));
  if (texelFetch(gBoolean, texel, 0).r == 0u) {
    discard;
  }
  outColor = texelFetch(gColor, texel, 0);
}
