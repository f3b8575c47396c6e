/*
 * Hands workloads from a writer to a processing thread through a fixed ring of slots. Submitting
 * advances the write cursor, taking advances the process cursor, and releasing advances the done
 * cursor, which frees a slot for the writer. One mutex guards the cursors, and one condition
 * variable serves all waiters, so changes wake every one of them to recheck its own condition.
 */
#include "vyre/hle/workload_ring.h"

namespace Vyre {

WorkloadRing::WorkloadRing() { resetAll(); }

void WorkloadRing::resetAll() {
  // Slots are reset before the lock is taken, so no other thread may be using them.
  for (Workload& workload : slots_) {
    workload.reset();
  }
  std::lock_guard lock(mutex_);
  processCursor_ = writeCursor_;
  // One behind the writer, with kSlotCount added to avoid unsigned wrap. With 4 slots and the
  // writer at 0 this is 3, so two submits pass and the third waits for a release.
  doneCursor_ = (writeCursor_ + kSlotCount - 1) % kSlotCount;
  processedWorkloadId_ = 0;
}

uint32_t WorkloadRing::doneCursor() {
  std::lock_guard lock(mutex_);
  return doneCursor_;
}

void WorkloadRing::submit() {
  std::unique_lock lock(mutex_);
  const uint32_t next = (writeCursor_ + 1) % kSlotCount;
  changed_.wait(lock, [&] { return next != doneCursor_ || stopped_; });
  if (stopped_) {
    return;
  }
  writeCursor_ = next;
  lock.unlock();
  changed_.notify_all();
}

// Makes the last written slot pending again, so it can be taken once more.
void WorkloadRing::rewindToLastWritten() {
  {
    std::lock_guard lock(mutex_);
    processCursor_ = lastWrittenIndex();
  }
  changed_.notify_all();
}

std::optional<uint32_t> WorkloadRing::takeSubmitted() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return processCursor_ != writeCursor_ || stopped_; });
  if (stopped_) {
    return std::nullopt;
  }
  const uint32_t index = processCursor_;
  processCursor_ = (processCursor_ + 1) % kSlotCount;
  return index;
}

std::optional<uint32_t> WorkloadRing::tryTakeSubmitted() {
  std::lock_guard lock(mutex_);
  if (processCursor_ == writeCursor_ || stopped_) {
    return std::nullopt;
  }
  const uint32_t index = processCursor_;
  processCursor_ = (processCursor_ + 1) % kSlotCount;
  return index;
}

bool WorkloadRing::hasPending() {
  std::lock_guard lock(mutex_);
  return processCursor_ != writeCursor_;
}

// The index is ignored: slots are freed in ring order, so each taken slot must be released once,
// in the order taken.
void WorkloadRing::release(uint32_t index) {
  (void)index;
  {
    std::lock_guard lock(mutex_);
    doneCursor_ = (doneCursor_ + 1) % kSlotCount;
  }
  changed_.notify_all();
}

void WorkloadRing::publishProcessedId(uint64_t id) {
  {
    std::lock_guard lock(mutex_);
    processedWorkloadId_ = id;
  }
  changed_.notify_all();
}

void WorkloadRing::waitForProcessed(uint64_t id) {
  std::unique_lock lock(mutex_);
  // Ids must rise over time, since a later id also satisfies the wait. Stopping ends it early.
  changed_.wait(lock, [&] { return processedWorkloadId_ >= id || stopped_; });
}

// Blocks until the current holder of processingMutex_ lets go, then releases it at once.
void WorkloadRing::waitForProcessing() { std::lock_guard lock(processingMutex_); }

void WorkloadRing::stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_all();
}

}  // namespace Vyre
