// The workload thread's rendering of the renderer's goal frame (about 5,000 commands,
// 2,000 vertices, 1,000 textured triangles with a texture per object, texture
// rectangles) on lavapipe, with the texture cache wired as the program wires it: draw
// calls per second through renderFrame and the time of one workload as a share of a
// 60 Hz frame (16.7 ms), against a workload of one fill measured in turn in the same
// run; the processor time of the program's own threads per frame (the rendering thread,
// the upload threads and the rest, without the driver's); and the allocations per steady
// frame of the program's code on every thread, by every allocation function, apart from
// the libraries' (lavapipe's), told apart by call stack, and the libraries' split into
// those the program's calls into the driver cause and the libraries' own. And the full
// sync of the display-list benchmark's frame with render to RAM on against the same full
// sync with it off.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>

#include "allocation_counter.h"
#include "display_list_frame.h"
#include "program_threads.h"
#include "vyre/render/ram_renderer.h"
#include "vyre/render/workload_processor.h"
#include "vyre/shaders/multisampling.h"
#include "vyre/textures/guest_texture_cache.h"
#include "vyre/textures/texture_request_tracker.h"

namespace {

using namespace Vyre;

// The renderer's objects the workload thread renders with, made on a device of its own.
struct WorkloadRendering {
  std::unique_ptr<RenderInterface> renderInterface = CreateVulkanInterface();
  std::unique_ptr<RenderDevice> device;
  std::unique_ptr<BuiltinShaderSet> shaderLibrary;
  std::unique_ptr<UberRasterPipelineSet> uber;
  std::unique_ptr<GpuWorker> worker;
  std::unique_ptr<GpuWorker> textureDirect, textureCopy;
  std::unique_ptr<GuestTextureCache> textureCache;
  std::unique_ptr<CachedTextureResolver> textureResolver;
  WorkloadUploaders uploaders;
  SharedWindowState shared;

  WorkloadRendering() {
    device = renderInterface != nullptr ? renderInterface->createDevice() : nullptr;
    if (device == nullptr) {
      return;
    }
    const RenderMultisampling multisampling = makeMultisampling(1, false);
    shaderLibrary = std::make_unique<BuiltinShaderSet>(false, true);
    shaderLibrary->setupCommon(renderInterface.get(), device.get());
    shaderLibrary->setupMultisampled(renderInterface.get(), device.get(), multisampling);
    uber = std::make_unique<UberRasterPipelineSet>(device.get(), RenderShaderEncoding::SPIRV, multisampling,
                                                   *shaderLibrary, 4);
    uber->waitForPipelines();
    worker = std::make_unique<GpuWorker>(device.get(), "Workload Graphics", RenderQueueKind::DIRECT);
    for (auto& uploader : uploaders) {
      uploader = std::make_unique<StagingUploader>(device.get());
    }
    textureDirect = std::make_unique<GpuWorker>(device.get(), "Texture Direct", RenderQueueKind::DIRECT);
    textureCopy = std::make_unique<GpuWorker>(device.get(), "Texture Copy", RenderQueueKind::COPY);
    textureCache = std::make_unique<GuestTextureCache>(textureDirect.get(), textureCopy.get(), 1, shaderLibrary.get());
    textureResolver = std::make_unique<CachedTextureResolver>(*textureCache);
    shared.renderTargets.setMultisampling(multisampling);
    shared.userConfig.resolution = ResolutionMode::Manual;
    shared.userConfig.resolutionMultiplier = 2.0;
    shared.userConfig.idleWorkActive = false;
    shared.outputWidth = 1280;
    shared.outputHeight = 960;
  }
  ~WorkloadRendering() {
    textureResolver.reset();
    textureCache.reset();
    textureCopy.reset();
    textureDirect.reset();
    for (auto& uploader : uploaders) {
      uploader.reset();
    }
  }

  // As the program sets up its workload thread: the draws sample the cache's textures.
  WorkloadRingSetup setup() {
    WorkloadRingSetup ring = makeWorkloadRingSetup(*worker, uploaders, shared, *uber, *shaderLibrary);
    ring.textureCache = textureCache.get();
    ring.palettes = cachedPalettes(textureCache.get());
    return ring;
  }
};

// A frame recorded once, its textures resolved through the cache, and kept in its ring
// slot, rendered again and again.
struct RecordedFrame {
  bench::Frame frame;
  bench::Renderer renderer;
  uint32_t slot = 0;
  uint32_t drawCalls = 0;

  RecordedFrame(bool fillOnly, TextureResolver& textures)
      : frame(fillOnly ? bench::FrameShape{} : bench::kGoalShape, !fillOnly), renderer(frame, &textures) {
    if (fillOnly) {
      frame.at = 0x10000;
      frame.command(0xFF10013F, 0x00200000);  // colour image
      frame.command(0xED000000, 0x005003C0);  // scissor
      frame.command(0xBA001402, 0x00300000);  // fill mode
      frame.command(0xF7000000, 0xF801F801);
      frame.command(0xF64FC3BC, 0x00000000);  // the whole image
      frame.command(0xE9000000, 0);
      frame.command(0xB8000000, 0);
    }
    renderer.runList();
    slot = *renderer.ring.tryTakeSubmitted();
    const Workload& w = renderer.ring.slot(slot);
    for (uint32_t p = 0; p < w.framebufferPairCount; p++) {
      drawCalls += w.framebufferPairs[p].drawCallCount;
    }
  }
};

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Processor time in seconds: of the calling thread, or of the whole process.
double cpuSeconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

constexpr uint32_t kAttributedFrames = 4;

// One allocation of the program's own, attributed: the attribution counts it as the
// program's (the driver's are seen in every frame).
bool attributionSeesTheProgram() {
  const Vyre::bench::AllocationCounts before = Vyre::bench::allocationCounts();
  Vyre::bench::attributeAllocations(true);
  auto block = std::make_unique<std::array<uint8_t, 4096>>();
  benchmark::DoNotOptimize(block.get());
  Vyre::bench::attributeAllocations(false);
  return Vyre::bench::allocationCounts().programCalls > before.programCalls;
}

void BM_RenderFrame(benchmark::State& bench) {
  WorkloadRendering rendering;
  if (rendering.device == nullptr) {
    bench.SkipWithError("no Vulkan device");
    return;
  }
  RecordedFrame full(false, *rendering.textureResolver), fill(true, *rendering.textureResolver);
  WorkloadProcessor fullProcessor(full.renderer.ring), fillProcessor(fill.renderer.ring);
  fullProcessor.prepare(rendering.setup());
  fillProcessor.prepare(rendering.setup());
  OutputSettings settings;
  readOutputSettings(rendering.shared, settings, nullptr);
  for (int i = 0; i < 3; i++) {  // targets, buffers and descriptor sets reach their sizes
    fullProcessor.renderFrame(full.slot, settings, FrameRequest{});
    fillProcessor.renderFrame(fill.slot, settings, FrameRequest{});
  }
  if (!attributionSeesTheProgram()) {
    bench.SkipWithError("an allocation of the program's was not attributed to it");
    return;
  }
  double fullTime = 0, fillTime = 0, threadTime = 0, programTime = 0, processTime = 0;
  uint64_t frames = 0;
  for (auto _ : bench) {
    const double threadBefore = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double programBefore = Vyre::bench::programThreadsCpuSeconds();
    const double processBefore = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const auto start = std::chrono::steady_clock::now();
    fullProcessor.renderFrame(full.slot, settings, FrameRequest{});
    const auto middle = std::chrono::steady_clock::now();
    threadTime += cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadBefore;
    programTime += Vyre::bench::programThreadsCpuSeconds() - programBefore;
    processTime += cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processBefore;
    fillProcessor.renderFrame(fill.slot, settings, FrameRequest{});
    fullTime += seconds(middle - start);
    fillTime += seconds(std::chrono::steady_clock::now() - middle);
    frames += 1;
  }
  // Steady frames once more, untimed (the stack walks would slow the timed ones and
  // those after them), with every allocation attributed by its stack.
  const Vyre::bench::AllocationCounts before = Vyre::bench::allocationCounts();
  Vyre::bench::attributeAllocations(true);
  for (uint32_t i = 0; i < kAttributedFrames; i++) {
    fullProcessor.renderFrame(full.slot, settings, FrameRequest{});
  }
  Vyre::bench::attributeAllocations(false);
  const Vyre::bench::AllocationCounts after = Vyre::bench::allocationCounts();
  const uint64_t programAllocations = after.programCalls - before.programCalls;
  const uint64_t libraryAllocations = after.libraryCalls - before.libraryCalls;
  const uint64_t libraryForProgram = after.libraryCallsForProgram - before.libraryCallsForProgram;
  const double perFrame = fullTime / static_cast<double>(frames);
  const double perFill = fillTime / static_cast<double>(frames);
  bench.counters["commands"] = full.frame.commands;
  bench.counters["vertices"] = full.frame.vertices;
  bench.counters["triangles"] = full.frame.triangles;
  const double n = static_cast<double>(frames);
  // Every allocation function's calls on every thread: those whose stack is the
  // program's, and apart those of the libraries (lavapipe's among them).
  bench.counters["allocations/frame"] = static_cast<double>(programAllocations) / kAttributedFrames;
  // The libraries' calls are split: those the program's own calls into the driver cause
  // (its draw recording and submission), per frame and per draw call, and the libraries'
  // own (their threads and callbacks).
  bench.counters["libraries' allocations/frame"] = static_cast<double>(libraryAllocations) / kAttributedFrames;
  bench.counters["driver allocations for the program's calls/frame"] =
      static_cast<double>(libraryForProgram) / kAttributedFrames;
  bench.counters["driver allocations for the program's calls/draw"] =
      static_cast<double>(libraryForProgram) / kAttributedFrames / std::max<uint32_t>(full.drawCalls, 1);
  bench.counters["libraries' own allocations/frame"] =
      static_cast<double>(libraryAllocations - libraryForProgram) / kAttributedFrames;
  // Processor time: of the rendering thread, of all the program's own threads (the
  // rendering thread with the upload threads and the rest, without the driver's), and
  // of the whole process.
  bench.counters["thread cpu ms"] = threadTime / n * 1e3;
  bench.counters["program threads cpu ms"] = programTime / n * 1e3;
  bench.counters["program threads' share of 16.7 ms"] = programTime / n / (1.0 / 60.0);
  bench.counters["program threads started"] = Vyre::bench::programThreadCount();
  bench.counters["library threads started"] = Vyre::bench::libraryThreadCount();
  bench.counters["process cpu ms"] = processTime / n * 1e3;
  // The objects' textures the draws sampled, each in a slot of the cache.
  bench.counters["texture cache slots"] = rendering.textureCache->slotCount();
  bench.counters["draw calls"] = full.drawCalls;
  bench.counters["draw calls/s"] = static_cast<double>(full.drawCalls) / perFrame;
  bench.counters["frame ms"] = perFrame * 1e3;
  bench.counters["share of 16.7 ms"] = perFrame / (1.0 / 60.0);
  bench.counters["fill-only frame ms"] = perFill * 1e3;
  bench.counters["ratio to fill-only frame"] = perFrame / perFill;
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

// The full sync of the frame with render to RAM on (its pairs rendered at the guest's
// resolution on a framebuffer worker, waited for and read back into guest memory,
// colour and depth) against the same full sync with it off (loads replayed, textures
// resolved, the workload handed over), alternated in one run; the lists that record
// the frame are not timed.
void BM_FullSyncRenderToRam(benchmark::State& bench) {
  WorkloadRendering rendering;
  if (rendering.device == nullptr) {
    bench.SkipWithError("no Vulkan device");
    return;
  }
  bench::Frame frame(false, false);
  bench::Renderer renderer(frame);
  GpuWorker framebufferWorker(rendering.device.get(), "Framebuffer Graphics", RenderQueueKind::DIRECT);
  GpuRamRenderer ram(renderer.ring, framebufferWorker, rendering.setup(), makeMultisampling(1, false), false);
  EmulatorConfiguration emulator;
  StateSetup setup;
  setup.interpreter = &renderer.interpreter;
  setup.workloadRing = &renderer.ring;
  setup.emulatorConfiguration = &emulator;
  setup.ramRenderer = &ram;
  renderer.state.setup(setup);
  const auto sync = [&](bool renderToRam) {
    emulator.renderToRAM = renderToRam;
    renderer.runList();
    const auto start = std::chrono::steady_clock::now();
    renderer.state.fullSync();
    const double elapsed = seconds(std::chrono::steady_clock::now() - start);
    renderer.releaseSubmitted();
    return elapsed;
  };
  for (int i = 0; i < 3; i++) {  // targets, buffers and slots reach their sizes
    sync(true);
    sync(false);
  }
  double onTime = 0, offTime = 0;
  uint64_t frames = 0;
  for (auto _ : bench) {
    const double on = sync(true);
    offTime += sync(false);
    onTime += on;
    bench.SetIterationTime(on);
    frames += 1;
  }
  const double n = static_cast<double>(std::max<uint64_t>(frames, 1));
  bench.counters["on ms"] = onTime / n * 1e3;
  bench.counters["off ms"] = offTime / n * 1e3;
  bench.counters["on/off"] = offTime > 0 ? onTime / offTime : 0.0;
  bench.counters["readbacks/frame"] = static_cast<double>(ram.readbackCount()) / (n + 3);
  bench.counters["faults"] = renderer.state.faultReports();
}
BENCHMARK(BM_FullSyncRenderToRam)->Unit(benchmark::kMillisecond)->Iterations(30)->UseManualTime();

}  // namespace
