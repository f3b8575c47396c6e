#pragma once

// The fifth partner overlay's support moves: the partner's circle around the player (who
// spins meanwhile), the targets' chance for the partner's status (key 5), one target's and
// the average over the targets, and the hit count kept as the player's best.
//
// The partner's movement record in the orbit: `position` the orbit's point, `goal` its
// centre, `gravity` the angular acceleration, `vertical_velocity` the angular speed,
// `heading` the orbit angle (degrees), `distance` the radius and `move_time` the frames of
// acceleration left.

#include "battle_partners/partner_overlay.h"

namespace game {

// (no-spin flag): 0 while circling, 2 when done.
int32_t battle_partner5_OrbitPlayerStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local 0 := the chosen target's chance for the status.
int32_t battle_partner5_TargetStatusChance(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local 0 := the average chance of the targets that have one.
int32_t battle_partner5_AverageTargetChance(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// From the hit count in local 0: local 0 := 1 when there was a hit, local 10 := the count,
// local 15 := 0; a new best is kept and shown.
int32_t battle_partner5_RecordHitCount(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
