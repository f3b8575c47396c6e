/*
 * Draws one frame of a workload slot and returns once the GPU has finished it. The frame runs as
 * ordered passes over the same range of framebuffer pairs: transforms are rewritten, targets
 * sized, textures and draw lists prepared, draws added, and then everything is recorded into one
 * command list. The passes share a FrameScope and, instead of handing targets on, work each pair's
 * targets out again with prepareFramebufferPair. What an image's target holds is kept in its
 * framebuffer record, which loadTarget brings up to date before a pair draws and markDrawn updates
 * after.
 */
#include <algorithm>
#include <cmath>

#include "vyre/hle/transform_math.h"
#include "vyre/render/workload_processor.h"

namespace Vyre {

namespace {

// Positions in WorkloadBuffers::bufferPairs, also used as bit numbers in the rewrittenPairs mask,
// so each must stay below 32.
constexpr uint32_t kVelocityPair = 1;
constexpr uint32_t kTilePair = 16;
constexpr uint32_t kGpuTilePair = 17;
constexpr uint32_t kWorldPair = 22;
constexpr uint32_t kViewProjectionPair = 23;

}  // namespace

// Submits the frame's CPU-side lists through the draw uploader, which recordPairs later puts first
// in its wait list. It has to follow prepareTextures when there is a texture cache, because the
// GPU tiles are read from the framebuffer renderer here.
void WorkloadProcessor::uploadDrawLists(const Workload& w, WorkloadBuffers& buffers, uint32_t rewrittenPairs) {
  requests_.clear();
  buffers.appendPlanRequests(w, rewrittenPairs, requests_);
  // The GPU tiles of the draws' textures, as the texture preparation left them.
  BufferUploadRequest& tiles = requests_.emplace_back();
  const std::vector<std::array<uint8_t, 52>>& gpuTiles =
      setup.textureCache != nullptr ? framebufferRenderer->gpuTiles() : w.tileTextures;
  // The stride of 52 must equal the size of the array element above; the two change together.
  tiles = {gpuTiles.data(), 0, gpuTiles.size(), 52, RenderBufferUsage::STORAGE, {}, &buffers.bufferPairs[kGpuTilePair]};
  setup.drawUploader->submit(*setup.worker, requests_);
}

// Works out a pair's records, targets, cache key and sizes, and returns false for a pair that drew
// no colour area, which the callers then skip. It does not resize anything: it reports required
// sizes and leaves the resizing to sizePairTargets. It is called again in each pass, so the scale,
// downsampling and misalignment it writes into the targets are those of the pair handled last.
bool WorkloadProcessor::prepareFramebufferPair(const Workload& w, uint32_t pairIndex, const OutputSettings& settings,
                                               PairTargets& targets) {
  SharedWindowState& shared = *setup.sharedState;
  const FramebufferPair& pair = w.framebufferPairs[pairIndex];
  targets = PairTargets{};
  targets.scale = settings.resolutionScale;
  if (pair.drawColorArea.isNull()) {
    return false;
  }
  targets.framebufferWidth = pair.colorWidth;
  // The edge is in quarter pixels and rounds up to a whole row: an lry of 957 gives 960 / 4 = 240
  // rows, and 956 gives 239. A negative edge gives 0.
  targets.framebufferHeight = static_cast<uint32_t>(std::max(0, pair.drawColorArea.lry + 3) / 4);
  uint32_t downsample = settings.downsampleMultiplier;
  // With a scale of 4, a 480-row image is halved to 2 and comes out at 960 rows, just as a 240-row
  // image does at 4. The downsampling is halved with it, and neither falls below 1. Both axes are
  // halved on the vertical scale alone.
  if (targets.framebufferHeight >= 360 && targets.scale[1] >= 2.0f) {
    // High-resolution framebuffers keep the same output size.
    targets.scale[0] = std::max(targets.scale[0] / 2.0f, 1.0f);
    targets.scale[1] = std::max(targets.scale[1] / 2.0f, 1.0f);
    downsample = std::max(downsample / 2, 1u);
  }
  // A pair whose colour and depth addresses are equal draws into the depth image itself: it gets a
  // depth target and no colour target. So at least one of the two targets exists from here on,
  // which the choice of the main target below depends on.
  const bool colourIsDepth = pair.colorAddress == pair.depthAddress;
  FramebufferRecordTracker& tracker = shared.framebufferTracker;
  if (pair.depthRead != 0 || pair.depthWrite != 0 || colourIsDepth) {
    targets.depthFramebuffer = &tracker.getOrCreate(colourIsDepth ? pair.colorAddress : pair.depthAddress, 2,
                                                    targets.framebufferWidth, targets.framebufferHeight);
    targets.depthFramebuffer->usedAsDepth = true;
  }
  if (!colourIsDepth) {
    targets.colourFramebuffer =
        &tracker.getOrCreate(pair.colorAddress, pair.colorSize, targets.framebufferWidth, targets.framebufferHeight);
    targets.cacheKey.colourKey = {pair.colorAddress, targets.framebufferWidth, pair.colorSize, RenderTarget::kColor};
    targets.colourTarget = &shared.renderTargets.get(targets.cacheKey.colourKey, false);
    // Every frame target of an interpolated run has framebuffers of its own.
    if (targets.colourTarget == frameTarget_) {
      targets.cacheKey.discriminator = frameIndex_;
    }
  }
  // The scale is settled after the halving above and before any size is taken from it, so the
  // target size, the misalignment and the scale stored in the targets agree.
  targets.scale = evenScaleX(pair.colorWidth, targets.scale);
  const ScaledTargetSize size = scaledTargetSize(targets.framebufferWidth, targets.framebufferHeight, targets.scale);
  // The target size is what this pair draws over; the required size is what the attachments need.
  // The required size also covers what both targets already have: a pair needing 640x480 beside a
  // depth target of 1280x960 keeps 640x480 as its target size but requires 1280x960, so colour and
  // depth are asked for one common size.
  targets.targetWidth = targets.requiredWidth = size.width;
  targets.targetHeight = targets.requiredHeight = size.height;
  targets.misalignment = size.horizontalMisalignment;
  if (targets.depthFramebuffer != nullptr) {
    const FramebufferRecord& depth = *targets.depthFramebuffer;
    targets.cacheKey.depthKey = {depth.address, targets.framebufferWidth, 2, RenderTarget::kDepth};
    targets.depthTarget = &shared.renderTargets.get(targets.cacheKey.depthKey, false);
    targets.depthTarget->resolutionScale = {targets.scale[0], targets.scale[1]};
    targets.requiredWidth = std::max(targets.requiredWidth, targets.depthTarget->width);
    targets.requiredHeight = std::max(targets.requiredHeight, targets.depthTarget->height);
  }
  if (targets.colourTarget != nullptr) {
    targets.requiredWidth = std::max(targets.requiredWidth, targets.colourTarget->width);
    targets.requiredHeight = std::max(targets.requiredHeight, targets.colourTarget->height);
  }
  RenderTarget& main = targets.colourTarget != nullptr ? *targets.colourTarget : *targets.depthTarget;
  main.resolutionScale = {targets.scale[0], targets.scale[1]};
  main.downsampleFactor = downsample;
  main.horizontalMisalignment = targets.misalignment;
  // The rest of one scaled pixel: a scale of 4 with a misalignment of 1 gives 3. No misalignment
  // gives 0, not a whole pixel of 4.
  main.downsampleMisalignment =
      targets.misalignment > 0 ? static_cast<uint32_t>(std::lroundf(targets.scale[1])) - targets.misalignment : 0;
  return true;
}

// What one frame renders over: the workload and its buffers, the shared framebuffer
// state (held under the framebuffer mutex for the frame), the pairs drawn and the
// transform sets that ran.
struct WorkloadProcessor::FrameScope {
  Workload& w;
  WorkloadBuffers& buffers;
  const OutputSettings& settings;
  const FrameRequest& request;
  FramebufferRecordTracker& tracker;
  RenderTargetPool& pool;
  FramebufferTiles& tiles;
  // Finds the record at an address through the shared tracker. The tile operations take this
  // lookup, and it is used while the framebuffer mutex is held.
  FramebufferRecordLookup records;
  uint32_t firstPair = 0;
  // One past the last pair drawn. It can be at or below firstPair, and then the loops draw
  // nothing.
  uint32_t pairLimit = 0;
  bool multisampled = false;
  // Set once by runTransformSets and read by the later passes, which must agree: they choose the
  // bits of the rewritten buffers, whether the world pass is filled and recorded, and which
  // uploaders the frame waits for.
  bool projections = false;
  bool worldTransforms = false;
  bool tileCoordinates = false;
};

namespace {

// The end of the pairs a frame draws: the request's, within the debug limit.
uint32_t pairLimitOf(const Workload& w, const FrameRequest& request) {
  const DebugLimits& limits = w.debugLimits;
  // The debug limit is the index of the last pair to draw, and a negative one means no limit. With
  // 10 pairs, a limit of 3 and a request ending at 8, the result is min(8, min(10, 4)) = 4.
  return std::min(request.endPair,
                  limits.framebufferPairLimit < 0
                      ? w.framebufferPairCount
                      : std::min(w.framebufferPairCount, static_cast<uint32_t>(limits.framebufferPairLimit) + 1));
}

// The draw calls a workload may draw in all under the debug limit.
uint32_t drawCallLimitOf(const Workload& w) {
  const DebugLimits& limits = w.debugLimits;
  // As with pairs, the limit names the last draw call, so 0 still lets one through. Without a
  // limit the sum over the whole workload is returned, which no pair's budget can run into.
  if (limits.drawCallLimit >= 0) {
    return static_cast<uint32_t>(limits.drawCallLimit) + 1;
  }
  uint32_t drawCallLimit = 0;
  for (uint32_t j = 0; j < w.framebufferPairCount; j++) {
    drawCallLimit += w.framebufferPairs[j].drawCallCount;
  }
  return drawCallLimit;
}

}  // namespace

// Holds the render mutex for the whole frame and takes the framebuffer mutex after the transform
// sets; recordPairs then takes the worker mutex inside both. Other code that needs several of
// these must keep that order or it can deadlock. Because recordPairs waits for the GPU, a caller
// such as GpuRamRenderer can read its results as soon as this returns.
void WorkloadProcessor::renderFrame(uint32_t slotIndex, const OutputSettings& settings, const FrameRequest& request) {
  SharedWindowState& shared = *setup.sharedState;
  std::lock_guard render(shared.renderMutex);
  renderTimer.start();
  Workload& w = ring.slot(slotIndex);
  WorkloadBuffers& buffers = slotBuffers[slotIndex];
  FrameScope frame{w,
                   buffers,
                   settings,
                   request,
                   shared.framebufferTracker,
                   shared.renderTargets,
                   shared.framebufferTiles,
                   [&tracker = shared.framebufferTracker](uint32_t address) { return tracker.find(address); }};
  runTransformSets(frame);
  buffers.ensureWorkBuffers(*setup.device, w);
  // The cache's textures stay alive until this frame's work has ended.
  GuestTextureCache* textures = setup.textureCache;
  if (textures != nullptr) {
    textures->acquireUse();
  }

  std::lock_guard framebuffers(shared.framebufferMutex);
  frame.tracker.resetFrameCounters();
  frame.tiles.startWorkload();
  frame.multisampled = frame.pool.multisampling().sampleCount > 1;
  // prepareFramebufferPair compares colour targets with this member to give each frame target its
  // own cache key, so it must be set before the first pass and stay set until the last one.
  frameTarget_ = request.frameTarget;
  frameIndex_ = request.frameIndex;
  // Single-sampled, the shown framebuffer is drawn straight into the frame target.
  const bool overridden = request.frameTarget != nullptr && !frame.multisampled;
  if (overridden) {
    frame.pool.setOverride(request.selection, request.frameTarget);
  }
  // Changes drawn by loadTarget come from this pool and are used until the frame's submission
  // ends, so it is reset once per frame, before anything is recorded.
  changePool.reset();
  frame.firstPair = request.firstPair;
  frame.pairLimit = pairLimitOf(w, request);

  // The order matters: textures take the tile copies prepared while sizing, framebuffers are
  // fetched for targets already at their final size, and recording refers to the pairs in the
  // order they were added.
  sizePairTargets(frame);
  prepareDraws(frame, textures);
  addPairDraws(frame);
  recordPairs(frame);

  // The GPU work has ended by now, since recordPairs waits for it, so the textures are no longer
  // needed by this frame.
  if (textures != nullptr) {
    textures->releaseUse();
  }
  if (overridden) {
    frame.pool.removeOverride(request.selection);
  }
  frameTarget_ = nullptr;
  frameIndex_ = 0;
  framebufferRenderer->advanceFrame();
  // Counted after recording, so every tile operation of one frame is given the same frame number.
  framesRendered += 1;
  renderTimer.stop();
  renderTimer.commit();
  renderTimer.resetTotal();
}

void WorkloadProcessor::runTransformSets(FrameScope& frame) {
  const FrameRequest& request = frame.request;
  const TransformFrame& current = transformFrames[currentFrameIndex];
  // The two transform frames take turns: with current index 0 the previous one is 1, and the other
  // way round.
  const TransformFrame& previous = transformFrames[1 - currentFrameIndex];
  // The transform sets rewrite the matrices and tiles of the frame: widened for a wider
  // output and interpolated once the previous workload's transforms were matched.
  const TransformSetContext context{setup.worker,       &ring,
                                    &slotBuffers,       &current,
                                    &previous,          request.curWeight,
                                    request.prevWeight, frame.settings.horizontalStretch};
  // A stretch of 1 leaves the projections alone, and the small tolerance keeps rounding in that
  // value from starting the pass. Matched previous transforms or a free camera need the pass even
  // without any stretch.
  frame.projections = std::fabs(frame.settings.horizontalStretch - 1.0f) > 0.000001f || previous.computed ||
                      current.usesFreeCamera(ring);
  frame.worldTransforms = previous.computed;
  frame.tileCoordinates = request.tilesChanged;
  if (frame.projections) {
    transformSets->runProjections(context);
  }
  if (frame.worldTransforms) {
    transformSets->runWorldTransforms(context);
  }
  if (frame.tileCoordinates) {
    transformSets->runTiles(context);
  }
}

// Brings the targets of all drawn pairs to their sizes before any framebuffer is fetched or
// command recorded. Targets are shared between pairs, so a later pair can still enlarge one that
// an earlier pair uses; the follow-up loops deal with that.
void WorkloadProcessor::sizePairTargets(const FrameScope& frame) {
  GpuWorker& worker = *setup.worker;
  const Workload& w = frame.w;
  RenderTargetPool& pool = frame.pool;
  // These lists keep their memory between frames and so must be cleared on each call. Having
  // static storage, they are used by the lambda below without being captured.
  thread_local std::vector<RenderTarget*> recreated;
  thread_local std::vector<std::pair<RenderTarget*, RenderTarget*>> targetPairs;
  recreated.clear();
  targetPairs.clear();
  const auto noteRecreated = [](RenderTarget* target) {
    if (std::find(recreated.begin(), recreated.end(), target) == recreated.end()) {
      recreated.push_back(target);
    }
  };
  PairTargets targets;
  thread_local std::vector<RenderTarget*> tileTargets;
  for (uint32_t j = frame.firstPair; j < frame.pairLimit; j++) {
    if (!prepareFramebufferPair(w, j, frame.settings, targets)) {
      continue;
    }
    for (FramebufferRecord* record : {targets.colourFramebuffer, targets.depthFramebuffer}) {
      if (record != nullptr) {
        record->transfer.startWorkload();
      }
    }
    // The targets the pair's tile copies read, at the pair's scale; the copies take the
    // dither pattern of the draws into their image so far this frame.
    const FramebufferPair& pair = w.framebufferPairs[j];
    if (targets.colourFramebuffer != nullptr) {
      targets.colourFramebuffer->addDitherPatternCounts(pair.ditherCounts);
    }
    tileTargets.clear();
    const std::array<float, 2> scale = {targets.scale[0], targets.scale[1]};
    frame.tiles.prepareOperations(worker, pair.startOperations, scale, pool, frame.records, tileTargets);
    frame.tiles.prepareOperations(worker, pair.endOperations, scale, pool, frame.records, tileTargets);
    for (RenderTarget* target : tileTargets) {
      noteRecreated(target);
    }
    if (targets.colourTarget != nullptr &&
        targets.colourTarget->resize(worker, targets.requiredWidth, targets.requiredHeight)) {
      noteRecreated(targets.colourTarget);
      // A recreated target has lost its contents. A loaded height of 0 makes loadTarget clear it
      // and load its rows again; without this, the record would still claim rows the new texture
      // does not hold.
      targets.colourFramebuffer->loadedHeight = 0;
    }
    // A pair that does not use depth still gets a depth attachment from addPairDraws. One dummy
    // target serves all such pairs and has no record, so it is not loaded or marked as drawn.
    if (targets.depthFramebuffer == nullptr) {
      if (dummyDepthTarget == nullptr) {
        dummyDepthTarget =
            std::make_unique<RenderTarget>(0, RenderTarget::kDepth, pool.multisampling(), pool.highPrecision());
      }
      if (dummyDepthTarget->resize(worker, targets.requiredWidth, targets.requiredHeight)) {
        noteRecreated(dummyDepthTarget.get());
      }
      if (targets.colourTarget != nullptr) {
        targetPairs.emplace_back(targets.colourTarget, dummyDepthTarget.get());
      }
    } else {
      if (targets.colourTarget != nullptr) {
        targetPairs.emplace_back(targets.colourTarget, targets.depthTarget);
      }
      if (targets.depthTarget->resize(worker, targets.requiredWidth, targets.requiredHeight)) {
        noteRecreated(targets.depthTarget);
        targets.depthFramebuffer->loadedHeight = 0;
      }
    }
  }
  // Colour sizes are compared again once all pairs have been seen. If pair 0 uses colour A with
  // depth Z, and pair 1 enlarges A while using another depth, Z still has the old size until this
  // loop gives it A's.
  for (const auto& [colour, depth] : targetPairs) {
    if (depth->resize(worker, colour->width, colour->height)) {
      noteRecreated(depth);
    }
  }
  // Cached framebuffers refer to the textures their targets had before. They must be dropped
  // before addPairDraws asks the cache for entries.
  for (RenderTarget* target : recreated) {
    framebufferCache->forgetTarget(target);
  }
}

void WorkloadProcessor::prepareDraws(const FrameScope& frame, GuestTextureCache* textures) {
  Workload& w = frame.w;
  WorkloadBuffers& buffers = frame.buffers;
  const FrameRequest& request = frame.request;
  // The draws' textures, with the tile copies the pairs prepared at their sizes.
  if (textures != nullptr) {
    framebufferRenderer->prepareTextures(w, *textures, w.id, &frame.tiles);
  }
  // One bit for each buffer pair that the transform sets or the velocity upload fill instead.
  // Rewritten projections and tiles, for example, give 1 << 23 | 1 << 16 = 0x810000. The same
  // flags add the matching uploaders to the wait list in recordPairs.
  uploadDrawLists(w, buffers,
                  (frame.projections ? 1u << kViewProjectionPair : 0u) |
                      (frame.worldTransforms ? 1u << kWorldPair : 0u) | (frame.tileCoordinates ? 1u << kTilePair : 0u) |
                      (request.velocityUploaded ? 1u << kVelocityPair : 0u));
  buffers.resetOutputUse(false);
  processPass->fill({&w, &buffers, request.prevWeight, request.curWeight});
  if (frame.worldTransforms) {
    buffers.resetOutputUse(true);
    worldPass->fill({&w, &buffers, request.prevWeight, request.curWeight});
  }

  // Images the game's CPU rewrote too much are drawn afresh from guest memory.
  for (uint32_t j = frame.firstPair; j < frame.pairLimit; j++) {
    // This comes after sizing and before the draws are added. The later passes look the records up
    // again, so no record pointer from the sizing pass may be kept across this loop.
    frame.tracker.forget(w.framebufferPairs[j].discardedAddresses);
  }
}

void WorkloadProcessor::addPairDraws(const FrameScope& frame) {
  GpuWorker& worker = *setup.worker;
  Workload& w = frame.w;
  const OutputSettings& settings = frame.settings;
  const uint32_t drawCallLimit = drawCallLimitOf(w);
  framebufferRenderer->beginWorkload(worker, ubershadersVisible.load(), w.extendedFloat, frame.pool.multisampling());
  PairTargets targets;
  uint32_t used = 0;
  // Starts at pair 0 even when the frame begins later, because the draw call limit counts over the
  // whole workload. Pairs before the first, and pairs without a colour area, still use up their
  // share.
  for (uint32_t j = 0; j < frame.pairLimit; j++) {
    const FramebufferPair& pair = w.framebufferPairs[j];
    if (j >= frame.firstPair && prepareFramebufferPair(w, j, settings, targets)) {
      // The dummy exists whenever it is needed here: sizePairTargets went over the same pairs and
      // made it for the first one without depth.
      RenderTarget* depth = targets.depthTarget != nullptr ? targets.depthTarget : dummyDepthTarget.get();
      FramebufferCacheEntry& entry = framebufferCache->get(targets.cacheKey, targets.colourTarget, depth);
      FramebufferPairParams params;
      params.worker = &worker;
      params.framebuffer = &entry;
      params.workload = &w;
      params.buffers = &frame.buffers;
      params.pairIndex = j;
      params.framebufferWidth = targets.framebufferWidth;
      params.targetWidth = targets.targetWidth;
      params.targetHeight = targets.targetHeight;
      params.uberPipelines = setup.uberPipelines;
      params.specialized = &setup.specializedPipelines;
      params.resolutionScale = targets.scale;
      params.nativeAspect = settings.nativeAspect;
      params.targetAspect = settings.targetAspect;
      params.extendedAspectFraction = settings.extendedAspectFraction;
      const RenderTarget& main = targets.colourTarget != nullptr ? *targets.colourTarget : *depth;
      params.horizontalMisalignment = static_cast<float>(main.horizontalMisalignment);
      params.ubershadersOnly = ubershadersOnly.load();
      params.fixRectLR = settings.fixRectLR;
      params.postBlendNoise = settings.postBlendNoise;
      params.postBlendNoiseNegative = settings.postBlendNoiseNegative;
      // With a limit of 100 and pairs of 60, 30 and 40 draw calls, the third pair gets min(40, 100
      // - 90) = 10. The comparison comes first because the subtraction is unsigned and would wrap
      // once the limit is passed.
      const uint32_t remaining = used < drawCallLimit ? drawCallLimit - used : 0;
      params.drawCallBudget = std::min(pair.drawCallCount, remaining);
      framebufferRenderer->addFramebufferPair(params);
    }
    used += pair.drawCallCount;
  }
}

void WorkloadProcessor::recordPairs(const FrameScope& frame) {
  GpuWorker& worker = *setup.worker;
  thread_local std::vector<StagingUploader*> waitList;
  waitList.assign({setup.drawUploader});
  if (frame.request.velocityUploaded) {
    waitList.push_back(setup.transformUploader);
  }
  if (frame.projections) {
    waitList.push_back(transformSets->projectionUploader.get());
  }
  if (frame.worldTransforms) {
    waitList.push_back(transformSets->worldUploader.get());
  }
  if (frame.tileCoordinates) {
    waitList.push_back(transformSets->tileUploader.get());
  }
  // Held from opening the command list until the GPU is idle, because the worker has one list and
  // nobody else may record into it or submit it meanwhile.
  std::lock_guard workerLock(workerMutex);
  RenderCommandList& list = *worker.commandList;
  list.begin();
  framebufferRenderer->uploadDrawData(worker, frame.buffers);
  framebufferRenderer->recordUploads(worker, waitList, processPass.get(),
                                     frame.worldTransforms ? worldPass.get() : nullptr, frame.buffers.computeOutputs);
  PairTargets targets;
  // Numbers the pairs in the order addPairDraws added them. Both loops must skip the same pairs,
  // or a pair would be drawn with another one's draws.
  uint32_t slot = 0;
  for (uint32_t j = frame.firstPair; j < frame.pairLimit; j++) {
    if (prepareFramebufferPair(frame.w, j, frame.settings, targets)) {
      recordPair(frame, j, targets, slot++);
    }
  }
  // Called while the list is still open, so what the callback records is submitted with the frame
  // and runs after its pairs. GpuRamRenderer queues its read-backs this way.
  if (frame.request.afterPairs) {
    frame.request.afterPairs(worker);
  }
  list.end();
  // The list uses the uploaded data, so the uploads must be finished before it is submitted.
  framebufferRenderer->waitForUploads();
  worker.submit();
  worker.waitIdle();
}

void WorkloadProcessor::loadTarget(const FrameScope& frame, uint32_t pairIndex, FramebufferRecord& record,
                                   RenderTarget& target, uint32_t kind, uint8_t fmt) {
  GpuWorker& worker = *setup.worker;
  // A target made anew starts cleared (colour black, depth far); what the other kind of
  // target holds newer for the image is drawn into it over the drawn area; rows the
  // target does not hold yet come from the guest memory the State took with the
  // workload.
  const bool fresh = record.loadedHeight == 0;
  // The height is 0 for a new target and also after GpuRamRenderer has declared the contents
  // stale; both cases start from a cleared target.
  if (fresh) {
    if (kind == RenderTarget::kColor) {
      target.clearColorTarget(worker);
    } else {
      target.clearDepthTarget(worker);
    }
  }
  if (record.targetKindDiffers(static_cast<int32_t>(kind))) {
    RenderTarget& other =
        frame.pool.get({record.address, record.width, record.siz, static_cast<uint32_t>(record.targetKind)}, false);
    const FixedRect& area = record.drawArea;
    if (!other.isEmpty() && !area.isNull()) {
      // The drawn area is already in target pixels, as markDrawn scales it before merging. The
      // left and top edges are clamped before the extents are taken: from -2 to 320 the copy
      // starts at 0 and is 320 wide, not 322.
      const int32_t left = std::max(0, area.left(false)), top = std::max(0, area.top(false));
      target.copyFromTarget(worker, other, static_cast<uint32_t>(left), static_cast<uint32_t>(top),
                            static_cast<uint32_t>(std::max(0, area.right(true) - left)),
                            static_cast<uint32_t>(std::max(0, area.bottom(true) - top)), *setup.shaderLibrary);
    }
    record.clearTarget();
  } else if (fresh) {
    record.clearTarget();
  }
  // Loads just the rows not yet held: a record grown from 200 to 240 rows draws 40 rows starting
  // at 200. The height is marked as loaded even if no change comes back, so the next pair does not
  // ask for those rows again.
  if (record.loadedHeight < record.height) {
    const uint32_t rows = record.height - record.loadedHeight;
    if (const FramebufferChange* change =
            record.uploadSnapshotChange(worker, frame.w.framebufferStorage, changePool, kind, fmt, pairIndex,
                                        record.loadedHeight, rows, *setup.shaderLibrary)) {
      target.drawChanges(worker, *change, record.width, rows, record.loadedHeight, *setup.shaderLibrary);
    }
    record.loadedHeight = record.height;
  }
}

// Records one pair in a fixed order: bring its targets up to date, run the operations that precede
// its draws, draw, make the targets readable, note what was drawn, then run the operations that
// follow.
void WorkloadProcessor::recordPair(const FrameScope& frame, uint32_t j, const PairTargets& targets, uint32_t slot) {
  GpuWorker& worker = *setup.worker;
  const Workload& w = frame.w;
  const FrameRequest& request = frame.request;
  const FramebufferPair& pair = w.framebufferPairs[j];
  if (targets.colourFramebuffer != nullptr) {
    loadTarget(frame, j, *targets.colourFramebuffer, *targets.colourTarget, RenderTarget::kColor, pair.colorFormat);
  }
  if (targets.depthFramebuffer != nullptr) {
    loadTarget(frame, j, *targets.depthFramebuffer, *targets.depthTarget, RenderTarget::kDepth, kDepthImageFormat);
  }
  // CPU writes and tile copies before the pair draws, and those of what it drew after.
  frame.tiles.executeOperations(worker, pair.startOperations, frame.pool, frame.records, w.framebufferStorage, j,
                                setup.palettes, w.id, framesRendered, *setup.shaderLibrary);
  framebufferRenderer->recordFramebufferPair(worker, slot);
  // Room for the pair's own colour and depth targets. They are made readable for the resolve and
  // for later copies; the dummy depth is left out because its contents are not read.
  RenderTextureTransition readable[2];
  uint32_t count = 0;
  if (targets.colourTarget != nullptr) {
    readable[count++] = {targets.colourTarget->texture.get(), RenderTextureState::SHADER_READ};
  }
  if (targets.depthTarget != nullptr) {
    readable[count++] = {targets.depthTarget->texture.get(), RenderTextureState::SHADER_READ};
  }
  worker.commandList->barriers(RenderStageMask::GRAPHICS, nullptr, 0, readable, count);
  // Multisampled, the shown framebuffer is resolved into the frame target.
  if (frame.multisampled && request.frameTarget != nullptr && static_cast<int32_t>(j) == request.selectedPairIndex &&
      targets.colourTarget != nullptr) {
    request.frameTarget->resize(worker, targets.colourTarget->width, targets.colourTarget->height);
    request.frameTarget->resolveFromTarget(worker, *targets.colourTarget, *setup.shaderLibrary);
  }
  // Must come before the end operations, which look up the records and need them to describe what
  // this pair has just drawn.
  markDrawn(frame, pair, targets);
  frame.tiles.executeOperations(worker, pair.endOperations, frame.pool, frame.records, w.framebufferStorage, j,
                                setup.palettes, w.id, framesRendered, *setup.shaderLibrary);
}

void WorkloadProcessor::markDrawn(const FrameScope& frame, const FramebufferPair& pair, const PairTargets& targets) {
  // Colour and depth of one pair share a write id, since they were written by the same draws.
  const uint64_t writeId = frame.tracker.nextWriteId();
  if (FramebufferRecord* colour = targets.colourFramebuffer) {
    colour->drawArea.merge(pair.drawColorArea.scaled(targets.scale[0], targets.scale[1]));
    colour->targetKind = RenderTarget::kColor;
    colour->format = pair.colorFormat;
    colour->lastWriteId = writeId;
  }
  if (FramebufferRecord* depth = targets.depthFramebuffer) {
    // When the pair drew straight into its depth image there is no colour target, and the colour
    // area is what was written to depth.
    const FixedRect& area = targets.colourFramebuffer != nullptr ? pair.drawDepthArea : pair.drawColorArea;
    // A pair that merely tested against depth leaves the record as it was, so its drawn area and
    // write id do not claim a new write. A pair drawing straight into the depth image counts as a
    // write even if depthWrite is 0.
    const bool keep =
        targets.colourFramebuffer != nullptr && depth->targetKind != RenderTarget::kColor && pair.depthWrite == 0;
    if (!keep && !area.isNull()) {
      depth->drawArea.merge(area.scaled(targets.scale[0], targets.scale[1]));
      depth->targetKind = RenderTarget::kDepth;
      depth->format = 5;
      depth->lastWriteId = writeId;
    }
  }
}

}  // namespace Vyre
