#pragma once

// Where a mover heads for when it attacks an actor part (its aiming point, stored as the
// goal of a movement record), the sixteen cells of the battle field, and the count of the
// targets an actor reaches from its cell.

#include "game_data/battle_actor.h"
#include "game_data/battle_section.h"
#include "script_interpreter/native.h"

namespace game {

inline constexpr float kAimDepthLift = 10.0f;     // toward the camera, for actor movers
inline constexpr float kAimLowStatusDrop = 5.0f;  // the player under status 12, per unit of size
inline constexpr int8_t kAimLowStatus = 12;

// `motion` is an `ActorMotion` or a `PartMotion`: both keep their goal at the same place.
void aim_movement_at_part(guest::Rdram rdram, guest::addr_t motion, int32_t id, int32_t part_index);
void aim_part_movement_at_part(guest::Rdram rdram, guest::addr_t motion, int32_t id, int32_t part_index);
// Bits 0-1 the column (from x), bits 2-3 the row (from the height y); z is not used.
int32_t battle_cell_from_position(guest::Rdram rdram, float x, float y, float z);
int32_t tally_targets_from_cell(guest::Rdram rdram, BattleActor actor, int32_t cell, int32_t flags);

int32_t HeadActorToTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t HeadPartToTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t HeadActorToLeadTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchActorCell(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchActorStationCell(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t TallyActorTargets(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
