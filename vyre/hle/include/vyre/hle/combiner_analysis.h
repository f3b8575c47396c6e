#pragma once

// What the display-list side reads out of the colour combiner and the blender: which
// textures a combiner samples and what the blender's cycles do with the framebuffer.
// Pure functions of the mode words; they know nothing of the State or the GPU.

#include <cstdint>

#include "vyre/hle/other_mode.h"

namespace Vyre {

// Whether the colour combiner samples texture 0 or 1 under the given other mode.
bool usesTexture(uint64_t combine, const OtherMode& otherMode, uint32_t textureIndex, bool oneCycle);
// Both at once: bit 0 for texture 0, bit 1 for texture 1.
uint32_t texturesUsed(uint64_t combine, const OtherMode& otherMode, bool oneCycle);

// What the blender's cycles do with the framebuffer colour, and whether the shaders can
// emulate it simply or approximate it.
struct BlenderAnalysis {
  uint32_t cyclesUsed = 0, cyclesComputed = 0;
  bool passthrough[2] = {}, numeratorCanOverflow[2] = {}, usesFramebufferColor[2] = {};
  bool simpleEmulation = true;
  uint32_t approximation = 0;  // 0 none, 1 or 2
};

BlenderAnalysis analyseBlender(const OtherMode& otherMode);

}  // namespace Vyre
