#include "vyre/shaders/raster_modules.h"

#include "vyre/shaders/spirv_specialize.h"

namespace Vyre {

namespace {

constexpr uint32_t kSmoothShadingFlag = 1u << 3;

}  // namespace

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
  items[0].values[0] = key.omL;
  items[1].values[0] = key.omH;
  items[2].values[0] = key.ccL;
  items[3].values[0] = key.ccH;
  items[4].values[0] = key.flags;
  const RasterModuleChoice choice = rasterModulesFor(key.flags, sampleCount);
  return specializeSpirv(programs[choice.vertexSlot], items.data(), items.size(), vertexWords, true) &&
         specializeSpirv(programs[choice.pixelSlot], items.data(), items.size(), pixelWords, true);
}

}  // namespace Vyre
