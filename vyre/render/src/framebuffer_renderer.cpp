/*
 * Records the GPU commands that draw a workload's framebuffer pairs. beginWorkload clears the draw
 * records, uploadDrawData submits the render indices and frame constants and fills descriptor
 * sets, and recordUploads puts the copies and compute passes into the command list.
 * recordFramebufferPair then binds a pair's targets and walks its run of records, which become
 * draws, fills or vertex tests. Two pieces of state travel through that walk: CachedState, which
 * avoids repeated binds, and readOnlyDepth, which tells whether the depth target is attached for
 * reading or for writing.
 */
#include "vyre/render/framebuffer_renderer.h"

#include <algorithm>

namespace Vyre {

namespace {

// Reuses one vector per thread to avoid an allocation for each barrier list. A second call on the
// same thread empties the list an earlier caller still refers to, so use the result up before
// calling again.
std::vector<RenderTextureTransition>& textureScratch() {
  thread_local std::vector<RenderTextureTransition> transitions;
  transitions.clear();
  return transitions;
}

void textureBarrier(GpuWorker& worker, RenderFlags stages, RenderTexture* texture, RenderTextureState state) {
  const RenderTextureTransition transition = {texture, state};
  worker.commandList->barriers(stages, nullptr, 0, &transition, 1);
}

void bufferBarrier(GpuWorker& worker, RenderFlags stages, RenderBuffer* buffer, RenderFlags access) {
  const RenderBufferTransition transition = {buffer, access};
  worker.commandList->barriers(stages, &transition, 1, nullptr, 0);
}

// Exact float comparison is enough here, because the cached viewport is a plain copy of an earlier
// record's; a needless mismatch would only cost one more bind.
bool sameViewport(const RenderViewport& a, const RenderViewport& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.minDepth == b.minDepth &&
         a.maxDepth == b.maxDepth;
}

bool sameRect(const RenderRect& a, const RenderRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The contents do not matter, so 4 by 4 texels will do, but the sample count has to be passed on
// because a multisampled binding does not accept a single-sampled texture.
std::unique_ptr<RenderTexture> dummyTexture(RenderDevice& device, RenderPixelFormat format, RenderFlags usage,
                                            const RenderMultisampling& multisampling) {
  RenderTextureSpec textureSpec;
  textureSpec.dimension = RenderTextureDimension::TEXTURE_2D;
  textureSpec.width = textureSpec.height = 4;
  textureSpec.multisampling = multisampling;
  textureSpec.format = format;
  textureSpec.usage = usage;
  textureSpec.committed = true;
  return device.createTexture(textureSpec);
}

std::unique_ptr<RenderTextureView> viewOf(RenderTexture& texture, RenderPixelFormat format) {
  RenderTextureViewSpec view;
  view.format = format;
  view.dimension = RenderTextureDimension::TEXTURE_2D;
  return texture.createTextureView(view);
}

}  // namespace

FramebufferRenderer::FramebufferRenderer(GpuWorker& worker, const BuiltinShaderSet& shaderSet)
    : device_(worker.device),
      shaderSet_(shaderSet),
      uploader_(worker.device),
      mainSet_(std::make_unique<RenderDataLayoutSpec>(worker.device, shaderSet,
                                                      worker.device->getCapabilities().raytracing)) {}

// Teardown runs in an explicit order: the per-pair resources and descriptor sets go before the
// empty textures and the dummy targets.
FramebufferRenderer::~FramebufferRenderer() {
  pairResources_.clear();
  vertexTestSet_.reset();
  textureSet_.reset();
  tmemSet_.reset();
  emptyTexture_.reset();
  emptyTmemTexture_.reset();
  mainSet_.reset();
  releaseDummyTargets();
}

// The views go before the textures they were created from. Afterwards the null pointers make the
// next beginWorkload create both dummies again.
void FramebufferRenderer::releaseDummyTargets() {
  dummyColorView_.reset();
  dummyDepthView_.reset();
  dummyColor_.reset();
  dummyDepth_.reset();
}

void FramebufferRenderer::beginWorkload(GpuWorker& worker, bool ubershadersVisible, float ditherNoiseStrength,
                                        const RenderMultisampling& multisampling) {
  records_.clear();
  renderIndices_.clear();
  frameParams.viewUbershaders = ubershadersVisible ? 1 : 0;
  frameParams.ditherNoiseStrength = ditherNoiseStrength;
  pairCounter_ = 0;
  sampleCount_ = multisampling.sampleCount;
  // Existing dummies are kept together with the sample count they were created with. For a
  // different count to reach them, releaseDummyTargets has to run before this call.
  if (dummyColor_ == nullptr) {
    dummyColor_ =
        dummyTexture(*worker.device, shaderSet_.colorFormat(), RenderTextureUsage::RENDER_TARGET, multisampling);
    dummyColor_->setName("Framebuffer Renderer Color Dummy");
    dummyColorView_ = viewOf(*dummyColor_, shaderSet_.colorFormat());
    // A new texture has not been put into a readable state yet; the cleared flag makes the next
    // recordUploads issue that barrier once.
    dummyColorTransitioned_ = false;
  }
  if (dummyDepth_ == nullptr) {
    dummyDepth_ =
        dummyTexture(*worker.device, RenderPixelFormat::D32_FLOAT, RenderTextureUsage::DEPTH_TARGET, multisampling);
    dummyDepth_->setName("Framebuffer Renderer Depth Dummy");
    dummyDepthView_ = viewOf(*dummyDepth_, RenderPixelFormat::D32_FLOAT);
    dummyDepthTransitioned_ = false;
  }
}

// The views hold raw buffer pointers and sizes taken from this workload, so they must be rebuilt
// whenever the buffers are replaced or the vertex and index counts change.
void FramebufferRenderer::rebuildSharedViews(const Workload& w, WorkloadBuffers& buffers) {
  const ComputeOutputs& outputs = buffers.computeOutputs;
  const uint64_t vertexCount = w.vertexWorld.size();
  const uint32_t strides[3] = {16, 8, 16};
  // Four values make up one rectangle vertex: 24 values are 6 vertices, which gives views of 96,
  // 48 and 96 bytes with the three strides.
  const uint64_t rectVertexCount = w.rectPositions.size() / 4;
  for (uint32_t i = 0; i < 3; i++) {
    projectedViews_[i] = {{outputs[i].buffer.get(), 0}, static_cast<uint32_t>(vertexCount * strides[i])};
    screenViews_[i] = {{buffers.bufferPairs[26 + i].deviceBuffer.get(), 0},
                       static_cast<uint32_t>(rectVertexCount * strides[i])};
  }
  indexViews_[0] = {{buffers.bufferPairs[10].deviceBuffer.get(), 0},
                    static_cast<uint32_t>(w.triangleIndices.size() * 4),
                    RenderPixelFormat::R32_UINT};
  // Slot 1 reads the indices that the vertex test writes, slot 0 the ones uploaded from the
  // workload. recordDraw picks between them by the lowest bit of the record's flags.
  indexViews_[1] = {
      {outputs[6].buffer.get(), 0}, static_cast<uint32_t>(outputs[6].capacity), RenderPixelFormat::R32_UINT};
  vertexTestBuffer_ = outputs[6].buffer.get();
}

void FramebufferRenderer::uploadDrawData(GpuWorker& worker, WorkloadBuffers& buffers) {
  requests_.resize(2);
  // The requests point straight into renderIndices_ and frameParams, so both must be complete by
  // now; growing renderIndices_ could move its storage and leave the pointer dangling.
  requests_[0] = {renderIndices_.data(),      0,  renderIndices_.size(), sizeof(RenderIndices),
                  RenderBufferUsage::STORAGE, {}, &renderIndicesBuffers_};
  requests_[1] = {&frameParams, 0, 1, sizeof(FrameParams), RenderBufferUsage::CONSTANT, {}, &frameParamsBuffers_};
  uploader_.submit(worker, requests_);

  // The texture arrays, as the texture preparation bound them.
  ensureTextureSets(0);
  clearEmptyTextures(worker);
  RenderDescriptorSet& main = *mainSet_->descriptorSet();
  const auto structured = [&](uint32_t binding, const UploadBufferPair& pair, uint32_t stride) {
    const RenderBufferStructuredView view = {stride, 0};
    main.setBuffer(binding, pair.deviceBuffer.get(), pair.capacity, &view, nullptr);
  };
  // Bound after the submit, which is given these buffer pairs to fill, so that the set refers to
  // the buffers now in use.
  main.setBuffer(mainSet_->FrParams, frameParamsBuffers_.deviceBuffer.get(), sizeof(FrameParams));
  structured(mainSet_->instanceRenderIndices, renderIndicesBuffers_, sizeof(RenderIndices));
  structured(mainSet_->instanceRDPParams, buffers.bufferPairs[12], 128);
  structured(mainSet_->RDPTiles, buffers.bufferPairs[16], 64);
  structured(mainSet_->GPUTiles, buffers.bufferPairs[17], 52);
  structured(mainSet_->DynamicRenderParams, buffers.bufferPairs[15], 20);

  const ComputeOutputs& outputs = buffers.computeOutputs;
  // The test needs both the screen positions and a place for its resulting indices; without either
  // buffer the set is not updated. The layout is created on first use and kept for later
  // workloads.
  if (outputs[6].buffer != nullptr && outputs[0].buffer != nullptr) {
    if (vertexTestSet_ == nullptr) {
      vertexTestSet_ = std::make_unique<RSPVertexTestZLayoutSpec>(device_);
    }
    RenderDescriptorSet& test = *vertexTestSet_->descriptorSet();
    const RenderBufferStructuredView positions = {16, 0}, indices = {4, 0};
    test.setBuffer(vertexTestSet_->screenPos, outputs[0].buffer.get(), outputs[0].capacity, &positions, nullptr);
    // The source is the same index buffer that indexViews_[0] draws from, and the destination is
    // the one behind indexViews_[1], so a tested draw only has to switch its index source.
    test.setBuffer(vertexTestSet_->srcFaceIndices, buffers.bufferPairs[10].deviceBuffer.get(),
                   buffers.bufferPairs[10].capacity, &indices, nullptr);
    test.setBuffer(vertexTestSet_->dstFaceIndices, outputs[6].buffer.get(), outputs[6].capacity, &indices, nullptr);
  }
}

void FramebufferRenderer::recordUploads(GpuWorker& worker, const std::vector<StagingUploader*>& uploaders,
                                        RSPProcessPass* processPass, RSPWorldPass* worldPass, ComputeOutputs& outputs) {
  if (!dummyColorTransitioned_) {
    textureBarrier(worker, RenderStageMask::GRAPHICS | RenderStageMask::COMPUTE, dummyColor_.get(),
                   RenderTextureState::SHADER_READ);
    dummyColorTransitioned_ = true;
  }
  if (!dummyDepthTransitioned_) {
    textureBarrier(worker, RenderStageMask::GRAPHICS | RenderStageMask::COMPUTE, dummyDepth_.get(),
                   RenderTextureState::DEPTH_READ);
    dummyDepthTransitioned_ = true;
  }
  if (!framebufferBindings_.empty()) {
    // The framebuffer tiles the draws sample; a tile a pair copies anew ends readable too.
    std::vector<RenderTextureTransition> readable;
    for (const auto& binding : framebufferBindings_) {
      readable.push_back({binding.first, RenderTextureState::SHADER_READ});
    }
    worker.commandList->barriers(RenderStageMask::GRAPHICS | RenderStageMask::COMPUTE, nullptr, 0, readable.data(),
                                 static_cast<uint32_t>(readable.size()));
  }
  // Each phase runs over all uploaders before the next begins, so the copies find their barriers
  // already recorded.
  for (StagingUploader* uploader : uploaders) {
    uploader->recordBeforeBarriers(worker);
  }
  uploader_.recordBeforeBarriers(worker);
  for (StagingUploader* uploader : uploaders) {
    uploader->recordCopies(worker);
  }
  uploader_.recordCopies(worker);
  for (StagingUploader* uploader : uploaders) {
    uploader->recordAfterBarriers(worker);
  }
  // The compute passes come after the copies and the given uploaders' closing barriers, since they
  // consume uploaded data. The renderer's own closing barriers follow the passes.
  if (processPass != nullptr) {
    processPass->record(worker, shaderSet_, outputs);
  }
  if (worldPass != nullptr) {
    worldPass->record(worker, shaderSet_, outputs);
  }
  uploader_.recordAfterBarriers(worker);
  // Only the pointers are kept, so these uploaders must stay alive until waitForUploads has gone
  // through them or another call replaces the list.
  rememberedUploaders_ = uploaders;
}

void FramebufferRenderer::waitForUploads() {
  uploader_.wait();
  for (StagingUploader* uploader : rememberedUploaders_) {
    uploader->wait();
  }
}

void FramebufferRenderer::bindGraphicsState(GpuWorker& worker, PairResources& resources, bool readOnlyDepth,
                                            CachedState& state) {
  // Resetting the cache together with the bindings makes the next draw set its buffers, viewport,
  // scissor and pipeline anew. A stale cache would skip binds that the command list needs again.
  state = CachedState{};
  RenderCommandList& list = *worker.commandList;
  list.setGraphicsPipelineLayout(uberPipelines_->layout.get());
  list.setGraphicsDescriptorSet(mainSet_->descriptorSet(), 0);
  list.setGraphicsDescriptorSet(textureSet_->descriptorSet(), 1);
  list.setGraphicsDescriptorSet(tmemSet_->descriptorSet(), 2);
  // The real depth texture may be sampled only while it is attached read-only; while it is being
  // written, set 3 refers to the dummy instead.
  list.setGraphicsDescriptorSet(
      readOnlyDepth ? resources.setWithDepth->descriptorSet() : resources.setWithDummyDepth->descriptorSet(), 3);
}

// Returns true only if the access really changed. The caller must then rebind set 3, because the
// set bound before matches the previous access.
bool FramebufferRenderer::switchDepthAccess(GpuWorker& worker, PairResources& resources, bool readOnly,
                                            bool& readOnlyDepth) {
  if (readOnlyDepth == readOnly) {
    return false;
  }
  FramebufferCacheEntry& entry = *resources.framebuffer;
  // The texture state and the attached framebuffer have to change as a pair: the read-only
  // framebuffer goes with DEPTH_READ, the ordinary one with DEPTH_WRITE.
  textureBarrier(worker, RenderStageMask::GRAPHICS, entry.depthTarget->texture.get(),
                 readOnly ? RenderTextureState::DEPTH_READ : RenderTextureState::DEPTH_WRITE);
  worker.commandList->setFramebuffer(readOnly ? entry.readOnlyDepthFramebuffer.get() : entry.framebuffer.get());
  readOnlyDepth = readOnly;
  return true;
}

void FramebufferRenderer::recordFramebufferPair(GpuWorker& worker, uint32_t slot) {
  PairResources& resources = pairResources_[slot];
  FramebufferCacheEntry& entry = *resources.framebuffer;
  auto& transitions = textureScratch();
  if (entry.colourTarget != nullptr) {
    transitions.push_back({entry.colourTarget->texture.get(), RenderTextureState::COLOR_WRITE});
  }
  transitions.push_back({entry.depthTarget->texture.get(), RenderTextureState::DEPTH_WRITE});
  worker.commandList->barriers(RenderStageMask::GRAPHICS, nullptr, 0, transitions.data(),
                               static_cast<uint32_t>(transitions.size()));
  worker.commandList->setFramebuffer(entry.framebuffer.get());
  // Matches the DEPTH_WRITE barrier and the writable framebuffer set just above. If the flag
  // disagreed with them, switchDepthAccess would skip a needed transition.
  bool readOnlyDepth = false;
  if (!resources.run.empty()) {
    recordRun(worker, resources, resources.run, readOnlyDepth);
  }
}

void FramebufferRenderer::recordRun(GpuWorker& worker, PairResources& resources, const std::vector<uint32_t>& run,
                                    bool& readOnlyDepth) {
  FramebufferCacheEntry& entry = *resources.framebuffer;
  // A pair without a colour target (its colour image is its depth image) has only a
  // depth attachment: its fills are drawn, its other records are not.
  // Draws need the raster layout as well.
  const bool colour = entry.colourTarget != nullptr;
  const bool drawable = colour && uberPipelines_ != nullptr && uberPipelines_->layout != nullptr;
  CachedState state;
  // Without a layout the graphics sets cannot be bound, but the run is still walked, because fills
  // and vertex tests do not depend on it.
  if (drawable) {
    bindGraphicsState(worker, resources, readOnlyDepth, state);
  }
  for (const uint32_t index : run) {
    const FramebufferDrawRecord& record = records_[index];
    switch (record.kind) {
      case DrawRecordKind::ProjectedTriangles:
      case DrawRecordKind::ScreenTriangles:
      case DrawRecordKind::Rectangles:
        // A record whose pipeline is null is passed over, and the rest of the run goes on.
        if (drawable && record.pipeline != nullptr) {
          recordDraw(worker, resources, index, readOnlyDepth, state);
        }
        break;
      case DrawRecordKind::Fill:
        recordFill(worker, entry, record);
        break;
      case DrawRecordKind::VertexTest:
        recordVertexTest(worker, resources, record, drawable, readOnlyDepth, state);
        break;
      default:
        break;
    }
  }
  if (entry.colourTarget != nullptr) {
    entry.colourTarget->markForResolve();
  }
  entry.depthTarget->markForResolve();
}

void FramebufferRenderer::recordDraw(GpuWorker& worker, PairResources& resources, uint32_t index, bool& readOnlyDepth,
                                     CachedState& state) {
  RenderCommandList& list = *worker.commandList;
  const FramebufferDrawRecord& record = records_[index];
  const bool projected = record.kind == DrawRecordKind::ProjectedTriangles;
  const uint32_t indexSource = record.flags & 1;
  // Vertex and index buffers depend only on the kind and, for projected triangles, on the index
  // source. Consecutive records that agree on these share the bindings; the index source is
  // ignored for the other kinds, which draw without indices.
  if (record.kind != state.kind || (projected && indexSource != state.indexSource)) {
    list.setVertexBuffers(0, projected ? projectedViews_.data() : screenViews_.data(), 3, rasterInputSlots());
    if (projected) {
      list.setIndexBuffer(&indexViews_[indexSource]);
      state.indexSource = indexSource;
    } else {
      list.setIndexBuffer(nullptr);
    }
    state.kind = record.kind;
  }
  // Written as a negated "greater than" so that a NaN size is rejected along with zero and
  // negative ones. It also keeps the divisions below from dividing by zero.
  if (!(record.viewport.width > 0.0f && record.viewport.height > 0.0f) || record.scissor.left >= record.scissor.right ||
      record.scissor.top >= record.scissor.bottom) {
    return;
  }
  const uint32_t zmode = record.params.omL & 0xC00;
  // With both zmode bits set, the shader reads the depth target, so it turns read-only. Otherwise
  // bit 0x20 asks for a writable attachment. A draw with neither keeps the current access, which
  // spares a barrier and a framebuffer change.
  if (zmode == 0xC00) {
    if (switchDepthAccess(worker, resources, true, readOnlyDepth)) {
      list.setGraphicsDescriptorSet(resources.setWithDepth->descriptorSet(), 3);
    }
  } else if ((record.params.omL & 0x20) != 0) {
    if (switchDepthAccess(worker, resources, false, readOnlyDepth)) {
      list.setGraphicsDescriptorSet(resources.setWithDummyDepth->descriptorSet(), 3);
    }
  }
  if (!sameViewport(record.viewport, state.viewport)) {
    list.setViewports(&record.viewport, 1);
    state.viewport = record.viewport;
    // Clip space spans 2 units across the viewport, so 1 / width is half a pixel: 320 by 240 gives
    // 0.003125 and about -0.00417. The y value is negative because clip space and pixel rows run
    // in opposite directions.
    state.halfPixelOffset[0] = 1.0f / record.viewport.width;
    state.halfPixelOffset[1] = -1.0f / record.viewport.height;
  }
  if (!sameRect(record.scissor, state.scissor)) {
    list.setScissors(&record.scissor, 1);
    state.scissor = record.scissor;
  }
  if (record.pipeline != state.pipeline) {
    list.setPipeline(record.pipeline);
    state.pipeline = record.pipeline;
  }
  // records_ and renderIndices_ are parallel, so one index has to be valid in both. The constants
  // are sent for every draw because the index differs even when all cached state matches.
  const RasterPushConstants push = {index, renderIndices_[index], {state.halfPixelOffset[0], state.halfPixelOffset[1]}};
  list.setGraphicsPushConstants(0, &push);
  const auto draw = [&] {
    if (projected) {
      // firstElement counts indices here and vertices in the other branch. Two triangles starting
      // at element 12 cover elements 12 to 17 either way.
      list.drawIndexedInstanced(3 * record.triangleCount, 1, record.firstElement, 0, 0);
    } else {
      list.drawInstanced(3 * record.triangleCount, 1, record.firstElement, 0);
    }
  };
  draw();
  // Post-blend noise: drawn again darkened, or added and subtracted.
  if ((record.flags & 2) != 0) {
    if ((record.flags & 4) != 0) {
      list.setPipeline(uberPipelines_->darkeningPipeline.get());
      draw();
    } else {
      list.setPipeline(uberPipelines_->additivePipeline.get());
      draw();
      list.setPipeline(uberPipelines_->subtractivePipeline.get());
      draw();
    }
    // The noise passes left another pipeline bound, so the cached one is forgotten; otherwise a
    // following draw with the same record pipeline would skip its bind and use a noise pipeline.
    state.pipeline = nullptr;
  }
}

void FramebufferRenderer::recordFill(GpuWorker& worker, FramebufferCacheEntry& entry,
                                     const FramebufferDrawRecord& record) {
  const bool colour = entry.colourTarget != nullptr;
  const RenderTarget& target = colour ? *entry.colourTarget : *entry.depthTarget;
  const RenderRect& rect = record.clearRect;
  if (rect.left >= rect.right || rect.top >= rect.bottom) {
    return;
  }
  // A rectangle of 0, 0, 320, 240 on a 320 by 240 target is passed as no rectangle at all, which
  // clears the entire attachment; smaller ones are passed as a single rectangle.
  const bool whole = rect.left == 0 && rect.top == 0 && rect.right == static_cast<int32_t>(target.width) &&
                     rect.bottom == static_cast<int32_t>(target.height);
  if (colour) {
    worker.commandList->clearColor(0, record.clearValue, whole ? nullptr : &rect, whole ? 0 : 1);
  } else {
    // Depth has a single component, so only the first clear value counts.
    worker.commandList->clearDepth(true, record.clearValue[0], whole ? nullptr : &rect, whole ? 0 : 1);
  }
}

void FramebufferRenderer::recordVertexTest(GpuWorker& worker, PairResources& resources,
                                           const FramebufferDrawRecord& record, bool drawable, bool& readOnlyDepth,
                                           CachedState& state) {
  if (vertexTestSet_ == nullptr || vertexTestBuffer_ == nullptr) {
    return;
  }
  RenderCommandList& list = *worker.commandList;
  // The test reads the pair's depth through setWithDepth, so the target must leave the writable
  // state first. The graphics set is rebound only where a graphics layout was bound before.
  if (switchDepthAccess(worker, resources, true, readOnlyDepth) && drawable) {
    list.setGraphicsDescriptorSet(resources.setWithDepth->descriptorSet(), 3);
  }
  // Lets the shader write the index buffer; the matching READ barrier after the dispatch makes the
  // result visible to the draws that fetch indices from it.
  bufferBarrier(worker, RenderStageMask::COMPUTE, vertexTestBuffer_, RenderBufferAccess::WRITE);
  // The shader variant has to match the depth texture's sample count, since multisampled textures
  // are declared differently in shaders.
  const BuiltinPipeline& test = sampleCount_ > 1 ? shaderSet_.rspVertexTestZMS : shaderSet_.rspVertexTestZ;
  list.setPipeline(test.pipeline.get());
  list.setComputePipelineLayout(test.layout.get());
  list.setComputePushConstants(0, &record.vertexTest);
  list.setComputeDescriptorSet(vertexTestSet_->descriptorSet(), 0);
  list.setComputeDescriptorSet(resources.setWithDepth->descriptorSet(), 1);
  list.dispatch(1, 1, 1);
  bufferBarrier(worker, RenderStageMask::GRAPHICS, vertexTestBuffer_, RenderBufferAccess::READ);
  // The compute pipeline replaced the bound one, so all graphics state is set again and the cache
  // starts empty. Depth stays read-only until a later draw asks to write it.
  if (drawable) {
    bindGraphicsState(worker, resources, readOnlyDepth, state);
  }
}

}  // namespace Vyre
