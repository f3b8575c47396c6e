/*
 * Takes submitted workloads off the ring on one thread and renders each as one or more display
 * frames. Each workload passes through the output settings, the choice of the framebuffer to show,
 * transform matching if a refresh rate is targeted, a frame plan, a counter generation and the
 * paced rendering. Counters under presentMutex tie this thread to the present thread: it waits on
 * them before it draws over a target still due for display, and raises them after each frame drawn
 * into a frame target. A second thread submits small dispatches while idle work is switched on.
 */
#include "vyre/render/workload_processor.h"

#include <algorithm>
#include <chrono>

#include "platform/thread.h"
#include "vyre/render/thread_services.h"

namespace Vyre {

namespace {

constexpr float kNativeAspect = 4.0f / 3.0f;

}  // namespace

// The setup holds plain pointers taken from its arguments and owns nothing, so the worker,
// uploaders, shared state, pipelines and shaders must outlive whatever keeps the setup. The
// uploaders are told apart by position: 0 raw, 1 transform, 2 draw. The present ring may be null;
// the workload loop then skips its wait for presentation.
WorkloadRingSetup makeWorkloadRingSetup(GpuWorker& worker, const WorkloadUploaders& uploaders,
                                        SharedWindowState& shared, UberRasterPipelineSet& uber,
                                        const BuiltinShaderSet& shaderLibrary, PresentRing* presentRing) {
  WorkloadRingSetup setup;
  setup.device = worker.device;
  setup.worker = &worker;
  setup.rawUploader = uploaders[0].get();
  setup.transformUploader = uploaders[1].get();
  setup.drawUploader = uploaders[2].get();
  setup.presentRing = presentRing;
  setup.sharedState = &shared;
  setup.uberPipelines = &uber;
  setup.shaderLibrary = &shaderLibrary;
  setup.graphicsApi = static_cast<uint32_t>(GraphicsAPI::Vulkan);
  return setup;
}

// The returned function keeps the cache pointer, so the cache must outlive it. It gives null for a
// missing cache, for a hash that is not found and for an index without an entry, so callers need
// one test only.
PaletteLookup cachedPalettes(GuestTextureCache* cache) {
  return [cache](uint64_t hash, uint64_t stamp) -> RenderTexture* {
    uint32_t index = 0;
    if (cache == nullptr || !cache->lookupByHash(hash, stamp, index)) {
      return nullptr;
    }
    const Texture* texture = cache->entryAt(index);
    return texture != nullptr ? texture->tmemTexture.get() : nullptr;
  };
}

namespace {

// The output's aspect: the native one, the window's when it is wider (expand), or the
// configured one.
float targetAspectOf(const UserConfiguration& user, uint32_t width, uint32_t height) {
  const bool sized = width != 0 && height != 0;
  switch (user.aspectRatio) {
    case AspectRatioMode::Expand:
      // A 1920x1080 window gives 1.78; an 600x800 one would give 0.75 and stays at 4:3. Without a
      // size there is nothing to divide, so the native aspect stands in.
      return sized ? std::max(kNativeAspect, static_cast<float>(width) / static_cast<float>(height)) : kNativeAspect;
    case AspectRatioMode::Manual:
      return static_cast<float>(user.aspectTarget);
    default:
      return kNativeAspect;
  }
}

// How much of the widening the extended views take: all, the configured share of it, or
// none.
float extendedAspectFractionOf(const UserConfiguration& user, float targetAspect, bool sized) {
  switch (user.extAspectRatio) {
    case AspectRatioMode::Expand:
      return 1.0f;
    case AspectRatioMode::Manual: {
      // Both values are widenings beyond 4:3. With an output of 21:9 and a configured 16:9, s is
      // 1.0 and t is 0.444, so the views take 0.444 of the widening. A share wider than the output
      // is clamped to 1, and an output no wider than 4:3 gives 0 instead of a division by zero.
      const float t = static_cast<float>(user.extAspectTarget) - kNativeAspect;
      const float s = targetAspect - kNativeAspect;
      return sized && t > 0.0f && s > 0.0f ? std::clamp(t / s, 0.0f, 1.0f) : 0.0f;
    }
    default:
      return 0.0f;
  }
}

float resolutionScaleOf(const UserConfiguration& user, uint32_t height) {
  if (user.resolution == ResolutionMode::WindowIntegerScale) {
    // Rounds up to whole multiples of 240 lines: 240 gives 1, 241 gives 2 and 1080 gives 5. A
    // height of 0 means no window size yet and gives 1.
    return height != 0 ? static_cast<float>(std::max(1u, (height + 239) / 240)) : 1.0f;
  }
  if (user.resolution == ResolutionMode::Manual) {
    return static_cast<float>(user.resolutionMultiplier);
  }
  return 1.0f;
}

// The display's rate, the configured one (never above the display's), or none.
uint32_t targetRefreshRateOf(const UserConfiguration& user, uint32_t displayRefreshRate) {
  switch (user.refreshRate) {
    case RefreshRateMode::Display:
      return displayRefreshRate;
    case RefreshRateMode::Manual: {
      // A negative setting counts as 0, which means no target. A display rate of 0 sets no limit;
      // otherwise 144 on a 60 Hz display becomes 60.
      const uint32_t target = static_cast<uint32_t>(std::max(0, user.refreshRateTarget));
      return displayRefreshRate != 0 ? std::min(target, displayRefreshRate) : target;
    }
    default:
      return 0;
  }
}

// Once the present thread showed what was produced: every render target, cached
// framebuffer and frame target dropped.
void dropRenderTargets(SharedWindowState& shared, WorkloadProcessor* processor) {
  {
    std::unique_lock present(shared.presentMutex);
    shared.presentCondition.wait(present, [&] {
      const FrameGenerationCounters& counters = shared.frameCounters[shared.counterGeneration];
      return counters.presented >= counters.produced;
    });
  }
  // Taken only after presentMutex has been given up, so the two are not held together here. The
  // cache, the render targets and the frame targets go under one hold of this lock, so another
  // holder of it finds either all of them or none.
  std::lock_guard framebuffers(shared.framebufferMutex);
  if (processor != nullptr && processor->framebufferCache != nullptr) {
    processor->framebufferCache->clear();
  }
  shared.renderTargets.destroyAll();
  shared.framebufferReset = false;
  shared.frameTargets.clear();
}

}  // namespace

void readOutputSettings(SharedWindowState& shared, OutputSettings& settings, WorkloadProcessor* processor) {
  std::unique_lock lock(shared.lock);
  const bool sizeChanged = shared.outputSizeChanged;
  // The flag is read and cleared under the same lock as the size it speaks of, so a resize that
  // comes later raises it again for the next workload.
  shared.outputSizeChanged = false;
  const UserConfiguration& user = shared.userConfig;
  const uint32_t width = shared.outputWidth, height = shared.outputHeight;
  settings.nativeAspect = kNativeAspect;
  settings.targetAspect = targetAspectOf(user, width, height);
  settings.extendedAspectFraction = extendedAspectFractionOf(user, settings.targetAspect, width != 0 && height != 0);
  const float scale = resolutionScaleOf(user, height);
  settings.horizontalStretch = settings.targetAspect / settings.nativeAspect;
  // Width is scaled by the stretch as well as by the resolution. At 1920x1080 with both settings
  // following the window, the stretch is 1.333 and the scale 5, which gives 6.67 across and 5
  // down.
  settings.resolutionScale = {settings.horizontalStretch * scale, scale, 0.0f, 0.0f};
  shared.changeScale = settings.resolutionScale;
  settings.downsampleMultiplier = static_cast<uint32_t>(std::max(1, user.downsampleMultiplier));
  settings.targetRefreshRate = targetRefreshRateOf(user, shared.displayRefreshRate);
  shared.targetRefreshRate = settings.targetRefreshRate;
  settings.fixRectLR = shared.enhancementConfig.fixRectLR;
  settings.postBlendNoise = shared.emulatorConfig.postBlendNoise;
  settings.postBlendNoiseNegative = shared.emulatorConfig.postBlendNoiseNegative;
  if (shared.framebufferReset || sizeChanged) {
    dropRenderTargets(shared, processor);
  }
  if (shared.configurationChanged && processor != nullptr) {
    processor->setIdleWorkActive(user.idleWorkActive);
  }
}

WorkloadProcessor::WorkloadProcessor(WorkloadRing& workloadRing) : ring(workloadRing) {}

WorkloadProcessor::~WorkloadProcessor() {
  // The threads use the members released below, so they have to be joined first.
  stop();
  dummyDepthTarget.reset();
  worldPass.reset();
  processPass.reset();
  transformSets.reset();
  framebufferCache.reset();
  framebufferRenderer.reset();
}

// Makes all that rendering needs but starts no thread, so a caller can render on its own thread
// after this alone. The setup is stored first because the passes and caches are built from its
// device, worker and shaders.
void WorkloadProcessor::prepare(const WorkloadRingSetup& ringSetup) {
  setup = ringSetup;
  processPass = std::make_unique<RSPProcessPass>(setup.device);
  worldPass = std::make_unique<RSPWorldPass>(setup.device);
  framebufferRenderer = std::make_unique<FramebufferRenderer>(*setup.worker, *setup.shaderLibrary);
  framebufferCache = std::make_unique<FramebufferCache>(setup.device);
  transformSets = std::make_unique<TransformUploadSets>(setup.worker->device);
}

void WorkloadProcessor::start(const WorkloadRingSetup& ringSetup) {
  prepare(ringSetup);
  // Both flags are set before the threads begin: each loop tests running_ and would end at once if
  // it still read false, and stop() joins only if started_ is set.
  started_ = true;
  running_ = true;
  workloadThread_ = platform::start_thread([this] { workloadLoop(); });
  idleThread_ = platform::start_thread([this] { idleLoop(); });
}

void WorkloadProcessor::stop() {
  running_ = false;
  if (!started_) {
    return;  // a processor that only renders frames on its caller's thread
  }
  ring.stop();
  { std::lock_guard lock(idleMutex_); }
  idleCondition_.notify_all();
  if (workloadThread_.joinable()) {
    workloadThread_.join();
  }
  if (idleThread_.joinable()) {
    idleThread_.join();
  }
}

void WorkloadProcessor::setIdleWorkActive(bool active) {
  {
    std::lock_guard lock(idleMutex_);
    idleWorkActive_ = active;
  }
  idleCondition_.notify_all();
}

// Drops the framebuffers and dummy targets so that later use makes them anew with the current
// sample count. The null tests let it run on a processor that was not prepared.
void WorkloadProcessor::releaseTargetsForMultisampling() {
  if (framebufferCache != nullptr) {
    framebufferCache->clear();
  }
  dummyDepthTarget.reset();
  if (framebufferRenderer != nullptr) {
    framebufferRenderer->releaseDummyTargets();
  }
}

void WorkloadProcessor::forgetGuestMemory() {
  // Needs a prepared processor, as the setup and the framebuffer cache are used without a test.
  SharedWindowState& shared = *setup.sharedState;
  {
    std::lock_guard framebuffers(shared.framebufferMutex);
    framebufferCache->clear();
    shared.renderTargets.destroyAll();
    shared.frameTargets.clear();
    shared.framebufferTracker.forgetAll();
    shared.framebufferTiles.clearTiles();
    shared.displayedFramebuffers.clear();
    shared.seenFramebuffers.clear();
  }
  for (TransformFrame& frame : transformFrames) {
    // An emptied frame holds no slot, so swapTransformFrames stays on it for a replay instead of
    // swapping to the other one.
    frame.workloadSlots.clear();
    frame.computed = false;
  }
}

void WorkloadProcessor::workloadLoop() {
  setThreadName("Vyre Workload");
  OutputSettings settings;
  // No wait for the uber pipelines here: each draw waits for the one it draws with.
  while (running_) {
    const std::optional<uint32_t> taken = ring.takeSubmitted();
    if (!taken) {
      break;
    }
    std::unique_lock processing(ring.processingMutex());
    Workload& w = ring.slot(*taken);
    if (setup.presentRing != nullptr) {
      setup.presentRing->waitForPresented(w.presentId);
    }
    // The wait above can last until shutdown, so the ring is asked again before any rendering
    // starts.
    if (!ring.running()) {
      continue;
    }
    processWorkload(*taken, settings);
  }
}

void WorkloadProcessor::selectDisplayed(const Workload& w, FrameRequest& request) {
  SharedWindowState& shared = *setup.sharedState;
  std::lock_guard framebuffers(shared.framebufferMutex);
  shared.displayedFramebuffers.clear();
  shared.seenFramebuffers.clear();
  request.selection = {};
  request.selectedPairIndex = -1;
  // Runs from the last pair to the first, so the first sight of an address is its newest use. A
  // pair with an empty draw area is passed over before its address is noted and does not hide an
  // older one. A newest pair that is no present candidate does hide the older pairs of its
  // address.
  for (uint32_t j = w.framebufferPairCount; j-- > 0;) {
    const FramebufferPair& pair = w.framebufferPairs[j];
    if (pair.drawColorArea.isNull() || !shared.seenFramebuffers.insert(pair.colorAddress).second) {
      continue;
    }
    if (!pair.isPresentCandidate()) {
      continue;
    }
    shared.displayedFramebuffers.push_back(pair.colorAddress);
    // A width of 0 stands for nothing chosen yet. The newest candidate that the VI has shown wins,
    // while the loop goes on to collect the other addresses. If none qualifies, the width stays 0
    // and the workload is not interpolated.
    if (request.selection.width == 0) {
      const FramebufferRecord* record = shared.framebufferTracker.find(pair.colorAddress);
      if (record != nullptr && record->shownByVI) {
        request.selection = {pair.colorAddress, pair.colorWidth, pair.colorSize, RenderTarget::kColor};
        request.selectedPairIndex = static_cast<int32_t>(j);
      }
    }
  }
}

// What the frames of one workload are rendered with: how many, whether they are
// interpolated into frame targets, and the counter generation they count in.
struct WorkloadProcessor::FramePlan {
  uint32_t slotIndex = 0;
  bool replay = false;
  bool interpolating = false;
  bool multisampled = false;
  uint32_t frames = 0;
  // Whether this workload started a new VI frame, and the generation it replaced.
  bool flipped = false;
  uint32_t oldGeneration = 0;
  uint32_t generation = 0;
};

void WorkloadProcessor::processWorkload(uint32_t slotIndex, OutputSettings& settings) {
  SharedWindowState& shared = *setup.sharedState;
  Workload& w = ring.slot(slotIndex);
  const FrameClock::time_point frameStart = FrameClock::now();
  ring.workloadTimer.start();
  readOutputSettings(shared, settings, this);
  lastSettings = settings;
  FramePlan plan;
  plan.slotIndex = slotIndex;
  plan.replay = w.paused != 0;
  swapTransformFrames(slotIndex, plan.replay);

  FrameRequest request;
  selectDisplayed(w, request);

  const uint32_t rate = w.viRate;
  const uint32_t target = settings.targetRefreshRate;
  if (target != 0) {
    matchTransforms(request);
    // In-between frames need a shown framebuffer and a target above the workload's own rate: 60
    // over 20 interpolates, 60 over 60 does not. A replay shows one fixed moment and is left out.
    plan.interpolating = !plan.replay && rate != 0 && target > rate && request.selection.width != 0;
  } else {
    // No matching is done without a target rate, so the frame must not pass for a computed one.
    transformFrames[currentFrameIndex].computed = false;
  }
  plan.frames = pacer.planFrames(rate, target, plan.interpolating);
  startFrameGeneration(w, plan);
  plan.multisampled = shared.renderTargets.multisampling().sampleCount > 1;
  // With multisampling, each interpolated frame goes to a frame target. Otherwise frame 0 is drawn
  // without one, so 4 frames need 3 targets.
  ensureFrameTargets(plan.multisampled && plan.interpolating ? plan.frames : plan.frames - 1, request.selection);
  renderPacedFrames(plan, settings, request, frameStart);
  {
    std::lock_guard lock(shared.lock);
    if (shared.configurationChanged) {
      shared.configurationApplied = true;
      shared.configurationChanged = false;
    }
  }
  // A replay renders a paused workload again, so its slot is not given back here.
  if (!plan.replay) {
    ring.release(slotIndex);
  }
  ring.workloadTimer.stop();
  ring.workloadTimer.commit();
  ring.workloadTimer.resetTotal();
}

void WorkloadProcessor::swapTransformFrames(uint32_t slotIndex, bool replay) {
  // The transform frames swap unless a replay renders the workload its frame holds.
  TransformFrame& held = transformFrames[currentFrameIndex];
  // The two frames take turns as current and previous. A replay of the slot already held, or one
  // that finds the current frame empty, builds into the same frame, so the previous workload's
  // transforms remain there to match against.
  if (!replay || (!held.workloadSlots.empty() && held.workloadSlots.front() != slotIndex)) {
    currentFrameIndex = 1 - currentFrameIndex;
  }
  transformFrames[currentFrameIndex].build(ring, &slotIndex, 1);
}

void WorkloadProcessor::matchTransforms(FrameRequest& request) {
  ring.matchingTimer.start();
  transformFrames[currentFrameIndex].matchWithPrevious(ring, transformFrames[1 - currentFrameIndex], velocityChanged_,
                                                       request.tilesChanged);
  if (!velocityChanged_.empty()) {
    velocityRequests_.clear();
    for (uint32_t slot : velocityChanged_) {
      const Workload& moved = ring.slot(slot);
      // Matching can alter vertex deltas, so the whole array of each slot it names is sent again,
      // as 16-bit values with a stride of 2 bytes, into pair 1 of that slot's buffers.
      velocityRequests_.push_back({moved.vertexDelta.data(),
                                   0,
                                   moved.vertexDelta.size(),
                                   2,
                                   RenderBufferUsage::FORMATTED,
                                   {RenderPixelFormat::R16_SINT},
                                   &slotBuffers[slot].bufferPairs[1]});
    }
    setup.transformUploader->submit(*setup.worker, velocityRequests_);
    request.velocityUploaded = true;
  }
  ring.matchingTimer.stop();
  ring.matchingTimer.commit();
  ring.matchingTimer.resetTotal();
}

void WorkloadProcessor::startFrameGeneration(const Workload& w, FramePlan& plan) {
  SharedWindowState& shared = *setup.sharedState;
  {
    std::lock_guard lock(shared.lock);
    shared.currentWorkloadRate = w.viRate;
  }
  // A new VI frame starts a new generation; the present thread may still finish the old.
  {
    std::unique_lock present(shared.presentMutex);
    plan.oldGeneration = shared.counterGeneration;
    if (w.presentId == lastPresentId_) {
      if (plan.interpolating) {
        // With the same present id the counters below restart in place. Interpolation therefore
        // waits until the present thread has shown either none or all of what was produced, so
        // that a half-shown run is not reset under it. Stopping the ring also ends the wait.
        shared.presentCondition.wait(present, [&] {
          const FrameGenerationCounters& old = shared.frameCounters[plan.oldGeneration];
          return old.presented == 0 || old.presented >= old.produced || !ring.running();
        });
      }
    } else {
      // Flips between 0 and 1. The old counters stay untouched, so the present thread can finish
      // that run and waitUntilTargetShown can follow it.
      shared.counterGeneration = 1 - shared.counterGeneration;
      lastPresentId_ = w.presentId;
      plan.flipped = true;
    }
    shared.frameCounters[shared.counterGeneration] = {0, 0, plan.frames, false};
  }
  shared.presentCondition.notify_all();
  plan.generation = shared.counterGeneration;  // written by this thread only
}

void WorkloadProcessor::ensureFrameTargets(uint32_t needed, const RenderTargetKey& selection) {
  SharedWindowState& shared = *setup.sharedState;
  std::lock_guard framebuffers(shared.framebufferMutex);
  while (shared.frameTargets.size() < needed) {
    shared.frameTargets.push_back(std::make_unique<RenderTarget>(
        selection.address, RenderTarget::kColor, RenderMultisampling{}, shared.renderTargets.highPrecision()));
  }
}

void WorkloadProcessor::waitUntilTargetShown(const FramePlan& plan, uint32_t targetIndex) {
  // The present thread may still have to show this target for the previous generation:
  // single-sampled, target j is its display frame j + 1.
  SharedWindowState& shared = *setup.sharedState;
  // Single-sampled, target 0 is display frame 1, so it is free once 2 frames were presented.
  // Multisampled, target 0 is frame 0 and is free after 1.
  const uint32_t shownBy = targetIndex + (plan.multisampled ? 1 : 2);
  std::unique_lock present(shared.presentMutex);
  const FrameGenerationCounters& old = shared.frameCounters[plan.oldGeneration];
  if (old.produced != 0 && targetIndex < old.produced && old.presented < shownBy) {
    pacer.waitedForPresent = true;
    shared.presentCondition.wait(
        present, [&] { return shared.frameCounters[plan.oldGeneration].presented >= shownBy || !ring.running(); });
  }
}

void WorkloadProcessor::countProducedFrame(const FramePlan& plan, bool final) {
  SharedWindowState& shared = *setup.sharedState;
  {
    std::lock_guard present(shared.presentMutex);
    FrameGenerationCounters& counters = shared.frameCounters[plan.generation];
    // The flag and the count change under one lock, so the present thread cannot see the last
    // frame without learning that it is the last. Callers send the notification themselves.
    counters.final = final;
    counters.produced += 1;
  }
}

void WorkloadProcessor::renderPacedFrames(const FramePlan& plan, const OutputSettings& settings, FrameRequest& request,
                                          FrameClock::time_point frameStart) {
  SharedWindowState& shared = *setup.sharedState;
  const Workload& w = ring.slot(plan.slotIndex);
  const auto microsecondsSinceStart = [&] {
    return std::chrono::duration_cast<std::chrono::microseconds>(FrameClock::now() - frameStart).count();
  };
  const uint32_t frames = plan.frames;
  const uint32_t rate = w.viRate;
  const int64_t budget = rate != 0 ? 1000000 / rate : 0;
  const int64_t elapsedAtStart = microsecondsSinceStart();
  const int64_t remaining = budget - elapsedAtStart;
  // Shares out what is left of the VI frame in microseconds. At rate 20 the budget is 50000; if
  // 2000 are gone, 48000 remain, and 3 frames get 16000 each. The frame count is the divisor and
  // must be at least 1. With rate 0 the budget is 0 and the loop skips nothing.
  const int64_t perFrame = remaining / static_cast<int64_t>(frames);
  uint32_t rendered = 0, targetIndex = 0;
  int64_t renderTime = 0;
  bool stop = false, skipped = false;
  for (uint32_t i = 0; i < frames && !stop; i++) {
    if (i > 0 && budget != 0) {
      const int64_t elapsed = microsecondsSinceStart() - elapsedAtStart;
      const int64_t average = rendered != 0 ? renderTime / rendered : 0;
      // Frame 0 is drawn whatever the time. A later one is skipped if it starts past its turn or
      // would likely end past the budget: with 48000 left for 3 frames, frame 2 is dropped after
      // 32000, or earlier if the average render time no longer fits.
      if (elapsed > static_cast<int64_t>(i) * perFrame || elapsed + average > remaining) {
        pacer.skipFrame();
        skipped = true;
        continue;
      }
    }
    request.frameTarget = nullptr;
    request.frameIndex = 0;
    if (plan.interpolating) {
      const FrameWeights weights = pacer.nextFrame();
      request.prevWeight = weights.previous;
      request.curWeight = weights.current;
      // Single-sampled frame 0 keeps the null target and index 0 set above. Other frames take the
      // next target; since targetIndex moves only for frames that are drawn, skipped ones leave no
      // gaps.
      if (plan.multisampled || i > 0) {
        if (plan.flipped) {
          waitUntilTargetShown(plan, targetIndex);
        }
        request.frameTarget = shared.frameTargets[targetIndex].get();
        request.frameIndex = targetIndex + 1;
        targetIndex += 1;
      }
    } else {
      // A replayed frame is drawn at the inspector's weight.
      request.curWeight = plan.replay ? w.interpolationWeight : 1.0f;
      request.prevWeight = plan.replay ? 1.0f - request.curWeight : 0.0f;
    }
    const int64_t before = microsecondsSinceStart();
    renderFrame(plan.slotIndex, settings, request);
    renderTime += microsecondsSinceStart() - before;
    if (i == 0) {
      ring.publishProcessedId(w.workloadId);
    }
    if (plan.interpolating && (plan.multisampled || i > 0)) {
      // A newer workload that is waiting ends this one early, but not on its last planned frame.
      // Stopping after frame 1 of 4 marks it final and tells the pacer that 2 frames are given up.
      stop = i + 1 < frames && ring.hasPending();
      countProducedFrame(plan, stop);
      if (stop) {
        pacer.giveUp(frames - i - 1);
      }
      shared.presentCondition.notify_all();
    }
    rendered += 1;
  }
  // Skipped frames are never produced, so the planned count will not be reached. The final flag
  // tells the present thread not to expect more; after an early stop it is already set.
  if (skipped && !stop) {
    {
      std::lock_guard present(shared.presentMutex);
      shared.frameCounters[plan.generation].final = true;
    }
    shared.presentCondition.notify_all();
  }
}

void WorkloadProcessor::idleLoop() {
  setThreadName("Vyre Idle");
  while (true) {
    {
      std::unique_lock lock(idleMutex_);
      idleCondition_.wait(lock, [this] { return idleWorkActive_ || !running_; });
      if (!running_) {
        return;
      }
    }
    // Idle work only fills gaps: if the worker is in use, this round is skipped rather than queued
    // behind it.
    std::unique_lock worker(workerMutex, std::try_to_lock);
    if (worker.owns_lock()) {
      GpuWorker& gpu = *setup.worker;
      RenderCommandList& list = *gpu.commandList;
      list.begin();
      list.setPipeline(setup.shaderLibrary->idleCompute.pipeline.get());
      list.setComputePipelineLayout(setup.shaderLibrary->idleCompute.layout.get());
      list.dispatch(1, 1, 1);
      gpu.submitAndWait();
      // Released before the sleep, as the lock would otherwise be held through it and keep others
      // off the worker.
      worker.unlock();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace Vyre
