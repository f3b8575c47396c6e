#version 450
#extension GL_GOOGLE_include_directive : require
// The ray tracer's images made visible one at a time, chosen by the visualisation mode:
// colour images as they are, single-channel ones as grey, instance ids as colours and the
// flow as short lines from the centres of a 32-pixel grid. A pixel with nothing to show
// is fully transparent. The images' formats: four floats for colours, two for the flow,
// one for the masks and the depth, a signed integer for the ids.
#define RT_PARAMS_BINDING 25
#include "rt_params.glsl"

layout(set = 0, binding = 46, rgba32f) uniform readonly image2D gShadingPosition;
layout(set = 0, binding = 47, rgba32f) uniform readonly image2D gShadingNormal;
layout(set = 0, binding = 48, rgba32f) uniform readonly image2D gShadingSpecular;
layout(set = 0, binding = 49, rgba32f) uniform readonly image2D gDiffuse;
layout(set = 0, binding = 50, r32i) uniform readonly iimage2D gInstanceId;
layout(set = 0, binding = 51, rgba32f) uniform readonly image2D gDirectLightAccum;
layout(set = 0, binding = 52, rgba32f) uniform readonly image2D gIndirectLightAccum;
layout(set = 0, binding = 53, rgba32f) uniform readonly image2D gReflection;
layout(set = 0, binding = 54, rgba32f) uniform readonly image2D gRefraction;
layout(set = 0, binding = 55, rgba32f) uniform readonly image2D gTransparent;
layout(set = 0, binding = 56, rg32f) uniform readonly image2D gFlow;
layout(set = 0, binding = 57, r32f) uniform readonly image2D gReactiveMask;
layout(set = 0, binding = 58, r32f) uniform readonly image2D gLockMask;
layout(set = 0, binding = 60, r32f) uniform readonly image2D gDepth;
layout(set = 0, binding = 65, rgba32f) uniform readonly image2D gFilteredDirectLight;
layout(set = 0, binding = 66, rgba32f) uniform readonly image2D gFilteredIndirectLight;

layout(location = 0) in vec2 inUV;
layout(location = 0) out vec4 outColor;

const int kFlowCell = 32;
const float kFlowLineLength = 15.0;  // at most, so that a line stays in its cell

// An id's colour: the id and zero enciphered with the tiny encryption algorithm under a
// fixed key, the low three bytes of the first word as red, green and blue.
vec3 idColour(uint id) {
  uint v0 = id, v1 = 0u, sum = 0u;
#define TEA_ROUND                                                           \
  sum += 0x9E3779B9u;                                                       \
  v0 += ((v1 << 4) + 0xA341316Cu) ^ (v1 + sum) ^ ((v1 >> 5) + 0xC8013EA4u); \
  v1 += ((v0 << 4) + 0xAD90777Du) ^ (v0 + sum) ^ ((v0 >> 5) + 0x7E95761Eu);
  TEA_ROUND TEA_ROUND TEA_ROUND TEA_ROUND TEA_ROUND TEA_ROUND TEA_ROUND TEA_ROUND
#undef TEA_ROUND
  return vec3(float(v0 & 0xFFu), float((v0 >> 8) & 0xFFu), float((v0 >> 16) & 0xFFu)) / 255.0;
}

// White on the segment from the pixel's cell centre along the flow there; a cell whose
// centre lies outside the images (the last ones of a resolution that is no multiple of
// the cell) draws nothing.
vec4 flowLine(ivec2 pixel) {
  const ivec2 centre = (pixel / kFlowCell) * kFlowCell + kFlowCell / 2;
  if (any(greaterThanEqual(vec2(centre), RtParams.resolution.xy))) {
    return vec4(0.0);
  }
  vec2 flow = imageLoad(gFlow, centre).xy;
  const float length_ = length(flow);
  if (length_ > kFlowLineLength) {
    flow *= kFlowLineLength / length_;
  }
  const vec2 a = vec2(centre) + 0.5, p = vec2(pixel) + 0.5;
  const float along = dot(flow, flow) > 0.0 ? clamp(dot(p - a, flow) / dot(flow, flow), 0.0, 1.0) : 0.0;
  return distance(p, a + flow * along) <= 0.5 ? vec4(1.0) : vec4(0.0);
}

#define COLOUR(image) vec4(imageLoad(image, pixel).rgb, 1.0)
#define GREY(image) vec4(vec3(imageLoad(image, pixel).r), 1.0)

void main() {
  const ivec2 pixel = ivec2(uvec2(inUV * RtParams.resolution.xy));
  switch (RtParams.visualizationMode) {
    case 1: outColor = COLOUR(gShadingPosition); break;
    case 2: outColor = COLOUR(gShadingNormal); break;
    case 3: outColor = COLOUR(gShadingSpecular); break;
    case 4: outColor = COLOUR(gDiffuse); break;
    case 5: {
      const int id = imageLoad(gInstanceId, pixel).r;
      outColor = id >= 0 ? vec4(idColour(uint(id)), 1.0) : vec4(0.0);
      break;
    }
    case 6: outColor = COLOUR(gDirectLightAccum); break;
    case 7: outColor = COLOUR(gFilteredDirectLight); break;
    case 8: outColor = COLOUR(gIndirectLightAccum); break;
    case 9: outColor = COLOUR(gFilteredIndirectLight); break;
    case 10: outColor = COLOUR(gReflection); break;
    case 11: outColor = COLOUR(gRefraction); break;
    case 12: outColor = COLOUR(gTransparent); break;
    case 13: outColor = flowLine(pixel); break;
    case 14: outColor = GREY(gReactiveMask); break;
    case 15: outColor = GREY(gLockMask); break;
    case 16: outColor = GREY(gDepth); break;
    default: outColor = vec4(0.0); break;
  }
}
