#pragma once

// Entity kinds in a test room: the game status, the heaps, the trigonometry tables, the
// entity tables as a room's set-up leaves them, a floor of the collision fixture under
// the room (so that the shadows' ground ray finds it), the player cleared, and
// recording stand-ins at the services outside the kinds (sounds, effects, item
// entities, messages, the time freeze, the player's action changes, the save). Each
// stand-in keeps its argument words (a0 to a3 and the first four stack words) and
// returns the result the test sets for it (0 by default). The test writes its own
// blueprints and command lists; test functions named by them record their calls too.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "boot_core/heap.h"
#include "boot_core_testing/game_data.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/entity_kinds.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/script_api.h"
#include "calls/script_interpreter.h"
#include "effects_maps_testing/collision_fixture.h"
#include "entities_models/entities.h"
#include "entities_models/entity_commands.h"
#include "entities_models/entity_models.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"
#include "game_data/matrix.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "game_data/shadows.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "recomp/overlays.h"

namespace game::kind_testing {

using guest::addr_t;

struct Recorded {
  addr_t address;
  uint32_t a[4];
  uint32_t stack[4];
  float fa(int i) const { return std::bit_cast<float>(a[i]); }
  float fs(int i) const { return std::bit_cast<float>(stack[i]); }
  int32_t ia(int i) const { return static_cast<int32_t>(a[i]); }
  int32_t is(int i) const { return static_cast<int32_t>(stack[i]); }
};

inline std::vector<Recorded>& recorded() {
  static std::vector<Recorded> log;
  return log;
}
inline std::map<addr_t, std::function<uint32_t(const Recorded&)>>& results() {
  static std::map<addr_t, std::function<uint32_t(const Recorded&)>> table;
  return table;
}
inline std::vector<Recorded> calls_to(addr_t address) {
  std::vector<Recorded> out;
  for (const Recorded& r : recorded())
    if (r.address == address)
      out.push_back(r);
  return out;
}

template <addr_t Address>
void record(uint8_t* rdram, recomp_context* ctx) {
  Recorded r{Address, {}, {}};
  const gpr regs[4] = {ctx->r4, ctx->r5, ctx->r6, ctx->r7};
  for (int i = 0; i < 4; ++i) {
    r.a[i] = static_cast<uint32_t>(regs[i]);
    r.stack[i] = guest::load<uint32_t>(rdram, static_cast<uint32_t>(ctx->r29) + 0x10 + 4u * static_cast<uint32_t>(i));
  }
  recorded().push_back(r);
  const auto found = results().find(Address);
  ctx->r2 = found == results().end() ? 0 : static_cast<int32_t>(found->second(r));
}
template <addr_t... Addresses>
void stand_in_at() {
  (recomp::overlays::replace_function(Addresses, &record<Addresses>), ...);
}

// Guest functions of the test's own, named by blueprints and command lists.
constexpr addr_t test_function(int i) { return 0x80480000 + 0x10 * static_cast<addr_t>(i); }

// The services outside the kinds.
inline constexpr addr_t kSoundPositional = call::sound_play_positional.address;
inline constexpr addr_t kSoundStart = call::sound_start.address;
inline constexpr addr_t kEffect6F = effects::spawn_effect_6f.address;
inline constexpr addr_t kSparkles = effects::spawn_sparkles.address;
inline constexpr addr_t kStarsShimmer = effects::spawn_stars_shimmer.address;
inline constexpr addr_t kItemSpawn = call::item_entity_spawn.address;
inline constexpr addr_t kMakeItem = call::make_item_entity.address;
inline constexpr addr_t kMessageOpen = call::msg_open_printer.address;
inline constexpr addr_t kMessageSet = call::msg_printer_set_message.address;
inline constexpr addr_t kMessageClear40 = call::msg_printer_clear_flag_40.address;
inline constexpr addr_t kTimeFreeze = call::set_time_freeze_mode.address;
inline constexpr addr_t kChangeAction = call::player_change_action.address;
inline constexpr addr_t kJumpIntegrator = call::player_init_jump_integrator.address;
inline constexpr addr_t kWriteSave = call::write_game_save.address;
inline constexpr addr_t kRestoreHp = call::player_restore_hp.address;
inline constexpr addr_t kRestoreFp = call::player_restore_fp.address;
inline constexpr addr_t kAnimatorScript = call::animator_start_script.address;
inline constexpr addr_t kAbilityActive = call::is_ability_active.address;
inline constexpr addr_t kNpcOnEntity = call::npc_slot_standing_on_entity.address;
inline constexpr addr_t kNpcByIndex = call::npc_by_list_index.address;
inline constexpr addr_t kBuiltinScript = call::launch_builtin_script_3i1f.address;
inline constexpr addr_t kProjectTexCoords = call::model_project_tex_coords.address;
inline constexpr addr_t kModelDrawInto = call::model_draw_into.address;
inline constexpr addr_t kPartnerMode15 = call::partner_set_follow_mode_15.address;
inline constexpr addr_t kItemMoveTo = call::item_entity_move_to.address;
inline constexpr addr_t kLaunchScript = call::launch_script.address;
inline constexpr addr_t kRadialShimmer = effects::spawn_radial_shimmer.address;
inline constexpr addr_t kEffect1B = effects::spawn_effect_1b.address;
inline constexpr addr_t kSetAnimHeld = call::player_set_anim_held.address;

inline constexpr addr_t kBlueprints = 0x80420000, kLists = 0x80430000, kWorld = 0x80440000;

struct Blueprint {
  uint8_t type = 0;
  uint16_t data_size = 0x40;
  uint32_t init = 0;
  uint32_t commands = 0;
  uint32_t contact_handler = 0;
  uint16_t flags = 0;
};

class KindTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection1);
    load_section(guest::kSection2);
    load_section(guest::kSection5);
    status = test_data::install_game_status(rdram);
    general_heap_init(rdram);
    battle_heap_init(rdram);
    test_data::install_trigonometry_tables(rdram);
    recorded().clear();
    results().clear();
    stand_in_at<call::entity_variant_overlay_load.address, kSoundPositional, kSoundStart, kEffect6F, kSparkles,
                kStarsShimmer, kItemSpawn, kMakeItem, kMessageOpen, kMessageSet, kMessageClear40, kTimeFreeze,
                kChangeAction, kJumpIntegrator, kWriteSave, kRestoreHp, kRestoreFp, kAnimatorScript, kAbilityActive,
                kNpcOnEntity, kNpcByIndex, kBuiltinScript, kProjectTexCoords, kModelDrawInto, kPartnerMode15,
                kItemMoveTo, kLaunchScript, kRadialShimmer, kEffect1B, kSetAnimHeld, test_function(0), test_function(1),
                test_function(2), test_function(3)>();
    collision_testing::CollisionFixture(rdram, kWorld).install();  // no colliders until a test adds them
    entities_init(rdram, 0);
    entity_models_init(rdram);
    for (uint32_t i = 0; i < PlayerRecord::kSize; i += 4)
      guest::store<uint32_t>(rdram, player_record.address + i, 0);
    for (uint32_t i = 0; i < PlayerStatsRecord::kSize; i += 4)
      guest::store<uint32_t>(rdram, player_stats.address + i, 0);
    for (uint32_t i = 0; i < 0x34; i += 2)
      guest::store<int16_t>(rdram, player_contact.address + i, -1);
    player_contact(rdram).ground_impact() = 0;
    guest::store<uint32_t>(rdram, partner_action.address, 0);
    guest::store<uint32_t>(rdram, player_record_ptr.address, player_record.address);
    for (uint32_t i = 0; i < 0x400; i += 4)  // both save-flag arrays
      guest::store<uint32_t>(rdram, 0x800DBC70 + i, 0);
  }

  // A level floor at height y under the room, for the ground rays.
  void floor_at(float y) {
    collision_testing::CollisionFixture world(rdram, kWorld);
    world.add_floor(-500.0f, -500.0f, 500.0f, 500.0f, y);
    world.install();
    data::current_entity_table(rdram) = entity_table_for_mode(rdram);
  }

  EntityKindDescriptor blueprint(int n, const Blueprint& b) {
    const EntityKindDescriptor d(rdram, kBlueprints + 0x40 * static_cast<addr_t>(n));
    for (uint32_t i = 0; i < EntityKindDescriptor::kSize; i += 4)
      guest::store<uint32_t>(rdram, d.address() + i, 0);
    d.flags() = b.flags;
    d.data_size() = b.data_size;
    d.init() = b.init;
    d.commands() = b.commands;
    d.contact_handler() = b.contact_handler;
    d.type() = b.type;
    d.box_size_x() = 20;
    d.box_height() = 20;
    d.box_size_z() = 20;
    return d;
  }
  // A command list of the test's own words; its address.
  addr_t list(int n, const std::vector<uint32_t>& words) {
    const addr_t at = kLists + 0x100 * static_cast<addr_t>(n);
    for (size_t i = 0; i < words.size(); ++i)
      guest::store<uint32_t>(rdram, at + 4 * static_cast<addr_t>(i), words[i]);
    return at;
  }
  Entity create(EntityKindDescriptor b, int32_t x = 0, int32_t y = 0, int32_t z = 0, uint32_t argument = 0x80000000u) {
    const int32_t slot = call::create_entity(rdram, b, x, y, z, 0, argument, 0x80000000u);
    EXPECT_GE(slot, 0);
    return call::entity_lookup(rdram, slot);
  }
  // Runs the entity's list from its start until it waits, as its first step does.
  void start(Entity e) {
    e.wait_counter() = 0;
    call::run_entity_commandlist(rdram, e);
  }
  size_t count(addr_t address) { return calls_to(address).size(); }

  PlayerRecord player() { return player_record(rdram); }
  PlayerStatsRecord stats() { return player_stats(rdram); }
  GameStatusRecord status{nullptr, 0};
};

// Command words.
inline constexpr uint32_t kEnd = 0, kCall = 2, kWait = 3;

}  // namespace game::kind_testing
