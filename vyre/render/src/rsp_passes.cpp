/*
 * Binds and records the compute dispatches that turn a workload's uploaded vertex data into vertex
 * buffers. Each pass works in two steps: fill works out which vertices are new, advances the
 * outputs' used counters and binds the descriptors, then record emits barriers and dispatches from
 * the constants that fill left behind. The process pass writes outputs 0 to 2 and can patch
 * positions with a second dispatch; the world pass writes outputs 3 to 5. The buffers must be in
 * place before fill, since it binds the pointers it finds at that moment.
 */
#include "vyre/render/rsp_passes.h"

namespace Vyre {

namespace {

const RenderBufferFormattedView* view(const UploadBufferPair& pair, size_t index) {
  return index < pair.views.size() ? pair.views[index].get() : nullptr;
}

// A formatted view of the pair's device buffer, or its structured elements of `stride`.
void bindPair(RenderDescriptorSet& set, uint32_t binding, const UploadBufferPair& pair, size_t viewIndex,
              uint32_t stride = 0) {
  // A stride other than zero selects the structured view and zero selects the formatted one, so
  // the two are not passed together.
  const RenderBufferStructuredView structured = {stride, 0};
  set.setBuffer(binding, pair.deviceBuffer.get(), pair.capacity, stride != 0 ? &structured : nullptr,
                stride != 0 ? nullptr : view(pair, viewIndex));
}

void bindOutput(RenderDescriptorSet& set, uint32_t binding, const ComputeOutput& output, uint32_t stride) {
  const RenderBufferStructuredView structured = {stride, 0};
  set.setBuffer(binding, output.buffer.get(), output.capacity, &structured, nullptr);
}

void transition(GpuWorker& worker, RenderFlags stage, ComputeOutputs& outputs, uint32_t first, uint32_t count,
                RenderFlags access) {
  // Room for three transitions, so count must not exceed 3; the callers pass 1 or 3.
  RenderBufferTransition transitions[3];
  for (uint32_t i = 0; i < count; i++) {
    transitions[i] = {outputs[first + i].buffer.get(), access};
  }
  worker.commandList->barriers(stage, transitions, count, nullptr, 0);
}

// Rounds up to groups of 64 vertices: 64 gives 1 group, 65 gives (65 + 63) / 64 = 2.
uint32_t groupsFor(uint32_t count) { return (count + 63) / 64; }

// The pass's vertices: those of the workload past what its first output already holds.
VertexPassConstants passConstants(const VertexPassFill& context, const ComputeOutput& firstOutput) {
  const uint32_t n = static_cast<uint32_t>(context.workload->vertexWorld.size());
  VertexPassConstants constants;
  // The first output takes 16 bytes per vertex, so its used bytes give the number of vertices
  // already handled. With 1600 bytes used and 250 vertices in the workload, the pass starts at 100
  // and covers 150.
  constants.vertexStart = static_cast<uint32_t>(firstOutput.used / 16);
  // The comparison keeps the unsigned subtraction from wrapping when the output already holds as
  // many vertices as the workload or more.
  constants.vertexCount = n > constants.vertexStart ? n - constants.vertexStart : 0;
  constants.prevFrameWeight = context.prevFrameWeight;
  constants.curFrameWeight = context.curFrameWeight;
  return constants;
}

}  // namespace

RSPProcessPass::RSPProcessPass(RenderDevice* device)
    : processSet_(std::make_unique<RSPProcessLayoutSpec>(device)),
      modifySet_(std::make_unique<RSPModifyLayoutSpec>(device)) {}

void RSPProcessPass::fill(const VertexPassFill& context) {
  const Workload& w = *context.workload;
  WorkloadBuffers& buffers = *context.buffers;
  ComputeOutputs& outputs = buffers.computeOutputs;
  // Has to come before the counters grow below, because the start vertex is read from the used
  // bytes of output 0.
  constants = passConstants(context, outputs[0]);
  // The sizes per vertex, 16, 8 and 16 bytes, must agree with the strides bound for these outputs
  // further down.
  outputs[0].used += 16 * uint64_t{constants.vertexCount};
  outputs[1].used += 8 * uint64_t{constants.vertexCount};
  outputs[2].used += 16 * uint64_t{constants.vertexCount};

  const auto& pairs = buffers.bufferPairs;
  RenderDescriptorSet& set = *processSet_->descriptorSet();
  const RSPProcessLayoutSpec& s = *processSet_;
  if (constants.vertexCount != 0) {
    bindPair(set, s.srcPos, pairs[0], 0);
    bindPair(set, s.srcVel, pairs[1], 0);
    bindPair(set, s.srcTc, pairs[2], 0);
    bindPair(set, s.srcCol, pairs[3], 0);
    // Colours and normals share pair 3: view 0 reads it as colours and view 1 as normals.
    bindPair(set, s.srcNorm, pairs[3], 1);
    // The order of this list is tied to pairs 4 to 9: entry i is bound to pair 4 + i.
    const uint32_t indexBindings[] = {s.srcViewProjIndices, s.srcWorldIndices, s.srcFogIndices,
                                      s.srcLightIndices,    s.srcLightCounts,  s.srcLookAtIndices};
    for (uint32_t i = 0; i < 6; i++) {
      bindPair(set, indexBindings[i], pairs[4 + i], 0);
    }
    bindPair(set, s.rspViewportVector, pairs[18], 0, 24);
    bindPair(set, s.rspFogVector, pairs[19], 0, 8);
    bindPair(set, s.rspLightVector, pairs[20], 0, 48);
    bindPair(set, s.rspLookAtVector, pairs[21], 0, 24);
    bindPair(set, s.viewProjTransforms, pairs[23], 0, 64);
    bindPair(set, s.worldTransforms, pairs[22], 0, 64);
    bindOutput(set, s.dstPos, outputs[0], 16);
    bindOutput(set, s.dstTc, outputs[1], 8);
    bindOutput(set, s.dstCol, outputs[2], 16);
  }
  // Two list entries make one modification, so 6 entries give a count of 3. The count does not
  // depend on vertexCount, so positions can be patched even when no vertex is new.
  modifyCount = static_cast<uint32_t>(w.screenOverrides.size() / 2);
  if (modifyCount != 0) {
    RenderDescriptorSet& modify = *modifySet_->descriptorSet();
    bindPair(modify, modifySet_->srcModifyPos, pairs[11], 0);
    bindOutput(modify, modifySet_->screenPos, outputs[0], 16);
  }
}

void RSPProcessPass::record(GpuWorker& worker, const BuiltinShaderSet& shaderLibrary, ComputeOutputs& outputs) {
  RenderCommandList& list = *worker.commandList;
  if (constants.vertexCount != 0) {
    transition(worker, RenderStageMask::COMPUTE, outputs, 0, 3, RenderBufferAccess::WRITE);
    list.setPipeline(shaderLibrary.rspProcess.pipeline.get());
    list.setComputePipelineLayout(shaderLibrary.rspProcess.layout.get());
    list.setComputePushConstants(0, &constants);
    list.setComputeDescriptorSet(processSet_->descriptorSet(), 0);
    list.dispatch(groupsFor(constants.vertexCount), 1, 1);
    transition(worker, RenderStageMask::GRAPHICS, outputs, 0, 3, RenderBufferAccess::READ);
  }
  // The positions may not have a buffer when no vertex has been processed, and then there is
  // nothing to patch.
  if (modifyCount != 0 && outputs[0].buffer != nullptr) {
    // The process dispatch left the positions readable for graphics. Moving them back to compute
    // writes also orders the patch after that dispatch, so it changes finished positions.
    transition(worker, RenderStageMask::COMPUTE, outputs, 0, 1, RenderBufferAccess::WRITE);
    list.setPipeline(shaderLibrary.rspModify.pipeline.get());
    list.setComputePipelineLayout(shaderLibrary.rspModify.layout.get());
    list.setComputePushConstants(0, &modifyCount);
    list.setComputeDescriptorSet(modifySet_->descriptorSet(), 0);
    list.dispatch(groupsFor(modifyCount), 1, 1);
    transition(worker, RenderStageMask::GRAPHICS, outputs, 0, 1, RenderBufferAccess::READ);
  }
}

RSPWorldPass::RSPWorldPass(RenderDevice* device) : worldSet_(std::make_unique<RSPWorldLayoutSpec>(device)) {}

void RSPWorldPass::fill(const VertexPassFill& context) {
  WorkloadBuffers& buffers = *context.buffers;
  ComputeOutputs& outputs = buffers.computeOutputs;
  // Progress is measured on output 3, separately from the process pass, which measures on output
  // 0.
  constants = passConstants(context, outputs[3]);
  for (uint32_t i = 3; i < 6; i++) {
    outputs[i].used += 16 * uint64_t{constants.vertexCount};
  }
  if (constants.vertexCount == 0) {
    return;
  }
  const auto& pairs = buffers.bufferPairs;
  RenderDescriptorSet& set = *worldSet_->descriptorSet();
  const RSPWorldLayoutSpec& s = *worldSet_;
  bindPair(set, s.srcPos, pairs[0], 0);
  bindPair(set, s.srcVel, pairs[1], 0);
  bindPair(set, s.srcNorm, pairs[3], 1);
  bindPair(set, s.srcIndices, pairs[5], 0);
  bindPair(set, s.worldMats, pairs[22], 0, 64);
  bindPair(set, s.invTWorldMats, pairs[25], 0, 64);
  bindPair(set, s.prevWorldMats, pairs[24], 0, 64);
  bindOutput(set, s.dstPos, outputs[3], 16);
  bindOutput(set, s.dstNorm, outputs[4], 16);
  bindOutput(set, s.dstVel, outputs[5], 16);
}

void RSPWorldPass::record(GpuWorker& worker, const BuiltinShaderSet& shaderLibrary, ComputeOutputs& outputs) {
  if (constants.vertexCount == 0) {
    return;
  }
  RenderCommandList& list = *worker.commandList;
  transition(worker, RenderStageMask::COMPUTE, outputs, 3, 3, RenderBufferAccess::WRITE);
  list.setPipeline(shaderLibrary.rspWorld.pipeline.get());
  list.setComputePipelineLayout(shaderLibrary.rspWorld.layout.get());
  list.setComputePushConstants(0, &constants);
  list.setComputeDescriptorSet(worldSet_->descriptorSet(), 0);
  list.dispatch(groupsFor(constants.vertexCount), 1, 1);
  // These outputs are made readable for the compute stage, whereas the process pass hands its own
  // to graphics.
  transition(worker, RenderStageMask::COMPUTE, outputs, 3, 3, RenderBufferAccess::READ);
}

}  // namespace Vyre
