#pragma once

// The four workload slots handed between the display-list side and the workload thread,
// with the blocking hand-over between them. It knows nothing of what the slots hold.

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

#include "vyre/hle/profiling_timer.h"
#include "vyre/hle/workload.h"

namespace Vyre {

// Four workload slots with a write cursor. The display-list side fills the slot at the
// cursor and submits it; the consumer (the workload thread) takes submitted slots in
// order and gives each back when it is done with it.
class WorkloadRing {
 public:
  static constexpr uint32_t kSlotCount = 4;

  WorkloadRing();

  Workload& current() { return slots_[writeCursor_]; }
  uint32_t writeCursor() const { return writeCursor_; }
  Workload& slot(uint32_t index) { return slots_[index]; }

  // Hands the filled slot to the consumer and advances; blocks while all four slots are
  // in the consumer's hands.
  void submit();

  // Consumer side: waits for the next submitted slot (none once stopped and drained).
  std::optional<uint32_t> takeSubmitted();
  // Consumer side: returns a slot without waiting, none when nothing is submitted.
  std::optional<uint32_t> tryTakeSubmitted();
  void release(uint32_t index);
  void stop();

  // The id of the last workload whose first frame the consumer has rendered, and the
  // wait for it that the present side and the GPU drain use; a stopped ring ends every wait.
  void publishProcessedId(uint64_t id);
  void waitForProcessed(uint64_t id);

  // Resets every slot; only while the consumer holds none.
  void resetAll();

 private:
  uint32_t popSubmitted();

 public:
  ProfilingTimer rendererTimer{120};
  ProfilingTimer matchingTimer{120};
  ProfilingTimer workloadTimer{120};

 private:
  std::array<Workload, kSlotCount> slots_;
  uint32_t writeCursor_ = 0;
  uint32_t inUse_ = 0;                               // submitted and not yet released
  std::array<uint32_t, kSlotCount> submitted_ = {};  // a queue of slot indices
  uint32_t submittedHead_ = 0;
  uint32_t submittedCount_ = 0;
  bool stopped_ = false;
  uint64_t processedWorkloadId_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
};

}  // namespace Vyre
