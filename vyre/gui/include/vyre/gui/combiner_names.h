#pragma once

// The colour combiner and the blender as the inspector writes them: the combiner's
// inputs by name, each cycle's (a - b) * c + d as a formula, and what the renderer can
// do with the blender's cycles.

#include <cstdint>
#include <string>

namespace Vyre {

// "C_COMBINED" to "C_ZERO" for 0 to 20, "C_UNKNOWN" for any other number.
const char* colorInputName(uint32_t input);
// "A_COMBINED" to "A_ZERO" for 0 to 9, "A_UNKNOWN" for any other number.
const char* alphaInputName(uint32_t input);

// The cycle's combiner as "(a(raw) - b(raw)) * c(raw) + d(raw)" with the inputs' names.
// `combine` is a draw call's: the command's first word (its high half) in the low 32 bits,
// the second word in the upper 32.
std::string colorCombinerFormula(uint64_t combine, uint32_t cycle);
std::string alphaCombinerFormula(uint64_t combine, uint32_t cycle);

// Of each computed blender cycle: whether it passes its input through, whether its
// numerator can exceed one and whether it reads the framebuffer; whether the renderer
// blends with the GPU's fixed blender alone, and otherwise which approximation it uses
// (0 none).
struct BlenderAnalysis {
  struct Cycle {
    bool passthrough = false;
    bool numeratorCanOverflow = false;
    bool usesFramebufferColor = false;
  };
  Cycle cycles[2];
  bool simpleEmulation = true;
  uint32_t approximation = 0;
};
BlenderAnalysis analyzeBlender(uint32_t otherModeL, uint32_t otherModeH);

}  // namespace Vyre
