#pragma once

// The fixture of the battle actor tests: the script fixture's guest memory, heaps and
// script tables with the battle code section loaded, an empty battle record, test data
// away from the heaps, and recording stand-ins at the services the actors use (sprites,
// shadows, the floor probe, status icons, the status display effect, cartridge reads,
// abilities and the presentation routines), each put back when the test ends.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "battle_actors/actor_creation.h"
#include "battle_actors/after_image.h"
#include "battle_actors/battle_utilities.h"
#include "battle_actors/palette_adjust.h"
#include "battle_actors/part_appearance.h"
#include "battle_actors/part_decoration.h"
#include "battle_actors/part_flash.h"
#include "battle_actors/part_image_effect.h"
#include "boot_core_testing/game_data.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/system_library.h"
#include "data/battle_actors.h"
#include "data/battle_core.h"
#include "data/game_data.h"
#include "game_data/battle_record.h"
#include "game_data/battle_section.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_stats.h"
#include "game_data/shadows.h"
#include "recomp/overlays.h"
#include "script_interpreter_testing/script_test.h"

namespace game::battle_testing {

using guest::addr_t;

// One call that reached a stand-in: where, and its first argument words.
struct Recorded {
  addr_t address;
  std::array<uint32_t, 8> word;

  int32_t arg(int i) const { return static_cast<int32_t>(word[static_cast<size_t>(i)]); }
  float farg(int i) const { return std::bit_cast<float>(word[static_cast<size_t>(i)]); }
};

inline std::vector<Recorded>& recorded() {
  static std::vector<Recorded> calls;
  return calls;
}

// The calls that reached one address, in order.
inline std::vector<Recorded> calls_to(addr_t address) {
  std::vector<Recorded> out;
  for (const Recorded& c : recorded())
    if (c.address == address)
      out.push_back(c);
  return out;
}

inline void record(guest::Rdram rdram, recomp_context* ctx, addr_t address) {
  Recorded call{address, {}};
  for (int i = 0; i < 8; ++i)
    call.word[static_cast<size_t>(i)] = guest::abi::read_word(rdram, ctx, i);
  recorded().push_back(call);
}

template <addr_t Address>
void record_only(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, Address);
  ctx->r2 = 0;
}

// What the stand-ins answer.
struct StandInState {
  int32_t next_sprite_instance = 7;
  int32_t next_shadow = 0;
  int32_t next_status_icon = 40;
  uint32_t signal_calls = 0;
  std::set<int32_t> active_abilities;
  std::optional<float> floor_y;  // no floor at all when empty
  addr_t next_effect = 0;
};
inline StandInState& stand_ins() {
  static StandInState state;
  return state;
}

inline constexpr addr_t kTestData = 0x80190000, kTestDataEnd = 0x801C0000;
inline constexpr addr_t kShadows = 0x801C0000;  // shadow records by id
inline constexpr int32_t kShadowCount = 64;
inline constexpr addr_t kEffects = 0x801D0000;  // effect instances and their data blocks
inline constexpr uint32_t kEffectStride = 0x100;
inline constexpr int32_t kBattleCamera = 1;
// A sprite's signal word: the instance in the high half, the calls so far in the low.
inline constexpr uint32_t signal_of(int32_t instance, uint32_t count) {
  return (static_cast<uint32_t>(instance) << 16) | count;
}
inline constexpr uint32_t kPlayerSpriteResult = 0x5A5A;

inline void stand_in_instantiate(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::npc_sprite_instantiate.address);
  ctx->r2 = stand_ins().next_sprite_instance++;
}
inline void stand_in_signal(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::npc_sprite_get_signal.address);
  ctx->r2 = signal_of(static_cast<int32_t>(ctx->r4), ++stand_ins().signal_calls);
}
inline void stand_in_player_animate(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::player_sprite_animate.address);
  ctx->r2 = kPlayerSpriteResult;
}
inline void stand_in_create_shadow(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::create_shadow_type.address);
  ctx->r2 = stand_ins().next_shadow++;
}
inline void stand_in_shadow_lookup(uint8_t*, recomp_context* ctx) {
  ctx->r2 = recomp::sign_extend32(kShadows + static_cast<uint32_t>(ctx->r4) * Shadow::kSize);
}
// The x and z scales the height gives; the update then widens x alone.
inline constexpr float kHeightScaleX = 2.0f, kHeightScaleZ = 3.0f;
inline void stand_in_scale_by_height(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::shadow_scale_by_height.address);
  const Shadow shadow(rdram, static_cast<addr_t>(ctx->r4));
  shadow.scale().x() = kHeightScaleX;
  shadow.scale().z() = kHeightScaleZ;
}
// A level floor everywhere at `floor_y`: a probe from above lands on it.
inline void stand_in_floor(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::test_floor_two_rays.address);
  const addr_t y = static_cast<addr_t>(ctx->r6), length = guest::abi::read_word(rdram, ctx, 4);
  ctx->r2 = 0;
  const float at = guest::load<float>(rdram, y);
  if (!stand_ins().floor_y || at < *stand_ins().floor_y)
    return;
  guest::store<float>(rdram, length, at - *stand_ins().floor_y);
  guest::store<float>(rdram, y, *stand_ins().floor_y);
  ctx->r2 = 1;
}
inline void stand_in_status_icon(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::status_icon_create.address);
  ctx->r2 = stand_ins().next_status_icon++;
}
// An effect instance with a zeroed data block at +0xC.
inline addr_t make_effect(guest::Rdram rdram) {
  const addr_t instance = kEffects + stand_ins().next_effect;
  stand_ins().next_effect += kEffectStride;
  for (uint32_t i = 0; i < kEffectStride; i += 4)
    guest::store<uint32_t>(rdram, instance + i, 0);
  guest::store<uint32_t>(rdram, instance + 0xC, instance + 0x20);
  return instance;
}
inline void stand_in_status_display(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, effects::spawn_effect_41.address);
  ctx->r2 = recomp::sign_extend32(make_effect(rdram));
}
inline void stand_in_ability(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::is_ability_active.address);
  ctx->r2 = stand_ins().active_abilities.contains(static_cast<int32_t>(ctx->r4)) ? 1 : 0;
}

class BattleActorTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    load_section(kBattleSection);
    test_data::install_trigonometry_tables(rdram);
    clear(battle_record.address, BattleRecord::kSize);
    clear(kTestData, kTestDataEnd - kTestData);
    clear(kShadows, kShadowCount * Shadow::kSize);
    next_data_ = kTestData;
    recorded().clear();
    stand_ins() = StandInState{};
    cameras(rdram, kBattleCamera).yaw() = 0.0f;
    stand_in(call::npc_sprite_instantiate.address, stand_in_instantiate);
    stand_in(call::npc_sprite_animate.address, record_only<call::npc_sprite_animate.address>);
    stand_in(call::npc_sprite_get_signal.address, stand_in_signal);
    stand_in(call::player_sprite_animate.address, stand_in_player_animate);
    stand_in(call::create_shadow_type.address, stand_in_create_shadow);
    stand_in(call::shadow_lookup.address, stand_in_shadow_lookup);
    stand_in(call::shadow_scale_by_height.address, stand_in_scale_by_height);
    stand_in(call::test_floor_two_rays.address, stand_in_floor);
    stand_in(call::status_icon_create.address, stand_in_status_icon);
    stand_in(effects::spawn_effect_41.address, stand_in_status_display);
    stand_in(effects::spawn_effect_07.address, record_only<effects::spawn_effect_07.address>);
    stand_in(effects::spawn_landing_dust.address, record_only<effects::spawn_landing_dust.address>);
    stand_in(call::is_ability_active.address, stand_in_ability);
    stand_in(call::rom_read.address, record_only<call::rom_read.address>);
    stand_in(call::load_rom_range.address, record_only<call::load_rom_range.address>);
    stand_in(call::player_trail_record.address, record_only<call::player_trail_record.address>);
    stand_in(call::enemy_trail_record.address, record_only<call::enemy_trail_record.address>);
    stand_in(call::partner_trail_record.address, record_only<call::partner_trail_record.address>);
  }

  void TearDown() override {
    // Latest first, so that a function stood in for twice gets its original back.
    for (auto restore = restores_.rbegin(); restore != restores_.rend(); ++restore)
      (*restore)();
    restores_.clear();
    ScriptTest::TearDown();
  }

  // A stand-in at `address` for this test; the function the program has there (if any)
  // is put back when the test ends.
  void stand_in(addr_t address, recomp_func_t* replacement) {
    recomp_func_t* const original = recomp::overlays::find_function(address);
    recomp::overlays::replace_function(address, replacement);
    if (original != nullptr)
      restores_.push_back([address, original] { recomp::overlays::replace_function(address, original); });
  }

  void clear(addr_t at, uint32_t size) {
    for (uint32_t i = 0; i < size; i += 4)
      guest::store<uint32_t>(rdram, at + i, 0);
  }

  addr_t alloc(uint32_t size) {
    const addr_t at = next_data_;
    next_data_ += (size + 15) & ~15u;
    EXPECT_LE(next_data_, kTestDataEnd);
    return at;
  }

  // A key/value table ended by key 0.
  addr_t table(std::initializer_list<std::pair<uint32_t, uint32_t>> pairs) {
    return table_at(alloc(8 * static_cast<uint32_t>(pairs.size() + 1)), pairs);
  }
  addr_t table_at(addr_t at, std::initializer_list<std::pair<uint32_t, uint32_t>> pairs) {
    KeyValueEntry entry(rdram, at);
    for (const auto& [key, value] : pairs) {
      entry.key() = key;
      entry.value() = value;
      entry = entry.at(1);
    }
    entry.key() = 0;
    entry.value() = 0;
    return at;
  }

  struct PartShape {
    uint32_t flags = 0;
    int8_t index = 1;
    std::array<int8_t, 3> offset{};
    std::array<int8_t, 2> aim{};
    uint16_t opacity = 255;
    addr_t anim_table = 0;
    addr_t defence_table = 0;
    uint32_t flags3 = 0;  // target flags: none by default, so an attack can reach the part
    uint32_t flags4 = 0;
  };
  struct ActorShape {
    uint32_t flags = 0;
    uint8_t type = 0;
    uint8_t max_hp = 5;
    uint8_t size_x = 24, size_y = 24;
    int8_t status_x = 0, status_y = 0;
    addr_t init_script = 0;
    addr_t status_table = 0;
    std::vector<PartShape> parts;
  };

  ActorBlueprint blueprint(const ActorShape& shape, addr_t at = 0) {
    const ActorBlueprint b(rdram, at != 0 ? at : alloc(ActorBlueprint::kSize));
    b.flags() = shape.flags;
    b.type() = shape.type;
    b.max_hp() = shape.max_hp;
    b.part_count() = static_cast<int16_t>(shape.parts.size());
    b.parts() = alloc(PartBlueprint::kSize * static_cast<uint32_t>(shape.parts.size()));
    b.init_script() = shape.init_script;
    b.status_table() = shape.status_table;
    b.size_x() = shape.size_x;
    b.size_y() = shape.size_y;
    b.status_point_x() = shape.status_x;
    b.status_point_y() = shape.status_y;
    for (size_t i = 0; i < shape.parts.size(); ++i) {
      const PartShape& p = shape.parts[i];
      const PartBlueprint pb = b.part(static_cast<int32_t>(i));
      pb.flags() = p.flags;
      pb.index() = p.index;
      for (int32_t axis = 0; axis < 3; ++axis)
        pb.offset(axis) = p.offset[static_cast<size_t>(axis)];
      pb.aim_offset(0) = p.aim[0];
      pb.aim_offset(1) = p.aim[1];
      pb.opacity() = p.opacity;
      pb.anim_table() = p.anim_table;
      pb.defence_table() = p.defence_table;
      pb.flags3() = p.flags3;
      pb.flags4() = p.flags4;
      pb.extra(0) = static_cast<uint8_t>(0xA0 + i);
      pb.extra(1) = static_cast<uint8_t>(0xB0 + i);
    }
    return b;
  }

  // An init script that waits for a long time.
  addr_t idle_script() {
    const addr_t at = alloc(0x40);
    testing::Bytecode(rdram, at).op(testing::op::PAUSE_FRAMES, 100000).end();
    return at;
  }

  // The actor sound table row of one type: words 0x100 * type + i, spacings type, type + 1.
  void write_sound_row(uint8_t type) {
    const ActorSoundSet row = ActorSoundSet(rdram, data::kActorSoundTable).at(type);
    for (int32_t i = 0; i < ActorSoundSet::kSounds; ++i)
      row.sounds(i) = 0x100u * type + static_cast<uint32_t>(i);
    row.spacings(0) = type;
    row.spacings(1) = static_cast<uint16_t>(type + 1);
  }

  BattleRecord battle() { return battle_record(rdram); }

  // The player, created with its built-in animation table written.
  BattleActor setup_player() {
    write_sound_row(0);
    table_at(data::kPlayerAnimTable, {{1, 0x00010002}});
    call::spawn_player_actor(rdram);
    return BattleActor(rdram, battle().player_actor());
  }

 private:
  addr_t next_data_ = kTestData;
  std::vector<std::function<void()>> restores_;
};

}  // namespace game::battle_testing
