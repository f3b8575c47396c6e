#version 450
// Scales with four nearest samples per output texel, two per axis at fixed offsets,
// blended with one fixed weight: a cheap stand-in for a bicubic kernel.
layout(local_size_x = 8, local_size_y = 8, local_size_z = 1) in;

layout(push_constant) uniform BicubicCB {
  uvec2 InputResolution;
  uvec2 OutputResolution;
}
gConstants;

layout(set = 0, binding = 1) uniform texture2D gInput;
layout(set = 0, binding = 2) uniform writeonly image2D gOutput;
layout(set = 0, binding = 3) uniform sampler gSampler;

vec4 sampleAt(float x, float y) {
  return textureLod(sampler2D(gInput, gSampler), vec2(x, y) / vec2(gConstants.OutputResolution), 0.0);
}

void main() {
  const uvec2 xy = gl_GlobalInvocationID.xy;
  if (xy.x >= gConstants.OutputResolution.x || xy.y >= gConstants.OutputResolution.y) {
    return;
  }
  const vec2 a = vec2(xy) - 0.5 + 0.3863637;
  const vec2 b = vec2(xy) + 1.5 - 0.25;
  const float w = 0.9166667;
  const vec4 bottom = mix(sampleAt(b.x, b.y), sampleAt(a.x, b.y), w);
  const vec4 top = mix(sampleAt(b.x, a.y), sampleAt(a.x, a.y), w);
  imageStore(gOutput, ivec2(xy), mix(bottom, top, w));
}
