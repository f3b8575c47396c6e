#pragma once

// The fourth partner overlay's moves for the flying partner besides its aiming command: the
// flight that carries the chosen target off the right edge of the field, the flight that
// bounces off the field's edges for a while and then leaves, the chance that the target can
// be carried off, and two converters to a power level.
//
// The partner's movement record as these use it: `position` the flight's point, `goal` the
// carried target's offset from the partner, `pace` the speed, `heading` the bounce's heading
// in degrees (in the vertical plane: 0 down, 90 toward +x), `command_value` the bounce's
// turn rate and `move_time` the carry's bob phase (degrees) or the bounce's frame count.

#include "battle_partners/partner_overlay.h"
#include "data/battle_partners.h"
#include "guest/data.h"
#include "guest/global.h"

namespace game {

// The carry's bob amplitude, a double of the overlay's own data.
GUEST_DATA(kBattlePartner4Section, 0x8023BD60, partner4_carry_bob_amplitude, guest::Global<double>)
// The effect that trails the bouncing partner.
GUEST_DATA(guest::kNoSection, 0x8023BD70, partner4_bounce_effect, guest::Global<uint32_t>)

// Local 15 := 5, 6 or 7 by the partner's rank (0 for any other rank).
int32_t battle_partner4_RankPower(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local 0 := the percent chance that the chosen target can be carried off: the enemy's own
// chance, raised as its health falls and by half again under a status.
int32_t battle_partner4_TargetChanceFromHealth(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// 0 while carrying the target to the right, 2 once past the field's edge.
int32_t battle_partner4_CarryTargetAwayStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// 0 while flying, 2 five frames after the first edge it meets once the bouncing is over.
int32_t battle_partner4_BounceFlightStep(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local 15 := the power level (2 to 6) of the meter's percent in local 0.
int32_t battle_partner4_PowerFromMeter(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
