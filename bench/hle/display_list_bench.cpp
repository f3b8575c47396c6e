// Commands, vertices and triangles per second through runDL on a synthetic frame, heap
// allocations per frame once the workload slots have warmed up, and the time of the
// full sync for a frame with a state change between every two triangles.
#include <benchmark/benchmark.h>
#include <xxhash.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "display_list_frame.h"

namespace {

std::atomic<uint64_t> allocations{0};

}  // namespace

// Counting every heap allocation of the process: operator new is served by malloc, so
// its deletes go back to free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    return p;
  }
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace Vyre;
using Vyre::bench::Frame;
using Vyre::bench::Renderer;

void BM_RunDisplayListFrame(benchmark::State& bench) {
  Frame frame;
  Renderer renderer(frame);
  State& state = renderer.state;
  auto runFrame = [&] {
    renderer.runList();
    renderer.releaseSubmitted();
  };
  for (int i = 0; i < 8; ++i) {  // every ring slot reaches its steady size
    runFrame();
  }
  const uint64_t before = allocations.load();
  uint64_t frames = 0;
  for (auto _ : bench) {
    runFrame();
    frames += 1;
  }
  const double perFrame = frames ? static_cast<double>(allocations.load() - before) / static_cast<double>(frames) : 0;
  bench.SetItemsProcessed(static_cast<int64_t>(frames) * frame.commands);
  bench.counters["commands/s"] =
      benchmark::Counter(static_cast<double>(frames) * frame.commands, benchmark::Counter::kIsRate);
  bench.counters["vertices/s"] =
      benchmark::Counter(static_cast<double>(frames) * frame.vertices, benchmark::Counter::kIsRate);
  bench.counters["triangles/s"] =
      benchmark::Counter(static_cast<double>(frames) * frame.triangles, benchmark::Counter::kIsRate);
  bench.counters["allocations/frame"] = perFrame;
  bench.counters["faults"] = state.faultReports();
}
BENCHMARK(BM_RunDisplayListFrame)->Unit(benchmark::kMicrosecond);

// Only the full sync is timed: the list that records the frame runs with the timer paused.
void BM_FullSyncWithAStateChangePerTriangle(benchmark::State& bench) {
  Frame frame(true, false);
  Renderer renderer(frame);
  for (int i = 0; i < 8; ++i) {
    renderer.runList();
    renderer.state.fullSync();
    renderer.releaseSubmitted();
  }
  for (auto _ : bench) {
    bench.PauseTiming();
    renderer.runList();
    bench.ResumeTiming();
    renderer.state.fullSync();
    bench.PauseTiming();
    renderer.releaseSubmitted();
    bench.ResumeTiming();
  }
  bench.counters["draw calls"] = frame.triangles;
  bench.counters["faults"] = renderer.state.faultReports();
}
BENCHMARK(BM_FullSyncWithAStateChangePerTriangle)->Unit(benchmark::kMicrosecond);

}  // namespace
