/*
 * Derives fixed-function raster state from packed mode words and builds graphics pipelines from
 * it. rasterStateFor() decodes the bits into a RasterState, and createRasterPipeline() turns that
 * state, together with the shaders and layout in the setup, into a pipeline specification for the
 * device.
 */
#include "vyre/shaders/raster_pipeline.h"

#include "vyre/shaders/target_formats.h"

namespace Vyre {

namespace {

struct BlenderCycle {
  uint32_t p, a, m, b;
  // A framebuffer input with a factor that is not zero.
  bool readsMemory() const { return (p == 1 && a != 3) || (m == 1 && b != 3); }
};

// Each field is two bits wide, and the second cycle's fields lie two bits below the first's. For
// omL 0x40000000 the first cycle has p = 1 and a = 0, so it reads memory, while the second has p =
// 0.
BlenderCycle blenderCycle(uint32_t omL, bool first) {
  return first ? BlenderCycle{(omL >> 30) & 3, (omL >> 26) & 3, (omL >> 22) & 3, (omL >> 18) & 3}
               : BlenderCycle{(omL >> 28) & 3, (omL >> 24) & 3, (omL >> 20) & 3, (omL >> 16) & 3};
}

// Each attribute has its own tightly packed slot: strides 16, 8 and 16 match four, two and four
// floats. Changing an element's format means changing its stride too.
constexpr RenderInputSlot kSlots[kRasterInputSlotCount] = {
    {0, 16, RenderInputClassification::PER_VERTEX},
    {1, 8, RenderInputClassification::PER_VERTEX},
    {2, 16, RenderInputClassification::PER_VERTEX},
};
constexpr RenderInputElement kElements[kRasterInputSlotCount] = {
    {"POSITION", 0, 0, RenderPixelFormat::R32G32B32A32_FLOAT, 0, 0},
    {"TEXCOORD", 0, 1, RenderPixelFormat::R32G32_FLOAT, 1, 0},
    {"COLOR", 0, 2, RenderPixelFormat::R32G32B32A32_FLOAT, 2, 0},
};

}  // namespace

const RenderInputSlot* rasterInputSlots() { return kSlots; }
const RenderInputElement* rasterInputElements() { return kElements; }

RasterState rasterStateFor(uint32_t omL, uint32_t omH, uint32_t flags) {
  const uint32_t cycle = (omH >> 20) & 3;
  const bool copy = cycle == 2;
  const bool forceBlend = (omL & (1u << 14)) != 0;
  const BlenderCycle first = blenderCycle(omL, true);
  const BlenderCycle second = blenderCycle(omL, false);
  RasterState state;
  // Only cycle values 0 and 1 decide on blending; 2 and 3 keep the default of RasterState.
  if (cycle == 0) {
    state.dualSourceBlend = forceBlend ? first.readsMemory() : first.p == 1;
  } else if (cycle == 1) {
    // The first cycle counts in both cases, since its result can feed the second. Without forced
    // blending, the second cycle needs only p == 1, whatever its factor.
    state.dualSourceBlend =
        forceBlend ? (second.readsMemory() || first.readsMemory()) : (second.p == 1 || first.readsMemory());
  }
  state.cullFront = !copy && (flags & (1u << 2)) != 0;
  state.noDepthClip = (flags & (1u << 1)) != 0;
  // Needs bit 4 set and a two-bit mode at bits 10 and 11 other than 3; copy mode turns the test
  // off regardless.
  state.depthTest = !copy && (omL & 0x10) != 0 && ((omL >> 10) & 3) != 3;
  state.depthWrite = !copy && (omL & 0x20) != 0;
  const uint32_t coverageDestination = (omL >> 8) & 3;
  state.coverageAdd = coverageDestination == 1 || coverageDestination == 3;
  state.highPrecisionColor = (flags & (1u << 29)) != 0;
  return state;
}

std::unique_ptr<RenderPipeline> createRasterPipeline(const RasterPipelineSetup& setup) {
  const RasterState& state = setup.state;
  RenderGraphicsPipelineSpec pipelineSpec;
  pipelineSpec.pipelineLayout = setup.layout;
  pipelineSpec.vertexShader = setup.vertexShader;
  pipelineSpec.pixelShader = setup.pixelShader;
  pipelineSpec.depthFunction = state.depthTest ? RenderCompareOp::LESS : RenderCompareOp::ALWAYS;
  // Depth stays enabled for writes alone, as a disabled depth stage would not write; ALWAYS then
  // lets each fragment pass.
  pipelineSpec.depthEnabled = state.depthTest || state.depthWrite;
  pipelineSpec.depthWriteEnabled = state.depthWrite;
  pipelineSpec.depthClipEnabled = !state.noDepthClip;
  pipelineSpec.primitiveTopology = RenderPrimitiveTopology::TRIANGLE_LIST;
  pipelineSpec.cullMode = state.cullFront ? RenderCullMode::FRONT : RenderCullMode::NONE;
  pipelineSpec.renderTargetCount = 1;
  pipelineSpec.renderTargetFormat[0] = colorTargetFormat(state.highPrecisionColor);
  pipelineSpec.depthTargetFormat = depthTargetFormat();
  RenderBlendTarget& blend = pipelineSpec.renderTargetBlend[0];
  if (state.dualSourceBlend) {
    blend.blendEnabled = true;
    // The shader's second output supplies the factor: an alpha of 0.25 there weighs the new colour
    // by 0.25 and the target by 0.75.
    blend.srcBlend = RenderBlendFactor::SRC1_ALPHA;
    blend.dstBlend = RenderBlendFactor::INV_SRC1_ALPHA;
  }
  // Runs after the dual-source step and changes only the destination alpha factor, so both can
  // apply together; it enables blending itself for when coverage is the sole reason.
  if (state.coverageAdd) {
    blend.blendEnabled = true;
    blend.dstBlendAlpha = RenderBlendFactor::ONE;
  }
  pipelineSpec.inputSlots = kSlots;
  pipelineSpec.inputSlotsCount = kRasterInputSlotCount;
  pipelineSpec.inputElements = kElements;
  pipelineSpec.inputElementsCount = kRasterInputSlotCount;
  // The specification borrows this array, so the setup must stay alive until the device call
  // returns.
  pipelineSpec.specConstants = setup.specConstants.empty() ? nullptr : setup.specConstants.data();
  pipelineSpec.specConstantsCount = static_cast<uint32_t>(setup.specConstants.size());
  pipelineSpec.multisampling = setup.multisampling;
  return setup.device->createGraphicsPipeline(pipelineSpec);
}

}  // namespace Vyre
