#version 450
// Zeroes the luminance histogram: invocation (x, y) clears word x * y / 4, so the
// dispatch is made large enough for the products to reach every word.
layout(local_size_x = 8, local_size_y = 8, local_size_z = 1) in;

layout(std430, set = 0, binding = 0) buffer LuminanceHistogram { uint gHistogram[64]; };

void main() {
  const uint word = (gl_GlobalInvocationID.x * gl_GlobalInvocationID.y) / 4u;
  if (word < 64u) {
    gHistogram[word] = 0u;
  }
}
