#pragma once

// The state shared between the emulation side (the State on the Gfx Thread), the
// workload thread and the present thread: output size and rate, copies of the three
// configurations, the shared render-target pool, and the frame hand-over between the
// workload and present threads. Each member is guarded by the lock its comment names.

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "vyre/hle/render_configuration.h"
#include "vyre/render/framebuffer_record_tracker.h"
#include "vyre/render/framebuffer_tiles.h"
#include "vyre/render/render_target_pool.h"

namespace Vyre {

// One generation of frames produced from a workload and shown by the present thread.
struct FrameGenerationCounters {
  uint32_t presented = 0;
  uint32_t produced = 0;
  uint32_t planned = 0;
  bool final = false;
};

struct SharedWindowState {
  // Under `lock`.
  uint32_t outputWidth = 0;
  uint32_t outputHeight = 0;
  uint32_t displayRefreshRate = 0;
  // Successful swap-chain presents, counted by the present thread.
  std::atomic<uint64_t> presentCount{0};
  // Under `lock`: the resolution scale of the frame being rendered.
  std::array<float, 4> changeScale = {1.0f, 1.0f, 0.0f, 0.0f};
  uint32_t targetRefreshRate = 0;
  UserConfiguration userConfig;
  EnhancementConfiguration enhancementConfig;
  EmulatorConfiguration emulatorConfig;
  bool outputSizeChanged = false;
  bool configurationChanged = true;
  bool framebufferReset = true;
  bool configurationApplied = false;
  std::mutex lock;

  // The shared render targets, used by the workload thread and the present pass.
  RenderTargetPool renderTargets;
  // Serialises re-rendering of guest framebuffers with the present pass; guards the
  // render targets, the framebuffer records, frame targets and the two framebuffer lists.
  std::mutex framebufferMutex;
  FramebufferRecordTracker framebufferTracker;
  FramebufferTiles framebufferTiles;  // the tile copies the workloads sample, with the tracker
  uint32_t currentWorkloadRate = 0;
  std::vector<uint32_t> displayedFramebuffers;
  std::unordered_set<uint32_t> seenFramebuffers;
  std::vector<std::unique_ptr<RenderTarget>> frameTargets;
  // Under presentMutex, with presentCondition.
  std::array<FrameGenerationCounters, 2> frameCounters;
  uint32_t counterGeneration = 0;
  std::mutex presentMutex;
  std::condition_variable presentCondition;
  // Held for the whole rendering of a frame, and by the present pass while it shows a
  // single rendered framebuffer.
  std::mutex renderMutex;
};

}  // namespace Vyre
