#include "battle_core/battle_core.h"
#include "battle_core/battle_launch.h"
#include "battle_core/battle_record.h"
#include "boot_core/game_status.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "game_states/encounter_records.h"
#include "guest/frame.h"
#include "script_interpreter/script_instance.h"

namespace game {

namespace {

constexpr int32_t kCameraHold = 1;
constexpr int32_t kPostBattlePriority = 10;
constexpr int16_t kFieldMode = 9, kDefeatMapMode = 6;
constexpr uint8_t kOutcomeDefeat = 1;
constexpr int8_t kTurnBonusCoins = 4;

bool real_defeat(guest::Rdram rdram) {
  return encounter_status(rdram).battle_outcome() == kOutcomeDefeat &&
         (battle_record(rdram).flags1() & BattleRecord::kDefeatIsNotOver) == 0;
}

// The stage's post-battle script: from the stage entry when the battle has one, else from
// the formation's stage.
guest::addr_t post_battle_script(guest::Rdram rdram) {
  const guest::addr_t stage_entry = current_battle_stage_entry(rdram);
  const guest::addr_t stage = stage_entry != 0
                                  ? guest::load<uint32_t>(rdram, stage_entry + 4)
                                  : guest::load<uint32_t>(rdram, current_battle_formation_entry(rdram) + 0x0C);
  return guest::load<uint32_t>(rdram, stage + 0x10);
}

void clean_up(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const EncounterStatusRecord encounter = encounter_status(rdram);
  call::terminate_all_scripts(rdram);
  for (int32_t i = 0; i < BattleRecord::kEnemySlots; ++i)
    if (const guest::addr_t enemy = battle.enemy_actors(i); enemy != 0)
      call::btl_delete_actor(rdram, enemy);
  if (const guest::addr_t partner = battle.partner_actor(); partner != 0)
    call::btl_delete_actor(rdram, partner);
  call::btl_delete_player_actor(rdram, battle.player_actor());
  if (battle.turn_bonus_kind() == kTurnBonusCoins) {
    encounter.coin_triple() = 1;
    battle.turn_bonus_kind() = 0;
  }
  encounter.coin_bonus() = battle.coin_bonus();
  if ((battle.flags2() & BattleRecord::kBonusItemEarned) != 0)
    encounter.bonus_item() = 1;
  call::purge_battle_effects(rdram);
  call::windows_select_group(rdram, 0);
  if ((battle.flags2() & BattleRecord::kSpecialMode) != 0)
    call::status_bar_resume(rdram);
  const bool defeat = real_defeat(rdram);
  btl_enter_state(rdram, 0);
  battle_state_drawn(rdram) = battle_state(rdram);
  if (!defeat) {
    call::set_encounter_battle_done(rdram, 1);
    call::switch_game_mode(rdram, kFieldMode);
    return;
  }
  const GameStatusRecord status = game_status(rdram);
  guest::Frame frame(rdram);
  const guest::addr_t indices = frame.bytes(4);
  guest::store<int16_t>(rdram, indices, status.area());
  guest::store<int16_t>(rdram, indices + 2, status.room());
  call::find_map_indices_by_name(rdram, kBtlDefeatMapName, indices, indices + 2);
  status.area() = guest::load<int16_t>(rdram, indices);
  status.room() = guest::load<int16_t>(rdram, indices + 2);
  status.entry() = 0;
  call::switch_game_mode(rdram, kDefeatMapMode);
}

}  // namespace

void btl_state_update_end_battle(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  switch (battle_substate(rdram)) {
    case 0:
      btl_fade_amount(rdram) = game_status(rdram).saved_flag_74() == 2 ? 255 : 0;
      if (real_defeat(rdram)) {
        call::btl_cam_unlock(rdram);
        call::btl_cam_use_preset_unless_locked(rdram, kCameraHold);
        call::screen_overlay_set_rgb(rdram, 0, 0, 0, 0);
        call::screen_overlay_set_point(rdram, 0, 0, 160, 120);
      }
      battle_substate(rdram) = 1;
      return;
    case 1:
      if (btl_fade_amount(rdram) == 255) {
        battle_substate(rdram) = 2;
        return;
      }
      btl_fade_amount(rdram) += battle.fade_step();
      if (btl_fade_amount(rdram) >= 256)
        btl_fade_amount(rdram) = 255;
      return;
    case 2: {
      btl_fade_amount(rdram) = 255;
      battle.flags1() &= ~BattleRecord::kActorsLive;
      const guest::addr_t script = post_battle_script(rdram);
      if (script == 0) {
        battle_substate(rdram) = 4;
        return;
      }
      const ScriptInstance instance = call::launch_script(rdram, script, kPostBattlePriority, 0);
      battle.running_script() = instance.address();
      battle.running_script_id() = instance.scriptId();
      battle_substate(rdram) = 3;
      return;
    }
    case 3:
      if (call::is_script_id_live(rdram, battle.running_script_id()) != 0)
        return;
      battle_substate(rdram) = 4;
      clean_up(rdram);
      return;
    case 4:
      clean_up(rdram);
      return;
    default:
      return;
  }
}
GUEST_FUNCTION(kBattleSection, 0x80244A50, btl_state_update_end_battle)

}  // namespace game
