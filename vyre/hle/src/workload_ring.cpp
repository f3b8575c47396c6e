#include "vyre/hle/workload_ring.h"

namespace Vyre {

WorkloadRing::WorkloadRing() { resetAll(); }

void WorkloadRing::resetAll() {
  for (Workload& workload : slots_) {
    workload.reset();
  }
}

void WorkloadRing::submit() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return inUse_ < kSlotCount - 1 || stopped_; });
  inUse_ += 1;
  submitted_[(submittedHead_ + submittedCount_) % kSlotCount] = writeCursor_;
  submittedCount_ += 1;
  writeCursor_ = (writeCursor_ + 1) % kSlotCount;
  changed_.notify_all();
}

std::optional<uint32_t> WorkloadRing::takeSubmitted() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return submittedCount_ > 0 || stopped_; });
  if (submittedCount_ == 0) {
    return std::nullopt;
  }
  return popSubmitted();
}

std::optional<uint32_t> WorkloadRing::tryTakeSubmitted() {
  std::lock_guard lock(mutex_);
  if (submittedCount_ == 0) {
    return std::nullopt;
  }
  return popSubmitted();
}

uint32_t WorkloadRing::popSubmitted() {
  const uint32_t index = submitted_[submittedHead_];
  submittedHead_ = (submittedHead_ + 1) % kSlotCount;
  submittedCount_ -= 1;
  return index;
}

void WorkloadRing::release(uint32_t index) {
  (void)index;
  std::lock_guard lock(mutex_);
  if (inUse_ > 0) {
    inUse_ -= 1;
  }
  changed_.notify_all();
}

void WorkloadRing::publishProcessedId(uint64_t id) {
  std::lock_guard lock(mutex_);
  processedWorkloadId_ = id;
  changed_.notify_all();
}

void WorkloadRing::waitForProcessed(uint64_t id) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return processedWorkloadId_ >= id || stopped_; });
}

void WorkloadRing::stop() {
  std::lock_guard lock(mutex_);
  stopped_ = true;
  changed_.notify_all();
}

}  // namespace Vyre
