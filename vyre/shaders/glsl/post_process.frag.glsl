#version 450
#extension GL_GOOGLE_include_directive : require
#extension GL_EXT_samplerless_texture_functions : require
// The ray-traced frame's last pass: motion blur along the flow, then the exposure against
// the average luminance and the tone map between the black and white points.
#define RT_PARAMS_BINDING 0
#include "rt_params.glsl"

layout(set = 0, binding = 1) uniform texture2D gInput;
layout(set = 0, binding = 2) uniform texture2D gFlow;
layout(set = 0, binding = 3) uniform texture2D gLumaAvg;
layout(set = 0, binding = 4) uniform sampler gSampler;

layout(location = 0) in vec2 inUV;
layout(location = 0) out vec4 outColor;

void main() {
  vec4 c = textureLod(sampler2D(gInput, gSampler), inUV, 0.0);
  const float strength = RtParams.motionBlurStrength;
  const uint samples = RtParams.motionBlurSamples;
  if (strength > 0.0 && samples > 0u) {
    const vec2 flow = textureLod(sampler2D(gFlow, gSampler), inUV, 0.0).xy / RtParams.resolution.xy;
    if (length(flow) > 0.000001) {
      vec3 sum = vec3(0.0);
      for (uint k = 0u; k < samples; k++) {
        const vec2 uv = clamp(inUV - flow * strength * 0.5 + flow * float(k) * strength / float(samples), 0.0, 1.0);
        sum += textureLod(sampler2D(gInput, gSampler), uv, 0.0).rgb;
      }
      c = vec4(sum / float(samples), 1.0);
    }
  }
  c = max(c, vec4(0.0));
  vec3 rgb = c.rgb * RtParams.tonemapExposure / texelFetch(gLumaAvg, ivec2(0, 0), 0).r;
  rgb = (rgb - RtParams.tonemapBlack) / (RtParams.tonemapWhite - RtParams.tonemapBlack);
  outColor = clamp(vec4(rgb, c.a), 0.0, 1.0);
}
