#pragma once

// The workload rendering fixture with a texture cache: the State resolves its tiles
// through the cache and the workload thread samples its textures.

#include <memory>

#include "vyre/textures/guest_texture_cache.h"
#include "vyre/textures/texture_request_tracker.h"
#include "workload_render_fixture.h"

namespace Vyre::testing {

class TexturedRenderTest : public WorkloadRenderTest {
 protected:
  explicit TexturedRenderTest(uint32_t familyId = 2) : WorkloadRenderTest(familyId) {}
  void SetUp() override {
    WorkloadRenderTest::SetUp();
    direct = std::make_unique<GpuWorker>(device.get(), "Texture Direct", RenderQueueKind::DIRECT);
    copy = std::make_unique<GpuWorker>(device.get(), "Texture Copy", RenderQueueKind::COPY);
    cache = std::make_unique<GuestTextureCache>(direct.get(), copy.get(), 1, shaderLibrary.get());
    resolver = std::make_unique<CachedTextureResolver>(*cache);
    StateSetup setup = hle.baseSetup();
    setup.textureResolver = resolver.get();
    hle.state->setup(setup);
    textureCache = cache.get();
    startProcessing();
    colourImage(2, 320);
    scissor(320, 240);
  }
  void TearDown() override {
    processor.reset();
    resolver.reset();
    cache.reset();
    copy.reset();
    direct.reset();
    WorkloadRenderTest::TearDown();
  }

  std::unique_ptr<GpuWorker> direct, copy;
  std::unique_ptr<GuestTextureCache> cache;
  std::unique_ptr<CachedTextureResolver> resolver;
};

// The renderer as a guest-code test drives it outside a test of its own: display lists of
// the game's microcode family, draws sampling the texture cache, every full sync's
// workload rendered to guest memory.
struct GuestListRenderer : TexturedRenderTest {
  GuestListRenderer() : TexturedRenderTest(7) {}
  void TestBody() override {}
  void SetUp() override {
    TexturedRenderTest::SetUp();
    StateSetup setup = hle.baseSetup();
    setup.textureResolver = resolver.get();
    setup.enhancementConfiguration = &enhancement;
    startRenderingToRam(setup);
  }
  void TearDown() override {
    ramRenderer.reset();  // before the texture cache its draws sample
    TexturedRenderTest::TearDown();
  }
  using TexturedRenderTest::hle;
  using TexturedRenderTest::writer;
  // The enhancements the State renders with (the defaults unless a test changes them).
  EnhancementConfiguration enhancement;
};

}  // namespace Vyre::testing
