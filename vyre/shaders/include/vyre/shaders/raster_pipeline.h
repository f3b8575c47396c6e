#pragma once

// The fixed-function state of a raster pipeline and the one builder every raster
// pipeline goes through (the uber pipelines and the specialised variants). The state
// follows a draw's key: the two combiner words, the two other-mode words and the
// renderer's flags word.

#include <cstdint>
#include <memory>
#include <vector>

#include "vyre/gpu/render_interface.h"

namespace Vyre {

// What the host reads of a key: the pipeline state of its draws.
struct RasterState {
  bool dualSourceBlend = false;
  bool cullFront = false;
  bool noDepthClip = false;
  bool depthTest = false;
  bool depthWrite = false;
  bool coverageAdd = false;
  bool highPrecisionColor = false;
};
RasterState rasterStateFor(uint32_t omL, uint32_t omH, uint32_t flags);

struct RasterPipelineSetup {
  RenderDevice* device = nullptr;
  const RenderPipelineLayout* layout = nullptr;
  const RenderShader* vertexShader = nullptr;
  const RenderShader* pixelShader = nullptr;
  RasterState state;
  std::vector<RenderSpecConstant> specConstants;
  RenderMultisampling multisampling;
};

// The three vertex input slots of every raster pipeline: positions (four floats),
// texture coordinates (two) and colours (four), one slot each.
inline constexpr uint32_t kRasterInputSlotCount = 3;
const RenderInputSlot* rasterInputSlots();
const RenderInputElement* rasterInputElements();

std::unique_ptr<RenderPipeline> createRasterPipeline(const RasterPipelineSetup& setup);

}  // namespace Vyre
