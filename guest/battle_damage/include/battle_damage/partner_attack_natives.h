#pragma once

// The small script functions that sit beside the partner's attack resolution: the script
// actor's target by its place in the target order, an actor's level, freeing the partner
// actor, a battle byte, a battle flag, the tier of the last hit's damage and moving an
// effect instance. Each finishes in one call and lets the script go on.

#include "game_data/battle_section.h"
#include "recomp/guest_function.h"
#include "script_interpreter/native.h"

namespace game {

// The tier of a hit's damage: 0 below 4, 1 below 7, 2 below 10, else 3.
int32_t damage_tier(int32_t damage);

int32_t ChooseTargetByPosition(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadActorLevel(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FreePartnerActor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadBattleByte81Twin(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t RaiseBattleFlag200000Twin(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReadLastDamageTier(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t OffsetEffectInstance(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
