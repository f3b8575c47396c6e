#pragma once

// Battle script commands that move the player's battle actor toward the goal of its
// movement record: a walk with dust and footsteps (one that an A press can cut short), a
// timed drop onto the goal, the rest of a fall down to the floor, and a jump on an arc.

#include "data/battle_damage.h"
#include "game_data/battle_section.h"
#include "guest/data.h"
#include "guest/global.h"
#include "script_interpreter/native.h"

namespace game {

// The height above the goal past which the jump of kind 2 slows its climb (read-only data
// of the battle code section).
GUEST_DATA(kBattleSection, 0x8029D898, player_jump_slow_height, guest::Global<double>)

int32_t WalkPlayerToGoal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t WalkPlayerToGoalUntilPress(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t DropPlayerToGoal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t DropPlayerToGround(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t JumpPlayerArc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
