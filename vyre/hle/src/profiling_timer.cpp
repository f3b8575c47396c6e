/*
 * Measures spans on the steady clock, sums them into a running total in milliseconds, and commits
 * totals to a fixed ring of samples for averaging. A start time of zero means the timer is
 * stopped.
 */
#include "vyre/hle/profiling_timer.h"

#include <chrono>
#include <numeric>

namespace Vyre {

ProfilingTimer::ProfilingTimer(uint32_t sampleCount) : samples_(sampleCount, 0.0) {}

int64_t ProfilingTimer::now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double ProfilingTimer::elapsedSinceStart() const {
  // Cut to whole microseconds first, so 1,234,567 ns gives 1234 and then 1.234 ms.
  const int64_t micros = (now() - start_) / 1000;
  return static_cast<double>(micros) / 1000.0;
}

void ProfilingTimer::start() { start_ = now(); }

// Without a start (or after a stop) there is nothing to add.
void ProfilingTimer::stop() {
  if (start_ == 0) {
    return;
  }
  total_ += elapsedSinceStart();
  start_ = 0;
}

void ProfilingTimer::commit() {
  if (samples_.empty()) {
    return;
  }
  samples_[index_] = total_;
  index_ = static_cast<uint32_t>((index_ + 1) % samples_.size());
}

void ProfilingTimer::resetTotal() { total_ = 0.0; }

void ProfilingTimer::lap() {
  if (start_ == 0) {
    total_ = 0.0;
    start_ = now();
  }
  stop();
  commit();
  total_ = 0.0;
  start_ = now();
}

double ProfilingTimer::average() const {
  if (samples_.empty()) {
    return 0.0;
  }
  // Slots not yet committed count as 0.0.
  return std::accumulate(samples_.begin(), samples_.end(), 0.0) / static_cast<double>(samples_.size());
}

}  // namespace Vyre
