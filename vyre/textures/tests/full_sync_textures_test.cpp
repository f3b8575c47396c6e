#include <gtest/gtest.h>

#include "hle_fixture.h"
#include "texture_cache_fixture.h"
#include "vyre/textures/texture_request_tracker.h"
#include "vyre/textures/tmem_decode.h"
#include "vyre/textures/tmem_hash.h"

namespace Vyre {
namespace {

// A State whose full syncs resolve their tiles through a texture cache.
struct FullSyncTexturesTest : Testing::TextureCacheFixture {
  void SetUp() override {
    TextureCacheFixture::SetUp();
    hle = std::make_unique<Testing::HleFixture>();
    resolver = std::make_unique<CachedTextureResolver>(*cache);
    StateSetup setup = hle->baseSetup();
    setup.textureResolver = resolver.get();
    hle->state->setup(setup);
    rdp().setColorImage(0, 2, 320, 0x100000);
    rdp().setCombine((uint64_t{0xFFFFFFFF} << 32) | (1u << 5));  // TEXEL0
  }
  void TearDown() override {
    hle.reset();
    resolver.reset();
    TextureCacheFixture::TearDown();
  }
  RDP& rdp() { return hle->state->rdp(); }

  // An 8x4 RGBA16 image in guest memory, its texels from `seed`.
  std::vector<uint16_t> image(uint32_t address, uint16_t seed) {
    std::vector<uint16_t> texels(32);
    for (uint32_t i = 0; i < texels.size(); ++i) {
      texels[i] = static_cast<uint16_t>(seed * 977 + i * 1237);
      hle->memory.half(address + 2 * i, texels[i]);
    }
    return texels;
  }
  // Loads the image into TMEM with a tile load and draws it on a rectangle.
  void drawImage(uint32_t address) {
    rdp().setTextureImage(0, 2, 8, address);
    rdp().setTile(7, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0);
    rdp().loadTile(7, 0, 0, 7 << 2, 3 << 2);
    rdp().setTile(0, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0);
    rdp().setTileSize(0, 0, 0, 7 << 2, 3 << 2);
    rdp().textureRectangle(0, 0, 32, 16, 0, 0, 0, 1024, 1024, false);
  }
  std::vector<DrawCallTile> sync() {
    hle->state->fullSync();
    const auto taken = hle->ring.tryTakeSubmitted();
    EXPECT_TRUE(taken.has_value());
    if (!taken) {
      return {};
    }
    std::vector<DrawCallTile> tiles = hle->ring.slot(*taken).drawCallTiles;
    hle->ring.release(*taken);
    return tiles;
  }

  std::unique_ptr<Testing::HleFixture> hle;
  std::unique_ptr<CachedTextureResolver> resolver;
};

TEST_F(FullSyncTexturesTest, EachTileTakesTheHashOfTheTmemItsLoadsLeftAndItsTextureIsCached) {
  const std::vector<uint16_t> first = image(0x30000, 1), second = image(0x31000, 2);
  drawImage(0x30000);
  drawImage(0x31000);  // the same TMEM bytes again, with other contents
  const std::vector<DrawCallTile> tiles = sync();
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_NE(tiles[0].key, 0u);
  EXPECT_NE(tiles[0].key, tiles[1].key);
  // The last tile's hash is that of TMEM as the full sync left it.
  EXPECT_EQ(tiles[1].key, computeTmemHash(rdp().tmem.data(), tileDescriptorOf(tiles[1]), tiles[1].sampleWidth,
                                          tiles[1].sampleHeight, 0, kCurrentHashVersion));
  // Both are in the cache once the full sync returns, decoded to the guest's texels.
  for (size_t t = 0; t < 2; ++t) {
    const std::vector<uint16_t>& texels = t == 0 ? first : second;
    const std::vector<uint8_t> pixels = decodedPixels(tiles[t].key);
    ASSERT_EQ(pixels.size(), 32u * 4);
    for (uint32_t i = 0; i < 32; ++i) {
      const Rgba8 expected = rgba5551(texels[i]);
      EXPECT_TRUE(std::equal(expected.begin(), expected.end(), &pixels[i * 4])) << "tile " << t << " texel " << i;
    }
  }

  // Drawn again in the next workload: the same keys, and nothing new is uploaded.
  drawImage(0x30000);
  const std::vector<DrawCallTile> again = sync();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].key, tiles[0].key);
  EXPECT_EQ(cache->slotCount(), 2u);
}

TEST_F(FullSyncTexturesTest, TexturesUnusedForEightWorkloadsAreRequestedAfresh) {
  image(0x30000, 3);
  drawImage(0x30000);
  const uint64_t key = sync().at(0).key;
  for (int i = 0; i < 9; ++i) {
    sync();
  }
  EXPECT_EQ(resolver->tracker().requestedHashes.count(key), 0u);
  TextureLookup found;
  EXPECT_FALSE(cache->lookupTexture(key, 0, found));
  drawImage(0x30000);
  EXPECT_EQ(sync().at(0).key, key);
  EXPECT_TRUE(cache->lookupTexture(key, 0, found));
}

}  // namespace
}  // namespace Vyre
