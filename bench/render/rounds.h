// What the render benchmarks share: the time one piece of work takes, and three rounds
// of a benchmark reported with their median, lowest and highest.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace Vyre::bench {

// The seconds `work` takes on the steady clock.
double secondsOf(auto&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Three repetitions, with their lowest and highest beside the median: applied to a
// benchmark as `->Apply(threeRounds)`.
inline void threeRounds(benchmark::internal::Benchmark* b) {
  b->Repetitions(3)
      ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
      ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

}  // namespace Vyre::bench
