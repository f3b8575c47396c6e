#pragma once

// The sixth partner overlay's aim and size, for the partner who flies at the enemies
// and grows with the action command's meter: the aim at the chosen target, an aim point
// projected further out, the power level of a meter value, the pull of the partner's
// scale toward the meter's size and back to 1, and the battle's best boost count.

#include "battle_partners/partner_overlay.h"

namespace game {

// The partner's movement starts just above it and heads for the chosen target's aiming
// point (moved by the part's two aim bytes); the tilt follows the heading.
int32_t battle_partner6_AimAtTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local 0, the meter value 0 to 100: local 15 := the power level by the partner's rank,
// local 0 := 1 at the rank's top level, else 0.
int32_t battle_partner6_PowerFromMeter(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// A third of the way back to scale 1 each frame; exactly 1 and done on the seventh call.
int32_t battle_partner6_RestoreScaleStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Locals 3 and 4 := the point 300 units from (local 0, local 1) toward (local 3, local 4).
int32_t battle_partner6_ProjectAimPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local 0, a boost count: raises the battle's best count to it; local 0 := whether it is
// positive, local 10 := the count, local 15 := 0.
int32_t battle_partner6_RecordHitCount(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local 0, the meter value: a third of the way toward 1 + 3 × value / 100 each call.
int32_t battle_partner6_ScaleFromMeter(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
