#extension GL_EXT_scalar_block_layout : require
#extension GL_EXT_samplerless_texture_functions : require
// What every raster program reads: the push constants, the frame's draw records (set 0)
// and the framebuffer pass (set 3). The draw's five key words come from the per-draw
// record in the uber programs (UBER) and from specialisation constants 0 to 4 in the
// specialisable ones, which the specialiser fixes per key.

struct RenderParams {
  uint ccL;
  uint ccH;
  uint omL;
  uint omH;
  uint flags;
};

// The colour constants of one draw; convertK holds the conversion coefficients as the
// display-list state records them (floats).
struct RDPParams {
  vec4 primColor;
  vec2 primLOD;
  vec2 primDepth;
  vec4 envColor;
  vec4 fogColor;
  vec4 blendColor;
  vec3 keyCenter;
  vec3 keyScale;
  float convertK[6];
};

struct RenderIndices {
  uint instanceIndex;
  int faceIndicesStart;
  uint rdpTileIndex;
  uint rdpTileCount;
  uint highlightColor;
};

// Pushed with every draw: its record's index and a copy of the record's entry in
// instanceRenderIndices. Every address the programs derive from these is the same for
// all of a draw's invocations, and a driver can see that of values that come from push
// constants: lavapipe then loads a draw's records once for a block of pixels rather
// than once a pixel, which it must do for an index read from a buffer.
layout(push_constant, scalar) uniform RasterParams {
  uint renderIndex;
  RenderIndices indices;
  vec2 halfPixelOffset;
}
gRaster;

layout(set = 0, binding = 1) uniform FrameParams {
  uint frameCount;
  uint viewUbershaders;
  float ditherNoiseStrength;
}
FrParams;
layout(set = 0, binding = 2, scalar) readonly buffer RDPParamsBuffer { RDPParams instanceRDPParams[]; };
layout(set = 0, binding = 5, scalar) readonly buffer RenderIndicesBuffer { RenderIndices instanceRenderIndices[]; };
layout(set = 0, binding = 6, scalar) readonly buffer RenderParamsBuffer { RenderParams DynamicRenderParams[]; };

layout(set = 3, binding = 0) uniform FramebufferParams {
  vec2 resolution;
  vec2 resolutionScale;
  float horizontalMisalignment;
}
FbParams;

#ifndef UBER
layout(constant_id = 0) const uint rpOtherModeL = 0u;
layout(constant_id = 1) const uint rpOtherModeH = 0u;
layout(constant_id = 2) const uint rpColorCombinerL = 0u;
layout(constant_id = 3) const uint rpColorCombinerH = 0u;
layout(constant_id = 4) const uint rpFlagsValue = 0u;
#endif

RenderIndices drawIndices() { return gRaster.indices; }

RenderParams drawParams(RenderIndices indices) {
#ifdef UBER
  return DynamicRenderParams[indices.instanceIndex];
#else
  return RenderParams(rpColorCombinerL, rpColorCombinerH, rpOtherModeL, rpOtherModeH, rpFlagsValue);
#endif
}

uint bitsOf(uint word, uint first, uint count) { return (word >> first) & ((1u << count) - 1u); }

// Other-mode and flag fields the raster stages read.
uint cycleType(RenderParams p) { return bitsOf(p.omH, 20u, 2u); }
const uint CYCLE_ONE = 0u;
const uint CYCLE_TWO = 1u;
const uint CYCLE_COPY = 2u;
const uint CYCLE_FILL = 3u;
bool flagSet(RenderParams p, uint bit) { return (p.flags & (1u << bit)) != 0u; }
bool primitiveDepthSource(RenderParams p) { return (p.omL & 4u) != 0u; }

// The per-pixel noise generator: 16 rounds of TEA mixing give a seed, a linear
// congruential step the values after it. The rounds are written out: the raster
// programs carry no loops.
#define TEA_ROUND                                                                \
  sum += 0x9E3779B9u;                                                            \
  v0 += ((v1 << 4) + 0xA341316Cu) ^ (v1 + sum) ^ ((v1 >> 5) + 0xC8013EA4u);        \
  v1 += ((v0 << 4) + 0xAD90777Du) ^ (v0 + sum) ^ ((v0 >> 5) + 0x7E95761Eu);
uint initRand(uint value0, uint value1) {
  uint v0 = value0, v1 = value1, sum = 0u;
  TEA_ROUND TEA_ROUND TEA_ROUND TEA_ROUND TEA_ROUND TEA_ROUND TEA_ROUND TEA_ROUND
  TEA_ROUND TEA_ROUND TEA_ROUND TEA_ROUND TEA_ROUND TEA_ROUND TEA_ROUND TEA_ROUND
  return v0;
}
uint nextRand(uint r) { return 1664525u * r + 1013904223u; }
float randValue(uint r) { return float(r & 0xFFFFFFu) * (1.0 / 16777216.0); }
