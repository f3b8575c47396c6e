#pragma once

// The four workload slots handed between the display-list side and the workload thread,
// with the blocking hand-over between them. It knows nothing of what the slots hold.

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

#include "vyre/hle/profiling_timer.h"
#include "vyre/hle/workload.h"

namespace Vyre {

// Four workload slots and three cursors. The display-list side fills the slot under the
// write cursor and submits it; the consumer (the workload thread) takes submitted slots
// in order from the process cursor and gives each back, which moves the done cursor onto
// it. The slot under the done cursor keeps the last finished workload, so the writer
// never moves onto it: at most three filled workloads wait ahead of the consumer.
class WorkloadRing {
 public:
  static constexpr uint32_t kSlotCount = 4;

  WorkloadRing();

  Workload& current() { return slots_[writeCursor_]; }
  uint32_t writeCursor() const { return writeCursor_; }
  uint32_t doneCursor();
  Workload& slot(uint32_t index) { return slots_[index]; }

  // Hands the filled slot to the consumer and advances; blocks while the next slot is
  // the one the consumer finished last. Once stopped it returns and changes nothing.
  void submit();
  // The slot submitted last (the one before the write cursor).
  uint32_t lastWrittenIndex() const { return (writeCursor_ + kSlotCount - 1) % kSlotCount; }
  // Hands the slot submitted last to the consumer again (a paused frame's replay).
  void rewindToLastWritten();

  // Consumer side: waits for the next submitted slot (none once stopped).
  std::optional<uint32_t> takeSubmitted();
  // Consumer side: takes a slot without waiting, none when nothing is submitted.
  std::optional<uint32_t> tryTakeSubmitted();
  // Consumer side: the slot is finished; the done cursor moves on.
  void release(uint32_t index);
  void stop();
  bool running() const { return !stopped_.load(); }
  // Whether a submitted slot waits that the consumer has not taken.
  bool hasPending();

  // The id of the last workload whose first frame the consumer has rendered, and the
  // wait for it that the present side and the GPU drain use; a stopped ring ends every wait.
  void publishProcessedId(uint64_t id);
  void waitForProcessed(uint64_t id);
  // Held by the consumer for the whole processing of one workload; the wait returns
  // once the consumer is between two workloads.
  std::mutex& processingMutex() { return processingMutex_; }
  void waitForProcessing();

  // Resets every slot and the consumer's cursors; only while the consumer holds none.
  void resetAll();

 public:
  // Switched by the developer's action 1 (F2); nothing reads it.
  std::atomic<bool> developerFlag{false};
  ProfilingTimer rendererTimer{120};
  ProfilingTimer matchingTimer{120};
  ProfilingTimer workloadTimer{120};

 private:
  std::array<Workload, kSlotCount> slots_;
  uint32_t writeCursor_ = 0;
  uint32_t processCursor_ = 0;
  uint32_t doneCursor_ = kSlotCount - 1;
  std::atomic<bool> stopped_{false};
  uint64_t processedWorkloadId_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::mutex processingMutex_;
};

}  // namespace Vyre
