#pragma once

// Steady-clock timers whose last results the inspector shows; they measure and keep
// numbers, nothing more.

#include <cstdint>
#include <vector>

namespace Vyre {

// Measures recurring work with the steady clock and keeps the last results (in
// milliseconds) in a small ring for the inspector.
class ProfilingTimer {
 public:
  explicit ProfilingTimer(uint32_t sampleCount);

  void start();
  void stop();
  void commit();
  void resetTotal();
  void lap();

  double average() const;
  const double* sampleData() const { return samples_.data(); }
  uint32_t sampleIndex() const { return index_; }
  uint32_t sampleCount() const { return static_cast<uint32_t>(samples_.size()); }
  double total() const { return total_; }

 private:
  static int64_t now();
  double elapsedSinceStart() const;

  std::vector<double> samples_;
  uint32_t index_ = 0;
  double total_ = 0.0;
  int64_t start_ = 0;
};

}  // namespace Vyre
