// Sprite files from a sprite bank laid out on a test cartridge: loading, decompression
// into the sprite heap and relocation, the player raster words gathered per sprite, and
// the compaction of NPC data to the rasters chosen animations name.

#include <gtest/gtest.h>

#include <vector>

#include "data/boot_core.h"
#include "data/hud_sprites.h"
#include "sprite_fixture.h"
#include "system_library/string_lz.h"
#include "system_library_testing/test_cartridge.h"

namespace game {
namespace sprite_loading_test {
namespace {

using testing::SpriteTest;

constexpr uint32_t kBank = kSpriteBankRom;
constexpr uint32_t kPlayerArea = 0x100, kPlayerTable = 0x1000, kNpcTable = 0x2000;

// A sprite file as it is decompressed: big-endian words and bytes at offsets.
struct File {
  std::vector<uint8_t> bytes;
  void word(uint32_t at, uint32_t w) {
    if (bytes.size() < at + 4)
      bytes.resize(at + 4);
    for (int i = 0; i < 4; ++i)
      bytes[at + i] = static_cast<uint8_t>(w >> (24 - 8 * i));
  }
  void half(uint32_t at, uint16_t h) {
    if (bytes.size() < at + 2)
      bytes.resize(at + 2);
    bytes[at] = static_cast<uint8_t>(h >> 8);
    bytes[at + 1] = static_cast<uint8_t>(h);
  }
  void byte(uint32_t at, uint8_t b) {
    if (bytes.size() < at + 1)
      bytes.resize(at + 1);
    bytes[at] = b;
  }
};

// The compressed form: every byte a literal.
std::vector<uint8_t> compress(const std::vector<uint8_t>& data) {
  const uint32_t control_words = static_cast<uint32_t>((data.size() + 31) / 32);
  const uint32_t links = 16 + 4 * control_words;
  File out;
  out.word(0, 0x59617930);
  out.word(4, static_cast<uint32_t>(data.size()));
  out.word(8, links);
  out.word(12, links);
  for (uint32_t w = 0; w < control_words; ++w)
    out.word(16 + 4 * w, 0xFFFFFFFF);
  out.bytes.insert(out.bytes.end(), data.begin(), data.end());
  return out.bytes;
}

// One animation with one track that shows raster `shown`; three rasters of 8 bytes
// after the header, each image followed by its record; then the lists.
File npc_file(uint16_t shown) {
  File f;
  f.word(0x00, 0x80);  // raster list
  f.word(0x04, 0x90);  // palette list
  f.word(0x08, 1);     // components
  f.word(0x0C, 1);     // palettes
  f.word(0x10, 0x18);  // animation 0
  f.word(0x14, 0xFFFFFFFF);
  f.word(0x18, 0x20);  // track 0
  f.word(0x1C, 0xFFFFFFFF);
  f.word(0x20, 0x2C);  // its commands
  f.half(0x24, 4);
  f.half(0x2C, static_cast<uint16_t>(0x1000 | shown));
  f.half(0x2E, 0x0000);
  for (uint32_t r = 0; r < 3; ++r) {
    const uint32_t image = 0x40 + 16 * r;
    for (uint32_t i = 0; i < 8; ++i)
      f.byte(image + i, static_cast<uint8_t>(0xA0 + 16 * r + i));
    f.word(image + 8, image);  // the record: image offset, 4 x 4, palette r, no quad
    f.byte(image + 12, 4);
    f.byte(image + 13, 4);
    f.byte(image + 14, static_cast<uint8_t>(r));
    f.byte(image + 15, 0xFF);
    f.word(0x80 + 4 * r, image + 8);
  }
  f.word(0x8C, 0xFFFFFFFF);
  f.word(0x90, 0x30);  // the palette (its colours are not read here)
  f.word(0x94, 0xFFFFFFFF);
  return f;
}

class SpriteLoadingTest : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    testing::install_test_cartridge(rdram);
    testing::put_cartridge_word(kBank, kPlayerArea);
    testing::put_cartridge_word(kBank + 4, kPlayerTable);
    testing::put_cartridge_word(kBank + 8, kNpcTable);
    // The player raster area: the start-index table at +0x10, raster words at +0x80;
    // player sprite 1 has the words 2, 3 and 4.
    const uint32_t area = kBank + kPlayerArea;
    testing::put_cartridge_word(area, 0x10);
    testing::put_cartridge_word(area + 4, 0x80);
    const uint32_t starts[] = {0, 2, 5, 5};
    for (uint32_t i = 0; i < 4; ++i)
      testing::put_cartridge_word(area + 0x10 + 4 * i, starts[i]);
    for (uint32_t i = 0; i < 8; ++i)
      testing::put_cartridge_word(area + 0x80 + 4 * i, 0x00100000 | (0x1000 + 0x10 * i));
    heap_create(rdram, data::kSpriteHeap, kSpriteHeapSize);
    sprite_rom_init(rdram, 2, 0x40);
  }
  void put_file(uint32_t table, int32_t n, const std::vector<uint8_t>& packed) {
    const uint32_t at = 0x100 + 0x400 * static_cast<uint32_t>(n);
    testing::put_cartridge_word(kBank + table + 4 * static_cast<uint32_t>(n), at);
    testing::put_cartridge_word(kBank + table + 4 * static_cast<uint32_t>(n) + 4,
                                at + static_cast<uint32_t>(packed.size()));
    testing::put_cartridge_bytes(kBank + table + at, packed);
  }
  uint32_t word(guest::addr_t a) const { return guest::load<uint32_t>(rdram, a); }
};

TEST_F(SpriteLoadingTest, TheBankDirectoryAndThePlayerTablesAreRead) {
  EXPECT_EQ(data::sprite_bank_directory(rdram, 0), kBank + kPlayerArea);
  EXPECT_EQ(data::sprite_bank_directory(rdram, 2), kBank + kNpcTable);
  EXPECT_EQ(data::player_raster_start_index(rdram, 2), 5u);
  EXPECT_EQ(data::player_raster_cache_count(rdram), 2);
  EXPECT_EQ(player_raster_cache(rdram, 17).sprite(), 0xFF);
  EXPECT_EQ(player_raster_cache(rdram, 1).buffer() - player_raster_cache(rdram, 0).buffer(), 0x40u);
}

TEST_F(SpriteLoadingTest, AnNpcFileIsDecompressedAndRelocated) {
  put_file(kNpcTable, 4, compress(npc_file(1).bytes));
  const uint32_t general_free_before = HeapBlockHeader(rdram, data::kGeneralHeap).size();
  const SpriteData data = sprite_load_data(rdram, 4, 0, 0);
  const guest::addr_t b = data.address();
  ASSERT_NE(b, 0u);
  EXPECT_EQ(HeapBlockHeader(rdram, b - 16).in_use(), 1);
  EXPECT_EQ(HeapBlockHeader(rdram, data::kGeneralHeap).size(), general_free_before);  // the packed copy is freed
  EXPECT_EQ(data.rasters(), b + 0x80);
  EXPECT_EQ(word(b + 0x84), b + 0x58);
  EXPECT_EQ(SpriteRaster(rdram, b + 0x58).image(), b + 0x50);  // NPC images become addresses
  EXPECT_EQ(word(b + 0x8C), kSpriteListEnd);
  EXPECT_EQ(data.palettes(), b + 0x90);
  EXPECT_EQ(word(b + 0x90), b + 0x30);
  EXPECT_EQ(data.animation(0), b + 0x18);
  EXPECT_EQ(word(b + 0x18), b + 0x20);
  EXPECT_EQ(SpriteAnimTrack(rdram, b + 0x20).commands(), b + 0x2C);
  EXPECT_EQ(data.animation(1), kSpriteListEnd);
}

TEST_F(SpriteLoadingTest, SpritesInitRebuildsTheHeapInItsOrder) {
  put_file(kPlayerTable, 0, compress(npc_file(0).bytes));
  File bigger = npc_file(2);
  bigger.word(0x08, 3);  // three components
  put_file(kPlayerTable, 1, compress(bigger.bytes));
  // Set 4 preloads ids 1 and 2 (bit 0 names no sprite); the second character forces it.
  const PlayerSpriteSetEntry set = player_sprite_sets(rdram, kSecondCharacterSpriteSet);
  set.cache_entries() = 3;
  set.cache_buffer_size() = 0x80;
  set.preload_mask() = 0x7;
  status.character_flags() = 1;
  player_sprite_slots(rdram, 1).signal() = 9;
  npc_sprite_instances(rdram, 7).sprite_id() = 12;
  sprites_init(rdram, 1);
  EXPECT_EQ(testing::recorded_calls().front().address, call::imgfx_init.address);
  EXPECT_EQ(data::player_raster_cache_count(rdram), 3);
  const guest::addr_t cache = player_raster_cache(rdram, 0).buffer();
  const guest::addr_t first = data::player_sprite_table(rdram, 0), second = data::player_sprite_table(rdram, 1);
  EXPECT_NE(first, 0u);
  EXPECT_NE(second, 0u);
  EXPECT_EQ(data::player_sprite_table(rdram, 2), 0u);
  EXPECT_LT(cache, first);
  EXPECT_LT(first, second);
  EXPECT_LT(second, data::sprite_quad_block(rdram));
  EXPECT_EQ(data::player_component_count(rdram), 3);
  EXPECT_EQ(data::player_raster_word_count(rdram), 5u);  // 2 words of sprite 1, 3 of sprite 2
  EXPECT_EQ(player_sprite_slots(rdram, 1).animation(), -1);
  EXPECT_EQ(player_sprite_slots(rdram, 1).signal(), 9);  // kept
  EXPECT_EQ(npc_sprite_instances(rdram, 7).sprite_id(), 0);
  EXPECT_EQ(data::sprite_quad_keys(rdram, 21), -1);
}

TEST_F(SpriteLoadingTest, AFileWithoutASpriteIsRefused) {
  // File 2 is empty; file 3 decodes to fewer bytes than a sprite header.
  testing::put_cartridge_word(kBank + kNpcTable + 8, 0x100);
  testing::put_cartridge_word(kBank + kNpcTable + 12, 0x100);
  put_file(kNpcTable, 3, compress(std::vector<uint8_t>(8, 0)));
  const uint32_t sprite_heap_free = HeapBlockHeader(rdram, data::kSpriteHeap).size();
  for (const uint32_t id : {3u, 4u}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(npc_sprite_instantiate(rdram, id << 16, 0), -1);
    EXPECT_EQ(data::npc_sprite_counts(rdram, static_cast<int32_t>(id)), 0);
    EXPECT_EQ(data::npc_sprite_table(rdram, static_cast<int32_t>(id)), 0u);
    EXPECT_EQ(npc_sprite_instances(rdram, 0).sprite_id(), 0);
  }
  EXPECT_EQ(HeapBlockHeader(rdram, data::kSpriteHeap).size(), sprite_heap_free);
}

TEST_F(SpriteLoadingTest, PlayerFilesGatherTheirRasterWordsAndKeepTheirImages) {
  put_file(kPlayerTable, 1, compress(npc_file(1).bytes));
  const SpriteData first = sprite_load_data(rdram, 1, 1, 0);
  EXPECT_EQ(SpriteRaster(rdram, first.address() + 0x58).image(), 0x50u);  // not relocated
  EXPECT_EQ(data::player_raster_word_count(rdram), 3u);
  EXPECT_EQ(data::player_raster_base(rdram, 1), 0u);
  EXPECT_EQ(data::player_raster_words(rdram, 0), 0x00101020u);
  EXPECT_EQ(data::player_raster_words(rdram, 2), 0x00101040u);
  // Loaded again: appended again.
  sprite_load_data(rdram, 1, 1, 1);
  EXPECT_EQ(data::player_raster_word_count(rdram), 6u);
  EXPECT_EQ(data::player_raster_base(rdram, 1), 3u);
  EXPECT_EQ(data::player_raster_words(rdram, 5), 0x00101040u);
}

TEST_F(SpriteLoadingTest, AnInstanceKeepsOnlyTheRastersItsAnimationsName) {
  put_file(kNpcTable, 0, compress(npc_file(1).bytes));
  const guest::addr_t animations = place_words({0x0100, kSpriteListEnd});  // animation 0, palette bits ignored
  const int32_t instance = npc_sprite_instantiate(rdram, 1u << 16, animations);
  ASSERT_EQ(instance, 0);
  const SpriteData data(rdram, data::npc_sprite_table(rdram, 1));
  const guest::addr_t b = data.address();
  EXPECT_EQ(data::npc_sprite_counts(rdram, 1), 1);
  // Raster 1 moved to where raster 0's image began, with its record after it.
  const guest::addr_t kept = b + 0x48;
  EXPECT_EQ(SpriteRaster(rdram, kept).image(), b + 0x40);
  EXPECT_EQ(guest::load<uint8_t>(rdram, b + 0x40), 0xB0);
  EXPECT_EQ(guest::load<uint8_t>(rdram, b + 0x47), 0xB7);
  EXPECT_EQ(SpriteRaster(rdram, kept).default_palette(), 1);
  // The new raster list follows it: every raster is the kept one.
  EXPECT_EQ(data.rasters(), b + 0x50);
  for (uint32_t i = 0; i < 3; ++i)
    EXPECT_EQ(word(b + 0x50 + 4 * i), kept) << i;
  EXPECT_EQ(word(b + 0x5C), kSpriteListEnd);
  EXPECT_EQ(data.palettes(), b + 0x60);
  EXPECT_EQ(word(b + 0x60), b + 0x30);
  EXPECT_EQ(word(b + 0x64), kSpriteListEnd);
  EXPECT_EQ(HeapBlockHeader(rdram, b - 16).size(), 0x70u);  // shrunk to its new end, 0x68 rounded to 16
  // The instance got one component and one image-effect instance.
  const guest::addr_t list = npc_sprite_instances(rdram, 0).components();
  EXPECT_EQ(word(list + 4), kSpriteListEnd);
  EXPECT_EQ(SpriteAnimComponent(rdram, word(list)).effect(), 1u);
  // Drawn, the kept raster shows whatever raster a command names.
  npc_sprite_animate(rdram, 0, 0, 1.0f);
  EXPECT_EQ(npc_sprite_render(rdram, 0, 0, 0, 0, place(64)), 1);
}

}  // namespace
}  // namespace sprite_loading_test
}  // namespace game
