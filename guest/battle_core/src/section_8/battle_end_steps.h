#pragma once

// The steps that the end of a battle and the end of a demo battle share: the stage's
// post-battle script and the removal of every script and actor.

#include "battle_core/battle_states.h"
#include "battle_state_steps.h"
#include "calls/battle_core.h"
#include "calls/script_interpreter.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_record.h"
#include "game_data/battle_section.h"
#include "game_data/script_instance.h"
#include "recomp/guest_memory.h"

namespace game::battle_end {

// The stage's post-battle script (0: none): from the stage entry when the battle has one,
// else from the formation's stage.
inline guest::addr_t post_battle_script(guest::Rdram rdram) {
  const guest::addr_t stage_entry = data::current_battle_stage_entry(rdram);
  const guest::addr_t stage = stage_entry != 0
                                  ? guest::load<uint32_t>(rdram, stage_entry + 4)
                                  : guest::load<uint32_t>(rdram, data::current_battle_formation_entry(rdram) + 0x0C);
  return guest::load<uint32_t>(rdram, stage + 0x10);
}

// The screen is black: the actors stop and the post-battle script starts (sub-state 3
// waits for it), or, without one, the clean-up follows (sub-state 4).
inline void start_post_battle_script(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  data::btl_fade_amount(rdram) = 255;
  battle.flags1() &= ~BattleRecord::kActorsLive;
  const guest::addr_t script = post_battle_script(rdram);
  if (script == 0) {
    data::battle_substate(rdram) = 4;
    return;
  }
  battle_state_steps::launch_battle_script(rdram, script);
  data::battle_substate(rdram) = 3;
}

inline bool post_battle_script_runs(guest::Rdram rdram) {
  return call::is_script_id_live(rdram, battle_record(rdram).running_script_id()) != 0;
}

// Every script ends; the enemies in slot order, the partner and the player are deleted.
inline void remove_scripts_and_actors(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  call::terminate_all_scripts(rdram);
  for (int32_t i = 0; i < BattleRecord::kEnemySlots; ++i)
    if (const guest::addr_t enemy = battle.enemy_actors(i); enemy != 0)
      call::btl_delete_actor(rdram, enemy);
  if (const guest::addr_t partner = battle.partner_actor(); partner != 0)
    call::btl_delete_actor(rdram, partner);
  call::btl_delete_player_actor(rdram, battle.player_actor());
}

}  // namespace game::battle_end
