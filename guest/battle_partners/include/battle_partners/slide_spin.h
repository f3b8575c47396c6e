#pragma once

// The second partner overlay, for a partner who attacks by sliding across the field: the
// slide that brakes by a fixed ratio each frame (the third overlay carries the same
// code), the spin of the enemies the partner has passed, the average chance that the
// targets take a status, and the damage band of an action-command meter value.

#include "battle_partners/partner_overlay.h"

namespace game {

// The braking slide as both overlays run it: 0 while sliding, 2 once the speed is below 1.
int32_t partner_braking_slide_step(guest::Rdram rdram, bool isInitialCall);
// The average of the targets' chances for `status_key` over those whose chance is
// above 0 (a target whose status byte is 14, or whose part is left out of a move's
// chances, counts 0); 0 when none has one.
int32_t average_target_status_chance(guest::Rdram rdram, uint32_t status_key);

// Per frame: 0 while sliding, 2 when stopped.
int32_t battle_partner2_SlideStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Per frame: the passed targets spin until the partner's first variable is set; then 2.
int32_t battle_partner2_SpinTargetsStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local 0 := the targets' average chance of status 4.
int32_t battle_partner2_AverageTargetChance(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// From the meter value in local 0: local 14 := the band 0 to 4, local 15 := the power.
int32_t battle_partner2_PowerFromMeter(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
