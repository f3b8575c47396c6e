// The test cartridge's sprite bank, written from typed descriptions, read back through
// the game's own sprite loading: the bank's directory and the player raster tables, NPC
// files decompressed and relocated with their rasters, palettes and tracks, player
// rasters streamed from the raster area through the cache, an NPC instance animated
// onto the raster its track shows; and descriptions that do not fit are refused.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "data/hud_sprites.h"
#include "guest/testing/sprite_bank_writer.h"
#include "sprite_fixture.h"
#include "system_library_testing/test_cartridge.h"

namespace game {
namespace sprite_bank_writer_test {
namespace {

using guest::testing::SpriteBank;
using guest::testing::SpriteDescription;
using guest::testing::SpritePalette;
using guest::testing::SpriteRasterDescription;
using testing::SpriteTest;

// A raster whose every byte differs from its neighbours', so that an image read from
// the wrong place or cut short shows.
SpriteRasterDescription patterned_raster(uint8_t width, uint8_t height, int8_t palette, uint8_t seed) {
  // Two pixels share a byte: 16 x 8 takes 64 bytes and 8 x 4 takes 16.
  SpriteRasterDescription r{width, height, palette, guest::testing::Bytes(size_t{width} * height / 2)};
  // Stepping by 7, which is odd, brings a byte value back only after 256 bytes, longer than either
  // image built here.
  for (size_t i = 0; i < r.image.size(); ++i)
    r.image[i] = static_cast<uint8_t>(seed + 7 * i);
  return r;
}

// Sixteen different colours, since the step is odd. The sum is cut to 16 bits: from base 0x8421
// the last one is 0x8421 + 0x7BED = 0x1000E, stored as 0x000E.
SpritePalette ramp(uint16_t base) {
  SpritePalette p{};
  for (uint16_t i = 0; i < 16; ++i)
    p[i] = static_cast<uint16_t>(base + 0x0843 * i);
  return p;
}

// Two rasters, two palettes; animation 0 shows raster 1 in one component, animation 1
// shows raster 0 and then raster 1 in two.
SpriteDescription two_raster_sprite(uint8_t seed) {
  // The rasters differ in size and name each other's palette number, raster 0 palette 1 and raster
  // 1 palette 0, so mixed-up indices show in the checks. The seed offset of 100 keeps their images
  // apart. expect_loaded has the counts of two written in, so a change here needs one there.
  SpriteDescription s;
  s.rasters = {patterned_raster(16, 8, 1, seed), patterned_raster(8, 4, 0, static_cast<uint8_t>(seed + 100))};
  s.palettes = {ramp(0x1001), ramp(0x8421)};
  using guest::testing::sprite_hold;
  using guest::testing::sprite_show_raster;
  s.animations = {
      {{{{sprite_show_raster(1), sprite_hold(0)}, 3, -4, 5}}},
      {{{{sprite_show_raster(0), sprite_hold(2), sprite_show_raster(1), sprite_hold(0)}},
        {{sprite_show_raster(1), sprite_hold(0)}, 0, 12, 0}}},
  };
  return s;
}

class SpriteBankWriterTest : public SpriteTest {
 protected:
  // The order matters: the bank is described first, then written to the cartridge, and only then
  // does sprite_rom_init run, with the sprite heap already created. The description stays in the
  // fixture, so the tests compare loaded data with the same values that were written.
  void SetUp() override {
    SpriteTest::SetUp();
    bank.player = {two_raster_sprite(1), two_raster_sprite(50)};
    bank.npc = {two_raster_sprite(9), two_raster_sprite(30), two_raster_sprite(77)};
    testing::install_test_cartridge(rdram);
    testing::put_cartridge_bytes(guest::testing::kSpriteBankRom, guest::testing::sprite_bank(bank));
    heap_create(rdram, data::kSpriteHeap, kSpriteHeapSize);
    sprite_rom_init(rdram, 4, 0x100);
    // Starting from 0 makes the count of 2 checked after the player loads come from those loads.
    data::player_component_count(rdram) = 0;
  }
  uint32_t word(guest::addr_t a) const { return guest::load<uint32_t>(rdram, a); }
  uint16_t half(guest::addr_t a) const { return guest::load<uint16_t>(rdram, a); }
  // The sprite lists hold 4-byte addresses, and kSpriteListEnd stands in place of the next address
  // after the last entry.
  guest::addr_t entry(guest::addr_t list, int32_t i) const { return word(list + 4 * static_cast<uint32_t>(i)); }

  // The loaded data holds the description: every raster's size and palette (and, for an
  // NPC, its image), every palette's colours, every track's base and commands.
  void expect_loaded(SpriteData data, const SpriteDescription& sprite, bool player) {
    // Animation 1 has the most tracks, two, and that sets the component count although animation 0
    // has one.
    EXPECT_EQ(data.component_count(), 2);
    EXPECT_EQ(data.palettes_per_set(), 2);
    for (size_t i = 0; i < sprite.rasters.size(); ++i) {
      SCOPED_TRACE("raster " + std::to_string(i));
      const SpriteRaster raster(rdram, entry(data.rasters(), static_cast<int32_t>(i)));
      const SpriteRasterDescription& r = sprite.rasters[i];
      EXPECT_EQ(raster.width(), r.width);
      EXPECT_EQ(raster.height(), r.height);
      EXPECT_EQ(raster.default_palette(), r.palette);
      // A freshly loaded raster has no quad yet; sprite_quad_for_size replaces the -1 once it
      // hands one out.
      EXPECT_EQ(raster.quad_hint(), -1);
      // A player raster's pixels are not compared here, as they stay in the raster area until
      // player_raster_cache_get fetches them.
      if (!player) {
        for (size_t b = 0; b < r.image.size(); ++b)
          ASSERT_EQ(guest::load<uint8_t>(rdram, raster.image() + static_cast<uint32_t>(b)), r.image[b]) << b;
      }
    }
    EXPECT_EQ(entry(data.rasters(), 2), kSpriteListEnd);
    for (size_t p = 0; p < sprite.palettes.size(); ++p) {
      for (uint32_t c = 0; c < 16; ++c)
        EXPECT_EQ(half(entry(data.palettes(), static_cast<int32_t>(p)) + 2 * c), sprite.palettes[p][c]);
    }
    EXPECT_EQ(entry(data.palettes(), 2), kSpriteListEnd);
    for (size_t a = 0; a < sprite.animations.size(); ++a) {
      const guest::addr_t tracks = data.animation(static_cast<int32_t>(a));
      for (size_t t = 0; t < sprite.animations[a].tracks.size(); ++t) {
        SCOPED_TRACE("animation " + std::to_string(a) + " track " + std::to_string(t));
        const auto& described = sprite.animations[a].tracks[t];
        const SpriteAnimTrack track(rdram, entry(tracks, static_cast<int32_t>(t)));
        // The stored length counts bytes, two for each command halfword.
        EXPECT_EQ(track.length(), 2 * static_cast<int16_t>(described.commands.size()));
        EXPECT_EQ(track.base_x(), described.base_x);
        EXPECT_EQ(track.base_y(), described.base_y);
        EXPECT_EQ(track.base_z(), described.base_z);
        for (size_t c = 0; c < described.commands.size(); ++c)
          EXPECT_EQ(half(track.commands() + 2 * static_cast<uint32_t>(c)), described.commands[c]);
      }
      // The marker follows the animation's own tracks, so for animation 0 it is entry 1, not entry
      // 2 as the component count would suggest.
      EXPECT_EQ(entry(tracks, static_cast<int32_t>(sprite.animations[a].tracks.size())), kSpriteListEnd);
    }
    EXPECT_EQ(data.animation(2), kSpriteListEnd);
  }

  SpriteBank bank;
};

TEST_F(SpriteBankWriterTest, NpcAndPlayerSpritesLoadAsDescribed) {
  // Start indices are running totals of the rasters before each sprite: 0, then 2, then 2 + 2 = 4.
  // The entry after the last sprite closes its range.
  EXPECT_EQ(data::player_raster_start_index(rdram, 0), 0u);
  EXPECT_EQ(data::player_raster_start_index(rdram, 1), 2u);
  EXPECT_EQ(data::player_raster_start_index(rdram, 2), 4u);
  // sprite_load_data counts sprites from 0, while the instance calls below count from 1. The last
  // argument alternates 0, 1, 0, and the loaded contents have to be the same either way.
  for (int32_t n = 0; n < 3; ++n) {
    SCOPED_TRACE("NPC sprite " + std::to_string(n + 1));
    expect_loaded(sprite_load_data(rdram, n, 0, n & 1), bank.npc[static_cast<size_t>(n)], false);
  }
  for (int32_t n = 0; n < 2; ++n) {
    SCOPED_TRACE("player sprite " + std::to_string(n + 1));
    expect_loaded(sprite_load_data(rdram, n, 1, 0), bank.player[static_cast<size_t>(n)], true);
  }
  EXPECT_EQ(data::player_raster_word_count(rdram), 4u);
}

TEST_F(SpriteBankWriterTest, PlayerRastersStreamFromTheRasterArea) {
  // Loading takes sprite numbers from 1, but the cache fetch below takes them from 0, so sprites 1
  // and 2 here are 0 and 1 there.
  player_sprite_load(rdram, 1);
  player_sprite_load(rdram, 2);
  EXPECT_EQ(data::player_component_count(rdram), 2);
  for (int32_t sprite = 0; sprite < 2; ++sprite) {
    for (int32_t raster = 0; raster < 2; ++raster) {
      SCOPED_TRACE("player sprite " + std::to_string(sprite + 1) + " raster " + std::to_string(raster));
      // No ageing happens between the four fetches, so each raster keeps its entry busy. The cache
      // needs at least four entries for this test, because a full one answers 0.
      const guest::addr_t buffer = player_raster_cache_get(rdram, raster, sprite);
      ASSERT_NE(buffer, 0u);
      const auto& image = bank.player[static_cast<size_t>(sprite)].rasters[static_cast<size_t>(raster)].image;
      for (size_t b = 0; b < image.size(); ++b)
        ASSERT_EQ(guest::load<uint8_t>(rdram, buffer + static_cast<uint32_t>(b)), image[b]) << b;
    }
  }
}

TEST_F(SpriteBankWriterTest, AnInstanceShowsTheRasterItsTrackNames) {
  // The sprite number is in the upper halfword and counts from 1, so 2 is bank.npc[1].
  const int32_t instance = npc_sprite_instantiate(rdram, 2u << 16, 0);
  ASSERT_EQ(instance, 0);
  // The low byte 1 picks animation 1 and the high byte leaves the palette override at 0. The
  // tracks name no palette, so both components end up with their raster's default, 1 for raster 0
  // and 0 for raster 1.
  npc_sprite_animate(rdram, 0, 1, 1.0f);
  const guest::addr_t components = npc_sprite_instances(rdram, 0).components();
  EXPECT_EQ(SpriteAnimComponent(rdram, entry(components, 0)).raster(), 0);
  EXPECT_EQ(SpriteAnimComponent(rdram, entry(components, 0)).palette(), bank.npc[1].rasters[0].palette);
  EXPECT_EQ(SpriteAnimComponent(rdram, entry(components, 1)).raster(), 1);
  EXPECT_EQ(SpriteAnimComponent(rdram, entry(components, 1)).palette(), bank.npc[1].rasters[1].palette);
  // The next update's step of 2 ends component 0's hold of 2 units.
  npc_sprite_animate(rdram, 0, 1, 1.0f);
  // The first update left 2 units, and 2 - 2 = 0 already counts as over, so the next raster
  // command runs in this update.
  EXPECT_EQ(SpriteAnimComponent(rdram, entry(components, 0)).raster(), 1);
}

TEST_F(SpriteBankWriterTest, AnInstanceOfOneAnimationKeepsItsRasterWhole) {
  // Animation 0 shows raster 1 only: the compaction moves it, image and record, to
  // where raster 0 began; raster 0's entry then names it too.
  const guest::addr_t animations = place_words({0, kSpriteListEnd});
  // The list names just animation 0, so raster 1 is the one raster the instance needs.
  ASSERT_EQ(npc_sprite_instantiate(rdram, 3u << 16, animations), 0);
  const SpriteData data(rdram, data::npc_sprite_table(rdram, 3));
  const SpriteRasterDescription& kept = bank.npc[2].rasters[1];
  // Entry 0 is checked as well as entry 1, because both must now lead to the moved record: width 8
  // and raster 1's bytes.
  for (const int32_t i : {0, 1}) {
    const SpriteRaster raster(rdram, entry(data.rasters(), i));
    EXPECT_EQ(raster.width(), kept.width);
    for (size_t b = 0; b < kept.image.size(); ++b)
      ASSERT_EQ(guest::load<uint8_t>(rdram, raster.image() + static_cast<uint32_t>(b)), kept.image[b]) << b;
  }
  // The track's commands still say raster 1, so the component has to report 1 even though the
  // record now lies where raster 0 was.
  npc_sprite_animate(rdram, 0, 0, 1.0f);
  EXPECT_EQ(SpriteAnimComponent(rdram, entry(npc_sprite_instances(rdram, 0).components(), 0)).raster(), 1);
}

// Each case spoils one thing in a bank that is otherwise accepted. The 4 x 2 raster, for example,
// has 4 * 2 / 2 = 4 bytes, half a unit; palette 2 and raster 2 are one past lists of two.
TEST(SpriteBankWriter, DescriptionsThatDoNotFitAreRefused) {
  const std::pair<const char*, std::function<void(SpriteBank&)>> cases[] = {
      {"an image of the wrong size", [](SpriteBank& b) { b.npc[0].rasters[0].image.pop_back(); }},
      {"a raster of no whole 8-byte units",
       [](SpriteBank& b) { b.npc[0].rasters[0] = guest::testing::solid_sprite_raster(4, 2, 1); }},
      {"a palette past the list", [](SpriteBank& b) { b.npc[0].rasters[1].palette = 2; }},
      {"a track showing a raster past the list",
       [](SpriteBank& b) { b.npc[0].animations[0].tracks[0].commands[0] = guest::testing::sprite_show_raster(2); }},
      {"a position command without its operands",
       [](SpriteBank& b) {
         // 0x3000 is followed by one halfword where a position takes three, so reading it would
         // run past the end of the track.
         b.npc[0].animations[0].tracks[0].commands = {0x3000, 1};
       }},
      {"a sprite without animations", [](SpriteBank& b) { b.player[0].animations.clear(); }},
      {"fourteen player sprites", [](SpriteBank& b) { b.player.resize(14, b.player[0]); }},
      {"102 rasters of one player sprite",
       [](SpriteBank& b) { b.player[0].rasters.resize(102, b.player[0].rasters[0]); }},
  };
  for (const auto& [name, change] : cases) {
    SCOPED_TRACE(name);
    // Built anew for each case so that one change does not carry over into the next.
    SpriteBank bank{{two_raster_sprite(1)}, {two_raster_sprite(2)}};
    // Writing the unchanged bank first shows that the refusal below comes from the change alone.
    EXPECT_NO_THROW(guest::testing::sprite_bank(bank));
    change(bank);
    EXPECT_THROW(guest::testing::sprite_bank(bank), std::invalid_argument);
  }
}

}  // namespace
}  // namespace sprite_bank_writer_test
}  // namespace game
