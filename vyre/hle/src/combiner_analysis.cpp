/*
 * Decodes the colour combiner's packed inputs to tell which textures a draw samples, and
 * classifies blender settings by whether the simple emulation holds. The texture query first maps
 * each slot's raw selector to a common numbering, so that one test serves all slots, then returns
 * a mask with bit 0 for texture 0 and bit 1 for texture 1. The blender query is independent of it:
 * it derives flags per computed cycle, then picks an approximation from both cycles together.
 * Nothing is kept between calls.
 */
#include "vyre/hle/combiner_analysis.h"

#include "vyre/hle/gbi.h"

namespace Vyre {

namespace {

enum Source : uint32_t { TEXEL0 = 1, TEXEL1 = 2, TEXEL0_ALPHA = 9, TEXEL1_ALPHA = 10 };
constexpr uint32_t kOne = 19, kNoise = 16, kZero = 20, kCenter = 6, kK4 = 17, kK5 = 18;
// Alpha sources have a numbering of their own that overlaps the colour one: 9 is zero here but
// TEXEL0_ALPHA among the colour sources.
constexpr uint32_t kAlphaLodFraction = 6, kAlphaPrimLodFraction = 7, kAlphaOne = 8, kAlphaZero = 9;

struct CycleInputs {
  uint32_t color[4];  // a, b, c, d mapped to common sources
  uint32_t alpha[4];
};

uint32_t mapColorA(uint32_t v) { return v <= 5 ? v : (v == 6 ? kOne : (v == 7 ? kNoise : kZero)); }
uint32_t mapColorB(uint32_t v) { return v <= 5 ? v : (v == 6 ? kCenter : (v == 7 ? kK4 : kZero)); }
// Selectors 6 to 14 move up by one because 6 is kCenter in the common numbering; raw 8 becomes 9,
// TEXEL0_ALPHA.
uint32_t mapColorC(uint32_t v) { return v <= 5 ? v : (v <= 14 ? v + 1 : (v == 15 ? kK5 : kZero)); }
uint32_t mapColorD(uint32_t v) { return v <= 5 ? v : (v == 6 ? kOne : kZero); }
uint32_t mapAlpha(uint32_t v) { return v <= 5 ? v : (v == 6 ? kAlphaOne : kAlphaZero); }
uint32_t mapAlphaC(uint32_t v) {
  return v == 0 ? kAlphaLodFraction : (v <= 5 ? v : (v == 6 ? kAlphaPrimLodFraction : kAlphaZero));
}

CycleInputs cycleInputs(uint64_t combine, int cycle) {
  const uint32_t w0 = static_cast<uint32_t>(combine);
  const uint32_t w1 = static_cast<uint32_t>(combine >> 32);
  if (cycle == 0) {
    return {
        {mapColorA(bits(w0, 20, 4)), mapColorB(bits(w1, 28, 4)), mapColorC(bits(w0, 15, 5)),
         mapColorD(bits(w1, 15, 3))},
        {mapAlpha(bits(w0, 12, 3)), mapAlpha(bits(w1, 12, 3)), mapAlphaC(bits(w0, 9, 3)), mapAlpha(bits(w1, 9, 3))}};
  }
  return {{mapColorA(bits(w0, 5, 4)), mapColorB(bits(w1, 24, 4)), mapColorC(bits(w0, 0, 5)), mapColorD(bits(w1, 6, 3))},
          {mapAlpha(bits(w1, 21, 3)), mapAlpha(bits(w1, 3, 3)), mapAlphaC(bits(w1, 18, 3)), mapAlpha(bits(w1, 0, 3))}};
}

bool cycleSamples(const CycleInputs& in, uint32_t texel) {
  const uint32_t texelAlpha = texel == TEXEL0 ? TEXEL0_ALPHA : TEXEL1_ALPHA;
  for (int i = 0; i < 4; ++i) {
    // Alpha slots are compared with the plain texel only. Testing them against texelAlpha as well
    // would take kAlphaZero (9) for a sample of texture 0.
    if (in.color[i] == texel || in.color[i] == texelAlpha || in.alpha[i] == texel) {
      return true;
    }
  }
  return false;
}

}  // namespace

uint32_t texturesUsed(uint64_t combine, const OtherMode& otherMode, bool oneCycle) {
  const CycleType cycleType = otherMode.cycleType();
  if (cycleType == CycleType::Copy) {
    return 1;
  }
  if (cycleType == CycleType::Fill) {
    return 0;
  }
  // Outside two-cycle mode only the second cycle's fields count, so the first cycle's are not
  // decoded there.
  const CycleInputs second = cycleInputs(combine, 1);
  const uint32_t inSecond = (cycleSamples(second, TEXEL0) ? 1u : 0u) | (cycleSamples(second, TEXEL1) ? 2u : 0u);
  if (cycleType == CycleType::TwoCycle) {
    // The second cycle's texel 0 is the first cycle's texel 1, and the other way round.
    const CycleInputs first = cycleInputs(combine, 0);
    const uint32_t inFirst = (cycleSamples(first, TEXEL0) ? 1u : 0u) | (cycleSamples(first, TEXEL1) ? 2u : 0u);
    // Swaps the second cycle's two bits before merging: TEXEL0 in both cycles gives 1 | 2 = 3,
    // both textures.
    return inFirst | ((inSecond & 1) << 1) | ((inSecond >> 1) & 1);
  }
  if (oneCycle) {
    return inSecond;
  }
  // Without oneCycle, either texel counts as texture 0, so a mask of 2 also returns 1.
  return inSecond != 0 ? 1 : 0;
}

bool usesTexture(uint64_t combine, const OtherMode& otherMode, uint32_t textureIndex, bool oneCycle) {
  return ((texturesUsed(combine, otherMode, oneCycle) >> textureIndex) & 1) != 0;
}

namespace {

uint32_t approximationOf(const BlenderCycle& c0, const BlenderCycle& c1) {
  if (c0.p == 0 && c0.a == 0 && c0.m == 1 && c0.b == 0 && c1.p == 0 && c1.a == 0 && c1.m == 1 && c1.b == 0) {
    return 1;
  }
  const bool memoryBlend = c0.m == 1 && c0.b == 0 && c1.p == 0 && c1.m == 1 && c1.b == 0;
  // A first cycle with p == 1 matches none of these cases and leaves the result at 0.
  const bool firstInput = c0.p >= 2 || (c0.p == 0 && c0.a != 0) || (c0.p == 0 && c0.a == 0 && c1.a != 0);
  return memoryBlend && firstInput ? 2 : 0;
}

}  // namespace

BlenderAnalysis analyseBlender(const OtherMode& otherMode) {
  BlenderAnalysis r;
  r.cyclesUsed = otherMode.blenderCyclesUsed();
  r.cyclesComputed = otherMode.blenderCyclesComputed();
  const BlenderCycle cycles[2] = {otherMode.blender(0), otherMode.blender(1)};
  // cyclesComputed must not exceed 2, the size of `cycles`; flags of cycles not computed keep
  // their defaults.
  for (uint32_t i = 0; i < r.cyclesComputed; ++i) {
    const BlenderCycle& c = cycles[i];
    r.passthrough[i] = c.a == 3 || c.b == 3 || (c.p == c.m && c.b == 0);
    r.numeratorCanOverflow[i] = !r.passthrough[i] && c.b != 0;
    r.usesFramebufferColor[i] = c.p == 1 || c.m == 1;
  }
  if (r.numeratorCanOverflow[0] && r.usesFramebufferColor[0]) {
    r.simpleEmulation = false;
    // With a single cycle there is no pair to match, so the approximation keeps its default.
    if (r.cyclesComputed < 2) {
      return r;
    }
  } else if (r.cyclesComputed == 2 && ((r.usesFramebufferColor[0] && !r.passthrough[0]) ||
                                       (r.numeratorCanOverflow[1] && r.usesFramebufferColor[1]))) {
    r.simpleEmulation = false;
  } else {
    return r;
  }
  if (r.cyclesComputed == 2) {
    r.approximation = approximationOf(cycles[0], cycles[1]);
  }
  return r;
}

}  // namespace Vyre
