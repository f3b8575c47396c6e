#version 450
#extension GL_EXT_samplerless_texture_functions : require
// Counts the input's pixels into 64 luminance bins: bin 0 for black, bins 1 to 63 over
// the luminance range. Each group counts into shared bins, then adds them to the buffer.
layout(local_size_x = 8, local_size_y = 8, local_size_z = 1) in;

layout(push_constant) uniform LuminanceHistogramCB {
  uint inputWidth;
  uint inputHeight;
  float minLuminance;
  float oneOverLuminanceRange;
}
gConstants;

layout(set = 0, binding = 1) uniform texture2D HDRTexture;
layout(std430, set = 0, binding = 2) buffer LuminanceHistogram { uint gHistogram[64]; };

shared uint bins[64];

void main() {
  const uint local = gl_LocalInvocationIndex;
  bins[local] = 0u;
  barrier();
  const uvec2 xy = gl_GlobalInvocationID.xy;
  if (xy.x < gConstants.inputWidth && xy.y < gConstants.inputHeight) {
    const vec3 rgb = texelFetch(HDRTexture, ivec2(xy), 0).rgb;
    const float luminance = dot(rgb, vec3(0.2127, 0.7152, 0.0722));
    uint bin = 0u;
    if (luminance >= 0.000001) {
      const float t = clamp((luminance - gConstants.minLuminance) * gConstants.oneOverLuminanceRange, 0.0, 1.0);
      bin = uint(t * 62.0 + 1.0);
    }
    atomicAdd(bins[bin], 1u);
  }
  barrier();
  atomicAdd(gHistogram[local], bins[local]);
}
