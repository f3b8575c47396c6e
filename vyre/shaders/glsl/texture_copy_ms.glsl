#extension GL_EXT_samplerless_texture_functions : require
#extension GL_EXT_control_flow_attributes : require
// Copies texels of a multisampled source as the average of its SAMPLE_COUNT samples
// (the loop over them is unrolled).
layout(push_constant) uniform TextureCopyCB {
  vec2 uvScroll;
  vec2 uvScale;
}
gConstants;

layout(set = 0, binding = 1) uniform texture2DMS gInput;

layout(location = 0) in vec2 inUV;
layout(location = 0) out vec4 outColor;

void main() {
  const ivec2 texel = ivec2(uvec2(inUV * gConstants.uvScale + gConstants.uvScroll));
  vec4 sum = vec4(0.0);
  [[unroll]] for (int i = 0; i < SAMPLE_COUNT; i++) {
    sum += texelFetch(gInput, texel, i);
  }
  outColor = sum / float(SAMPLE_COUNT);
}
