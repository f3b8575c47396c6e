#pragma once

// The player's attacks on an enemy: a probe that says whether the attack can touch the
// target at all, and the hit, resolved in one call from the attack context of the battle
// record (counters of parts that hurt a toucher, element effects, defence, the attack
// power with every bonus, HP, the event the target receives, statuses, popups, sounds,
// the action rating and the shock a charged target gives back).

#include "game_data/battle_section.h"
#include "recomp/guest_function.h"
#include "script_interpreter/native.h"

namespace game {

int32_t test_player_attack(guest::Rdram rdram);
int32_t calc_player_damage_enemy(guest::Rdram rdram);

int32_t PlayerProbeTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PlayerHitTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PlayerHitTargetWithBonus(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
