// Commands, vertices and triangles per second through runDL on a synthetic frame and on
// the renderer's goal frame, the frame's processor time as a share of a 60 Hz frame,
// heap allocations per frame once the workload slots have warmed up (every allocation
// function), and the time of the full sync for a frame with a state change between
// every two triangles.
#include <benchmark/benchmark.h>

#include <time.h>
#include <xxhash.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "allocation_counter.h"
#include "display_list_frame.h"

namespace {

using namespace Vyre;
using Vyre::bench::Frame;
using Vyre::bench::Renderer;

double threadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// range(0): 0 for the benchmark's frame, 1 for the renderer's goal frame.
void BM_RunDisplayListFrame(benchmark::State& bench) {
  const bool goal = bench.range(0) == 1;
  bench.SetLabel(goal ? "goal frame" : "benchmark frame");
  Frame frame = goal ? Frame(Vyre::bench::kGoalShape, true) : Frame();
  Renderer renderer(frame);
  State& state = renderer.state;
  auto runFrame = [&] {
    renderer.runList();
    renderer.releaseSubmitted();
  };
  for (int i = 0; i < 8; ++i) {  // every ring slot reaches its steady size
    runFrame();
  }
  const Vyre::bench::AllocationCounts before = Vyre::bench::allocationCounts();
  const double cpuBefore = threadCpuSeconds();
  uint64_t frames = 0;
  for (auto _ : bench) {
    runFrame();
    frames += 1;
  }
  const double cpu = threadCpuSeconds() - cpuBefore;
  const Vyre::bench::AllocationCounts after = Vyre::bench::allocationCounts();
  const double n = static_cast<double>(std::max<uint64_t>(frames, 1));
  bench.SetItemsProcessed(static_cast<int64_t>(frames) * frame.commands);
  bench.counters["commands/s"] =
      benchmark::Counter(static_cast<double>(frames) * frame.commands, benchmark::Counter::kIsRate);
  bench.counters["vertices/s"] =
      benchmark::Counter(static_cast<double>(frames) * frame.vertices, benchmark::Counter::kIsRate);
  bench.counters["triangles/s"] =
      benchmark::Counter(static_cast<double>(frames) * frame.triangles, benchmark::Counter::kIsRate);
  bench.counters["commands"] = frame.commands;
  // Every allocation function counts; operator new is one of them, shown apart.
  bench.counters["allocations/frame"] = static_cast<double>(after.cCalls - before.cCalls) / n;
  bench.counters["operator new/frame"] = static_cast<double>(after.newCalls - before.newCalls) / n;
  bench.counters["faults"] = state.faultReports();
  // The frame's processor time on this thread (the machine's load does not lengthen it
  // as it does the wall time), alone and as a share of a 60 Hz frame.
  bench.counters["frame cpu us"] = cpu / n * 1e6;
  bench.counters["share of 16.7 ms"] = cpu / n / (1.0 / 60.0);
}
BENCHMARK(BM_RunDisplayListFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
