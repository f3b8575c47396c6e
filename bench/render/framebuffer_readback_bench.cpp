// Readback of a rendered 640 x 480 framebuffer into guest memory (encode on the GPU,
// copy to a host-visible buffer, write into guest memory in the guest's byte order), in
// MB/s of guest bytes, as a share of the raw path over the same device: copying the
// target's texels to a host-visible buffer and from there into host memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "headless_renderer.h"
#include "vyre/render/framebuffer_record.h"
#include "vyre/render/render_target.h"

namespace {

using namespace Vyre;
using Vyre::testing::HeadlessRenderer;

constexpr uint32_t kWidth = 640, kHeight = 480;

// The renderer is built on the first call and shared by the 16-bit and 32-bit runs. A failed setup
// ends the process, since a returned reference cannot report it.
HeadlessRenderer& renderer() {
  static HeadlessRenderer instance(kWidth, kHeight);
  if (instance.result != SetupResult::Success) {
    std::fprintf(stderr, "The renderer could not be set up (result %u).\n", static_cast<uint32_t>(instance.result));
    std::exit(1);
  }
  return instance;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FramebufferReadback(benchmark::State& state) {
  Application& app = *renderer().app;
  GpuWorker& worker = *Vyre::testing::ApplicationProbe::framebufferWorker(app);
  const BuiltinShaderSet& library = *Vyre::testing::ApplicationProbe::shaderLibrary(app);
  // The size code stands for 4 << siz bits a pixel: 2 gives 16 and 3 gives 32.
  const uint8_t siz = static_cast<uint8_t>(state.range(0) == 32 ? 3 : 2);
  RenderTarget target(0x100000, RenderTarget::kColor, RenderMultisampling{}, library.highPrecisionColor);
  FramebufferRecord record;
  record.address = 0x100000;
  record.width = kWidth;
  record.siz = siz;
  const uint64_t bytes = uint64_t{kHeight} * record.rowBytes(kWidth);
  // Index 0 is guest address 0, so the record's address can serve as an offset into the vector,
  // which ends with the framebuffer's last row.
  std::vector<uint8_t> guest(0x100000 + bytes);
  {
    GpuWorkerExecution execution(worker);
    target.resize(worker, kWidth, kHeight);
    target.clearColorTarget(worker);
  }
  // The raw path: the target's texels into a host-visible buffer and into host memory.
  RenderBufferSpec bufferSpec;
  // The size follows the target's texels, not the guest's pixels: 640 * 480 * 8 = 2,457,600 bytes
  // in high precision, else 1,228,800, the same for both arguments.
  bufferSpec.size = uint64_t{kWidth} * kHeight * (library.highPrecisionColor ? 8 : 4);
  bufferSpec.heapKind = RenderHeapKind::READBACK;
  const std::unique_ptr<RenderBuffer> raw = worker.device->createBuffer(bufferSpec);
  std::vector<uint8_t> host(bufferSpec.size);
  double readbackSeconds = 0.0, rawSeconds = 0.0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    record.transfer.startWorkload();
    {
      GpuWorkerExecution execution(worker);
      record.queueReadback(worker, target, kWidth, 0, kHeight, 0, 1, library);
    }
    // Runs after the block above has closed the worker's execution, and inside the timed span, so
    // the write into guest memory counts towards the readback.
    if (!record.finishReadback(guest.data(), guest.size(), kWidth, 0, kHeight)) {
      state.SkipWithError("the readback was not written");
      return;
    }
    const double seconds = secondsSince(start);
    readbackSeconds += seconds;
    // Only the readback is reported as the iteration's time; the raw copy below runs in the same
    // iteration but is summed apart.
    state.SetIterationTime(seconds);

    start = std::chrono::steady_clock::now();
    {
      GpuWorkerExecution execution(worker);
      RenderCommandList& list = *worker.commandList;
      const RenderBufferTransition toWrite[] = {{raw.get(), RenderBufferAccess::WRITE}};
      const RenderTextureTransition toCopy[] = {{target.texture.get(), RenderTextureState::COPY_SOURCE}};
      list.barriers(RenderStageMask::COPY, toWrite, 1, toCopy, 1);
      // The row width equals kWidth, so rows are packed without padding and fill exactly the
      // buffer's size.
      list.copyTextureRegion(RenderCopyLocation::PlacedFootprint(raw.get(), target.format, kWidth, kHeight, 1, kWidth),
                             RenderCopyLocation::Subresource(target.texture.get(), 0), 0, 0, 0);
    }
    if (const void* mapped = raw->map()) {
      std::memcpy(host.data(), mapped, host.size());
      raw->unmap();
    }
    rawSeconds += secondsSince(start);
  }
  // At least 1, so the division for raw_copy_ms cannot be by zero.
  const double iterations = double(std::max<int64_t>(state.iterations(), 1));
  state.counters["readback_MBps"] = readbackSeconds > 0.0 ? double(bytes) * iterations / readbackSeconds / 1e6 : 0.0;
  state.counters["raw_copy_ms"] = rawSeconds / iterations * 1e3;
  // Both sums cover the same iterations, so their count cancels out: 1 ms raw against 2 ms of
  // readback gives 0.5, and higher is better.
  state.counters["share_of_raw_copy"] = readbackSeconds > 0.0 ? rawSeconds / readbackSeconds : 0.0;
  state.SetBytesProcessed(int64_t(bytes) * state.iterations());
}
BENCHMARK(BM_FramebufferReadback)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
