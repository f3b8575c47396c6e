#version 450
#extension GL_EXT_samplerless_texture_functions : require
// Softens a texture with a 2 x 2 kernel: each output texel weighs itself and its right,
// lower and lower-right neighbours. The interior weights are the product of the axis
// weights (0.7209896, 0.2790104); the first row and column use (0.6130174, 0.3869826)
// on their axis, and the last row and column, which have no neighbour beyond, keep only
// the weights inside.
layout(local_size_x = 8, local_size_y = 8, local_size_z = 1) in;

layout(push_constant) uniform TextureCB {
  uvec2 TextureSize;
  vec2 TexelSize;
}
gConstants;

layout(set = 0, binding = 1) uniform texture2D gInput;
layout(set = 0, binding = 2) uniform writeonly image2D gOutput;
layout(set = 0, binding = 3) uniform sampler gSampler;

vec4 sampleAt(vec2 texel) { return textureLod(sampler2D(gInput, gSampler), texel * gConstants.TexelSize, 0.0); }

// Weights of (x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1) by where the texel lies.
vec4 weightsAt(uvec2 xy, uvec2 size) {
  const bool lastX = xy.x + 1 >= size.x, lastY = xy.y + 1 >= size.y;
  const bool firstX = xy.x == 0, firstY = xy.y == 0;
  if (lastX && lastY) {
    return vec4(1.0, 0.0, 0.0, 0.0);
  }
  if (lastX) {
    return firstY ? vec4(0.6130174, 0.0, 0.3869826, 0.0) : vec4(0.7209896, 0.0, 0.2790104, 0.0);
  }
  if (lastY) {
    return firstX ? vec4(0.6130174, 0.3869826, 0.0, 0.0) : vec4(0.7209896, 0.2790104, 0.0, 0.0);
  }
  if (firstX && firstY) {
    return vec4(0.3757904, 0.237227, 0.237227, 0.1497556);
  }
  if (firstX) {
    return vec4(0.4419792, 0.2790104, 0.1710382, 0.1079722);
  }
  if (firstY) {
    return vec4(0.4419792, 0.1710382, 0.2790104, 0.1079722);
  }
  return vec4(0.519827, 0.201164, 0.201164, 0.077847);
}

void main() {
  const uvec2 xy = gl_GlobalInvocationID.xy;
  const uvec2 size = gConstants.TextureSize;
  if (xy.x >= size.x || xy.y >= size.y) {
    return;
  }
  const vec2 p = vec2(xy);
  const vec4 t00 = sampleAt(p + vec2(0.1130175, 0.1130175));
  const vec4 t10 = sampleAt(p + vec2(1.5, 0.1130172));
  const vec4 t01 = sampleAt(p + vec2(0.1130172, 1.5));
  // Clamped to the texture: beyond the last row or column its weight is 0 anyway.
  const vec4 t11 = texelFetch(gInput, ivec2(min(xy + 1u, size - 1u)), 0);
  const vec4 w = weightsAt(xy, size);
  imageStore(gOutput, ivec2(xy), t00 * w.x + t10 * w.y + t01 * w.z + t11 * w.w);
}
