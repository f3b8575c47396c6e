/*
 * Spells out a packed combine value as readable colour and alpha formulas and classifies a call's
 * blender state. For a formula, the cycle picks a row of four field descriptions; the raw fields
 * are read from the combine value, mapped by role to an index into a name list and printed with
 * their raw numbers. The blender analysis stands apart: it judges the computed cycles one by one,
 * then looks for an approximation when a two-cycle call rules out simple emulation.
 */
#include "vyre/gui/combiner_names.h"

#include <iterator>

#include "vyre/hle/other_mode.h"

namespace Vyre {
namespace {

constexpr const char* kColorInputs[] = {
    "C_COMBINED",       "C_TEXEL0",      "C_TEXEL1",        "C_PRIMITIVE",  "C_SHADE",       "C_ENVIRONMENT",
    "C_KEY_CENTER",     "C_KEY_SCALE",   "C_COMBINED_ALPHA", "C_TEXEL0_ALPHA", "C_TEXEL1_ALPHA", "C_PRIMITIVE_ALPHA",
    "C_SHADE_ALPHA",    "C_ENV_ALPHA",   "C_LOD_FRACTION",  "C_PRIM_LOD_FRAC", "C_NOISE",      "C_K4",
    "C_K5",             "C_ONE",         "C_ZERO"};
constexpr const char* kAlphaInputs[] = {"A_COMBINED",     "A_TEXEL0",        "A_TEXEL1", "A_PRIMITIVE", "A_SHADE",
                                        "A_ENVIRONMENT",  "A_LOD_FRACTION",  "A_PRIM_LOD_FRAC", "A_ONE", "A_ZERO"};

// Indices into kColorInputs, so a name added in the middle of that list shifts these values.
// Inputs 0 to 5 have no constant because raw fields give them directly.
enum ColorInput : uint32_t {
  kCKeyCenter = 6, kCKeyScale = 7, kCCombinedAlpha = 8, kCTexel0Alpha = 9, kCNoise = 16, kCK4 = 17, kCK5 = 18,
  kCOne = 19, kCZero = 20,
};
enum AlphaInput : uint32_t { kALodFraction = 6, kAPrimLodFrac = 7, kAOne = 8, kAZero = 9 };

// The input a raw field value selects, by the field's role: the first six values name
// the input of the same number in every field, the rest differ by field.
uint32_t colorSubA(uint32_t raw) { return raw < 6 ? raw : raw == 6 ? kCOne : raw == 7 ? kCNoise : kCZero; }
uint32_t colorSubB(uint32_t raw) { return raw < 6 ? raw : raw == 6 ? kCKeyCenter : raw == 7 ? kCK4 : kCZero; }
uint32_t colorMultiplier(uint32_t raw) {
  if (raw < 6) return raw;
  if (raw == 6) return kCKeyScale;
  if (raw == 7) return kCCombinedAlpha;
  // Raw 8 to 14 run in step with the list from C_TEXEL0_ALPHA on: raw 13 gives 9 + 5 = 14,
  // C_LOD_FRACTION.
  if (raw <= 14) return kCTexel0Alpha + (raw - 8);
  return raw == 15 ? kCK5 : kCZero;
}
uint32_t colorAdder(uint32_t raw) { return raw < 6 ? raw : raw == 6 ? kCOne : kCZero; }
uint32_t alphaAddend(uint32_t raw) { return raw < 6 ? raw : raw == 6 ? kAOne : kAZero; }
uint32_t alphaMultiplier(uint32_t raw) {
  // Raw 0 departs from the other alpha fields: as a multiplier it selects the LOD fraction, not
  // A_COMBINED.
  if (raw == 0) return kALodFraction;
  return raw < 6 ? raw : raw == 6 ? kAPrimLodFrac : kAZero;
}

// A field of the combine command: in its first word (the command's high half, the low
// 32 bits of a call's combine value) or in its second.
struct Field {
  bool first;
  uint32_t shift, width;
  uint32_t read(uint64_t combine) const {
    const uint32_t word = first ? static_cast<uint32_t>(combine) : static_cast<uint32_t>(combine >> 32);
    // The mask keeps width bits, so 0xF for a 4-bit field; width must stay below 32 for the shift
    // to be defined.
    return (word >> shift) & ((1u << width) - 1);
  }
};

// a, b, c, d of each cycle.
constexpr Field kColorFields[2][4] = {
    {{true, 20, 4}, {false, 28, 4}, {true, 15, 5}, {false, 15, 3}},
    {{true, 5, 4}, {false, 24, 4}, {true, 0, 5}, {false, 6, 3}},
};
constexpr Field kAlphaFields[2][4] = {
    {{true, 12, 3}, {false, 12, 3}, {true, 9, 3}, {false, 9, 3}},
    {{false, 21, 3}, {false, 3, 3}, {false, 18, 3}, {false, 0, 3}},
};

using InputMap = uint32_t (*)(uint32_t);
constexpr InputMap kColorMaps[4] = {colorSubA, colorSubB, colorMultiplier, colorAdder};
constexpr InputMap kAlphaMaps[4] = {alphaAddend, alphaAddend, alphaMultiplier, alphaAddend};

std::string formula(uint64_t combine, const Field (&fields)[4], const InputMap (&maps)[4],
                    const char* (*name)(uint32_t)) {
  std::string text[4];
  for (int i = 0; i < 4; i++) {
    // The raw number stays in the text because several raw values share a name: 8 and 15 in the
    // colour a field both print as C_ZERO.
    const uint32_t raw = fields[i].read(combine);
    text[i] = std::string(name(maps[i](raw))) + "(" + std::to_string(raw) + ")";
  }
  return "(" + text[0] + " - " + text[1] + ") * " + text[2] + " + " + text[3];
}

}  // namespace

const char* colorInputName(uint32_t input) { return input < std::size(kColorInputs) ? kColorInputs[input] : "C_UNKNOWN"; }

const char* alphaInputName(uint32_t input) { return input < std::size(kAlphaInputs) ? kAlphaInputs[input] : "A_UNKNOWN"; }

std::string colorCombinerFormula(uint64_t combine, uint32_t cycle) {
  return formula(combine, kColorFields[cycle & 1], kColorMaps, colorInputName);
}

std::string alphaCombinerFormula(uint64_t combine, uint32_t cycle) {
  return formula(combine, kAlphaFields[cycle & 1], kAlphaMaps, alphaInputName);
}

BlenderAnalysis analyzeBlender(uint32_t otherModeL, uint32_t otherModeH) {
  const OtherMode mode{otherModeL, otherModeH};
  const uint32_t computed = mode.blenderCyclesComputed();
  BlenderAnalysis analysis;
  // Blender inputs: P and M 1 is the framebuffer's colour; A 3 and B 3 are zero.
  for (uint32_t c = 0; c < computed; c++) {
    const BlenderCycle in = mode.blender(c);
    BlenderAnalysis::Cycle& cycle = analysis.cycles[c];
    // Nothing is really mixed when one weight is zero, or when both colours are the same and B 0,
    // the complement of A, makes the weights add up to one.
    cycle.passthrough = in.a == 3 || in.b == 3 || (in.p == in.m && in.b == 0);
    if (!cycle.passthrough) {
      cycle.numeratorCanOverflow = in.b != 0;
    }
    cycle.usesFramebufferColor = in.p == 1 || in.m == 1;
  }
  const BlenderAnalysis::Cycle& c0 = analysis.cycles[0];
  const BlenderAnalysis::Cycle& c1 = analysis.cycles[1];
  // In a two-cycle call the first cycle's result feeds the second, so any real use of the
  // framebuffer colour in cycle 0 already rules out simple emulation; a last cycle does so only if
  // its sum can also overflow.
  if ((c0.numeratorCanOverflow && c0.usesFramebufferColor) ||
      (computed == 2 && ((c0.usesFramebufferColor && !c0.passthrough) ||
                         (c1.numeratorCanOverflow && c1.usesFramebufferColor)))) {
    analysis.simpleEmulation = false;
  }
  if (analysis.simpleEmulation || computed != 2) {
    return analysis;
  }
  const BlenderCycle b0 = mode.blender(0), b1 = mode.blender(1);
  if (b0.m != 1 || b0.p == 1) {
    analysis.approximation = 0;
  } else if (b0.p == 0 && b0.a == 0 && b0.b == 0 && b1.p == 0 && b1.m == 1 && b1.a == 0 && b1.b == 0) {
    // Tested before the looser pattern below, which would also accept this state.
    analysis.approximation = 1;
  } else if (b0.b == 0 && b1.p == 0 && b1.m == 1 && b1.b == 0) {
    analysis.approximation = 2;  // P0 is 0, 2 or 3 here: 1 was ruled out above
  }
  return analysis;
}

}  // namespace Vyre
