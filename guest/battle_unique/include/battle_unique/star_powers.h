#pragma once

// The star-power overlays' own functions: star power given back, tests of the target a
// power is aimed at and what it does to it, the stage tinted, and their effects.

#include "battle_unique/move_overlay_sections.h"
#include "game_data/script_instance.h"
#include "recomp/guest_function.h"

namespace game {

// Section 293. Script functions giving star power while it is below full: half a unit
// more for each of abilities 48 (a quarter) and 49 (half) in RefillStarPower, half a
// unit in AddStarPower. Local 0 := 0 when it is still below full, 2 when it has become
// full, 1 when it was full already. Each returns 2.
int32_t RefillStarPower(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t battle_move_s293_AddStarPower(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Section 294. Script function, per frame (NPC id): the NPC spins about where it stood,
// sinking while its circle widens and then rising ever faster, with sparkles, until it
// is above 200; 0 until the call after that, then 2. ClearPlayerStatus cures the player's
// primary status and second status slot and refreshes the slots' turns; returns 2.
int32_t SpinAndLiftNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ClearPlayerStatus(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Section 295. Script function, per frame: eighteen puffs along a sine wave left to
// right, one a call; 0, then 2 with the last.
int32_t battle_move_s295_SpawnWaveTrail(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Section 296. Script function: a streak falling at a random place from the left
// (variant from local 0). Returns 2.
int32_t battle_move_s296_SpawnRandomStreak(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Section 297. Script functions: two effects at random points (returns 2); local 0 := 1
// when the owner's target can be affected (returns 2); on such a target, no damage with
// event 10, a burst (effect 0x56) on it, a sound and the overlay's hit word set (returns
// 2).
int32_t SpawnRandomEffectPair(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t battle_move_s297_CanAffectTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t battle_move_s297_HitTargetWithEffect(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Section 300. Script functions: the stage darkened from 200 by 2 a call to 254 (0,
// then 2 on the 27th call); local 0 := 1 when a random draw falls within the target's
// star-power chance (returns 2).
int32_t battle_move_s300_RampStageTintUp(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t battle_move_s300_RollTargetChance(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Section 303. Script function: the word 4 bytes into the record whose address is in
// local 0, one up. Returns 2.
int32_t battle_move_s303_IncrementCounter(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// Section 304. Script function: star power for abilities 48 and 49 and half a unit, up
// to full, without the status bar's gain display. Returns 2.
int32_t battle_move_s304_AddStarPowerWithBonuses(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
