#pragma once

// The renderer's side of the workload ring: the "Vyre Workload" thread, which takes each
// workload the State hands over and renders it on the "Workload Graphics" worker, one
// frame per workload, and the "Vyre Idle" thread, which keeps the GPU busy with a
// trivial dispatch while the user asks for it. When the display runs faster than the
// game, each workload yields several frames whose transforms are interpolated from the
// previous workload; the present thread shows them from the shared frame targets. It
// owns what the workload thread renders with: the GPU buffers of the four slots, the
// framebuffer renderer, the framebuffer cache, the vertex compute passes, the two
// transform frames and the transform upload sets.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "vyre/hle/workload_ring.h"
#include "vyre/render/frame_pacing.h"
#include "vyre/render/framebuffer_changes.h"
#include "vyre/render/framebuffer_renderer.h"
#include "vyre/render/gpu_worker.h"
#include "vyre/render/present_ring.h"
#include "vyre/render/rsp_passes.h"
#include "vyre/render/shared_window_state.h"
#include "vyre/render/staging_uploader.h"
#include "vyre/render/transform_frame.h"
#include "vyre/render/transform_upload_sets.h"
#include "vyre/render/workload_buffers.h"
#include "vyre/shaders/uber_raster_pipelines.h"

namespace Vyre {

struct WorkloadRingSetup {
  RenderDevice* device = nullptr;
  GpuWorker* worker = nullptr;
  StagingUploader* rawUploader = nullptr;
  StagingUploader* transformUploader = nullptr;
  StagingUploader* drawUploader = nullptr;
  PresentRing* presentRing = nullptr;
  SharedWindowState* sharedState = nullptr;
  UberRasterPipelineSet* uberPipelines = nullptr;
  SpecializedPipelineLookup specializedPipelines;
  PaletteLookup palettes;  // the TMEM textures of palettes that reinterpretations read
  const BuiltinShaderSet* shaderLibrary = nullptr;
  // The draws' textures; without a cache they sample nothing.
  GuestTextureCache* textureCache = nullptr;
  uint32_t graphicsApi = 4;  // none until started
};

using WorkloadUploaders = std::array<std::unique_ptr<StagingUploader>, 3>;  // raw data, transforms, draw data

// The set-up of a ring whose worker's device renders, on the Vulkan back end; no
// present ring when none is given.
WorkloadRingSetup makeWorkloadRingSetup(GpuWorker& worker, const WorkloadUploaders& uploaders,
                                        SharedWindowState& shared, UberRasterPipelineSet& uber,
                                        const BuiltinShaderSet& shaderLibrary, PresentRing* presentRing = nullptr);
// The palettes reinterpretations read, found by their hash among the cache's textures.
PaletteLookup cachedPalettes(GuestTextureCache* cache);

// What one workload is rendered for, read from the shared state at its start.
struct OutputSettings {
  std::array<float, 4> resolutionScale = {1.0f, 1.0f, 0.0f, 0.0f};
  uint32_t downsampleMultiplier = 1;
  float nativeAspect = 1.0f;
  float targetAspect = 1.0f;
  float horizontalStretch = 1.0f;
  float extendedAspectFraction = 1.0f;
  uint32_t targetRefreshRate = 0;
  bool fixRectLR = true;
  bool postBlendNoise = true;
  bool postBlendNoiseNegative = false;
};

// What one frame of a workload is rendered with. The selection is the colour key of the
// framebuffer the VI shows (width 0: none), drawn by pair selectedPairIndex; a frame
// target receives that framebuffer's picture of this frame (frame index from 1). Only
// the pairs [firstPair, endPair) are drawn.
struct FrameRequest {
  uint32_t firstPair = 0;
  uint32_t endPair = UINT32_MAX;
  float curWeight = 1.0f;   // S, the current workload's share
  float prevWeight = 0.0f;  // V, the previous workload's share
  RenderTargetKey selection;
  int32_t selectedPairIndex = -1;
  RenderTarget* frameTarget = nullptr;
  uint32_t frameIndex = 0;
  bool velocityUploaded = false;
  bool tilesChanged = false;
  // Recorded after the pairs into the frame's own submission, so that what reads the
  // drawn targets back waits on the queue once with them.
  std::function<void(GpuWorker&)> afterPairs;
};

// The settings from the shared state's output size and configuration (under its lock),
// with the scale and rate written back into it; a size change or framebuffer reset
// drops every render target, and a configuration change applies the idle setting.
class WorkloadProcessor;
void readOutputSettings(SharedWindowState& shared, OutputSettings& settings, WorkloadProcessor* processor);

class WorkloadProcessor {
 public:
  explicit WorkloadProcessor(WorkloadRing& ring);
  ~WorkloadProcessor();
  WorkloadProcessor(const WorkloadProcessor&) = delete;
  WorkloadProcessor& operator=(const WorkloadProcessor&) = delete;

  // Makes the passes, the renderer and the cache (prepare), then starts both threads.
  void prepare(const WorkloadRingSetup& setup);
  void start(const WorkloadRingSetup& setup);
  // Stops the ring's hand-over and joins both threads; a processor that was only
  // prepared leaves the ring running.
  void stop();

  // Renders one frame of the slot (the workload thread's step; tests call it directly
  // while no thread runs).
  void renderFrame(uint32_t slotIndex, const OutputSettings& settings, const FrameRequest& request);
  void setIdleWorkActive(bool active);
  // Drops what depends on the multisampling: cached framebuffers, the dummy targets.
  void releaseTargetsForMultisampling();
  // Guest memory was replaced: every image drawn, the records of the guest framebuffers
  // they stand for, the tile copies and the frame targets go, and no frame is
  // interpolated from the transforms of the workloads before. Only while no workload is
  // being rendered.
  void forgetGuestMemory();

  WorkloadRing& ring;
  WorkloadRingSetup setup;
  std::array<WorkloadBuffers, WorkloadRing::kSlotCount> slotBuffers;
  std::unique_ptr<FramebufferRenderer> framebufferRenderer;
  std::unique_ptr<FramebufferCache> framebufferCache;
  std::unique_ptr<TransformUploadSets> transformSets;
  std::array<TransformFrame, 2> transformFrames;
  uint32_t currentFrameIndex = 0;
  FramePacer pacer;
  std::unique_ptr<RSPProcessPass> processPass;
  std::unique_ptr<RSPWorldPass> worldPass;
  std::unique_ptr<RenderTarget> dummyDepthTarget;
  // The changes that load guest framebuffer rows into targets, reused every workload.
  FramebufferChangePool changePool;
  ProfilingTimer renderTimer{120};
  std::mutex workerMutex;
  // The inspector's "Ubershaders Only" and "Ubershaders Visible".
  std::atomic<bool> ubershadersOnly{false};
  std::atomic<bool> ubershadersVisible{false};
  OutputSettings lastSettings;
  uint64_t framesRendered = 0;

 private:
  struct PairTargets {
    std::array<float, 4> scale = {1.0f, 1.0f, 0.0f, 0.0f};
    FramebufferRecord* colourFramebuffer = nullptr;
    FramebufferRecord* depthFramebuffer = nullptr;
    uint32_t framebufferWidth = 0, framebufferHeight = 0;
    FramebufferCacheKey cacheKey;
    RenderTarget* colourTarget = nullptr;
    RenderTarget* depthTarget = nullptr;
    uint32_t targetWidth = 0, targetHeight = 0, misalignment = 0;
    uint32_t requiredWidth = 0, requiredHeight = 0;
  };

  void workloadLoop();
  void processWorkload(uint32_t slotIndex, OutputSettings& settings);
  // The steps of a workload, in their order.
  using FrameClock = std::chrono::steady_clock;
  struct FramePlan;
  void swapTransformFrames(uint32_t slotIndex, bool replay);
  // The transforms matched with the previous workload's, the moved vertices' velocities
  // uploaded.
  void matchTransforms(FrameRequest& request);
  // The rate published, and the counters of a new generation when a new VI frame starts
  // (after the present thread finished the old one's interpolated frames).
  void startFrameGeneration(const Workload& w, FramePlan& plan);
  void ensureFrameTargets(uint32_t needed, const RenderTargetKey& selection);
  // The planned frames rendered within the VI frame's time, late ones skipped.
  void renderPacedFrames(const FramePlan& plan, const OutputSettings& settings, FrameRequest& request,
                         FrameClock::time_point frameStart);
  void waitUntilTargetShown(const FramePlan& plan, uint32_t targetIndex);
  void countProducedFrame(const FramePlan& plan, bool final);
  // The pair drawing latest into a framebuffer the VI shows, and the framebuffers the
  // workload may show.
  void selectDisplayed(const Workload& w, FrameRequest& request);
  void idleLoop();
  bool prepareFramebufferPair(const Workload& w, uint32_t pairIndex, const OutputSettings& settings,
                              PairTargets& targets);
  void uploadDrawLists(const Workload& w, WorkloadBuffers& buffers, uint32_t rewrittenPairs);

  // The steps of a frame, in their order.
  struct FrameScope;
  // The projections, world transforms and tile coordinates rewritten as the frame needs.
  void runTransformSets(FrameScope& frame);
  // Every drawn pair's targets at the size it needs (the targets its tile copies read
  // too); the framebuffers of targets made anew forgotten by the cache.
  void sizePairTargets(const FrameScope& frame);
  // The draws' textures and lists uploaded, the RSP passes filled, and the images the
  // CPU rewrote forgotten.
  void prepareDraws(const FrameScope& frame, GuestTextureCache* textures);
  // The framebuffer renderer's draws of each pair, within the draw-call budget.
  void addPairDraws(const FrameScope& frame);
  // The uploads and every pair recorded, submitted and waited for.
  void recordPairs(const FrameScope& frame);
  // One pair: its targets loaded, its operations and draws recorded, its images marked.
  void recordPair(const FrameScope& frame, uint32_t pairIndex, const PairTargets& targets, uint32_t slot);
  void loadTarget(const FrameScope& frame, uint32_t pairIndex, FramebufferRecord& record, RenderTarget& target,
                  uint32_t kind, uint8_t fmt);
  void markDrawn(const FrameScope& frame, const FramebufferPair& pair, const PairTargets& targets);

  std::thread workloadThread_;
  std::thread idleThread_;
  std::atomic<bool> running_{false};
  bool started_ = false;
  bool idleWorkActive_ = false;
  std::mutex idleMutex_;
  std::condition_variable idleCondition_;
  uint64_t lastPresentId_ = 0;
  std::vector<BufferUploadRequest> requests_;
  std::vector<BufferUploadRequest> velocityRequests_;
  std::vector<uint32_t> velocityChanged_;
  // The frame being rendered into a frame target, for the framebuffer cache's keys.
  const RenderTarget* frameTarget_ = nullptr;
  uint32_t frameIndex_ = 0;
};

}  // namespace Vyre
