#version 450
#extension GL_EXT_samplerless_texture_functions : require
// Downsamples by averaging ResolutionScale.x by ResolutionScale.y input texels per
// output texel, shifted by Misalignment and clamped to the input.
layout(local_size_x = 8, local_size_y = 8, local_size_z = 1) in;

layout(push_constant) uniform BoxFilterCB {
  ivec2 Resolution;
  ivec2 ResolutionScale;
  ivec2 Misalignment;
}
gConstants;

layout(set = 0, binding = 1) uniform texture2D gInput;
layout(set = 0, binding = 2) uniform writeonly image2D gOutput;

void main() {
  const ivec2 xy = ivec2(gl_GlobalInvocationID.xy);
  const ivec2 scale = gConstants.ResolutionScale;
  const ivec2 resolution = gConstants.Resolution;
  const ivec2 outputSize = max(resolution / max(scale, ivec2(1)), ivec2(1));
  if (xy.x >= outputSize.x || xy.y >= outputSize.y) {
    return;
  }
  const ivec2 base = xy * scale + gConstants.Misalignment;
  vec4 sum = vec4(0.0);
  for (int j = 0; j < scale.y; j++) {
    for (int i = 0; i < scale.x; i++) {
      sum += texelFetch(gInput, clamp(base + ivec2(i, j), ivec2(0), resolution - 1), 0);
    }
  }
  imageStore(gOutput, xy, sum / float(max(scale.x * scale.y, 1)));
}
