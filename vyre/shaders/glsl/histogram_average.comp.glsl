#version 450
// The mean luminance of the histogram (black pixels left out), blended into the adapted
// luminance with the time constant tau.
layout(local_size_x = 8, local_size_y = 8, local_size_z = 1) in;

layout(push_constant) uniform HistogramAverageCB {
  uint pixelCount;
  float minLuminance;
  float luminanceRange;
  float timeDelta;
  float tau;
}
gConstants;

layout(std430, set = 0, binding = 1) readonly buffer LuminanceHistogram { uint gHistogram[64]; };
layout(set = 0, binding = 2, r32f) uniform image2D LuminanceOutput;

shared uint weighted[64];

void main() {
  const uint i = gl_LocalInvocationIndex;
  weighted[i] = gHistogram[i] * i;
  barrier();
  // The tree sum written out: the program's modules carry no loops of a fixed count.
#define HALVE(n)                      \
  if (i < n) {                        \
    weighted[i] += weighted[i + n]; \
  }                                   \
  barrier();
  HALVE(32u)
  HALVE(16u)
  HALVE(8u)
  HALVE(4u)
  HALVE(2u)
  HALVE(1u)
  if (i == 0u) {
    const uint lit = max(int(gConstants.pixelCount) - int(gHistogram[0]), 1);
    const float average =
        (float(weighted[0]) / float(lit) - 1.0) / 62.0 * gConstants.luminanceRange + gConstants.minLuminance;
    float previous = imageLoad(LuminanceOutput, ivec2(0, 0)).r;
    if (isnan(previous) || isinf(previous)) {
      previous = 1.0;
    }
    const float adapted = previous + (average - previous) * (1.0 - exp(-gConstants.timeDelta * gConstants.tau));
    imageStore(LuminanceOutput, ivec2(0, 0), vec4(max(adapted, 0.000001)));
  }
}
