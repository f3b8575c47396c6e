#pragma once

// The fixture of the battle states' tests: the battle actor fixture with the state machine
// stepping a frame at a time (the scripts, then `btl_update`), recording stand-ins at every
// service the states reach that is not their own (the camera, popups, sounds, effects, the
// screen overlays, the stage's assets, the outcome checks and the damage routines), a
// random source the test seeds and reads back, actors laid out by the test and small
// scripts from the bytecode assembler.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>
#include <utility>
#include <vector>

#include "battle_actor_fixture.h"
#include "battle_core/battle_camera.h"
#include "battle_core/battle_core.h"
#include "battle_core/battle_states.h"
#include "battle_core/model_bursts.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/battle_damage.h"
#include "calls/battle_menus.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "effects_maps/asset_archive.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_popups.h"
#include "game_data/battle_record.h"
#include "game_data/effect_spawn.h"
#include "game_data/encounter_records.h"
#include "game_data/room_loading.h"
#include "script_interpreter/scheduler.h"
#include "script_interpreter/script_tables.h"

namespace game::battle_testing {

// What the states' stand-ins answer.
struct StateWorld {
  int32_t camera_move_done = 1;
  int32_t popup_shown = 0;
  bool player_defeated = false;
  bool enemies_defeated = false;
  std::mt19937 random{1};
  std::deque<int32_t> next_draws;                  // answered first, before the generator
  std::vector<std::pair<int32_t, int32_t>> draws;  // (n, value) of every draw, in order
  uint32_t shape_size = 0x4000;                    // the unpacked size of the stage's shape
  uint32_t model_tree_root = 0x80211000;           // what the unpacked shape names
  // The stage's shape, which the stand-ins answer for; once a test names it, the other
  // assets (the stage's collision) come from the test cartridge's archive through the
  // game's reads. While 0, the stand-ins answer for every asset.
  addr_t shape_name = 0;
};
inline StateWorld& world() {
  static StateWorld state;
  return state;
}

inline constexpr addr_t kPackedShape = 0x801B8000;  // the read buffer of the stage's shape
inline constexpr uint32_t kModelTreeRom = 0x00ABC000, kModelTreeSize = 0x1234;

// A draw in [0, n], as the game's generator answers.
inline void stand_in_random(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::random_number.address);
  const int32_t n = static_cast<int32_t>(ctx->r4);
  int32_t value;
  if (!world().next_draws.empty()) {
    value = world().next_draws.front();
    world().next_draws.pop_front();
  } else {
    value = std::uniform_int_distribution<int32_t>(0, n < 0 ? -n : n)(world().random);
  }
  world().draws.emplace_back(n, value);
  ctx->r2 = value;
}
inline void stand_in_move_done(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::btl_cam_is_move_done.address);
  ctx->r2 = world().camera_move_done;
}
inline void stand_in_popup_shown(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::btl_message_popup_is_shown.address);
  ctx->r2 = world().popup_shown;
}
// The outcome checks enter the defeat or the victory state and answer 1 when the test
// says the player is down or no enemy is left.
inline void stand_in_player_defeated(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::btl_finish_if_player_down.address);
  ctx->r2 = world().player_defeated ? 1 : 0;
  if (world().player_defeated)
    call::btl_enter_state(rdram, 27);
}
inline void stand_in_enemies_defeated(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::btl_finish_if_enemies_gone.address);
  ctx->r2 = world().enemies_defeated ? 1 : 0;
  if (world().enemies_defeated)
    call::btl_enter_state(rdram, 26);
}
// The stage's shape, which the test cartridge does not hold, comes from the stand-ins;
// every other asset (the stage's collision) is read and unpacked by the game's code.
inline void stand_in_read_asset(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::read_asset_from_archive.address);
  if (world().shape_name != 0 && static_cast<addr_t>(ctx->r4) != world().shape_name) {
    guest::entry<&read_asset_from_archive>(rdram, ctx);
    return;
  }
  guest::store<uint32_t>(rdram, static_cast<addr_t>(ctx->r5), world().shape_size);
  ctx->r2 = recomp::sign_extend32(kPackedShape);
}
inline void stand_in_locate_asset(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::locate_asset_in_archive.address);
  guest::store<uint32_t>(rdram, static_cast<addr_t>(ctx->r5), kModelTreeSize);
  ctx->r2 = static_cast<int32_t>(kModelTreeRom);
}
// The cartridge reads are recorded; those of the asset archive are served once a test
// lays its archive out on the test cartridge.
template <const auto& Read, auto Real>
void stand_in_rom_transfer(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, Read.address);
  if (world().shape_name != 0 && static_cast<uint32_t>(ctx->r4) >= kAssetArchiveRom)
    guest::entry<Real>(rdram, ctx);
}
// The unpacked shape names its model tree's root first.
inline void stand_in_decode(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::decode_lz_asset.address);
  if (world().shape_name != 0 && static_cast<addr_t>(ctx->r4) != kPackedShape) {
    guest::entry<&decode_lz_asset>(rdram, ctx);
    return;
  }
  guest::store<uint32_t>(rdram, static_cast<addr_t>(ctx->r5), world().model_tree_root);
}
inline void stand_in_partner_buff(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, effects::spawn_partner_buff.address);
  ctx->r2 = recomp::sign_extend32(make_effect(rdram));
}
// The screen overlays are off when asked.
inline void stand_in_overlay_query(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::screen_overlay_query.address);
  guest::store<uint8_t>(rdram, static_cast<addr_t>(ctx->r5), 255);
  guest::store<float>(rdram, static_cast<addr_t>(ctx->r6), 0.0f);
}

class BattleStatesTest : public BattleActorTest {
 protected:
  // The routines that only record their calls.
  static constexpr addr_t kRecorded[] = {
      call::btl_tick_damage_counts.address,
      call::btl_tick_rating_effects.address,
      call::btl_tick_actor_timed_states.address,
      call::btl_popups_update.address,
      call::btl_update_enemy_actors.address,
      call::btl_update_player_side_actors.address,
      call::btl_fade_out_model_bursts.address,
      call::screen_overlay_set_front.address,
      call::screen_overlay_set_back.address,
      call::screen_overlay_set_rgb.address,
      call::btl_cam_use_preset_unless_locked.address,
      call::btl_cam_start_move.address,
      call::btl_open_message_popup.address,
      call::sound_start.address,
      effects::spawn_effect_5a.address,
      effects::spawn_effect_5f.address,
      call::free_effect_instance.address,
      call::status_icon_end_group_a.address,
      call::status_icon_end_group_b.address,
      call::status_icon_end_group_c.address,
      call::status_icon_end_group_d.address,
      call::btl_clear_actor_turn_counters.address,
      call::start_player_event_script.address,
      call::deliver_player_damage_event_default.address,
      call::general_heap_free.address,
      call::model_tree_init_transforms.address,
      call::background_load.address,
      call::background_set_image.address,
      call::stage_fx_set_target_a.address,
      call::status_bar_show_now.address,
      call::inflict_status_if_susceptible.address,
      call::btl_state_update_player_menu.address,
      call::btl_state_update_partner_menu.address,
      call::btl_state_update_quenby_menu.address,
      call::btl_state_update_sparkit_menu.address,
      call::btl_state_update_run_away.address,
      call::btl_state_update_begin_partner_turn.address,
      call::btl_state_update_victory.address,
      call::btl_state_update_defeat.address,
      call::restore_default_actor_sounds.address,
      call::btl_refresh_status_turn_counters.address,
      call::btl_cam_set_target_actor.address,
      call::btl_state_update_end_turn.address,
      call::btl_state_update_end_player_turn.address,
      call::btl_state_update_end_demo_battle.address,
      call::status_bar_suspend.address,
      call::status_bar_resume.address,
      call::build_target_list_current.address,
      call::build_single_actor_target_list.address,
  };

  void SetUp() override {
    BattleActorTest::SetUp();
    world() = StateWorld{};
    record_all<0>();
    stand_in(call::random_number.address, stand_in_random);
    stand_in(call::btl_cam_is_move_done.address, stand_in_move_done);
    stand_in(call::btl_message_popup_is_shown.address, stand_in_popup_shown);
    stand_in(call::btl_finish_if_player_down.address, stand_in_player_defeated);
    stand_in(call::btl_finish_if_enemies_gone.address, stand_in_enemies_defeated);
    stand_in(call::read_asset_from_archive.address, stand_in_read_asset);
    stand_in(call::load_rom_range.address, stand_in_rom_transfer<call::load_rom_range, &load_rom_range>);
    stand_in(call::rom_read.address, stand_in_rom_transfer<call::rom_read, &rom_read>);
    stand_in(call::locate_asset_in_archive.address, stand_in_locate_asset);
    stand_in(call::decode_lz_asset.address, stand_in_decode);
    stand_in(effects::spawn_partner_buff.address, stand_in_partner_buff);
    stand_in(call::screen_overlay_query.address, stand_in_overlay_query);
    start_world();
  }

  // A fresh battle for the next case of a table: the game state and the scripts, the
  // battle and encounter records and what the stand-ins answer (the test data grows on).
  void fresh() {
    reset_game_state();
    clear(battle_record.address, BattleRecord::kSize);
    clear(encounter_status.address, EncounterStatusRecord::kSize);
    recorded().clear();
    stand_ins() = StandInState{};
    world() = StateWorld{};
    start_world();
  }

  // One frame: the scripts, then the battle's update with the current state's step.
  void frame() {
    update_scripts_frame(rdram);
    call::btl_update(rdram);
  }
  // Frames until the state or the sub-state changes, at most `limit`; the frames taken.
  int frames_until_change(int limit = 1000) {
    const int32_t state = data::battle_state(rdram), step = data::battle_substate(rdram);
    for (int n = 1; n <= limit; ++n) {
      frame();
      if (data::battle_state(rdram) != state || data::battle_substate(rdram) != step)
        return n;
    }
    return -1;
  }

  // A script that waits `frames` frames and ends.
  addr_t wait_script(int32_t frames) {
    const addr_t at = alloc(0x20);
    testing::Bytecode(rdram, at).op(testing::op::PAUSE_FRAMES, frames).op(testing::op::FINISH).end();
    return at;
  }

  // An actor record of the test's own in the player's, the partner's or an enemy's place,
  // with one part, at a place of its own for each id.
  static constexpr addr_t kPlacedActors = 0x80680000;
  static constexpr uint32_t kPlacedActorStride = 0x600;
  BattleActor place_actor(int32_t id) {
    const int32_t slot = id & actor_id::kSlotMask;
    const int32_t index = actor_id::actor_class(id) == actor_id::kEnemy ? 2 + slot : actor_id::actor_class(id) >> 8;
    const BattleActor actor(rdram, kPlacedActors + kPlacedActorStride * static_cast<uint32_t>(index));
    clear(actor.address(), kPlacedActorStride);
    actor.id() = static_cast<int16_t>(id);
    actor.slot() = static_cast<uint8_t>(slot);
    const addr_t part = actor.address() + BattleActor::kSize + 4;
    actor.first_part_ptr() = part;
    actor.status_display() = make_effect(rdram);
    switch (actor_id::actor_class(id)) {
      case actor_id::kPlayer:
        battle().player_actor() = actor.address();
        break;
      case actor_id::kPartner:
        battle().partner_actor() = actor.address();
        break;
      default:
        battle().enemy_actors(slot) = actor.address();
    }
    return actor;
  }

  // The script with this id, checked to run at the states' priority for `owner`.
  void expect_actor_script(int32_t id, int32_t owner, addr_t source) {
    const ScriptInstance script = find_script_by_id(rdram, id);
    ASSERT_TRUE(script) << "no script " << id;
    EXPECT_EQ(script.runPriority(), kBattleStateScriptPriority);
    EXPECT_EQ(script.ownerActorId(), owner);
    EXPECT_EQ(script.firstCommand(), source);
  }

  // The bytecode the running script with this id started from; 0 when none runs.
  addr_t running_source(int32_t id) {
    const ScriptInstance script = find_script_by_id(rdram, id);
    return script ? script.firstCommand().get() : 0;
  }

  std::vector<Recorded> calls_since(size_t from) const {
    return std::vector<Recorded>(recorded().begin() + static_cast<std::ptrdiff_t>(from), recorded().end());
  }

 private:
  void start_world() {
    data::demo_battle_fade_level(rdram) = -1;
    battle().input_mask() = -1;
    battle().flags1() = BattleRecord::kActorsLive;
  }

  template <size_t I>
  void record_all() {
    if constexpr (I < std::size(kRecorded)) {
      stand_in(kRecorded[I], record_only<kRecorded[I]>);
      record_all<I + 1>();
    }
  }
};

}  // namespace game::battle_testing
