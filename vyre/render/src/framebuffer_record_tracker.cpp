/*
 * Keeps one FramebufferRecord per start address and lets its height grow while width and siz stay
 * the same, until resetFrameCounters restarts the growth.
 */
#include "vyre/render/framebuffer_record_tracker.h"

#include <algorithm>

namespace Vyre {

FramebufferRecordTracker::FramebufferRecordTracker() : records_(8) { records_.max_load_factor(1.0f); }

FramebufferRecord& FramebufferRecordTracker::getOrCreate(uint32_t address, uint8_t siz, uint32_t width,
                                                         uint32_t height) {
  FramebufferRecord& record = records_[address];
  record.widthChanged = width != record.width;
  record.sizChanged = siz != record.siz;
  uint32_t h = height;
  // An unchanged shape keeps the tallest height: maxHeight 240 and a request for 200 give 240. A
  // new shape takes the request as it is and drops loadedHeight.
  if (!record.widthChanged && !record.sizChanged) {
    h = std::max(height, record.maxHeight);
  } else {
    record.loadedHeight = 0;
  }
  record.height = record.maxHeight = h;
  record.siz = siz;
  record.width = width;
  record.address = address;
  record.addressEnd = address + h * record.rowBytes(width);
  return record;
}

FramebufferRecord* FramebufferRecordTracker::find(uint32_t address) {
  const auto found = records_.find(address);
  return found != records_.end() ? &found->second : nullptr;
}

// Pointers from find or getOrCreate dangle once their address is erased; unknown addresses are
// ignored.
void FramebufferRecordTracker::forget(const std::vector<uint32_t>& addresses) {
  for (const uint32_t address : addresses) {
    records_.erase(address);
  }
}

void FramebufferRecordTracker::resetFrameCounters() {
  for (auto& [address, record] : records_) {
    record.maxHeight = 0;
    std::fill(std::begin(record.ditherPatternCounts), std::end(record.ditherPatternCounts), 0u);
  }
}

}  // namespace Vyre
