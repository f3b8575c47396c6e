/*
 * Chooses, parses and specialises the raster shader modules by slot. The programs have to be
 * parsed once before specializeRasterModules() can patch the render parameters into them and write
 * out SPIR-V words.
 */
#include "vyre/shaders/raster_modules.h"

#include "vyre/shaders/spirv_specialize.h"

namespace Vyre {

namespace {

constexpr uint32_t kSmoothShadingFlag = 1u << 3;

// One specialisable vertex module serves both shadings (its flat colour output is
// written either way); the pixel modules differ by sample count.
constexpr BuiltinShader kSlotModules[kRasterModuleSlotCount] = {
    BuiltinShader::RasterSpecializedVertex, BuiltinShader::RasterSpecializedVertex,
    BuiltinShader::RasterSpecializedPixel,  BuiltinShader::RasterSpecializedPixelMS,
    BuiltinShader::Count,                   BuiltinShader::Count,
    BuiltinShader::Count,                   BuiltinShader::Count,
    BuiltinShader::RasterSpecializedPixel,  BuiltinShader::RasterSpecializedPixelMS,
};

}  // namespace

// Returns null for a slot outside the table or one marked Count; the range test comes first so
// that the table is never read past its end.
const ShaderBlob* rasterModuleBlob(uint32_t slot) {
  return slot < kRasterModuleSlotCount && kSlotModules[slot] != BuiltinShader::Count ? &builtinShader(kSlotModules[slot])
                                                                                     : nullptr;
}

bool parseRasterModules(RasterModulePrograms& programs) {
  bool parsed = true;
  for (uint32_t slot : kRasterModuleSlots) {
    const ShaderBlob* blob = rasterModuleBlob(slot);
    // parse() stands before && so that the remaining slots are still parsed after one has failed.
    parsed = programs[slot].parse(blob->words, blob->byteSize) && parsed;
  }
  return parsed;
}

// Slots 0 and 1 are vertex modules, 2 and 3 smooth pixel modules, 8 and 9 flat ones. Smooth
// shading with 4 samples gives {0, 3}; flat shading with 1 sample gives {1, 8}.
RasterModuleChoice rasterModulesFor(uint32_t flags, uint32_t sampleCount) {
  const bool smooth = (flags & kSmoothShadingFlag) != 0, multisampled = sampleCount >= 2;
  return {smooth ? 0u : 1u, (smooth ? 2u : 8u) + (multisampled ? 1u : 0u)};
}

bool specializeRasterModules(const RenderParams& key, uint32_t sampleCount, const RasterModulePrograms& programs,
                             std::vector<uint32_t>& vertexWords, std::vector<uint32_t>& pixelWords) {
  // One list per thread, reused from build to build.
  thread_local std::array<SpirvSpecConstant, 5> items = {
      SpirvSpecConstant{0, {0}}, SpirvSpecConstant{1, {0}}, SpirvSpecConstant{2, {0}}, SpirvSpecConstant{3, {0}},
      SpirvSpecConstant{4, {0}}};
  // All five values are overwritten on each call, so nothing remains from the previous build on
  // this thread.
  items[0].values[0] = key.omL;
  items[1].values[0] = key.omH;
  items[2].values[0] = key.ccL;
  items[3].values[0] = key.ccH;
  items[4].values[0] = key.flags;
  const RasterModuleChoice choice = rasterModulesFor(key.flags, sampleCount);
  // If the vertex module fails, the pixel module is not attempted.
  return specializeSpirv(programs[choice.vertexSlot], items.data(), items.size(), vertexWords, true) &&
         specializeSpirv(programs[choice.pixelSlot], items.data(), items.size(), pixelWords, true);
}

}  // namespace Vyre
