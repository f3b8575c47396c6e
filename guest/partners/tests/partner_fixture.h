#pragma once

// A partner in a small room: the script fixture with the trigonometry tables, camera 0
// at yaw 0, the player standing in a world of colliders, the partner NPC, a script that
// owns it, and recording stand-ins for the systems around the partner (the partner
// manager's hops and follow, the player's actions, animations and locks, sounds and
// effects). The locks' stand-ins count the player's lock bytes as the real ones do.
// A test loads the overlay of its partner and calls its functions through the lookup.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "audio_engine/audio_engine.h"
#include "boot_core/time_freeze.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "calls/script_api.h"
#include "calls/script_interpreter.h"
#include "effects_maps_testing/collision_fixture.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/partner_action.h"
#include "game_data/player_frame.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "player_data/partner_state.h"
#include "recomp/overlays.h"
#include "script_interpreter_testing/script_test.h"

namespace game::partner_testing {

using guest::addr_t;

// One recorded call: the guest address that was called and the low 32 bits of the four argument
// registers r4 to r7. Float arguments passed in other registers are not kept.
struct Call {
  uint32_t address;
  uint32_t a0, a1, a2, a3;
};

inline std::vector<Call>& calls() {
  static std::vector<Call> log;
  return log;
}
// What a stand-in returns, by address (0 when not given).
inline std::map<uint32_t, std::function<uint32_t(recomp_context*)>>& results() {
  // An entry gets the register context, so it can answer by argument. Some entries capture the
  // fixture, which is why SetUp empties the table before filling it again.
  static std::map<uint32_t, std::function<uint32_t(recomp_context*)>> table;
  return table;
}

template <uint32_t Address>
void stand_in(uint8_t*, recomp_context* ctx) {
  calls().push_back({Address, static_cast<uint32_t>(ctx->r4), static_cast<uint32_t>(ctx->r5),
                     static_cast<uint32_t>(ctx->r6), static_cast<uint32_t>(ctx->r7)});
  // The call is already logged here, so a result function that looks at the log finds its own call
  // last. The 32-bit result is sign-extended into r2, as a 32-bit value is held in a 64-bit MIPS
  // register: 0x80644000 becomes 0xFFFFFFFF80644000.
  const auto found = results().find(Address);
  ctx->r2 = found == results().end() ? 0 : recomp::sign_extend32(found->second(ctx));
}

// The list has to be constexpr, as its entries become template arguments in SetUp. An address
// added here is replaced in all tests built on the room and returns 0 until a result is given for
// it.
inline constexpr uint32_t kStandIns[] = {
    call::partner_emerge_begin.address,
    call::partner_emerge_step.address,
    call::partner_put_away_init.address,
    call::partner_put_away_update.address,
    call::partner_walking_init.address,
    call::partner_walking_record_trail.address,
    call::partner_walking_update.address,
    call::partner_flying_init.address,
    call::partner_flying_record_trail.address,
    call::partner_flying_update.address,
    call::partner_reset_follow_trail.address,
    call::partner_resume_following.address,
    call::partner_can_start_ability.address,
    call::player_turn_sideways.address,
    call::partner_try_use_ability.address,
    call::sound_start_at_npc.address,
    call::sound_halt.address,
    call::player_change_action.address,
    call::player_set_anim.address,
    call::player_set_anim_held.address,
    call::player_begin_input_lock.address,
    call::player_end_input_lock.address,
    call::player_begin_action_lock.address,
    call::player_end_action_lock.address,
    call::player_start_fall_curve.address,
    call::player_start_partner_hop.address,
    call::player_init_jump_integrator.address,
    call::phys_adjust_cam_on_landing.address,
    call::npc_enable_motion_trail.address,
    call::npc_disable_motion_trail.address,
    call::npc_surface_spawn_fx.address,
    call::shadow_lookup.address,
    call::npc_set_imgfx_params.address,
    call::sound_start_ex.address,
    call::player_hide_shadow.address,
    call::player_show_shadow.address,
    call::collision_lateral_ring_level.address,
    call::player_check_floor_contact.address,
    call::partner_set_follow_substate.address,
    call::set_time_freeze_mode.address,
    call::player_remove_used_item.address,
    effects::spawn_sparkles.address,
    effects::spawn_effect_40.address,
    effects::spawn_effect_19.address,
    call::launch_builtin_script_3i.address,
    call::random_number.address,
    call::entity_try_partner_interaction_trigger.address,
    call::npc_separate_from_npcs.address,
    call::npc_drop_to_floor.address,
    call::entity_type_of.address,
    call::entity_lookup.address,
    call::find_npc_by_id.address,
    call::find_enemy_by_npc_id.address,
    call::trigger_in_slot.address,
    call::get_loaded_map_config.address,
    call::status_bar_hide.address,
    call::dismiss_current_message.address,
    effects::spawn_effect_73.address,
    call::partner_stop_ability.address,
    call::npc_set_palswap_mode.address,
    call::encounter_blocks_actions.address,
    call::player_force_move.address,
    call::player_set_anim_direct.address,
};

// Base of the partner tests. A derived SetUp calls this one first, then loads its own overlay
// section and places the partner and the player, as the records are zeroed here.
class PartnerRoom : public testing::ScriptTest {
 protected:
  // Fixed guest addresses, spaced apart so that the records laid there don't overlap.
  static constexpr addr_t kNpc = 0x80640000;
  static constexpr addr_t kScript = 0x80642000;
  static constexpr addr_t kWorld = 0x80200000;
  static constexpr addr_t kShadow = 0x80644000;  // what the shadow lookup's stand-in finds

  void SetUp() override {
    if (scope)
      TearDown();  // a test that starts its room afresh for each of its cases
    ScriptTest::SetUp();
    test_data::install_trigonometry_tables(rdram);
    [&]<size_t... I>(std::index_sequence<I...>) {
      ((originals_.emplace_back(kStandIns[I], recomp::overlays::find_function(kStandIns[I])),
        recomp::overlays::replace_function(kStandIns[I], &stand_in<kStandIns[I]>)),
       ...);
    }
    (std::make_index_sequence<std::size(kStandIns)>{});
    calls().clear();
    results().clear();
    results()[call::player_begin_input_lock.address] = [this](recomp_context*) {
      player().input_lock_count() += 1;
      // The caller can tell from the returned count whether it holds the only lock: 1 means that
      // nobody else had one.
      return static_cast<uint32_t>(player().input_lock_count());  // the count it leaves, as the real one
    };
    results()[call::player_end_input_lock.address] = [this](recomp_context*) {
      player().input_lock_count() -= 1;
      return 0u;
    };
    results()[call::player_begin_action_lock.address] = [this](recomp_context*) {
      player().action_lock_count() += 1;
      return 0u;
    };
    results()[call::player_end_action_lock.address] = [this](recomp_context*) {
      player().action_lock_count() -= 1;
      return 0u;
    };
    // These answers differ from the default 0 so that an ability is allowed to start without
    // further set-up; a test of a refusal overrides the entry.
    results()[call::partner_can_start_ability.address] = [](recomp_context*) { return 1u; };
    results()[call::phys_adjust_cam_on_landing.address] = [](recomp_context*) { return 1u; };
    results()[call::shadow_lookup.address] = [](recomp_context*) { return kShadow; };
    // Guest memory is cleared word by word, so a field that a test doesn't set reads as 0 rather
    // than as what an earlier case left.
    for (addr_t a = 0; a < PlayerRecord::kSize; a += 4)
      guest::store<uint32_t>(rdram, player_record.address + a, 0);
    for (addr_t a = 0; a < PlayerStatsRecord::kSize; a += 4)
      guest::store<uint32_t>(rdram, player_stats.address + a, 0);
    for (addr_t a = 0; a < PartnerActionRecord::kSize; a += 4)
      guest::store<uint32_t>(rdram, partner_action.address + a, 0);
    for (addr_t a = 0; a < NpcRecord::kSize; a += 4)
      guest::store<uint32_t>(rdram, kNpc + a, 0);
    for (addr_t a = 0; a < ScriptInstance::kSize; a += 4)
      guest::store<uint32_t>(rdram, kScript + a, 0);
    // The owner field holds the guest address of the NPC record here, not a small id.
    script().ownerNpcId() = static_cast<int32_t>(kNpc);
    encounter_status(rdram).battle_done() = 0;
    data::partner_whirl_entity(rdram) = 0;
    data::current_camera_id(rdram) = 0;
    for (int i = 0; i < 4; ++i) {
      cameras(rdram, i).yaw() = 0.0f;
      cameras(rdram, i).mode_control() = 0;
    }
    // Code that reaches the player through the pointer and code that uses the fixed address must
    // see the same record.
    player_record_ptr.pointer(rdram) = player_record.address;
    // Starts without colliders. A test adds its floors and walls and then calls install.
    world = std::make_unique<collision_testing::CollisionFixture>(rdram, kWorld);
  }

  // An address whose lookup gave null has no function to put back and is skipped. Emptying the
  // list afterwards keeps a later SetUp from mixing old pairs with new ones.
  void TearDown() override {
    for (const auto& [address, original] : originals_)
      if (original != nullptr)
        recomp::overlays::replace_function(address, original);
    originals_.clear();
    ScriptTest::TearDown();
  }

  // The accessors return views onto guest memory, not copies, so a test can write through the
  // result even though the method is const.
  NpcRecord npc() const { return NpcRecord(rdram, kNpc); }
  ScriptInstance script() const { return ScriptInstance(rdram, kScript); }
  PlayerRecord player() const { return player_record(rdram); }

  // A script function of the resident overlay, called through the lookup.
  int32_t run_script_function(addr_t function, bool isInitialCall) {
    // Guest addresses have the top bit set and go into the register sign-extended. The second
    // argument tells the script function whether to begin afresh or to carry on from its saved
    // state.
    ctx.r4 = recomp::sign_extend32(kScript);
    ctx.r5 = isInitialCall ? 1 : 0;
    return static_cast<int32_t>(run(function));
  }
  // A native slot function taking the partner NPC, through the lookup.
  int32_t run_npc_function(addr_t function) {
    ctx.r4 = recomp::sign_extend32(kNpc);
    return static_cast<int32_t>(run(function));
  }

  // Keeps the order of the calls, for tests where the sequence matters and not just the count.
  std::vector<uint32_t> called_addresses() const {
    std::vector<uint32_t> out;
    for (const Call& c : calls())
      out.push_back(c.address);
    return out;
  }
  // Counts since the log was last cleared, not since the test began.
  size_t count_calls(uint32_t address) const {
    size_t n = 0;
    for (const Call& c : calls())
      n += c.address == address ? 1 : 0;
    return n;
  }

  std::unique_ptr<collision_testing::CollisionFixture> world;

 private:
  std::vector<std::pair<uint32_t, recomp_func_t*>> originals_;
};

}  // namespace game::partner_testing
