// Cost of matching a workload's transforms against the previous workload's, per 1,000
// draw calls, as a multiple of computing the draw calls' signatures alone (the hashing
// any matching does once per call, on both sides). Each call uses a world transform of
// its own in an automatic group and moves a little between the workloads. range(0) is
// the number of calls, range(1) how many of them draw alike (the same mesh drawn again:
// alike calls are candidates for each other, so that cost grows with their square).
#include <benchmark/benchmark.h>

#include "rounds.h"
#include "vyre/render/transform_frame.h"

namespace {

using namespace Vyre;
using bench::secondsOf;

void fill(Workload& w, uint32_t calls, uint32_t alike, float shift) {
  w.reset();
  w.framebufferPairCount = 1;
  w.framebufferPairs.resize(1);
  FramebufferPair& pair = w.framebufferPairs[0];
  pair.projectionCount = 1;
  pair.projections.resize(1);
  Projection& projection = pair.projections[0];
  projection.reset();
  projection.type = ProjectionType::Perspective;
  projection.transformIndex = 0;
  w.viewTransforms = w.projTransforms = w.viewProjTransforms = {identity4()};
  w.matrixGroups = {MatrixGroup{}};
  w.viewProjGroupIndices = {0};
  w.worldTransforms.clear();
  w.worldGroupIndices.clear();
  for (uint32_t i = 0; i < calls; i++) {
    w.worldTransforms.push_back(translationMatrix({float(i % 64) * 10 + shift, float(i / 64) * 10, 0, 1}));
    w.worldGroupIndices.push_back(0);
    DrawCall call;
    call.minWorldMatrix = call.maxWorldMatrix = static_cast<uint16_t>(i);
    call.triangleCount = 1 + i / alike;
    projection.addDrawCall(call);
  }
}

void BM_TransformMatching(benchmark::State& state) {
  const uint32_t calls = static_cast<uint32_t>(state.range(0));
  WorkloadRing ring;
  const uint32_t alike = static_cast<uint32_t>(state.range(1));
  fill(ring.slot(0), calls, alike, 0.0f);
  fill(ring.slot(1), calls, alike, 1.0f);
  TransformFrame frames[2];
  std::vector<uint32_t> velocities;
  bool tilesChanged = false;
  const uint32_t before = 0, now = 1;
  double matchSeconds = 0.0, hashSeconds = 0.0;
  uint64_t sink = 0;
  for (auto _ : state) {
    const double seconds = secondsOf([&] {
      frames[0].build(ring, &before, 1);
      frames[1].build(ring, &now, 1);
      frames[1].matchWithPrevious(ring, frames[0], velocities, tilesChanged);
    });
    state.SetIterationTime(seconds);
    matchSeconds += seconds;
    hashSeconds += secondsOf([&] {
      for (uint32_t slot : {before, now}) {
        const Projection& p = ring.slot(slot).framebufferPairs[0].projections[0];
        for (uint32_t d = 0; d < p.drawCallCount; d++) {
          sink += drawSignature(ring.slot(slot), p.drawCalls[d], 0, d).hash;
        }
      }
    });
    benchmark::DoNotOptimize(sink);
  }
  uint32_t matched = 0;
  for (const TransformInterpolation& r : frames[1].perWorkload[1].worldRecords) {
    matched += r.matched;
  }
  const double iterations = double(std::max<int64_t>(state.iterations(), 1));
  state.counters["us_per_1000_calls"] = matchSeconds / iterations * 1e6 * 1000.0 / calls;
  state.counters["times_signatures"] = hashSeconds > 0.0 ? matchSeconds / hashSeconds : 0.0;
  state.counters["matched"] = matched;
}
BENCHMARK(BM_TransformMatching)
    ->Args({1000, 1})
    ->Args({4000, 1})
    ->Args({1000, 8})
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();

}  // namespace
