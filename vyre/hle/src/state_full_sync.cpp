#include <algorithm>
#include <bit>
#include <cstdlib>

#include "vyre/hle/display_list_interpreter.h"
#include "vyre/hle/state.h"

namespace Vyre {

// A tile that samples a framebuffer copy with another pixel size or format, or through a
// palette, reads a reinterpretation of the copy: one is queued before the pair draws,
// into a tile of its own, which the tile then samples.
void State::queueReinterpretation(FramebufferPair& pair, const DrawCall& call, DrawCallTile& tile) {
  FramebufferOperation operation;
  operation.kind = FramebufferOperationKind::ReinterpretTile;
  operation.tileId = tile.key;
  operation.sourceSiz = tile.copySiz;
  operation.sourceFmt = tile.copyFmt;
  operation.destinationTileId = framebufferTracker_.tileCopyTarget(tile.copyWidth, tile.copyHeight);
  operation.destinationSiz = tile.siz;
  operation.destinationFmt = tile.fmt;
  uint8_t upperLeft = 1;
  uint32_t remainder = 0;
  int32_t negatedStep = -1;
  // A narrower texel read at a whole power-of-two step: the step and where the upper
  // left edge falls within it.
  const uint32_t step = static_cast<uint32_t>(std::abs(int32_t{call.dsdx}));
  const uint32_t whole = step >> 10;
  if (tile.siz < tile.copySiz && (step & 0x3FF) == 0 && whole >= 2 && std::has_single_bit(whole) && tile.uls % 4 == 0) {
    negatedStep = -static_cast<int32_t>(whole);
    remainder = (tile.uls / 4u) % whole;
    if (enhancementConfiguration().reinterpretationFixULS && tile.uls / 4u <= (1u << (tile.copySiz - tile.siz))) {
      upperLeft = 0;
    }
  }
  operation.ulScaleS = upperLeft;
  operation.ulScaleT = 1;
  operation.texelShift[0] = remainder;
  operation.texelMask[0] = static_cast<uint32_t>(negatedStep);
  operation.texelMask[1] = UINT32_MAX;
  if (static_cast<TlutType>(tile.tlutType) != TlutType::None) {
    operation.tlutHash = textureResolver_->resolvePalette(rdp_->tmem.data(), tile, workload().id);
    operation.tlutFormat = uint32_t{tile.tlutType & 3u} << 14;
  }
  tile.key = operation.destinationTileId;
  pair.startOperations.push_back(operation);
}

void State::loadTextures(Workload& w, uint32_t pairIndex, uint64_t& loadCursor, uint64_t& tileCursor) {
  const FramebufferPair& pair = w.framebufferPairs[pairIndex];
  for (uint32_t p = 0; p < pair.projectionCount; ++p) {
    const Projection& projection = pair.projections[p];
    for (uint32_t c = 0; c < projection.drawCallCount; ++c) {
      const DrawCall& call = projection.drawCalls[c].call;
      const uint64_t rangeEnd = uint64_t{call.loadStart} + call.loadCount;
      for (; loadCursor < rangeEnd && loadCursor < w.loadOperations.size(); ++loadCursor) {
        rdp_->replayLoad(w.loadOperations[loadCursor]);
      }
      const uint64_t tileEnd = std::min<uint64_t>(uint64_t{call.tileStart} + call.tileCount, w.drawCallTiles.size());
      for (tileCursor = std::max<uint64_t>(tileCursor, call.tileStart); tileCursor < tileEnd; ++tileCursor) {
        DrawCallTile& tile = w.drawCallTiles[tileCursor];
        if (tile.valid && !tile.fromCopy) {
          tile.key = textureResolver_->resolveTile(rdp_->tmem.data(), tile, w.id);
        } else if (tile.valid && tile.reinterpret) {
          queueReinterpretation(w.framebufferPairs[pairIndex], call, tile);
        }
      }
    }
  }
}

void State::closeRecording() {
  // A workload costs the workload thread far more than a command: a list that syncs in
  // a loop ends after a bounded number of them.
  charge(workBudget_ / kFullSyncsPerTask);
  flushDrawCall();
  flushFramebufferPair(DisplayListsProcessed);
  Workload& w = workload();
  if (!pendingFramebufferWork_.empty()) {
    if (w.framebufferPairCount == 0) {
      w.beginFramebufferPair(rdp_->colorImage.address, rdp_->colorImage.fmt, rdp_->colorImage.siz,
                             rdp_->colorImage.width, rdp_->depthImageAddress);
    }
    movePendingFramebufferWork(w.framebufferPairs[w.framebufferPairCount - 1]);
  }
  w.extendedFloat = overrides_.extendedFloat;
  renderToRam_ = overrides_.renderToRamOverride != 0xFF ? overrides_.renderToRamOverride != 0
                                                        : emulatorConfiguration().renderToRAM;
}

void State::prepareRecordedCalls(Workload& w, uint64_t& loadCursor, uint64_t& tileCursor) {
  checkTextureTiles();
  buildRenderParams();
  if (renderToRam_ && !emulatorConfiguration().copyWithGPU) {
    // Without GPU copies every pair after the first needs the earlier pairs in guest memory.
    for (uint32_t i = 0; i < w.framebufferPairCount; ++i) {
      w.framebufferPairs[i].syncRequired = i != 0;
    }
  }
  w.tileTextures.resize(w.drawCallTiles.size());

  w.countLists();
  w.buildUploadPlan(false);
  w.ensureWorkBuffers(false);
  loadCursor = w.listCounts[ListLoadOperations].uploaded;
  tileCursor = w.listCounts[ListDrawCallTiles].uploaded;
  w.markListsUploaded();
}

void State::replayTextureLoads(Workload& w, uint64_t loadCursor, uint64_t tileCursor) {
  // Each call's loads are replayed into TMEM, then its tiles take the keys of the
  // textures they sample from it. Rendering to RAM, a pair that needs earlier pairs in
  // guest memory has them rendered and written back before its loads read it.
  const bool renderingToRam = renderToRam_ && ramRenderer_ != nullptr;
  uint32_t firstUnrendered = 0;
  const auto renderPairsBefore = [&](uint32_t end) {
    if (end > firstUnrendered) {
      textureResolver_->waitForUploads();
      ramRenderer_->renderPairs(*this, w, firstUnrendered, end);
      firstUnrendered = end;
    }
  };
  for (uint32_t pairIndex = 0; pairIndex < w.framebufferPairCount; ++pairIndex) {
    if (renderingToRam && w.framebufferPairs[pairIndex].syncRequired) {
      renderPairsBefore(pairIndex);
    }
    loadTextures(w, pairIndex, loadCursor, tileCursor);
  }
  if (renderingToRam) {
    renderPairsBefore(w.framebufferPairCount);
  }
  textureResolver_->waitForUploads();
  textureResolver_->evictStaleTextures(workloadSequence_);
  if (renderToRam_) {
    // CPU writes made after the pairs reached guest memory are looked for at the next
    // display list.
    rdramCheckPending_ = true;
  }
}

void State::submitWorkload(Workload& w) {
  buildMaterials();
  estimateSceneLights();
  w.viRate =
      overrides_.viRateOverride != 0xFFFF ? overrides_.viRateOverride : static_cast<uint16_t>(viHistory_.stableRate());
  timers_.displayList.stop();
  timers_.displayList.commit();
  timers_.updateScreen.commit();
  timers_.updateScreen.resetTotal();

  writeWorkloadIds(w, false);
  WorkloadRing& ring = workloadRing();
  ring.submit();
  timers_.displayList.resetTotal();
  timers_.displayList.start();
  presentEarly(w);

  ring.current().resetWithId(workloadSequence_++);
  bytesRecorded_ = 0;
  framebufferTracker_.storeHashes(rdram_, rdramSize_);
  framebufferTracker_.endWorkload();
}

void State::resetForNextWorkload() {
  disableExtendedCommands();
  overrides_.viRateOverride = 0xFFFF;
  overrides_.renderToRamOverride = 0xFF;
  overrides_.extendedFloat = 1.0f;
  overrides_.extendedAddressing = false;
  rsp_->resetExtended();
  rdp_->resetAlignments();
  paletteSyncRequired_ = false;
  resetDrawCall();
}

// Closes the workload recorded since the previous full sync and hands it to the
// workload ring. TMEM loads recorded by the display lists are replayed here, in the
// order of the draw calls that use them.
void State::fullSync() {
  closeRecording();
  Workload& w = workload();
  uint64_t loadCursor = 0, tileCursor = 0;
  prepareRecordedCalls(w, loadCursor, tileCursor);
  replayTextureLoads(w, loadCursor, tileCursor);
  submitWorkload(w);
  resetForNextWorkload();
}

}  // namespace Vyre
