#pragma once

// An enemy's attack on its current target (normally the player or the partner): whether it
// can touch the target, and what it does when it lands: the attack and defence formula
// with boosts and the player's abilities, the timed block, statuses, death, events,
// popups and sounds, and the recoil of an attacker that touched a target that hurts.

#include "game_data/battle_actor.h"
#include "game_data/battle_section.h"
#include "recomp/guest_function.h"
#include "script_interpreter/native.h"

namespace game {

int32_t test_enemy_attack(guest::Rdram rdram, BattleActor attacker);
int32_t resolve_enemy_attack(guest::Rdram rdram, BattleActor attacker);

int32_t EnemyProbeTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t EnemyHitTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t EnemyHitTargetAgain(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
