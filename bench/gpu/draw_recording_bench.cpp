// Cost per draw of recording (a scissor, push constants and a draw into one framebuffer,
// or the scissor and a draw whose per-draw value is its first instance, the constants
// pushed once) and of submitting and waiting for a list of such draws, in wall time; and
// the driver's allocations per recorded draw (every allocation function, attributed by
// call stack to the driver working for the recording), counted in one recording after
// the timed ones.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "allocation_counter.h"
#include "depth_position_vert_spv.h"
#include "solid_frag_spv.h"
#include "vyre/gpu/render_interface.h"

namespace {

using namespace Vyre;

struct DrawScene {
  std::unique_ptr<RenderInterface> renderInterface;
  std::unique_ptr<RenderDevice> device;
  std::unique_ptr<RenderCommandQueue> queue;
  std::unique_ptr<RenderCommandList> list;
  std::unique_ptr<RenderCommandList> emptyList;  // the baseline's: a pass with no draws
  std::unique_ptr<RenderCommandFence> fence;
  std::unique_ptr<RenderTexture> target;
  std::unique_ptr<RenderFramebuffer> framebuffer;
  std::unique_ptr<RenderShader> vertexShader;
  std::unique_ptr<RenderShader> pixelShader;
  std::unique_ptr<RenderPipelineLayout> layout;
  std::unique_ptr<RenderPipeline> pipeline;

  DrawScene() {
    renderInterface = CreateVulkanInterface();
    device = renderInterface != nullptr ? renderInterface->createDevice() : nullptr;
    if (device == nullptr) {
      std::fprintf(stderr, "No Vulkan device for the benchmark.\n");
      std::exit(1);
    }
    queue = device->createCommandQueue(RenderQueueKind::DIRECT);
    list = queue->createCommandList(RenderQueueKind::DIRECT);
    emptyList = queue->createCommandList(RenderQueueKind::DIRECT);
    fence = device->createCommandFence();
    target =
        device->createTexture(RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, 64, 64, 1, 1,
                                                RenderPixelFormat::R8G8B8A8_UNORM, RenderTextureUsage::RENDER_TARGET));
    const RenderTexture* attachments[] = {target.get()};
    RenderFramebufferSpec framebufferSpec;
    framebufferSpec.colorAttachments = attachments;
    framebufferSpec.colorAttachmentsCount = 1;
    framebuffer = device->createFramebuffer(framebufferSpec);
    vertexShader = device->createShader(depth_position_vert_spv, sizeof(depth_position_vert_spv), "main",
                                        RenderShaderEncoding::SPIRV);
    pixelShader = device->createShader(solid_frag_spv, sizeof(solid_frag_spv), "main", RenderShaderEncoding::SPIRV);
    RenderPushConstantRange range;
    range.size = 20;
    range.stageFlags = RenderShaderStage::VERTEX | RenderShaderStage::PIXEL;
    RenderLayoutSpec layoutSpec;
    layoutSpec.pushConstantRanges = &range;
    layoutSpec.pushConstantRangeCount = 1;
    layout = device->createPipelineLayout(layoutSpec);
    RenderGraphicsPipelineSpec desc;
    desc.pipelineLayout = layout.get();
    desc.vertexShader = vertexShader.get();
    desc.pixelShader = pixelShader.get();
    desc.renderTargetFormat[0] = RenderPixelFormat::R8G8B8A8_UNORM;
    desc.renderTargetCount = 1;
    desc.depthClipEnabled = true;
    pipeline = device->createGraphicsPipeline(desc);
  }

  // Records `draws` tiny draws (each covering one pixel) into the list, or into `into`;
  // with `pushPerDraw` off the constants are pushed once and each draw's own value is its
  // first instance.
  void record(int64_t draws, bool pushPerDraw = true) { record(draws, *list, pushPerDraw); }
  void record(int64_t draws, RenderCommandList& into, bool pushPerDraw = true) {
    RenderCommandList* list = &into;
    list->begin();
    const RenderTextureTransition toWrite[] = {{target.get(), RenderTextureState::COLOR_WRITE}};
    list->barriers(RenderStageMask::GRAPHICS, nullptr, 0, toWrite, 1);
    list->setFramebuffer(framebuffer.get());
    const RenderViewport viewport = {0, 0, 64, 64, 0, 1};
    list->setViewports(&viewport, 1);
    list->setPipeline(pipeline.get());
    list->setGraphicsPipelineLayout(layout.get());
    struct {
      float colour[4];
      float depth;
    } params = {{1, 0, 0, 1}, 0.5f};
    if (!pushPerDraw) {
      list->setGraphicsPushConstants(0, &params);
    }
    for (int64_t i = 0; i < draws; i++) {
      const RenderRect scissor = {int32_t(i % 64), int32_t((i / 64) % 64), int32_t(i % 64 + 1),
                                  int32_t((i / 64) % 64 + 1)};
      list->setScissors(&scissor, 1);
      if (pushPerDraw) {
        params.colour[1] = float(i % 256) / 255.0f;
        list->setGraphicsPushConstants(0, &params);
        list->drawInstanced(3, 1, 0, 0);
      } else {
        list->drawInstanced(3, 1, 0, static_cast<uint32_t>(i));
      }
    }
    list->end();
  }

  void submitAndWait() { submitAndWait(*list); }
  void submitAndWait(const RenderCommandList& which) {
    const RenderCommandList* lists[] = {&which};
    queue->executeCommandLists(lists, 1, nullptr, 0, nullptr, 0, fence.get());
    queue->waitForCommandFence(fence.get());
  }
};

DrawScene& scene() {
  static DrawScene instance;
  return instance;
}

// range(0): draws; range(1): 1 to push the constants before every draw, 0 to push them
// once and give each draw its value as its first instance.
void BM_RecordDraws(benchmark::State& state) {
  DrawScene& s = scene();
  const int64_t draws = state.range(0);
  const bool pushPerDraw = state.range(1) == 1;
  state.SetLabel(pushPerDraw ? "push per draw" : "first instance per draw");
  for (auto _ : state) {
    s.record(draws, pushPerDraw);
  }
  s.submitAndWait();
  // One recording more, untimed, with every allocation attributed.
  const Vyre::bench::AllocationCounts before = Vyre::bench::allocationCounts();
  Vyre::bench::attributeAllocations(true);
  s.record(draws, pushPerDraw);
  Vyre::bench::attributeAllocations(false);
  const Vyre::bench::AllocationCounts after = Vyre::bench::allocationCounts();
  s.submitAndWait();
  state.SetItemsProcessed(state.iterations() * draws);
  state.counters["ns_per_draw"] =
      benchmark::Counter(double(state.iterations() * draws), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["driver allocations/draw"] =
      double(after.libraryCallsForProgram - before.libraryCallsForProgram) / double(draws);
}
BENCHMARK(BM_RecordDraws)->ArgsProduct({{100, 1000, 10000}, {1, 0}})->Unit(benchmark::kMicrosecond);

// Submitting a recorded list and waiting for the GPU to finish it: the time is the
// wall clock's (the calling thread mostly sleeps in the fence wait, so its CPU time
// says nothing), per draw and as a multiple of submitting an empty list, each submit of
// the draws followed by one of the empty list so that the machine's load weighs on both
// alike.
void BM_SubmitDraws(benchmark::State& state) {
  DrawScene& s = scene();
  const int64_t draws = state.range(0);
  s.record(0, *s.emptyList);
  // The lists stay recorded: each iteration submits the same draws again.
  s.record(draws);
  const auto timed = [](const auto& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  double drawSeconds = 0.0, emptySeconds = 0.0;
  for (auto _ : state) {
    const double seconds = timed([&] { s.submitAndWait(); });
    state.SetIterationTime(seconds);
    drawSeconds += seconds;
    emptySeconds += timed([&] { s.submitAndWait(*s.emptyList); });
  }
  const double n = double(std::max<int64_t>(state.iterations(), 1));
  state.SetItemsProcessed(state.iterations() * draws);
  state.counters["ns_per_draw"] = drawSeconds / n * 1e9 / double(draws);
  state.counters["empty_submit_us"] = emptySeconds / n * 1e6;
  state.counters["times_empty_submit"] = emptySeconds > 0.0 ? drawSeconds / emptySeconds : 0.0;
}
BENCHMARK(BM_SubmitDraws)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
