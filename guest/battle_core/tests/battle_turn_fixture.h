#pragma once

// The fixture of the turn and move states' tests: the battle actor fixture's guest memory
// and script interpreter, a formation of actors laid out here with scripts written with the
// bytecode assembler, and recording stand-ins at the services the states call (the camera,
// the popups, the sounds, the status bar, the outcome checks, the events and the damage).
// The script launch is a recording pass-through, so that the states' scripts really run.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "battle_actor_fixture.h"
#include "battle_actors/battle_outcome.h"
#include "battle_actors/move_lists.h"
#include "battle_core/battle_camera.h"
#include "battle_core/battle_states.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/battle_damage.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "data/battle_core.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_popups.h"
#include "game_data/battle_record.h"
#include "game_data/battle_section.h"
#include "game_data/effects.h"
#include "game_data/game_status.h"
#include "game_data/script_instance.h"
#include "script_interpreter/lifecycle.h"

namespace game::turn_testing {

using battle_testing::calls_to;
using battle_testing::recorded;
using battle_testing::Recorded;
using guest::addr_t;

// What the stand-ins answer, and what the launch saw.
struct Launch {
  addr_t source;
  int32_t priority, flags, cue;
};
struct TurnWorld {
  int32_t camera_done = 1;
  int32_t popup_shown = 0;
  int32_t side_cleared = 0;
  bool player_down = false, enemies_gone = false;
  std::deque<int32_t> random;  // the answers of the random draws, 0 when none are left
  std::vector<Launch> launches;
  recomp_func_t* launch = nullptr;  // the real launch
};
inline TurnWorld& world() {
  static TurnWorld w;
  return w;
}

inline void record_launch(uint8_t* rdram, recomp_context* ctx) {
  world().launches.push_back({static_cast<addr_t>(ctx->r4), static_cast<int32_t>(ctx->r5),
                              static_cast<int32_t>(ctx->r6), battle_record(rdram).situation()});
  world().launch(rdram, ctx);
}

template <addr_t Address, int32_t Answer>
void record_answer(uint8_t* rdram, recomp_context* ctx) {
  battle_testing::record(rdram, ctx, Address);
  ctx->r2 = Answer;
}

// The outcome checks as the game makes them: the state entered and 1 answered.
inline void stand_in_player_down(uint8_t* rdram, recomp_context* ctx) {
  battle_testing::record(rdram, ctx, call::btl_finish_if_player_down.address);
  ctx->r2 = world().player_down ? 1 : 0;
  if (world().player_down)
    call::btl_enter_state(rdram, 27);
}
inline void stand_in_enemies_gone(uint8_t* rdram, recomp_context* ctx) {
  battle_testing::record(rdram, ctx, call::btl_finish_if_enemies_gone.address);
  ctx->r2 = world().enemies_gone ? 1 : 0;
  if (world().enemies_gone)
    call::btl_enter_state(rdram, 26);
}

// An event starts the actor's event-handler script in its event slot, as the damage code
// does, so that the states wait for it.
inline void start_event_script(guest::Rdram rdram, BattleActor actor, int32_t owner) {
  if (actor.script_source(2) == 0)
    return;
  const ScriptInstance script = call::launch_script(rdram, actor.script_source(2), 10, 0x20);
  actor.script(2) = script.address();
  actor.script_id(2) = script.scriptId();
  script.ownerActorId() = owner;
}
inline void stand_in_event_to_partner(uint8_t* rdram, recomp_context* ctx) {
  battle_testing::record(rdram, ctx, call::send_event_to_partner.address);
  start_event_script(rdram, BattleActor(rdram, battle_record(rdram).partner_actor()), 0x100);
}
inline void stand_in_event_to_actor(uint8_t* rdram, recomp_context* ctx) {
  battle_testing::record(rdram, ctx, call::send_event_to_actor.address);
  const BattleActor actor(rdram, static_cast<addr_t>(ctx->r4));
  start_event_script(rdram, actor, actor.id());
}
inline void stand_in_random(uint8_t* rdram, recomp_context* ctx) {
  battle_testing::record(rdram, ctx, call::random_number.address);
  int32_t answer = 0;
  if (!world().random.empty()) {
    answer = world().random.front();
    world().random.pop_front();
  }
  ctx->r2 = answer;
}
inline void stand_in_camera_done(uint8_t* rdram, recomp_context* ctx) {
  battle_testing::record(rdram, ctx, call::btl_cam_is_move_done.address);
  ctx->r2 = world().camera_done;
}
inline void stand_in_popup_shown(uint8_t* rdram, recomp_context* ctx) {
  battle_testing::record(rdram, ctx, call::btl_message_popup_is_shown.address);
  ctx->r2 = world().popup_shown;
}
inline void stand_in_side_cleared(uint8_t* rdram, recomp_context* ctx) {
  battle_testing::record(rdram, ctx, call::btl_enemy_side_cleared.address);
  ctx->r2 = world().side_cleared;
}

class BattleTurnTest : public battle_testing::BattleActorTest {
 protected:
  static constexpr int32_t kPlayerState = 0;

  void SetUp() override {
    BattleActorTest::SetUp();
    world() = TurnWorld{};
    world().launch = recomp::overlays::find_function(call::launch_script.address);
    stand_in(call::launch_script.address, record_launch);
    using battle_testing::record_only;
    for (const auto& [at, fn] : std::initializer_list<std::pair<addr_t, recomp_func_t*>>{
             {call::btl_cam_use_preset_unless_locked.address,
              record_only<call::btl_cam_use_preset_unless_locked.address>},
             {call::btl_cam_start_move.address, record_only<call::btl_cam_start_move.address>},
             {call::btl_cam_set_target_actor.address, record_only<call::btl_cam_set_target_actor.address>},
             {call::btl_cam_is_move_done.address, stand_in_camera_done},
             {call::btl_open_message_popup.address, record_only<call::btl_open_message_popup.address>},
             {call::btl_close_action_hint_popup.address, record_only<call::btl_close_action_hint_popup.address>},
             {call::btl_message_popup_is_shown.address, stand_in_popup_shown},
             {call::sound_start.address, record_only<call::sound_start.address>},
             {call::status_bar_suspend.address, record_only<call::status_bar_suspend.address>},
             {call::status_bar_resume.address, record_only<call::status_bar_resume.address>},
             {call::restore_default_actor_sounds.address, record_only<call::restore_default_actor_sounds.address>},
             {call::btl_refresh_status_turn_counters.address,
              record_only<call::btl_refresh_status_turn_counters.address>},
             {call::status_icon_end_group_a.address, record_only<call::status_icon_end_group_a.address>},
             {call::status_icon_end_group_b.address, record_only<call::status_icon_end_group_b.address>},
             {call::status_icon_end_group_c.address, record_only<call::status_icon_end_group_c.address>},
             {call::btl_clear_actor_turn_counters.address, record_only<call::btl_clear_actor_turn_counters.address>},
             {call::btl_refresh_player_anim_table.address, record_only<call::btl_refresh_player_anim_table.address>},
             {call::deduct_move_fp_cost.address, record_only<call::deduct_move_fp_cost.address>},
             {call::deliver_damage_event_default.address, record_only<call::deliver_damage_event_default.address>},
             {call::btl_enemy_side_cleared.address, stand_in_side_cleared},
             {call::btl_finish_if_player_down.address, stand_in_player_down},
             {call::btl_finish_if_enemies_gone.address, stand_in_enemies_gone},
             {call::send_event_to_partner.address, stand_in_event_to_partner},
             {call::send_event_to_actor.address, stand_in_event_to_actor},
             {call::random_number.address, stand_in_random},
         })
      stand_in(at, fn);
    fresh_battle();
  }

  // A battle with the player alone, no scripts and nothing recorded, for each case of a table.
  void fresh_battle(int32_t state = 0) {
    terminate_all_scripts(rdram);
    clear(battle_record.address, BattleRecord::kSize);
    recorded().clear();
    recomp_func_t* const launch = world().launch;
    world() = TurnWorld{};
    world().launch = launch;
    battle_testing::stand_ins().active_abilities.clear();
    game_status(rdram).battle_flags() = 0;
    data::btl_state_timer(rdram) = 0;
    data::btl_state_flag(rdram) = 0;
    data::btl_status_change_delay(rdram) = 0;
    player = actor(actor_id::kPlayer);
    battle().player_actor() = player.address();
    enter(state);
  }

  // An actor laid out here with its id and a status display, placed nowhere yet.
  BattleActor actor(int32_t id) {
    const BattleActor a(rdram, alloc(BattleActor::kSize));
    clear(a.address(), BattleActor::kSize);
    a.id() = static_cast<int16_t>(id);
    a.status_display() = battle_testing::make_effect(rdram);
    return a;
  }
  BattleActor add_partner() {
    const BattleActor a = actor(actor_id::kPartner);
    battle().partner_actor() = a.address();
    return a;
  }
  BattleActor add_enemy(int32_t slot) {
    const BattleActor a = actor(actor_id::enemy(slot));
    battle().enemy_actors(slot) = a.address();
    return a;
  }

  // A script that runs until the test ends it, and one that ends on its first step.
  addr_t lasting_script() { return idle_script(); }
  addr_t brief_script() {
    const addr_t at = alloc(0x20);
    testing::Bytecode(rdram, at).op(testing::op::FINISH).end();
    return at;
  }
  // The player's two action scripts, written where the battle code keeps them.
  void write_action_scripts(bool lasting) {
    for (const addr_t at : {data::btl_player_action_script, btl_quenby_action_script}) {
      testing::Bytecode code(rdram, at);
      if (lasting)
        code.op(testing::op::PAUSE_FRAMES, 100000);
      code.op(testing::op::FINISH).end();
    }
  }
  void end_script(BattleActor a, int32_t slot) { stop_scripts_with_id(rdram, a.script_id(slot)); }
  bool live(BattleActor a, int32_t slot) {
    return a.script(slot) != 0 && is_script_id_live(rdram, a.script_id(slot)) != 0;
  }
  ScriptInstance running(BattleActor a, int32_t slot) { return ScriptInstance(rdram, a.script(slot)); }

  guest::Field<int32_t> turns_shown(BattleActor a) {
    return StatusDisplayData(rdram, EffectObject(rdram, a.status_display()).data()).turn_count();
  }

  void enter(int32_t state, int32_t substate = 0) {
    data::battle_state(rdram) = state;
    data::battle_substate(rdram) = substate;
  }
  // One frame: the current state's update when it is one of the states under test, then
  // the scripts.
  void frame() {
    switch (data::battle_state(rdram)) {
      case 6:
        call::btl_state_update_end_turn(rdram);
        break;
      case 8:
        call::btl_state_update_begin_partner_turn(rdram);
        break;
      case 9:
        call::btl_state_update_end_player_turn(rdram);
        break;
      case 18:
        call::btl_state_update_player_move(rdram);
        break;
      case 19:
        call::btl_state_update_partner_move(rdram);
        break;
      case 22:
        call::btl_state_update_after_player_move(rdram);
        break;
      case 25:
        call::btl_state_update_player_guard(rdram);
        break;
      case 28:
        call::btl_state_update_return_to_menu(rdram);
        break;
      default:
        break;
    }
    update_scripts_frame(rdram);
  }
  // Frames until the state or the sub-state changes, at most `limit`; the frames run.
  int32_t frames_until_change(int32_t limit = 200) {
    const int32_t state = data::battle_state(rdram), sub = data::battle_substate(rdram);
    for (int32_t n = 1; n <= limit; ++n) {
      frame();
      if (data::battle_state(rdram) != state || data::battle_substate(rdram) != sub)
        return n;
    }
    return -1;
  }

  // Frames until the state changes, at most `limit`; the frames run.
  int32_t frames_until_state_change(int32_t limit = 200) {
    const int32_t state = data::battle_state(rdram);
    for (int32_t n = 1; n <= limit; ++n) {
      frame();
      if (data::battle_state(rdram) != state)
        return n;
    }
    return -1;
  }

  // The first argument word of every call that reached one address.
  static std::vector<int32_t> args_to(addr_t address, int arg = 0) {
    std::vector<int32_t> out;
    for (const Recorded& c : calls_to(address))
      out.push_back(c.arg(arg));
    return out;
  }

  BattleActor player{nullptr, 0};
};

}  // namespace game::turn_testing
