#include "vyre/render/workload_processor.h"

#include <algorithm>
#include <chrono>

#include "vyre/render/thread_services.h"

namespace Vyre {

namespace {

constexpr float kNativeAspect = 4.0f / 3.0f;

}  // namespace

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

void readOutputSettings(SharedWindowState& shared, OutputSettings& settings, WorkloadProcessor* processor) {
  std::unique_lock lock(shared.lock);
  const bool sizeChanged = shared.outputSizeChanged;
  shared.outputSizeChanged = false;
  const UserConfiguration& user = shared.userConfig;
  const uint32_t width = shared.outputWidth, height = shared.outputHeight;
  const bool sized = width != 0 && height != 0;
  settings.nativeAspect = kNativeAspect;
  switch (user.aspectRatio) {
    case AspectRatioMode::Expand:
      settings.targetAspect =
          sized ? std::max(kNativeAspect, static_cast<float>(width) / static_cast<float>(height)) : kNativeAspect;
      break;
    case AspectRatioMode::Manual:
      settings.targetAspect = static_cast<float>(user.aspectTarget);
      break;
    default:
      settings.targetAspect = kNativeAspect;
      break;
  }
  switch (user.extAspectRatio) {
    case AspectRatioMode::Expand:
      settings.extendedAspectFraction = 1.0f;
      break;
    case AspectRatioMode::Manual: {
      const float t = static_cast<float>(user.extAspectTarget) - kNativeAspect;
      const float s = settings.targetAspect - kNativeAspect;
      settings.extendedAspectFraction = sized && t > 0.0f && s > 0.0f ? std::clamp(t / s, 0.0f, 1.0f) : 0.0f;
      break;
    }
    default:
      settings.extendedAspectFraction = 0.0f;
      break;
  }
  float scale = 1.0f;
  if (user.resolution == ResolutionMode::WindowIntegerScale) {
    scale = height != 0 ? static_cast<float>(std::max(1u, (height + 239) / 240)) : 1.0f;
  } else if (user.resolution == ResolutionMode::Manual) {
    scale = static_cast<float>(user.resolutionMultiplier);
  }
  settings.horizontalStretch = settings.targetAspect / settings.nativeAspect;
  settings.resolutionScale = {settings.horizontalStretch * scale, scale, 0.0f, 0.0f};
  shared.changeScale = settings.resolutionScale;
  settings.downsampleMultiplier = static_cast<uint32_t>(std::max(1, user.downsampleMultiplier));
  switch (user.refreshRate) {
    case RefreshRateMode::Display:
      settings.targetRefreshRate = shared.displayRefreshRate;
      break;
    case RefreshRateMode::Manual: {
      const uint32_t target = static_cast<uint32_t>(std::max(0, user.refreshRateTarget));
      settings.targetRefreshRate =
          shared.displayRefreshRate != 0 ? std::min(target, shared.displayRefreshRate) : target;
      break;
    }
    default:
      settings.targetRefreshRate = 0;
      break;
  }
  shared.targetRefreshRate = settings.targetRefreshRate;
  settings.fixRectLR = shared.enhancementConfig.fixRectLR;
  settings.postBlendNoise = shared.emulatorConfig.postBlendNoise;
  settings.postBlendNoiseNegative = shared.emulatorConfig.postBlendNoiseNegative;
  if (shared.framebufferReset || sizeChanged) {
    {
      std::unique_lock present(shared.presentMutex);
      shared.presentCondition.wait(present, [&] {
        const FrameGenerationCounters& counters = shared.frameCounters[shared.counterGeneration];
        return counters.presented >= counters.produced;
      });
    }
    std::lock_guard framebuffers(shared.framebufferMutex);
    if (processor != nullptr && processor->framebufferCache != nullptr) {
      processor->framebufferCache->clear();
    }
    shared.renderTargets.destroyAll();
    shared.framebufferReset = false;
    shared.frameTargets.clear();
  }
  if (shared.configurationChanged && processor != nullptr) {
    processor->setIdleWorkActive(user.idleWorkActive);
  }
}

WorkloadProcessor::WorkloadProcessor(WorkloadRing& workloadRing) : ring(workloadRing) {}

WorkloadProcessor::~WorkloadProcessor() {
  stop();
  dummyDepthTarget.reset();
  worldPass.reset();
  processPass.reset();
  projectionUploader.reset();
  framebufferCache.reset();
  framebufferRenderer.reset();
}

void WorkloadProcessor::prepare(const WorkloadRingSetup& ringSetup) {
  setup = ringSetup;
  processPass = std::make_unique<RSPProcessPass>(setup.device);
  worldPass = std::make_unique<RSPWorldPass>(setup.device);
  framebufferRenderer = std::make_unique<FramebufferRenderer>(*setup.worker, *setup.shaderLibrary);
  framebufferCache = std::make_unique<FramebufferCache>(setup.device);
  projectionUploader = std::make_unique<StagingUploader>(setup.worker->device);
}

void WorkloadProcessor::start(const WorkloadRingSetup& ringSetup) {
  prepare(ringSetup);
  running_ = true;
  workloadThread_ = std::thread([this] { workloadLoop(); });
  idleThread_ = std::thread([this] { idleLoop(); });
}

void WorkloadProcessor::stop() {
  running_ = false;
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

void WorkloadProcessor::releaseTargetsForMultisampling() {
  if (framebufferCache != nullptr) {
    framebufferCache->clear();
  }
  dummyDepthTarget.reset();
  if (framebufferRenderer != nullptr) {
    framebufferRenderer->releaseDummyTargets();
  }
}

void WorkloadProcessor::workloadLoop() {
  setThreadName("Vyre Workload");
  SharedWindowState& shared = *setup.sharedState;
  OutputSettings settings;
  if (setup.uberPipelines != nullptr) {
    setup.uberPipelines->waitForPipelines();
  }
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
    if (!ring.running()) {
      continue;
    }
    ring.workloadTimer.start();
    readOutputSettings(shared, settings, this);
    lastSettings = settings;
    // One frame per workload: the game's own rate.
    const uint32_t rate = w.viRate;
    {
      std::lock_guard lock(shared.lock);
      shared.currentWorkloadRate = rate;
    }
    {
      std::lock_guard lock(shared.presentMutex);
      if (w.presentId != lastPresentId_) {
        shared.counterGeneration = 1 - shared.counterGeneration;
        lastPresentId_ = w.presentId;
      }
      shared.frameCounters[shared.counterGeneration] = {0, 0, 1, false};
    }
    shared.presentCondition.notify_all();
    const bool replay = w.paused != 0;
    renderFrame(*taken, settings, 1.0f, 0.0f);
    ring.publishProcessedId(w.workloadId);
    {
      std::lock_guard lock(shared.lock);
      if (shared.configurationChanged) {
        shared.configurationApplied = true;
        shared.configurationChanged = false;
      }
    }
    if (!replay) {
      ring.release(*taken);
    }
    ring.workloadTimer.stop();
    ring.workloadTimer.commit();
    ring.workloadTimer.resetTotal();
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
    std::unique_lock worker(workerMutex, std::try_to_lock);
    if (worker.owns_lock()) {
      GpuWorker& gpu = *setup.worker;
      RenderCommandList& list = *gpu.commandList;
      list.begin();
      list.setPipeline(setup.shaderLibrary->idleCompute.pipeline.get());
      list.setComputePipelineLayout(setup.shaderLibrary->idleCompute.layout.get());
      list.dispatch(1, 1, 1);
      gpu.submitAndWait();
      worker.unlock();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace Vyre
