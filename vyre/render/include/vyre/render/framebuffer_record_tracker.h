#pragma once

// The workload thread's record of the guest images it has drawn: one FramebufferRecord
// per image address (what render target holds newer contents, where it drew, how many
// rows the target holds), kept in step with the workloads it renders and read by the
// present pass to show a rendered image. No lock of its own: the shared state's
// framebufferMutex guards it.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "vyre/render/framebuffer_record.h"

namespace Vyre {

class FramebufferRecordTracker {
 public:
  FramebufferRecordTracker();
  // The record of the address, made when missing; a new width or pixel size starts the
  // image afresh (nothing loaded), the same ones keep the larger height of the frame.
  FramebufferRecord& getOrCreate(uint32_t address, uint8_t siz, uint32_t width, uint32_t height);
  FramebufferRecord* find(uint32_t address);
  void forget(const std::vector<uint32_t>& addresses);
  void forgetAll() { records_.clear(); }
  void resetFrameCounters();
  uint64_t nextWriteId() { return ++writeCounter_; }
  size_t size() const { return records_.size(); }

 private:
  std::unordered_map<uint32_t, FramebufferRecord> records_;
  uint64_t writeCounter_ = 0;
};

}  // namespace Vyre
