#pragma once

// The third partner overlay, for a partner whose moves end in blasts: the blast's effects
// and sound at a point (by the selected move and whether its command succeeded), the
// braking slide of the second overlay, and three converters from an action-command meter
// value to a power level, one per move, each by the partner's rank and giving nothing
// below the rank that brings the move.

#include "battle_partners/partner_overlay.h"

namespace game {

// (x, y, z)
int32_t battle_partner3_SpawnBlastEffects(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Per frame, as the second overlay's slide.
int32_t battle_partner3_SlideStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (meter value): local 0 := 1 for a full meter, else 0; local 15 := the power level.
int32_t battle_partner3_PowerFromMeterAnyRank(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t battle_partner3_PowerFromMeterRank1(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t battle_partner3_PowerFromMeterRank2(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
