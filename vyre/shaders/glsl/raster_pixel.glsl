// The raster pixel program: shade colour, the uber form's culling and depth-range
// discards, the decal depth test, the noise seed, texture sampling, the combiner, alpha
// compare, coverage, the blender and the two dual-source outputs. MULTISAMPLE reads a
// multisampled background depth.
#include "raster_records.glsl"
#include "raster_texture.glsl"
#include "raster_combiner.glsl"
#include "raster_blender.glsl"

#ifdef MULTISAMPLE
layout(set = 3, binding = 2) uniform texture2DMS gBackgroundDepth;
#else
layout(set = 3, binding = 2) uniform texture2D gBackgroundDepth;
#endif

layout(location = 0) in vec2 vertexUV;
layout(location = 1) in vec4 vertexSmoothColor;
layout(location = 2) flat in vec4 vertexFlatColor;

layout(location = 0, index = 0) out vec4 outColor;
layout(location = 0, index = 1) out vec4 outAlpha;

float backgroundDepth(ivec2 texel, RenderParams params) {
#ifdef MULTISAMPLE
  // Samples 0 to n - 1, n = 1, 2, 4 or 8, written out (no loops).
  const uint exponent = bitsOf(params.flags, 30u, 2u);
  float sum = texelFetch(gBackgroundDepth, texel, 0).r;
  if (exponent >= 1u) {
    sum += texelFetch(gBackgroundDepth, texel, 1).r;
  }
  if (exponent >= 2u) {
    sum += texelFetch(gBackgroundDepth, texel, 2).r + texelFetch(gBackgroundDepth, texel, 3).r;
  }
  if (exponent >= 3u) {
    sum += texelFetch(gBackgroundDepth, texel, 4).r + texelFetch(gBackgroundDepth, texel, 5).r +
           texelFetch(gBackgroundDepth, texel, 6).r + texelFetch(gBackgroundDepth, texel, 7).r;
  }
  return sum / float(1u << exponent);
#else
  return texelFetch(gBackgroundDepth, texel, 0).r;
#endif
}

bool rasterPS(RenderParams params, vec4 vertexPosition, vec2 uv, vec4 smoothColor, vec4 flatColor, bool frontFacing,
              out vec4 resultColor, out vec4 resultAlpha) {
  const RenderIndices indices = drawIndices();
  const RDPParams rdp = instanceRDPParams[indices.instanceIndex];
  const vec4 shade = flagSet(params, 3u) ? smoothColor : vec4(flatColor.rgb, smoothColor.a);
  const uint cycle = cycleType(params);
  const float z = vertexPosition.z;
#ifdef UBER
  if (cycle != CYCLE_COPY && flagSet(params, 2u) && frontFacing) {
    return false;
  }
  if (flagSet(params, 1u) ? z > 1.0 : (z < 0.0 || z > 1.0)) {
    return false;
  }
#else
  if (flagSet(params, 1u) && z > 1.0) {
    return false;
  }
#endif
  const float zDelta = fwidth(z);  // derivatives outside the branch below
  if (bitsOf(params.omL, 10u, 2u) == 3u) {
    const float bd = backgroundDepth(ivec2(floor(vertexPosition.xy)), params);
    const float slope = primitiveDepthSource(params) ? rdp.primDepth.y : zDelta * FbParams.resolutionScale.y;
    const float zTest = flagSet(params, 1u) ? max(z, 0.0) : z;
    const uint depth18 = uint(roundEven(bd * 262143.0));
    const uint complement = ~(depth18 << 14);
    const int ones = complement == 0u ? 32 : 31 - findMSB(complement);
    const float exponent = float(min(clamp(ones, 0, 7), 3));
    if (abs(zTest - bd) > max(0.0005 / exp2(exponent), slope)) {
      return false;
    }
  }
  const uvec2 pixel = uvec2(floor(vertexPosition.xy));
  const uint seed = initRand(FrParams.frameCount, indices.instanceIndex * pixel.y * pixel.x);
  const uint firstRandom = nextRand(seed);
  const SampledTexels texels = sampleTexels(params, indices, uv, vertexPosition);
  const CombinerResult combined = combine(params, texels, shade, randValue(firstRandom), rdp);
  const vec4 c = combined.combined;

  const uint alphaCompare = bitsOf(params.omL, 0u, 2u);
  if (alphaCompare == 1u && combined.alphaCompare < rdp.blendColor.a) {
    return false;
  }
  if (alphaCompare == 3u && combined.alphaCompare < randValue(nextRand(firstRandom))) {
    return false;
  }
  const float unit = flagSet(params, 29u) ? 1.0 / 65535.0 : 1.0 / 255.0;
  const float coverage = 8.0 * unit * ((params.omL & (1u << 12)) != 0u ? c.a : 1.0);
  if (coverage < unit) {
    return false;
  }
  const BlenderResult blended = blend(params, c, shade.a, rdp);
  resultAlpha = keyReadsMemory(params) ? vec4(1.0, 1.0, 1.0, blended.weight) : vec4(1.0);
  const uint destination = bitsOf(params.omL, 8u, 2u);
  const float coverageValue =
      destination == 0u ? min(coverage, 7.0 * unit) : (destination == 1u ? coverage : (destination == 2u ? 7.0 * unit : 0.0));
  resultColor = vec4(blended.color, coverageValue);
  const uint highlight = indices.highlightColor;
  if (highlight != 0u) {
    const vec4 h = vec4(float(highlight >> 24), float((highlight >> 16) & 0xFFu), float((highlight >> 8) & 0xFFu),
                        float(highlight & 0xFFu)) / 255.0;
    resultColor += (h - resultColor) * h.a;
  }
#ifdef UBER
  if (FrParams.viewUbershaders != 0u) {
    resultColor.rgb = (resultColor.rgb + vec3(1.0, 0.0, 0.0)) * 0.5;
  }
#endif
  return true;
}

void main() {
  const RenderParams params = drawParams(drawIndices());
#ifdef UBER
  const vec4 flatColor = vertexFlatColor;
  const bool frontFacing = gl_FrontFacing;
#else
  const vec4 flatColor = flagSet(params, 3u) ? vertexSmoothColor : vertexFlatColor;
  const bool frontFacing = false;
#endif
  vec4 color, alpha;
  if (!rasterPS(params, gl_FragCoord, vertexUV, vertexSmoothColor, flatColor, frontFacing, color, alpha)) {
    discard;
  }
  outColor = color;
  outAlpha = alpha;
}
