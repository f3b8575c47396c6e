#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

#include <algorithm>
#include <cstring>

#include "recomp/guest_byte_runs.h"
#include "vyre/hle/state.h"
#include "vyre/hle/vi_registers.h"

namespace Vyre {

void State::writeWorkloadIds(Workload& w, bool paused) {
  w.workloadId = ++workloadIdCounter_;
  w.presentId = presentIdCounter_;
  w.paused = paused ? 1 : 0;
  w.debugLimits = debugger_.debugLimits;
  w.interpolationWeight = debugger_.interpolationWeight;
  w.freeCamera = debugger_.freeCamera;
}

// Presents when the VI registers changed, the game's CPU wrote into a framebuffer the
// GPU drew, the displayed bytes changed, or the full sync presents early.
void State::updateScreen(const ViRegisters& vi, bool fromFullSync) {
  presentSlot_.framebufferBytes.clear();
  presentSlot_.operations.clear();
  presentSlot_.operationBytes.clear();
  const bool shows = viIsActive(vi);
  const uint32_t address = viFramebufferAddress(vi);
  const auto [width, height] = viFramebufferSize(vi);
  bool viChanged = false;
  if (!fromFullSync) {
    viChanged = viRegistersDiffer(vi, lastScreenRegisters_);
    lastScreenRegisters_ = vi;
    if (shows) {
      if (viChanged) {
        timers_.viChanged.lap();
        viHistory_.push(vi, width);
        viHistory_.pushInterval(updatesSinceViChange_ + 1);
        updatesSinceViChange_ = 0;
      } else {
        updatesSinceViChange_ += 1;
      }
    }
    if (enhancementConfiguration().presentationMode == PresentationMode::PresentEarly) {
      return;  // the full sync presents
    }
  }
  timers_.updateScreen.start();
  bool cpuWritten = false, contentsChanged = false;
  if (shows) {
    Framebuffer* drawn = framebufferTracker_.findByAddress(address);
    if (drawn != nullptr && drawn->width == width && drawn->siz == viPixelSize(vi) &&
        FramebufferTracker::hashGuestBytes(rdram_, rdramSize_, *drawn) != drawn->storedHash) {
      // The game's CPU wrote into the framebuffer the GPU drew: the present draws the
      // pixels it changed over the GPU's image, and the bytes become the stored ones.
      changedFramebuffers_.assign(1, drawn);
      std::vector<uint32_t> discarded;  // stays empty: the shown image is never dropped
      framebufferTracker_.uploadChanged(changedFramebuffers_, presentSlot_.operationBytes, rdram_, rdramSize_, false,
                                        presentSlot_.operations, discarded);
      cpuWritten = !presentSlot_.operations.empty() &&
                   presentSlot_.operations.front().kind == FramebufferOperationKind::WriteChanges;
    }
    const uint64_t bytes = uint64_t{width} * height * viBytesPerPixel(vi);
    if (bytes > 0 && (bytes > rdramSize_ || !guestRangeValid(address, static_cast<uint32_t>(bytes)))) {
      reportSkippedCommand(SkippedCommand::Framebuffer,
                           "the displayed framebuffer lies outside guest memory; its bytes are not copied");
    } else if (bytes > 0) {
      presentSlot_.framebufferBytes.assign(rdram_ + address, rdram_ + address + bytes);
      const uint64_t hash = XXH3_64bits(presentSlot_.framebufferBytes.data(), presentSlot_.framebufferBytes.size());
      contentsChanged = hash != lastScreenHash_;
      lastScreenHash_ = hash;
    }
  }
  if (fromFullSync || viChanged || cpuWritten || contentsChanged) {
    presentSlot_.registers = vi;
    presentSlot_.presentId = ++presentIdCounter_;
    presentSlot_.workloadId = workloadIdCounter_;
    presentSlot_.paused = 0;
    presentSlot_.displayAddress = debugger_.debugLimits.viewedFramebufferAddress;
    presentSlot_.hasDisplayAddress = debugger_.debugLimits.framebufferPairLimit >= 0;
    if (present_ != nullptr) {
      present_(presentContext_, presentSlot_);
    }
    if (contentsChanged && !fromFullSync && !viChanged && !cpuWritten) {
      viHistory_.pushInterval(updatesSinceViChange_);
      updatesSinceViChange_ = 0;
    }
  }
  timers_.updateScreen.stop();
}

// Present early: the newest framebuffer pair that the VI showed recently.
void State::presentEarly(const Workload& w) {
  if (enhancementConfiguration().presentationMode != PresentationMode::PresentEarly || w.framebufferPairCount == 0) {
    return;
  }
  std::vector<uint32_t>& visited = presentEarlyAddresses_;
  visited.clear();
  for (uint32_t i = w.framebufferPairCount; i-- > 0;) {
    const FramebufferPair& pair = w.framebufferPairs[i];
    if (std::find(visited.begin(), visited.end(), pair.colorAddress) != visited.end()) {
      continue;
    }
    visited.push_back(pair.colorAddress);
    if (!pair.isPresentCandidate()) {
      continue;
    }
    for (const ViHistory::Entry& entry : viHistory_.entries) {
      const ViRegisters& vi = entry.vi;
      if (viFramebufferAddress(vi) == pair.colorAddress && viFramebufferSize(vi).width == pair.colorWidth &&
          viPixelSize(vi) == pair.colorSize) {
        updateScreen(vi, true);
        return;
      }
    }
  }
}

// Read-back pixels of rows top to bottom go to guest memory in its byte order: whole
// words byte-swapped, a tail of fewer than four bytes byte by byte at address ^ 3.
bool State::writeBackFramebuffer(uint32_t address, uint32_t rowBytes, uint32_t top, uint32_t bottom,
                                 const uint8_t* pixels) {
  const uint64_t start = uint64_t{address} + uint64_t{rowBytes} * top;
  const uint64_t length = bottom > top ? uint64_t{rowBytes} * (bottom - top) : 0;
  if (length == 0) {
    return true;
  }
  // A run that ends inside a word still writes within that word (bytes at address ^ 3).
  if (((start + length + 3) & ~uint64_t{3}) > rdramSize_) {
    reportSkippedCommand(SkippedCommand::Framebuffer,
                         "a framebuffer to write back lies outside guest memory; it is not written");
    return false;
  }
  recomp::store_guest_bytes(rdram_, start, pixels, length);
  return true;
}

}  // namespace Vyre
