#pragma once

// The SPIR-V raster modules that specialised variants are made from, in the store's
// ten slots: vertex modules in slots 0 (smooth shading, flags bit 3 set) and 1, pixel
// modules in slots 2 and 3 (smooth shading; one sample, multisampling) and 8 and 9
// (flat colour; one sample, multisampling). Slots 4 to 7 stay empty. A variant's
// modules take the key's five words as specialisation constants 0 to 4: omL, omH,
// ccL, ccH, flags.

#include <array>
#include <cstdint>
#include <vector>

#include "vyre/gpu/render_params.h"
#include "vyre/shaders/shader_blobs.h"
#include "vyre/shaders/spirv_program.h"

namespace Vyre {

inline constexpr uint32_t kRasterModuleSlotCount = 10;
using RasterModulePrograms = std::array<SpirvProgram, kRasterModuleSlotCount>;

// The slots of the raster modules that the store parses, in the order it parses them.
inline constexpr std::array<uint32_t, 6> kRasterModuleSlots = {0, 1, 2, 3, 8, 9};

struct RasterModuleChoice {
  uint32_t vertexSlot = 0;
  uint32_t pixelSlot = 0;
};
RasterModuleChoice rasterModulesFor(uint32_t flags, uint32_t sampleCount);

// The embedded module of a slot, null for the empty slots 4 to 7.
const ShaderBlob* rasterModuleBlob(uint32_t slot);
// Parses the embedded modules into their slots; false when one is not taken.
bool parseRasterModules(RasterModulePrograms& programs);

// Writes the vertex and pixel modules of the key, specialised and optimised, into the
// two buffers. False (with the reason on standard error) when either cannot be made.
bool specializeRasterModules(const RenderParams& key, uint32_t sampleCount, const RasterModulePrograms& programs,
                             std::vector<uint32_t>& vertexWords, std::vector<uint32_t>& pixelWords);

}  // namespace Vyre
