#version 450
#extension GL_EXT_samplerless_texture_functions : require
// Copies texels: the viewport's texture coordinate scaled and scrolled into the source.
layout(push_constant) uniform TextureCopyCB {
  vec2 uvScroll;
  vec2 uvScale;
}
gConstants;

layout(set = 0, binding = 1) uniform texture2D gInput;

layout(location = 0) in vec2 inUV;
layout(location = 0) out vec4 outColor;

void main() { outColor = texelFetch(gInput, ivec2(uvec2(inUV * gConstants.uvScale + gConstants.uvScroll)), 0); }
