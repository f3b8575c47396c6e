// Time per frame of presenting a guest framebuffer into a 1920 x 1080 swap chain through
// the whole present path (screen update, present ring, upload and decode of the guest
// bytes, VI picture, present), as a multiple of copying that 1080p frame once. The copy
// is the one the offscreen swap chain makes of every presented image into host memory,
// measured on the same device after every frame, so a ratio of r means the present pass
// itself costs r - 1 frame copies. The label names the device. On lavapipe the present is
// bound by lavapipe's rasteriser and blit, which run on the host's processors (its blit
// alone costs two to twelve frame copies, bench_render_blit_stretch): the present's goal
// is not held there, and the ratio is what lavapipe gives, not what the present pass asks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "headless_renderer.h"
#include "rounds.h"
#include "vyre/gpu/render_format.h"

namespace {

using namespace Vyre;
using bench::secondsOf;
using Vyre::testing::HeadlessRenderer;

constexpr uint32_t kWidth = 1920, kHeight = 1080;
constexpr RenderPixelFormat kFormat = RenderPixelFormat::B8G8R8A8_UNORM;

HeadlessRenderer& renderer() {
  static HeadlessRenderer instance(kWidth, kHeight);
  if (instance.result != SetupResult::Success) {
    std::fprintf(stderr, "The renderer could not be set up (result %u).\n", static_cast<uint32_t>(instance.result));
    std::exit(1);
  }
  instance.keepPixels = false;
  return instance;
}

// One 1080p image and the host-visible buffer it is copied into.
struct FrameCopy {
  std::unique_ptr<RenderCommandQueue> queue;
  std::unique_ptr<RenderCommandList> list;
  std::unique_ptr<RenderCommandFence> fence;
  std::unique_ptr<RenderTexture> image;
  std::unique_ptr<RenderBuffer> readback;

  explicit FrameCopy(RenderDevice& device)
      : queue(device.createCommandQueue(RenderQueueKind::DIRECT)),
        list(queue->createCommandList(RenderQueueKind::DIRECT)),
        fence(device.createCommandFence()),
        image(device.createTexture(RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, kWidth, kHeight, 1, 1, kFormat,
                                                     RenderTextureUsage::RENDER_TARGET))) {
    RenderBufferSpec bufferSpec;
    bufferSpec.size = uint64_t{kWidth} * kHeight * RenderFormatSize(kFormat);
    bufferSpec.heapKind = RenderHeapKind::READBACK;
    readback = device.createBuffer(bufferSpec);
  }

  void copyAndWait() {
    list->begin();
    const RenderBufferTransition toWrite[] = {{readback.get(), RenderBufferAccess::WRITE}};
    const RenderTextureTransition toCopy[] = {{image.get(), RenderTextureState::COPY_SOURCE}};
    list->barriers(RenderStageMask::COPY, toWrite, 1, toCopy, 1);
    list->copyTextureRegion(RenderCopyLocation::PlacedFootprint(readback.get(), kFormat, kWidth, kHeight, 1, kWidth),
                            RenderCopyLocation::Subresource(image.get()), 0, 0, 0);
    const RenderBufferTransition toRead[] = {{readback.get(), RenderBufferAccess::READ}};
    list->barriers(RenderStageMask::COPY, toRead, 1, nullptr, 0);
    list->end();
    const RenderCommandList* lists[] = {list.get()};
    queue->executeCommandLists(lists, 1, nullptr, 0, nullptr, 0, fence.get());
    queue->waitForCommandFence(fence.get());
  }
};

// range(0): the guest framebuffer's bits per pixel (16: 320 x 240, 32: 640 x 480).
void BM_PresentFrame1080p(benchmark::State& state) {
  HeadlessRenderer& r = renderer();
  const bool wide = state.range(0) == 32;
  constexpr uint32_t address = 0x100000;
  const testing::ViPicture picture = wide ? testing::picture32(address) : testing::picture16(address);
  const uint32_t bytes = wide ? 640 * 480 * 4 : 320 * 240 * 2;
  for (uint32_t offset = 0; offset < bytes; offset += 4) {
    r.write32(address + offset, offset * 2654435761u);
  }
  r.setVi(picture);
  FrameCopy copy(*Vyre::testing::ApplicationProbe::device(*r.app));
  state.SetLabel(Vyre::testing::ApplicationProbe::device(*r.app)->getDescription().name);
  copy.copyAndWait();
  // Counted over every run of the benchmark, so that no run starts with the picture the
  // previous one ended with (an unchanged picture is not presented again).
  static uint32_t frame = 0;
  // Each frame is followed by one copy, so that both are measured under the same load.
  double presentSeconds = 0.0, copySeconds = 0.0;
  for (auto _ : state) {
    bool presented = false;
    const double seconds = secondsOf([&] {
      // A new picture each time, as the game draws one: the first word changes.
      r.write32(address, ++frame);
      const uint64_t shown = r.frameCount();
      r.app->submitScreenUpdate();
      presented = r.waitForFrames(shown + 1);
    });
    if (!presented) {
      state.SkipWithError("no frame was presented");
      break;
    }
    state.SetIterationTime(seconds);
    presentSeconds += seconds;
    copySeconds += secondsOf([&] { copy.copyAndWait(); });
  }
  const double iterations = double(std::max<int64_t>(state.iterations(), 1));
  state.counters["copy_ms"] = copySeconds / iterations * 1e3;
  state.counters["times_frame_copy"] = copySeconds > 0.0 ? presentSeconds / copySeconds : 0.0;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PresentFrame1080p)
    ->Arg(16)
    ->Arg(32)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Apply(bench::threeRounds);

}  // namespace
