#include "vyre/render/ram_renderer.h"

#include <algorithm>

namespace Vyre {

namespace {

// The pair's rows: those its colour area reaches.
uint32_t pairRows(const FramebufferPair& pair) {
  return static_cast<uint32_t>(std::max(0, pair.drawColorArea.lry + 3) / 4);
}

bool usesDepth(const FramebufferPair& pair) {
  return pair.depthRead != 0 || pair.depthWrite != 0 || pair.colorAddress == pair.depthAddress;
}

}  // namespace

GpuRamRenderer::GpuRamRenderer(WorkloadRing& ring, GpuWorker& worker, const WorkloadRingSetup& renderingSetup,
                               const RenderMultisampling& multisampling, bool highPrecision)
    : processor_(ring) {
  shared_.renderTargets.setMultisampling(multisampling);
  shared_.renderTargets.setHighPrecision(highPrecision);
  for (auto& uploader : uploaders_) {
    uploader = std::make_unique<StagingUploader>(worker.device);
  }
  WorkloadRingSetup setup =
      makeWorkloadRingSetup(worker, uploaders_, shared_, *renderingSetup.uberPipelines, *renderingSetup.shaderLibrary);
  setup.specializedPipelines = renderingSetup.specializedPipelines;
  setup.palettes = renderingSetup.palettes;
  setup.textureCache = renderingSetup.textureCache;
  setup.graphicsApi = renderingSetup.graphicsApi;
  processor_.prepare(setup);
}

void GpuRamRenderer::setMultisampling(const RenderMultisampling& multisampling) {
  processor_.releaseTargetsForMultisampling();
  shared_.renderTargets.destroyAll();
  shared_.renderTargets.setMultisampling(multisampling);
}

void GpuRamRenderer::storeUnloadedImages(const State& state, Workload& w, uint32_t first, uint32_t end) {
  FramebufferRecordTracker& tracker = shared_.framebufferTracker;
  const size_t firstStored = w.framebufferStorage.entries.size();
  for (uint32_t j = first; j < end; j++) {
    const FramebufferPair& pair = w.framebufferPairs[j];
    if (pair.drawColorArea.isNull()) {
      continue;
    }
    const uint32_t rows = pairRows(pair);
    const auto store = [&](uint32_t address, uint8_t siz, uint8_t sync, uint32_t kind) {
      FramebufferRecord* record = tracker.find(address);
      if (record != nullptr && sync != 0) {
        // The image changed its size or another image was drawn over its bytes: what the
        // target holds is stale, and guest memory (with the earlier pairs written back)
        // is loaded again.
        record->clearTarget();
        record->loadedHeight = 0;
      }
      // Rows held by a target of the other kind (an image filled as colour and now read as
      // depth) are not held by the target this pair loads: it takes them from guest memory,
      // which an earlier run of pairs of this workload may have written since.
      if (record != nullptr && record->width == pair.colorWidth && record->siz == siz && record->loadedHeight >= rows &&
          !record->targetKindDiffers(static_cast<int32_t>(kind))) {
        return;
      }
      const std::vector<FramebufferStorage::Entry>& entries = w.framebufferStorage.entries;
      if (std::any_of(entries.begin() + static_cast<ptrdiff_t>(firstStored), entries.end(),
                      [address](const FramebufferStorage::Entry& entry) { return entry.address == address; })) {
        return;  // taken for an earlier pair of these
      }
      const uint64_t bytes = uint64_t{rows} * ((uint64_t{pair.colorWidth} << siz) >> 1);
      w.framebufferStorage.store(j, address, state.rdram(), state.rdramSize(), bytes);
    };
    if (pair.colorAddress != pair.depthAddress) {
      store(pair.colorAddress, pair.colorSize, pair.colorSync, RenderTarget::kColor);
    }
    if (usesDepth(pair)) {
      store(pair.depthAddress, 2, pair.depthSync, RenderTarget::kDepth);
    }
  }
}

void GpuRamRenderer::queueWriteBack(const FramebufferPair& pair, uint32_t address, uint8_t siz, uint8_t fmt,
                                    uint32_t kind, const FixedRect& area) {
  FramebufferRecord* record = shared_.framebufferTracker.find(address);
  if (record == nullptr || area.isNull()) {
    return;
  }
  RenderTarget& target = shared_.renderTargets.get({address, pair.colorWidth, siz, kind}, false);
  const uint32_t top = static_cast<uint32_t>(std::max(0, area.top(false)));
  const uint32_t bottom = std::min(pairRows(pair), static_cast<uint32_t>(std::max(0, area.bottom(true))));
  if (target.isEmpty() || bottom <= top) {
    return;
  }
  GpuWorker& worker = *processor_.setup.worker;
  record->queueReadback(worker, target, pair.colorWidth, top, bottom, fmt, readbacks_++,
                        *processor_.setup.shaderLibrary);
  writeBacks_.push_back({record, pair.colorWidth, top, bottom});
}

void GpuRamRenderer::renderPairs(State& state, Workload& w, uint32_t first, uint32_t end) {
  WorkloadRing& ring = state.workloadRing();
  const uint32_t slot = ring.writeCursor();
  end = std::min(end, w.framebufferPairCount);
  if (&ring.slot(slot) != &w || first >= end) {
    return;
  }
  storeUnloadedImages(state, w, first, end);

  // The guest's own resolution: a target pixel is a guest pixel.
  OutputSettings settings;
  settings.nativeAspect = settings.targetAspect = 4.0f / 3.0f;
  settings.extendedAspectFraction = 0.0f;
  settings.fixRectLR = state.enhancementConfiguration().fixRectLR;
  settings.postBlendNoise = state.emulatorConfiguration().postBlendNoise;
  settings.postBlendNoiseNegative = state.emulatorConfiguration().postBlendNoiseNegative;
  // Every pair's drawn rows are read back, colour and the depth it wrote, in the dither
  // its image was drawn with (the frame counted the pairs' dither), and written into
  // guest memory. The read-backs go in the frame's own submission: on a loaded machine
  // every wait on the queue can stand behind the output frames.
  writeBacks_.clear();
  FrameRequest request;
  request.firstPair = first;
  request.endPair = end;
  request.afterPairs = [this, &w, first, end](GpuWorker&) {
    for (uint32_t j = first; j < end; j++) {
      const FramebufferPair& pair = w.framebufferPairs[j];
      if (pair.drawColorArea.isNull()) {
        continue;
      }
      if (pair.colorAddress != pair.depthAddress) {
        queueWriteBack(pair, pair.colorAddress, pair.colorSize, pair.colorFormat, RenderTarget::kColor,
                       pair.drawColorArea);
      }
      if (usesDepth(pair) && pair.depthWrite != 0) {
        const FixedRect& area = pair.colorAddress != pair.depthAddress ? pair.drawDepthArea : pair.drawColorArea;
        queueWriteBack(pair, pair.depthAddress, gbi::field(TexelSize::Bits16), kDepthImageFormat, RenderTarget::kDepth,
                       area);
      }
    }
  };
  processor_.renderFrame(slot, settings, request);

  for (const WriteBack& back : writeBacks_) {
    FramebufferRecord& record = *back.record;
    const uint32_t rowBytes = record.rowBytes(back.width);
    rows_.resize(size_t{rowBytes} * (back.bottom - back.top));
    if (record.transfer.copyReadback(back.top, back.bottom, back.width, record.siz, rows_.data()) &&
        state.writeBackFramebuffer(record.address, rowBytes, back.top, back.bottom, rows_.data()) && wroteGuestMemory) {
      wroteGuestMemory(record.address + rowBytes * back.top, uint64_t{rowBytes} * (back.bottom - back.top));
    }
  }
}

}  // namespace Vyre
