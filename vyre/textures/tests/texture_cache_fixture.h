#pragma once

// A texture cache on lavapipe with its two workers and the built-in shader set, beside
// the fixture's own queue for reading textures back.

#include <memory>
#include <random>
#include <vector>

#include "gpu_fixture.h"
#include "vyre/textures/guest_texture_cache.h"

namespace Vyre::Testing {

struct TextureCacheFixture : gputest::GpuFixture {
  void SetUp() override {
    GpuFixture::SetUp();
    shaders = std::make_unique<BuiltinShaderSet>(false, false);
    shaders->setupCommon(renderInterface.get(), device.get());
    direct = std::make_unique<GpuWorker>(device.get(), "Texture Direct", RenderQueueKind::DIRECT);
    copy = std::make_unique<GpuWorker>(device.get(), "Texture Copy", RenderQueueKind::COPY);
    cache = std::make_unique<GuestTextureCache>(direct.get(), copy.get(), 1, shaders.get());
  }
  void TearDown() override {
    cache.reset();
    copy.reset();
    direct.reset();
    shaders.reset();
    GpuFixture::TearDown();
  }

  // The decoded texture of a cached hash, read back as RGBA8.
  std::vector<uint8_t> decodedPixels(uint64_t hash) {
    TextureLookup found;
    EXPECT_TRUE(cache->lookupTexture(hash, 0, found));
    Texture* entry = cache->entryAt(found.index);
    if (entry == nullptr || entry->texture == nullptr) {
      ADD_FAILURE() << "no decoded texture";
      return {};
    }
    return readTexture(*entry->texture, entry->width, entry->height, RenderPixelFormat::R8G8B8A8_UNORM);
  }

  std::unique_ptr<BuiltinShaderSet> shaders;
  std::unique_ptr<GpuWorker> direct, copy;
  std::unique_ptr<GuestTextureCache> cache;
};

inline std::vector<uint8_t> randomBytes(size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(count);
  for (uint8_t& b : bytes)
    b = static_cast<uint8_t>(random());
  return bytes;
}

}  // namespace Vyre::Testing
