// The quad cache and the player raster cache: reuse by size and by raster, ageing per
// frame, eviction and what a full cache answers.

#include <gtest/gtest.h>

#include "data/hud_sprites.h"
#include "sprite_fixture.h"
#include "system_library_testing/test_cartridge.h"

namespace game {
namespace sprite_caches_test {
namespace {

using testing::SpriteTest;

class SpriteCacheTest : public SpriteTest {
 protected:
  // A hint word per raster.
  guest::addr_t hint(int32_t value = -1) {
    const guest::addr_t at = place(4);
    guest::store<int32_t>(rdram, at, value);
    return at;
  }
};

TEST_F(SpriteCacheTest, QuadsAreBuiltPerSizeFromTheTemplate) {
  // The template's lower vertices sit at y = -3, z = 7, flag 0x55, colour 0x11223344.
  for (uint32_t v = 0; v < 4; ++v) {
    const SpriteVertex vertex(rdram, data::kSpriteQuadTemplate + 16 * v);
    vertex.y() = -3;
    vertex.z() = 7;
    vertex.flag() = 0x55;
    for (int i = 0; i < 4; ++i)
      vertex.color(i) = static_cast<uint8_t>(0x11 * (i + 1));
  }
  const guest::addr_t first = hint();
  const guest::addr_t quad = sprite_quad_for_size(rdram, first, 32, 48);
  ASSERT_NE(quad, 0u);
  EXPECT_EQ(guest::load<int32_t>(rdram, first), 0);
  EXPECT_EQ(quad, data::sprite_quad_block(rdram));
  EXPECT_EQ(data::sprite_quad_keys(rdram, 0), static_cast<int32_t>(0x2030001F));
  const struct {
    int16_t x, y, s, t;
  } expected[] = {
      {-16, 48, 0x2000, 0x2000}, {16, 48, 0x2400, 0x2000}, {16, -3, 0x2400, 0x2600}, {-16, -3, 0x2000, 0x2600}};
  for (uint32_t v = 0; v < 4; ++v) {
    SCOPED_TRACE(v);
    const SpriteVertex vertex(rdram, quad + 16 * v);
    EXPECT_EQ(vertex.x(), expected[v].x);
    EXPECT_EQ(vertex.y(), expected[v].y);
    EXPECT_EQ(vertex.s(), expected[v].s);
    EXPECT_EQ(vertex.t(), expected[v].t);
    EXPECT_EQ(vertex.z(), 7);
    EXPECT_EQ(vertex.flag(), 0x55);
    EXPECT_EQ(vertex.color(3), 0x44);
  }
  // An odd width gives a quad one texel narrower.
  const guest::addr_t odd = sprite_quad_for_size(rdram, hint(), 33, 8);
  EXPECT_EQ(SpriteVertex(rdram, odd).x(), -16);
  EXPECT_EQ(SpriteVertex(rdram, odd + 16).x(), 16);
}

TEST_F(SpriteCacheTest, QuadsAreSharedAgedAndEvicted) {
  const guest::addr_t a = hint(), b = hint();
  const guest::addr_t quad = sprite_quad_for_size(rdram, a, 32, 48);
  EXPECT_EQ(sprite_quad_for_size(rdram, b, 32, 48), quad);  // same size, same quad
  EXPECT_EQ(guest::load<int32_t>(rdram, b), 0);
  // 64 x 64 is 2048 bytes and gets a quad; 64 x 65 does not, and its hint stays.
  const guest::addr_t big = hint();
  EXPECT_NE(sprite_quad_for_size(rdram, big, 64, 64), 0u);
  const guest::addr_t too_big = hint();
  EXPECT_EQ(sprite_quad_for_size(rdram, too_big, 64, 65), 0u);
  EXPECT_EQ(guest::load<int32_t>(rdram, too_big), -1);
  // A stale hint (another size) or one outside the cache is not trusted.
  const guest::addr_t stale = hint(1), wild = hint(90);
  EXPECT_EQ(sprite_quad_for_size(rdram, stale, 32, 48), quad);
  EXPECT_EQ(sprite_quad_for_size(rdram, wild, 32, 48), quad);
  EXPECT_EQ(guest::load<int32_t>(rdram, wild), 0);

  // Taken at 31, the 32 x 48 quad lives through 30 agings; taking it again renews it.
  for (int i = 0; i < 30; ++i)
    sprite_quad_cache_age(rdram);
  EXPECT_EQ(data::sprite_quad_keys(rdram, 0), static_cast<int32_t>(0x20300001));
  EXPECT_EQ(sprite_quad_for_size(rdram, a, 32, 48), quad);
  EXPECT_EQ(data::sprite_quad_keys(rdram, 0), static_cast<int32_t>(0x2030001F));
  for (int i = 0; i < 30; ++i)
    sprite_quad_cache_age(rdram);
  EXPECT_NE(data::sprite_quad_keys(rdram, 0), -1);
  sprite_quad_cache_age(rdram);
  EXPECT_EQ(data::sprite_quad_keys(rdram, 0), -1);
  EXPECT_EQ(data::sprite_quad_keys(rdram, 1), -1);  // the 64 x 64 quad went with it

  // All 22 quads in use by other sizes: no quad.
  for (int32_t n = 0; n < kSpriteQuads; ++n)
    ASSERT_NE(sprite_quad_for_size(rdram, hint(), 8, 1 + n), 0u) << n;
  EXPECT_EQ(sprite_quad_for_size(rdram, hint(), 8, 40), 0u);
  EXPECT_NE(sprite_quad_for_size(rdram, hint(), 8, 5), 0u);
}

class PlayerRasterCacheTest : public SpriteCacheTest {
 protected:
  static constexpr uint32_t kArea = 0x03F10000;
  void SetUp() override {
    SpriteCacheTest::SetUp();
    testing::install_test_cartridge(rdram);
    data::sprite_bank_directory(rdram, kSpriteBankPlayerRasters) = kArea;
    data::player_raster_cache_count(rdram) = 2;
    data::player_raster_cache_buffer_size(rdram) = 0x40;
    for (int32_t i = 0; i < kPlayerRasterCacheEntries; ++i) {
      const PlayerRasterCacheEntry entry = player_raster_cache(rdram, i);
      entry.state() = 0;
      entry.raster() = 0;
      entry.sprite() = 0xFF;
      entry.buffer() = kBuffers + 0x40 * static_cast<uint32_t>(i);
    }
    // Player sprite 1's three rasters: 32, 16 and 48 bytes at 0x100, 0x200, 0x300.
    data::player_raster_base(rdram, 1) = 4;
    data::player_raster_words(rdram, 4) = 2u << 20 | 0x100;
    data::player_raster_words(rdram, 5) = 1u << 20 | 0x200;
    data::player_raster_words(rdram, 6) = 3u << 20 | 0x300;
    fill(0x100, 0x10);
    fill(0x200, 0x20);
    fill(0x300, 0x30);
  }
  void fill(uint32_t offset, uint8_t tag) {
    for (uint32_t i = 0; i < 0x40; ++i)
      testing::put_cartridge_bytes(kArea + offset + i, {static_cast<uint8_t>(tag + i)});
  }
  uint8_t byte(guest::addr_t buffer, uint32_t i) const { return guest::load<uint8_t>(rdram, buffer + i); }
  static constexpr guest::addr_t kBuffers = 0x80650000;
};

TEST_F(PlayerRasterCacheTest, ReusesBusyEntriesAndFreesThemTwoFramesAfterTheirLastUse) {
  const guest::addr_t first = player_raster_cache_get(rdram, 0, 1);
  EXPECT_EQ(first, kBuffers);
  EXPECT_EQ(byte(first, 0), 0x10);
  EXPECT_EQ(byte(first, 31), 0x10 + 31);
  EXPECT_EQ(byte(first, 32), 0);  // 2 units of 16 bytes read, no more
  // Fetched again in the same frame: the same buffer, not read again.
  fill(0x100, 0x80);
  EXPECT_EQ(player_raster_cache_get(rdram, 0, 1), first);
  EXPECT_EQ(byte(first, 0), 0x10);
  const guest::addr_t second = player_raster_cache_get(rdram, 1, 1);
  EXPECT_EQ(second, kBuffers + 0x40);
  EXPECT_EQ(byte(second, 15), 0x20 + 15);
  // Both entries busy: no buffer, whatever the raster.
  EXPECT_EQ(player_raster_cache_get(rdram, 2, 1), 0u);
  EXPECT_EQ(player_raster_cache_get(rdram, 0, 2), 0u);

  // Frame f + 1: raster 0 is used again, raster 1 is not.
  player_raster_cache_age(rdram);
  EXPECT_EQ(player_raster_cache_get(rdram, 0, 1), first);
  EXPECT_EQ(byte(first, 0), 0x10);  // still a hit
  player_raster_cache_age(rdram);
  EXPECT_EQ(player_raster_cache(rdram, 1).state(), 0);  // free after frame f + 2's ageing
  EXPECT_EQ(player_raster_cache(rdram, 0).state(), 1);
  // The free entry takes raster 2; a later fetch of raster 1 reads it afresh.
  EXPECT_EQ(player_raster_cache_get(rdram, 2, 1), second);
  EXPECT_EQ(byte(second, 47), 0x30 + 47);
  player_raster_cache_age(rdram);
  player_raster_cache_age(rdram);
  fill(0x200, 0x60);
  EXPECT_EQ(player_raster_cache_get(rdram, 1, 1), first);
  EXPECT_EQ(byte(first, 0), 0x60);
  // Entries past the count are never used.
  EXPECT_EQ(player_raster_cache(rdram, 2).state(), 0);
}

TEST_F(PlayerRasterCacheTest, AnImageLargerThanABufferIsCutToIt) {
  data::player_raster_words(rdram, 4) = 8u << 20 | 0x100;  // 128 bytes into a 64-byte buffer
  guest::store<uint8_t>(rdram, kBuffers + 0x40, 0xEE);
  EXPECT_EQ(player_raster_cache_get(rdram, 0, 1), kBuffers);
  EXPECT_EQ(byte(kBuffers, 0x3F), 0x10 + 0x3F);
  EXPECT_EQ(byte(kBuffers, 0x40), 0xEE);
}

}  // namespace
}  // namespace sprite_caches_test
}  // namespace game
