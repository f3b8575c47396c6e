/*
 * Gives tests a fixture that clears a fixed block of guest memory, lays out there the data the
 * item code reads, and swaps the services it calls for small functions. Those functions note what
 * they were asked in one global record, which a test compares with its expectations. SetUp
 * prepares the memory first, empties the record, puts the functions in place and then initialises
 * the item system; TearDown restores the saved entries. A derived fixture has to run this SetUp
 * before its own steps and install a floor itself, because none is laid here.
 */
#pragma once

// Item entities in a small world: a floor of colliders, the heap, the game status, an
// item script for every item, empty HUD caches, and recording stand-ins for the shadow,
// sound, effect, cartridge and random services the item code reaches through the lookup.
// The random draws come from a generator of the test's own, so that a model can draw
// the same numbers in the order the rules say.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/messages_items.h"
#include "calls/system_library.h"
#include "data/game_data.h"
#include "data/messages_items.h"
#include "data/player_data.h"
#include "effects_maps_testing/collision_fixture.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/effect_spawn.h"
#include "game_data/encounter_records.h"
#include "game_data/game_save.h"
#include "game_data/hud_elements.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "game_data/shadows.h"
#include "guest/testing/guest_test.h"
#include "messages_items/item_entities.h"
#include "recomp/overlays.h"
#include "game_data/collision.h"

namespace game::item_testing {

using guest::addr_t;

inline constexpr addr_t kData = 0x80190000, kDataEnd = 0x801C0000;
inline constexpr addr_t kShadows = 0x80190000;  // 60 stand-in shadow records
inline constexpr addr_t kScripts = 0x80192000;
inline constexpr addr_t kRasterCache = 0x80193000, kPaletteCache = 0x80193800;
inline constexpr addr_t kHudBuffer = 0x80194000, kHudUsed = 0x80193FF0;
inline constexpr addr_t kWorld = 0x801A0000;
inline constexpr int32_t kLastItem = 520;

// The test's own random generator, drawn by the stand-in and by the models alike.
struct Dice {
  uint32_t state = 12345;
  // A draw lies between 0 and the size of n, both included. The shift drops the low bits, which
  // repeat quickly in a generator of this form. From the seed 12345 the next state is 3554416254,
  // so roll(100) gives 13884438 % 101 = 69. A roll of 0 returns 0 but still advances the state, so
  // a model must make that draw as well.
  int32_t roll(int32_t n) {
    state = state * 1103515245u + 12345u;
    const int32_t range = n < 0 ? -n : n;
    return range == 0 ? 0 : static_cast<int32_t>((state >> 8) % static_cast<uint32_t>(range + 1));
  }
};

struct Recorded {
  Dice dice;
  std::vector<int32_t> shadows_freed;
  std::vector<addr_t> freed;                              // heap blocks
  std::vector<std::pair<int32_t, float>> shadow_heights;  // shadow id, height
  std::vector<int32_t> sounds;
  std::vector<std::string> effects;
  std::vector<addr_t> pickups;                           // entities handed to the pickup sequence
  std::vector<std::pair<uint32_t, uint32_t>> rom_reads;  // cartridge address, size
  int32_t next_shadow = 0;
};
inline Recorded recorded;

inline int32_t random_stand_in(guest::Rdram, int32_t n) { return recorded.dice.roll(n); }
// The same float overload of std::sin serves the item model, which lets positions be compared for
// exact equality.
inline float sine_stand_in(guest::Rdram, float radians) { return std::sin(radians); }
inline float cosine_stand_in(guest::Rdram, float radians) { return std::cos(radians); }
inline int32_t create_shadow_stand_in(guest::Rdram rdram, int32_t, float x, float y, float z) {
  // Ids count up from 0 and are not reused after a free, so within one test an id in shadows_freed
  // names a single shadow.
  const int32_t id = recorded.next_shadow++;
  const Shadow shadow(rdram, kShadows + Shadow::kSize * static_cast<addr_t>(id));
  shadow.flags() = kShadowInUse;
  shadow.pos().set(x, y, z);
  return id;
}
inline Shadow shadow_lookup_stand_in(guest::Rdram rdram, int32_t id) {
  return Shadow(rdram, kShadows + Shadow::kSize * static_cast<addr_t>(id));
}
// Just the id is noted. The record keeps its flags and position, so a free shows in the list and
// not in the record.
inline void shadow_free_stand_in(guest::Rdram, int32_t id) { recorded.shadows_freed.push_back(id); }
inline void shadow_scale_stand_in(guest::Rdram, Shadow shadow, float height) {
  // The id is worked back from the record's address: the one at kShadows + 2 * kSize gives 2.
  recorded.shadow_heights.push_back({static_cast<int32_t>((shadow.address() - kShadows) / Shadow::kSize), height});
}
inline void sound_stand_in(guest::Rdram, int32_t sound, uint32_t, float, float, float) {
  recorded.sounds.push_back(sound);
}
// No bytes are copied, so the destination keeps whatever it held before the call.
inline void rom_read_stand_in(guest::Rdram, uint32_t rom, addr_t, uint32_t size) {
  recorded.rom_reads.push_back({rom, size});
}
inline void pickup_stand_in(guest::Rdram, ItemEntity e) { recorded.pickups.push_back(e.address()); }
inline void effect_49_stand_in(guest::Rdram, int32_t, float, float, float, float, int32_t) {
  recorded.effects.push_back("collected");
}
inline void effect_40_stand_in(guest::Rdram, int32_t variant, float, float, float, int32_t) {
  recorded.effects.push_back(variant == 0 ? "hp" : "fp");
}
inline void sparkles_stand_in(guest::Rdram, int32_t, float, float, float, float) {
  recorded.effects.push_back("sparkles");
}
inline int32_t game_free_stand_in(guest::Rdram rdram, addr_t block) {
  recorded.freed.push_back(block);
  return general_heap_free(rdram, block);
}
inline int32_t hook_stand_in(guest::Rdram, addr_t, addr_t) { return 0; }

class ItemTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    for (const guest::SectionNumber section : {guest::kSection1, guest::kSection2})
      load_section(section);
    // Clearing comes before anything is placed in the block; scripts or caches installed earlier
    // would be wiped here.
    for (addr_t a = kData; a < kDataEnd; a += 4)
      guest::store<uint32_t>(rdram, a, 0);
    status = test_data::install_game_status(rdram);
    general_heap_init(rdram);
    data::game_flags(rdram) = 0;
    data::time_freeze_mode(rdram) = 0;
    data::encounter_phase(rdram) = 0;
    encounter_status(rdram).contact_kind() = 0;
    partner_action(rdram).partner_ability_active() = 0;
    for (int32_t i = 0; i < static_cast<int32_t>(GameSaveRecord::kSaveFlagWords); ++i)
      game_save(rdram).save_flags(i) = 0;
    const PlayerRecord player = player_record(rdram);
    for (addr_t a = 0; a < PlayerRecord::kSize; a += 4)
      guest::store<uint32_t>(rdram, player.address() + a, 0);
    // ItemModel::touched has constants written for a player of this size, so a change here means
    // checking them again.
    player.collision_height() = 38;
    player.collision_width() = 24;
    // Items are dropped near the origin and the floor ends at 600, so the player is out of their
    // reach until a test moves him.
    place_player(1000.0f, 0.0f, 1000.0f);
    const PlayerStatsRecord stats = player_stats(rdram);
    for (addr_t a = 0; a < PlayerStatsRecord::kSize; a += 4)
      guest::store<uint32_t>(rdram, stats.address() + a, 0);
    for (int32_t i = 0; i < 4; ++i)
      cameras(rdram, i).yaw() = 0.0f;
    // Camera 1 is turned so that the choice of camera shows in a heading: the item model uses a
    // yaw of 90 for kind 23 and 0 for the other kinds.
    cameras(rdram, 1).yaw() = 90.0f;
    data::current_camera_id(rdram) = 0;
    // ItemModel::start repeats this step as the literal 0.25, and the two have to agree.
    data::item_toss_speed_step(rdram) = 0.25;
    install_scripts();
    install_hud_caches();
    for (int32_t i = 0; i < kItemEntitySlots; ++i)
      guest::store<uint32_t>(rdram, data::kWorldItemEntityTable + 4u * static_cast<addr_t>(i), 0);
    recorded = Recorded{};
    stand_in();
    item_entities_init(rdram);
    world = std::make_unique<collision_testing::CollisionFixture>(rdram, kWorld);
    collider_set(rdram).count() = 0;  // no entity colliders
  }
  // The stand-ins stay for the whole test process: every test puts the entries back.
  void TearDown() override {
    for (const auto& [address, original] : originals_)
      recomp::overlays::replace_function(address, original);
    GuestTest::TearDown();
  }

  void replace_function(addr_t address, recomp_func_t* function) {
    originals_.push_back({address, get_function(static_cast<int32_t>(address))});
    recomp::overlays::replace_function(address, function);
  }

  void stand_in() {
    replace_function(call::random_number.address, &guest::entry<&random_stand_in>);
    replace_function(call::sine_radians.address, &guest::entry<&sine_stand_in>);
    replace_function(call::cosine_radians.address, &guest::entry<&cosine_stand_in>);
    replace_function(call::create_shadow_type.address, &guest::entry<&create_shadow_stand_in>);
    replace_function(call::shadow_lookup.address, &guest::entry<&shadow_lookup_stand_in>);
    replace_function(call::shadow_free.address, &guest::entry<&shadow_free_stand_in>);
    replace_function(call::shadow_scale_by_height.address, &guest::entry<&shadow_scale_stand_in>);
    replace_function(call::game_free.address, &guest::entry<&game_free_stand_in>);
    replace_function(call::sound_play_positional.address, &guest::entry<&sound_stand_in>);
    replace_function(call::rom_read.address, &guest::entry<&rom_read_stand_in>);
    replace_function(call::update_item_entity_pickup.address, &guest::entry<&pickup_stand_in>);
    replace_function(call::render_hook_add_world.address, &guest::entry<&hook_stand_in>);
    replace_function(call::render_hook_add_front_ui.address, &guest::entry<&hook_stand_in>);
    replace_function(effects::spawn_effect_49.address, &guest::entry<&effect_49_stand_in>);
    replace_function(effects::spawn_effect_40.address, &guest::entry<&effect_40_stand_in>);
    replace_function(effects::spawn_sparkles.address, &guest::entry<&sparkles_stand_in>);
  }

  // Every item's script: frame A for 10 frames, frame B for 5, for ever. Large items
  // (the type bit set by a test) load the larger rasters.
  void install_scripts() {
    const uint32_t words[] = {
        kItemScriptLoopStart, kItemScriptFrame, 10, 0x100, 0x20, 0, 0, kItemScriptFrame, 5, 0x400, 0x40, 0, 0,
        kItemScriptRestart};
    for (size_t i = 0; i < std::size(words); ++i)
      guest::store<uint32_t>(rdram, kScripts + 4u * static_cast<addr_t>(i), words[i]);
    // All ids from 0 to 520 share the one script and start with no type bits, so a test that needs
    // a bit for some item has to set it after this runs.
    for (int32_t item = 0; item <= kLastItem; ++item) {
      guest::store<uint32_t>(rdram, data::kItemScriptTable + 4u * static_cast<addr_t>(item), kScripts);
      guest::store<uint16_t>(rdram, data::kItemTable + kItemRecordSize * static_cast<addr_t>(item) + kItemTypeFlags, 0);
    }
  }
  void install_hud_caches() {
    for (int32_t i = 0; i < kHudImageCacheEntries; ++i) {
      // The block is zeroed by now, and 0 could pass for a real key, so the empty entries are
      // given -1.
      HudCacheEntry(rdram, kRasterCache + 8u * static_cast<addr_t>(i)).key() = -1;
      HudCacheEntry(rdram, kPaletteCache + 8u * static_cast<addr_t>(i)).key() = -1;
    }
    data::hud_raster_cache(rdram) = kRasterCache;
    data::hud_palette_cache(rdram) = kPaletteCache;
    data::hud_image_buffer(rdram) = kHudBuffer;
    // The counter sits in the zeroed block just below the buffer, so it starts at 0.
    data::hud_buffer_counter(rdram) = kHudUsed;
  }

  void place_player(float x, float y, float z) {
    const PlayerRecord player = player_record(rdram);
    player.pos_x() = x;
    player.pos_y() = y;
    player.pos_z() = z;
  }
  void floor_at_zero() {
    world->add_floor(-600.0f, -600.0f, 600.0f, 600.0f, 0.0f);
    world->install();
  }
  // For a slot whose item is gone the tests expect an entity with address 0, so check the address
  // before reading its fields.
  ItemEntity entity(int32_t slot) { return item_entity_lookup(rdram, slot); }
  Shadow shadow(int32_t id) { return Shadow(rdram, kShadows + Shadow::kSize * static_cast<addr_t>(id)); }

  GameStatusRecord status{nullptr, 0};
  std::vector<std::pair<addr_t, recomp_func_t*>> originals_;
  std::unique_ptr<collision_testing::CollisionFixture> world;
};

}  // namespace game::item_testing
