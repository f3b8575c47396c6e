#pragma once

// Attacks of the player's side without an attacking actor: the power, flags and status
// word come from the script alone, every sound and effect plays at the partner's or the
// player's goal, and the target is the current target of the script's own actor. The
// richest reaction rules: events chosen by attack flags against part flags, the stripping
// of boosts, a chance-based special event and the action rating of marked hit modes.

#include "game_data/battle_section.h"
#include "recomp/guest_function.h"
#include "script_interpreter/native.h"

namespace game {

int32_t test_party_attack(guest::Rdram rdram);
int32_t resolve_party_attack(guest::Rdram rdram);

int32_t PartyProbeTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PartyHitTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PartyHitTargetWithStatus(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PartyHitTargetResolvedStatus(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
