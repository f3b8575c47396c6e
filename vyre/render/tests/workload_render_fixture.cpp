/*
 * Drives the renderer from display lists written into guest memory, and reads back what was drawn.
 * After SetUp a test starts one of three ways of rendering: the workload thread, a processor it
 * steps itself, or rendering to RAM. Small helpers then append commands at writer.address, and the
 * run methods execute the list from partStart onwards. Full syncs hand workloads over through
 * hle.ring, which links the State to the processor. Results come back from the shared render
 * targets or from the processor's own buffers.
 */
#include "workload_render_fixture.h"

namespace Vyre::testing {

// The base comes first because the steps below need its device and render interface. The sample
// count has to be final before the shader set, and later the pipelines and render targets, are
// given the multisampling.
void WorkloadRenderTest::SetUp() {
  GpuFixture::SetUp();
  multisampling = makeMultisampling(1, false);
  multisampling.sampleCount = sampleCount;
  shaderLibrary = std::make_unique<BuiltinShaderSet>(false, true);
  shaderLibrary->setupCommon(renderInterface.get(), device.get());
  shaderLibrary->setupMultisampled(renderInterface.get(), device.get(), multisampling);
  worker = std::make_unique<GpuWorker>(device.get(), "Workload Graphics", RenderQueueKind::DIRECT);
  for (auto& uploader : uploaders) {
    uploader = std::make_unique<StagingUploader>(device.get());
  }
  shared = std::make_unique<SharedWindowState>();
  shared->renderTargets.setMultisampling(multisampling);
  configure(1.0f);
}

// Users go before what they use: the RAM renderer before its worker, and the processor before the
// shared state, uploaders, pipelines and shaders it was given by reference. The base, which
// provides the device, goes last.
void WorkloadRenderTest::TearDown() {
  ramRenderer.reset();
  framebufferWorker.reset();
  processor.reset();
  shared.reset();
  for (auto& uploader : uploaders) {
    uploader.reset();
  }
  uber.reset();
  worker.reset();
  shaderLibrary.reset();
  GpuFixture::TearDown();
}

void WorkloadRenderTest::configure(float resolutionScale, uint32_t outputWidth, uint32_t outputHeight,
                                   bool expandAspect) {
  // The workload thread may already be reading this configuration, so a test can change it between
  // workloads only under the lock.
  std::lock_guard lock(shared->lock);
  shared->userConfig.resolution = ResolutionMode::Manual;
  shared->userConfig.resolutionMultiplier = resolutionScale;
  shared->userConfig.aspectRatio = expandAspect ? AspectRatioMode::Expand : AspectRatioMode::Original;
  shared->userConfig.idleWorkActive = false;
  shared->outputWidth = outputWidth;
  shared->outputHeight = outputHeight;
}

// With a store, its own uber set is drawn with and the fixture's is not made. The store is
// captured as a raw pointer here and in the State's callback context, so it must outlive both
// uses.
void WorkloadRenderTest::startProcessing(uint32_t uberThreads, SpecializedShaderStore* store) {
  if (store == nullptr) {
    makeUberPipelines(uberThreads);
  }
  processor = std::make_unique<WorkloadProcessor>(hle.ring);
  UberRasterPipelineSet& pipelines = store != nullptr ? *store->uberPipelines() : *uber;
  WorkloadRingSetup setup = makeWorkloadRingSetup(*worker, uploaders, *shared, pipelines, *shaderLibrary);
  if (store != nullptr) {
    StateSetup stateSetup = hle.baseSetup();
    stateSetup.offerShaderKey = &SpecializedShaderStore::offerKey;
    stateSetup.shaderKeyContext = store;
    hle.state->setup(stateSetup);
    setup.specializedPipelines = [store](const RenderParams& key) { return store->pipelineOf(key); };
  }
  setup.textureCache = textureCache;
  setup.palettes = cachedPalettes(textureCache);
  // Comes last, since the texture cache, palettes and pipeline lookup must be in the setup before
  // the thread begins.
  processor->start(setup);
}

void WorkloadRenderTest::makeUberPipelines(uint32_t threads) {
  const auto creation =
      threads == 0 ? UberRasterPipelineSet::Creation::OnDemand : UberRasterPipelineSet::Creation::Ahead;
  uber = std::make_unique<UberRasterPipelineSet>(device.get(), RenderShaderEncoding::SPIRV, multisampling,
                                                 *shaderLibrary, threads, uberCreator, creation);
}

// Keeps an uber set the test has already made, for instance one built on several threads, and
// otherwise makes one on demand. The State receives a plain pointer to the renderer, which the
// fixture continues to own.
void WorkloadRenderTest::startRenderingToRam(StateSetup setup) {
  if (uber == nullptr) {
    makeUberPipelines();
  }
  framebufferWorker = std::make_unique<GpuWorker>(device.get(), "Framebuffer Graphics", RenderQueueKind::DIRECT);
  WorkloadRingSetup ringSetup = makeWorkloadRingSetup(*worker, uploaders, *shared, *uber, *shaderLibrary);
  ringSetup.textureCache = textureCache;
  ringSetup.palettes = cachedPalettes(textureCache);
  ramRenderer = std::make_unique<GpuRamRenderer>(hle.ring, *framebufferWorker, ringSetup, multisampling, false);
  setup.ramRenderer = ramRenderer.get();
  hle.state->setup(setup);
  hle.emulator.renderToRAM = true;
}

// The command stores the width less one, so 320 goes in as 319; a width of 0 would wrap and
// overwrite the other fields.
void WorkloadRenderTest::colourImage(uint8_t siz, uint32_t width, uint32_t address) {
  writer(0xFF000000u | (uint32_t{siz} << 19) | (width - 1), address);
}

// Sizes are sent in quarter pixels: 320 x 240 goes in as 1280 and 960.
void WorkloadRenderTest::scissor(uint32_t width, uint32_t height) {
  writer(0xED000000u, (width * 4) << 12 | height * 4);
}

void WorkloadRenderTest::fillMode() { writer(0xBA001402u, 3u << 20); }

// The first word of the rectangle holds the lower right corner and the second the upper left, both
// in quarter pixels. The colour command has to come before it.
void WorkloadRenderTest::fillRectangle(uint32_t color, uint32_t ulx, uint32_t uly, uint32_t lrx, uint32_t lry) {
  writer(0xF7000000u, color);
  writer(0xF6000000u | (lrx * 4) << 12 | lry * 4, (ulx * 4) << 12 | uly * 4);
}

void WorkloadRenderTest::shadeMode(uint32_t otherModeLow, uint32_t geometryMode) {
  writer(0xBA001402u, 0);  // one cycle
  writer(0xB9000020u, otherModeLow);
  writer(kShadeCombinerW0, kShadeCombinerW1);
  // Clears the whole geometry mode first, so that exactly the given bits are set and none remain
  // from an earlier call.
  writer(0xB6000000u, 0xFFFFFFFF);
  writer(0xB7000000u, geometryMode);
}

void WorkloadRenderTest::screenTransforms() {
  // Scale and translation are in quarter pixels: 512 is 128 and 640 is 160. The projection divides
  // by 128 and the viewport multiplies by it again, so guest x = 40 lands at 40 + 160 = 200.
  const uint16_t viewport[8] = {512, 512, 511, 0, 640, 480, 511, 0};
  for (uint32_t i = 0; i < 8; i++) {
    hle.memory.half(kViewport + 2 * i, viewport[i]);
  }
  const float projection[16] = {1.0f / 128, 0, 0, 0, 0, 1.0f / 128, 0, 0, 0, 0, 1.0f / 1024, 0, 0, 0, 0, 1};
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  hle.memory.matrix(kProjection, projection);
  hle.memory.matrix(kModelView, identity);
  writer(0x03800010u, kViewport);
  writer(0x01030040u, kProjection);
  writer(0x01020040u, kModelView);
}

// Undoes screenTransforms, so positions are true screen pixels only under those matrices. Guest
// coordinates are whole numbers: screen x = 10.5 gives -149.5, which rounds to -150 and is drawn
// at 10. Bytes 6 to 11 of a vertex are not written.
void WorkloadRenderTest::writeVertices(uint32_t address, const ScreenVertex* vertices, uint32_t count) {
  for (uint32_t i = 0; i < count; i++) {
    const uint32_t v = address + 16 * i;
    hle.memory.half(v, static_cast<uint16_t>(static_cast<int16_t>(std::lround(vertices[i].x - 160))));
    hle.memory.half(v + 2, static_cast<uint16_t>(static_cast<int16_t>(std::lround(120 - vertices[i].y))));
    hle.memory.half(v + 4, static_cast<uint16_t>(vertices[i].z));
    hle.memory.word(v + 12, vertices[i].rgba);
  }
}

void WorkloadRenderTest::loadVertices(const std::vector<ScreenVertex>& vertices) {
  const uint32_t n = static_cast<uint32_t>(vertices.size());
  writeVertices(kVertexData, vertices.data(), n);
  // The count less one sits above the byte size: three vertices give 2 << 20 | 48. It has four
  // bits before the opcode byte begins, so the list must hold 1 to 16 vertices.
  writer(0x04000000u | (n - 1) << 20 | n * 16, kVertexData);
}

// The vertices are written to memory at once, but the commands are not read until the list runs.
// Triangles in the same part therefore need different firstVertex values, three apart, or the
// later one overwrites the earlier one's corners.
void WorkloadRenderTest::triangle(const std::array<ScreenVertex, 3>& vertices, uint32_t firstVertex) {
  const uint32_t address = kVertexData + 16 * firstVertex;
  writeVertices(address, vertices.data(), 3);
  writer(0x04200030u, address);  // three vertices into slots 0 to 2
  // Corners are given as slot numbers times ten: 0, 10 and 20 are slots 0, 1 and 2.
  writer(0xBF000000u, (0u << 16) | (10u << 8) | 20u);
}

void WorkloadRenderTest::runPart() {
  writer(0xB8000000u, 0);
  hle.run(partStart);
  partStart = writer.address;
}

// Once the last workload is processed, the writer goes back to kList and the next list reuses the
// same memory.
void WorkloadRenderTest::runAndRender() {
  writer(0xE9000000u, 0);
  writer(0xB8000000u, 0);
  hle.run(partStart);
  partStart = kList;
  hle.ring.waitForProcessed(hle.state->lastWorkloadId());
  writer.address = kList;
  hle.startTask();
}

void WorkloadRenderTest::prepareProcessing() {
  makeUberPipelines();
  processor = std::make_unique<WorkloadProcessor>(hle.ring);
  processor->prepare(makeWorkloadRingSetup(*worker, uploaders, *shared, *uber, *shaderLibrary));
}

// The caller owns the returned slot: it must release it to the ring and start the next task, as
// renderTaken does.
std::optional<uint32_t> WorkloadRenderTest::runAndTake() {
  writer(0xE9000000u, 0);
  writer(0xB8000000u, 0);
  hle.run(partStart);
  partStart = writer.address = kList;
  return hle.ring.tryTakeSubmitted();
}

void WorkloadRenderTest::renderTaken(const std::function<void(Workload&)>& edit) {
  const std::optional<uint32_t> slot = runAndTake();
  // On failure this returns from renderTaken alone, so the calling test carries on.
  ASSERT_TRUE(slot.has_value());
  edit(hle.ring.slot(*slot));
  OutputSettings settings;
  readOutputSettings(*shared, settings, processor.get());
  processor->renderFrame(*slot, settings, FrameRequest{});
  hle.ring.release(*slot);
  hle.startTask();
}

RenderTarget& WorkloadRenderTest::colourTarget(uint32_t address, uint32_t width, uint8_t siz) {
  return shared->renderTargets.get({address, width, siz, RenderTarget::kColor}, false);
}

ReadPixels WorkloadRenderTest::readColour(uint32_t address, uint32_t width, uint8_t siz) {
  // Held through the lookup and the copy, so the target cannot be changed by a thread that takes
  // the same mutex.
  std::lock_guard lock(shared->framebufferMutex);
  RenderTarget& target = colourTarget(address, width, siz);
  ReadPixels pixels;
  pixels.width = target.width;
  pixels.height = target.height;
  // A target without a texture yields its size but no pixels, so at() must not be called on that
  // result.
  if (target.texture != nullptr) {
    pixels.rgba = readTexture(*target.texture, target.width, target.height, RenderPixelFormat::R8G8B8A8_UNORM);
  }
  return pixels;
}

// Copies the slot's first compute output, 16 bytes per position, to a buffer the CPU can read. The
// copy must have finished before the bytes are read, and count must not exceed the positions in
// the buffer.
std::vector<Float4> WorkloadRenderTest::readScreenPositions(uint32_t slot, uint32_t count) {
  const ComputeOutput& output = processor->slotBuffers[slot].computeOutputs[0];
  auto readback = makeBuffer(uint64_t{count} * 16, RenderHeapKind::READBACK);
  begin();
  list->copyBufferRegion({readback.get(), 0}, {output.buffer.get(), 0}, uint64_t{count} * 16);
  submitAndWait();
  const std::vector<uint8_t> bytes = readBuffer(*readback, uint64_t{count} * 16);
  std::vector<Float4> positions(count);
  std::memcpy(positions.data(), bytes.data(), bytes.size());
  return positions;
}

}  // namespace Vyre::testing
