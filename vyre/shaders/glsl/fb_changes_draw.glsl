#extension GL_EXT_samplerless_texture_functions : require
// Draws the changed pixels of a decoded framebuffer change into a target: its colour,
// or (DEPTH_TARGET) its depth with colour 0. Unchanged pixels are left alone.
layout(push_constant) uniform FbChangesDrawCommonCB { uvec2 Resolution; }
gConstants;

layout(set = 0, binding = 1) uniform texture2D gColor;
layout(set = 0, binding = 2) uniform texture2D gDepth;
layout(set = 0, binding = 3) uniform utexture2D gBoolean;

layout(location = 0) in vec2 inUV;
layout(location = 0) out vec4 outColor;

void main() {
  const ivec2 texel = ivec2(uvec2(inUV * vec2(gConstants.Resolution)));
  if (texelFetch(gBoolean, texel, 0).r == 0u) {
    discard;
  }
#ifdef DEPTH_TARGET
  outColor = vec4(0.0);
  gl_FragDepth = texelFetch(gDepth, texel, 0).r;
#else
  outColor = texelFetch(gColor, texel, 0);
#endif
}
