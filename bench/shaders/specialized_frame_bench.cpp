// Frame time of one workload (thirty triangles under thirty raster keys at four times
// the native resolution, through the whole display-list and workload path on lavapipe)
// drawn with the specialised variants, as a share of the same frame drawn with the uber
// pipelines only, measured frame by frame in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "keyed_frame.h"

namespace {

using namespace Vyre;
using namespace Vyre::testing;

class FrameHarness : public KeyedFrameTest {
 public:
  void TestBody() override {}

  void open() {
    SetUp();
    configure(4.0f);
    store = std::make_unique<SpecializedShaderStore>(4, 2);
    store->setup(device.get(), RenderShaderEncoding::SPIRV, *shaderLibrary, multisampling);
    startProcessing(2, store.get());
    keys = randomDrawKeys(22);
    drawKeyedFrame(keys);
    if (!waitForVariants(*store, kKeyedTriangles)) {
      std::fprintf(stderr, "The store did not build the frame's variants.\n");
      std::exit(1);
    }
  }

  void close() {
    processor.reset();
    store.reset();
    TearDown();
  }

  double frameSeconds(bool uberOnly) {
    processor->ubershadersOnly = uberOnly;
    const auto start = std::chrono::steady_clock::now();
    drawKeyedFrame(keys);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  std::unique_ptr<SpecializedShaderStore> store;
  std::vector<DrawKey> keys;
};

void BM_SpecializedFrame(benchmark::State& state) {
  FrameHarness harness;
  harness.open();
  harness.frameSeconds(true);
  harness.frameSeconds(false);
  double uber = 0, specialised = 0;
  for (auto _ : state) {
    uber += harness.frameSeconds(true);
    const double seconds = harness.frameSeconds(false);
    specialised += seconds;
    state.SetIterationTime(seconds);
  }
  harness.close();
  const double frames = static_cast<double>(state.iterations());
  state.counters["uber_ms"] = uber / frames * 1e3;
  state.counters["specialised_ms"] = specialised / frames * 1e3;
  state.counters["ratio_to_uber"] = specialised / uber;
}
BENCHMARK(BM_SpecializedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
