#pragma once

// Render to RAM: at the State's full sync the workload's framebuffer pairs are rendered
// on the caller's thread (the Gfx Thread) on the framebuffer worker, at the guest's own
// resolution, the GPU is waited for, and the drawn rows are read back into guest memory
// in each framebuffer's format and dither, so that the game's CPU sees them after the
// DP interrupt. The renderer keeps render targets and framebuffer records of its own:
// the workload thread draws the same pairs into the shared targets at the output's
// resolution, and drawing them into those as well would draw every pair twice.

#include <cstdint>
#include <functional>
#include <vector>

#include "vyre/hle/state.h"
#include "vyre/render/shared_window_state.h"
#include "vyre/render/workload_processor.h"

namespace Vyre {

class GpuRamRenderer final : public RamRenderer {
 public:
  // Renders with what the workload thread renders with (pipelines, shader library,
  // texture cache, palettes), on `worker`, with uploaders, targets and records of its own.
  GpuRamRenderer(WorkloadRing& ring, GpuWorker& worker, const WorkloadRingSetup& renderingSetup,
                 const RenderMultisampling& multisampling, bool highPrecision);

  void renderPairs(State& state, Workload& workload, uint32_t first, uint32_t end) override;

  // Targets made for another sample count are dropped; the pipelines are the new set's.
  void setMultisampling(const RenderMultisampling& multisampling);
  // Guest memory was replaced: the targets and records of its own go.
  void forgetGuestMemory() { processor_.forgetGuestMemory(); }
  void setUberPipelines(UberRasterPipelineSet* pipelines) { processor_.setup.uberPipelines = pipelines; }
  // The targets the pairs were drawn into.
  RenderTargetPool& renderTargets() { return shared_.renderTargets; }
  // Readbacks so far: each one's running number is the seed of its noise dither.
  uint32_t readbackCount() const { return readbacks_; }

  // Told of each range of guest memory the drawn rows were written into.
  std::function<void(uint32_t address, uint64_t size)> wroteGuestMemory;

 private:
  struct WriteBack {
    FramebufferRecord* record;
    uint32_t width, top, bottom;
  };

  // Guest bytes of the pairs' images whose rows the targets do not hold yet (or hold
  // stale, after a sync flag), stored with the workload for the drawing to load them from.
  void storeUnloadedImages(const State& state, Workload& workload, uint32_t first, uint32_t end);
  void queueWriteBack(const FramebufferPair& pair, uint32_t address, uint8_t siz, uint8_t fmt, uint32_t kind,
                      const FixedRect& area);

  SharedWindowState shared_;
  WorkloadUploaders uploaders_;
  WorkloadProcessor processor_;
  std::vector<WriteBack> writeBacks_;
  std::vector<uint8_t> rows_;
  uint32_t readbacks_ = 0;
};

}  // namespace Vyre
