#include "vyre/hle/display_list_interpreter.h"
#include "vyre/hle/state.h"

namespace Vyre {

// Closes the workload recorded since the previous full sync and hands it to the
// workload ring. TMEM loads recorded by the display lists are replayed here, in the
// order of the draw calls that use them.
void State::fullSync() {
  flushDrawCall();
  flushFramebufferPair(DisplayListsProcessed);
  Workload& w = workload();
  if (!pendingFramebufferOperations.empty() || !discardedFramebufferAddresses.empty()) {
    if (w.framebufferPairCount == 0) {
      w.beginFramebufferPair(rdp->colorImage.address, rdp->colorImage.fmt, rdp->colorImage.siz, rdp->colorImage.width,
                             rdp->depthImageAddress);
    }
    movePendingFramebufferWork(w.framebufferPairs[w.framebufferPairCount - 1]);
  }
  w.extendedFloat = extendedFloat;
  renderToRam = renderToRamOverride != 0xFF ? renderToRamOverride != 0 : emulatorConfiguration().renderToRAM;
  checkTextureTiles();
  buildRenderParams();
  if (renderToRam && !emulatorConfiguration().copyWithGPU) {
    // Without GPU copies every pair after the first needs the earlier pairs in guest memory.
    for (uint32_t i = 0; i < w.framebufferPairCount; ++i) {
      w.framebufferPairs[i].syncRequired = i != 0;
    }
  }
  w.tileTextures.resize(w.drawCallTiles.size());

  w.countLists();
  w.buildUploadPlan(false);
  w.ensureWorkBuffers(false);
  uint64_t loadCursor = w.listCounts[ListLoadOperations].uploaded;
  w.markListsUploaded();

  for (uint32_t pairIndex = 0; pairIndex < w.framebufferPairCount; ++pairIndex) {
    const FramebufferPair& pair = w.framebufferPairs[pairIndex];
    for (uint32_t p = 0; p < pair.projectionCount; ++p) {
      const Projection& projection = pair.projections[p];
      for (uint32_t c = 0; c < projection.drawCallCount; ++c) {
        const DrawCall& call = projection.drawCalls[c].call;
        const uint64_t rangeEnd = uint64_t{call.loadStart} + call.loadCount;
        for (; loadCursor < rangeEnd && loadCursor < w.loadOperations.size(); ++loadCursor) {
          rdp->replayLoad(w.loadOperations[loadCursor]);
        }
      }
    }
  }

  buildMaterials();
  w.viRate = viRateOverride != 0xFFFF ? viRateOverride : viHistory.rateEstimate();
  displayListTimer.stop();
  displayListTimer.commit();
  updateScreenTimer.commit();
  updateScreenTimer.resetTotal();

  writeWorkloadIds(w, false);
  WorkloadRing& ring = workloadRing();
  ring.submit();
  displayListTimer.resetTotal();
  displayListTimer.start();
  presentEarly(w);

  ring.current().resetWithId(workloadSequence++);
  framebufferTracker.endWorkload();

  disableExtendedCommands();
  viRateOverride = 0xFFFF;
  renderToRamOverride = 0xFF;
  extendedFloat = 1.0f;
  extendedAddressing = false;
  rsp->resetExtended();
  rdp->resetAlignments();
  resetDrawCall();
}

}  // namespace Vyre
